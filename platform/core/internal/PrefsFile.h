#pragma once
// The preference store's file (the store itself is in PlayerPrefs.cpp): reading it so that one bad
// value costs only itself, writing it so that a crash or a kill leaves the old file or the new one,
// keeping aside what cannot be read, and the lock that gives a data folder to one instance.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Debug.h"

namespace detail {

using PrefValue = std::variant<int, float, std::string>;
using PrefValues = std::map<std::string, PrefValue, std::less<>>;

// Lines to log once the store's lock is released, so that a log listener may use the store.
struct PrefsLogLine {
    LogType type;
    std::string message;
};
using PrefsLog = std::vector<PrefsLogLine>;

// A regular file larger than this is no store of ours; the game's own is a few hundred bytes.
inline constexpr size_t kMaxPrefsFileBytes = size_t{1} << 20;

struct PrefsRead {
    PrefValues values;
    // False when something is at the file's name that could not be read (a FIFO, a device, a
    // folder, a file without read permission): it is left as it is and must not be replaced.
    bool writable = true;
    // Members that did not read were kept aside: the file is to be written again without them.
    bool keptAside = false;
};

// Reads the store at `file`. A file that was read and does not hold one JSON object (or is larger
// than the cap) is renamed aside whole; members that do not read are copied aside together and
// the rest is kept. `mayChange` is false for an instance that does not own the data folder: it
// reads what it can and leaves every file alone.
PrefsRead ReadPrefsFile(const std::filesystem::path& file, bool mayChange, PrefsLog& log);

// One sorted object of plain values.
std::string SerialisePrefs(const PrefValues& values);

// A temporary file of this process in the same folder, fsync, rename over `file`, fsync of the
// folder: after a crash or a kill at any point the folder holds the old file or the new one.
bool WritePrefsFile(const std::filesystem::path& file, const std::string& text,
                    std::string& failure);

// Writes `text` into a new dated file next to `file` (`file`.damaged-<UTC time>, with -2, -3...
// when that name is taken) and answers its path; empty, with `failure`, when it cannot.
std::filesystem::path WriteAside(const std::filesystem::path& file, const std::string& text,
                                 std::string& failure);

// Removes the temporary files of writers that were killed part-way. Only for the lock's holder.
void RemoveStaleTemporaries(const std::filesystem::path& file);

// flock(2) on a lock file in the data folder, held while the store is loaded. The kernel lets go
// of it when the process ends in any way, so a killed game never locks out the next one.
class DataFolderLock {
public:
    enum class Result { Held, HeldElsewhere, Unavailable };

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Unavailable: no lock file can be had there (no such folder, no permission); saving into such
    // a folder fails on its own and says so.
    Result Take(const std::filesystem::path& folder);
    void Release();

    static constexpr const char* kFileName = "stickfolk.lock";

private:
    int fd_ = -1;
};

}  // namespace detail
