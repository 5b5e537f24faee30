#include "platform/core/internal/PrefsFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "platform/core/Json.h"
#include "platform/core/TextFile.h"

namespace fs = std::filesystem;

namespace detail {

namespace {

// At most this many unreadable members are named in the log line; the copy holds them all.
constexpr size_t kNamedMembers = 8;

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// A name next to `file` that nothing has taken yet.
fs::path FreeAsideName(const fs::path& file) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// write(2) may stop short or be interrupted by a signal; neither is a failure.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename or a new name durable. Some file systems refuse to sync a folder; the file is in
// place either way.
void SyncFolder(const fs::path& folder) {
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Keeps a file that was read and found damaged out of the way of the next save.
void MoveAside(const fs::path& file, const std::string& reason, PrefsLog& log) {
    const fs::path aside = FreeAsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::copy_file(file, aside, ec);
        if (ec) {
            log.push_back({LogType::Error, "PlayerPrefs: " + Quoted(file) + " is damaged (" +
                                               reason + ") and could not be kept as " +
                                               Quoted(aside) + " (" + why +
                                               "); starting with empty preferences, the next "
                                               "save replaces it"});
            return;
        }
    }
    SyncFolder(file.parent_path());
    log.push_back({LogType::Error, "PlayerPrefs: " + Quoted(file) + " is damaged (" + reason +
                                       "); kept it as " + Quoted(aside) +
                                       " and started with empty preferences"});
}

// The instance that owns the folder moves a damaged file aside; another one only says so.
void KeepAsideWhole(const fs::path& file, const std::string& reason, bool mayChange,
                    PrefsLog& log) {
    if (mayChange) {
        MoveAside(file, reason, log);
    } else {
        log.push_back({LogType::Error, "PlayerPrefs: " + Quoted(file) + " is damaged (" + reason +
                                           "); the instance that owns the folder keeps it aside, "
                                           "this one starts with empty preferences"});
    }
}

std::optional<PrefValue> ToValue(const nlohmann::json& json) {
    using J = nlohmann::json;
    if (const auto* i = json.get_ptr<const J::number_integer_t*>()) {
        if (std::in_range<int>(*i)) return static_cast<int>(*i);
    } else if (const auto* u = json.get_ptr<const J::number_unsigned_t*>()) {
        if (std::in_range<int>(*u)) return static_cast<int>(*u);
    } else if (json.is_number_float()) {
        float f = 0.0f;
        if (Json::Read(json, f)) return f;
    } else if (const auto* s = json.get_ptr<const J::string_t*>()) {
        return *s;
    }
    return std::nullopt;
}

// Why a member cannot be a value of the store; empty when it can, with the value in `out`.
std::string ReadMember(const Json::Member& member, PrefValue& out) {
    if (!member.keyRead) return "its name is not a valid JSON string";
    nlohmann::json json;
    if (!Json::Parse(member.valueText, json))
        return "not valid JSON: " + Json::Excerpt(member.valueText, 40);
    std::optional<PrefValue> value = ToValue(json);
    if (!value) return "not an int, float or string: " + Json::Excerpt(member.valueText, 40);
    out = std::move(*value);
    return {};
}

}  // namespace

PrefsRead ReadPrefsFile(const fs::path& file, bool mayChange, PrefsLog& log) {
    PrefsRead result;
    TextFileRead read = TextFile::Read(file.string(), kMaxPrefsFileBytes);
    switch (read.status) {
        case TextFileRead::Status::Missing:
            return result;  // first run
        case TextFileRead::Status::NotAFile:
        case TextFileRead::Status::CannotOpen:
        case TextFileRead::Status::Failed:
            // Not read, so not known to be damaged: whatever it is may be the player's progress
            // behind a passing fault, and it stays exactly where it is.
            result.writable = false;
            log.push_back({LogType::Error, "PlayerPrefs: " + Quoted(file) + " cannot be read (" +
                                               read.reason +
                                               "); it is left as it is, and the game runs on "
                                               "defaults without saving over it"});
            return result;
        case TextFileRead::Status::TooLarge:
            KeepAsideWhole(file, read.reason, mayChange, log);
            return result;
        case TextFileRead::Status::Read:
            break;
    }

    std::vector<Json::Member> members;
    std::string why;
    if (!Json::SplitObject(read.text, members, &why)) {
        if (read.text.empty()) why = "it is empty";
        KeepAsideWhole(file, why, mayChange, log);
        return result;
    }
    std::string aside = "{";
    std::string named;
    size_t bad = 0;
    for (const Json::Member& member : members) {
        PrefValue value;
        const std::string problem = ReadMember(member, value);
        if (problem.empty()) {
            result.values.insert_or_assign(member.key, std::move(value));
            continue;
        }
        if (bad > 0) aside += ",\n";
        aside += std::string(member.keyText) + ": " + std::string(member.valueText);
        if (bad < kNamedMembers) {
            named += (bad > 0 ? ", " : "") +
                     Json::Excerpt(member.key.empty() ? member.keyText : member.key, 40) + " (" +
                     problem + ")";
        }
        ++bad;
    }
    if (bad == 0) return result;
    aside += "}\n";
    if (bad > kNamedMembers) named += " and " + std::to_string(bad - kNamedMembers) + " more";
    const std::string head =
        "PlayerPrefs: " + Quoted(file) + " holds values that cannot be read: " + named + "; ";
    if (!mayChange) {
        log.push_back({LogType::Error, head + "the rest is read"});
        return result;
    }
    std::string failure;
    const fs::path copy = WriteAside(file, aside, failure);
    if (copy.empty()) {
        // Without a copy the file is not written again, so those values stay in it.
        log.push_back({LogType::Error, head + "they could not be kept aside (" + failure +
                                           ") and stay in the file; the rest is read"});
        result.writable = false;
        return result;
    }
    result.keptAside = true;
    log.push_back({LogType::Error, head + "kept them as " + Quoted(copy) + " and read the rest"});
    return result;
}

std::string SerialisePrefs(const PrefValues& values) {
    nlohmann::json root = nlohmann::json::object();  // std::map underneath: keys come out sorted
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            root[key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            root[key] = Json::ToValue(*f).get<double>();  // finite: SetFloat refuses the rest
        } else {
            root[key] = std::get<std::string>(value);
        }
    }
    return Json::Dump(root, 2) + "\n";
}

bool WritePrefsFile(const fs::path& file, const std::string& text, std::string& failure) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        failure = "cannot create the folder " + Quoted(file.parent_path()) + ": " + ec.message();
        return false;
    }
    // One name per process, so that no other writer's temporary is ever touched.
    const fs::path temp = file.string() + ".tmp-" + std::to_string(::getpid());
    ::unlink(temp.c_str());  // our own leftover; O_EXCL below also refuses planted links
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = "cannot create " + Quoted(temp) + ": " + std::strerror(errno);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    const char* step = "write";
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errno;
        step = "rename";
    }
    if (!ok) {
        ::unlink(temp.c_str());
        failure = std::string(step) + " of " + Quoted(temp) + " failed: " + std::strerror(error);
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

fs::path WriteAside(const fs::path& file, const std::string& text, std::string& failure) {
    const fs::path aside = FreeAsideName(file);
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        failure = "cannot create " + Quoted(aside) + ": " + std::strerror(errno);
        return {};
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(aside.c_str());
        failure = "cannot write " + Quoted(aside) + ": " + std::strerror(error);
        return {};
    }
    SyncFolder(file.parent_path());
    return aside;
}

void RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = file.filename().string() + ".tmp";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
        if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), ec);
    }
}

DataFolderLock::Result DataFolderLock::Take(const fs::path& folder) {
    Release();
    const fs::path path = folder / kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // flock needs no write access: a lock file made by someone else still locks.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Result::Unavailable;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const bool elsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return elsewhere ? Result::HeldElsewhere : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Held;
}

void DataFolderLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the last descriptor of the open file lets go of the lock
    fd_ = -1;
}

}  // namespace detail
