/*
 * Reads a small file whole into memory and hands writes on to the preference store's writer.
 * Reading goes in a fixed order: open, fstat, kind, size, then the read loop. A check that fails
 * returns at once with a status and a reason, and the text stays empty. The size is tested against
 * the cap twice, first as fstat reports it and then by the bytes that arrive.
 */
#include "platform/core/TextFile.h"

#include "platform/core/internal/PrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string TooLargeReason(size_t size, size_t maxBytes, bool atLeast) {
    return (atLeast ? "more than " : "") + std::to_string(size) + " bytes, over the limit of " +
           std::to_string(maxBytes);
}

// Owns the descriptor so that each return in Read closes it. Copying is deleted because two owners
// would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

TextFileRead TextFile::Read(const std::string& path, size_t maxBytes) {
    TextFileRead result;
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        const int error = errno;
        result.status = error == ENOENT || error == ENOTDIR ? TextFileRead::Status::Missing
                                                            : TextFileRead::Status::CannotOpen;
        result.reason = std::strerror(error);
        return result;
    }
    struct stat info {};
    // fstat asks about the opened file, not the path, so a rename in between cannot put another
    // file behind these checks.
    if (::fstat(fd.get(), &info) != 0) {
        result.status = TextFileRead::Status::CannotOpen;
        result.reason = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = TextFileRead::Status::NotAFile;
        result.reason = KindOf(info.st_mode);
        return result;
    }
    const auto size = static_cast<size_t>(info.st_size);
    if (size > maxBytes) {
        result.status = TextFileRead::Status::TooLarge;
        result.reason = TooLargeReason(size, maxBytes, false);
        return result;
    }
    // The file may grow while it is read: one byte more than the cap tells.
    std::string text(std::min(maxBytes + 1, size + 4096), '\0');
    size_t done = 0;
    for (;;) {
        // Under a large cap a 300-byte file starts with 4396 bytes of room, so its end shows as a
        // read of 0 without growing. A full buffer doubles, but never past the cap plus one.
        if (done == text.size()) {
            if (done > maxBytes) break;
            text.resize(std::min(text.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal came before any byte did; the same read is tried again.
            if (errno == EINTR) continue;
            result.status = TextFileRead::Status::Failed;
            result.reason = std::strerror(errno);
            return result;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > maxBytes) {
        result.status = TextFileRead::Status::TooLarge;
        // Reading stopped one byte past the cap, so the true size is unknown and the cap serves as
        // the lower bound.
        result.reason = TooLargeReason(maxBytes, maxBytes, true);
        return result;
    }
    text.resize(done);
    result.status = TextFileRead::Status::Read;
    result.text = std::move(text);
    return result;
}

bool TextFile::WriteAtomically(const std::string& path, const std::string& text,
                               std::string& failure) {
    return detail::WritePrefsFile(path, text, failure);
}
