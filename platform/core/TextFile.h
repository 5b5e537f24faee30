#pragma once
// Reading a small data file whole (saved preferences, data assets, input scripts) so that nothing
// under its name can hang or flood the reader: the file is opened without blocking and looked at
// before a byte is read, so a FIFO, a device or a folder is refused rather than waited on or read
// without end, and a regular file is read only up to a size cap.
#include <cstddef>
#include <string>

struct TextFileRead {
    enum class Status {
        Read,        // `text` holds the whole file
        Missing,     // nothing at the path (or a parent of it is no folder)
        NotAFile,    // something other than a regular file: a FIFO, a device, a folder, a socket
        CannotOpen,  // there, but not to be opened (permissions, a loop of links)
        TooLarge,    // a regular file larger than the cap; nothing is kept of it
        Failed,      // opened, but reading failed part-way
    };
    Status status = Status::Missing;
    std::string text;
    // For log lines: what was found instead ("a FIFO", "Permission denied",
    // "52428800 bytes, more than 1048576").
    std::string reason;

    bool ok() const { return status == Status::Read; }
};

class TextFile {
public:
    static TextFileRead Read(const std::string& path, size_t maxBytes);
    // Writes `text` under a temporary name in the same folder and renames it over `path`, so a
    // reader sees the old file or the new one, never half of one. False with `failure` said.
    static bool WriteAtomically(const std::string& path, const std::string& text,
                                std::string& failure);
};
