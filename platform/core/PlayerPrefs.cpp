#include "platform/core/PlayerPrefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.json";

using Value = std::variant<int, float, std::string>;

struct Store {
    std::mutex mutex;
    std::atomic<bool> loaded{false};
    bool dirty = false;
    fs::path file;  // fixed at load: the store belongs to the file it came from
    std::map<std::string, Value, std::less<>> values;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Bitwise for floats, so that -0.0 replaces 0.0 and the same NaN pattern is no change.
bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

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

// Keeps a file we cannot use out of the way of the next Save, under a name no earlier damaged
// file has taken.
void MoveAside(const fs::path& file, const std::string& reason, std::vector<std::string>& errors) {
    const std::string base = file.string() + ".damaged-" + UtcStamp();
    fs::path aside = base;
    std::error_code ec;
    for (int n = 2; fs::symlink_status(aside, ec).type() != fs::file_type::not_found; ++n)
        aside = base + "-" + std::to_string(n);

    fs::rename(file, aside, ec);
    if (ec) {
        const std::string why = ec.message();
        fs::copy_file(file, aside, ec);
        if (ec) {
            errors.push_back("PlayerPrefs: " + Quoted(file) + " is damaged (" + reason +
                             ") and could not be kept as " + Quoted(aside) + " (" + why +
                             "); starting with empty preferences, the next Save replaces it");
            return;
        }
    }
    errors.push_back("PlayerPrefs: " + Quoted(file) + " is damaged (" + reason + "); kept it as " +
                     Quoted(aside) + " and started with empty preferences");
}

std::optional<Value> ToValue(const nlohmann::json& json) {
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

void Load(Store& store, const std::string& folder, std::vector<std::string>& errors) {
    store.values.clear();
    store.dirty = false;
    store.file = fs::path(folder) / kFileName;
    store.loaded = true;

    std::error_code ec;
    const fs::file_status status = fs::status(store.file, ec);
    if (status.type() == fs::file_type::not_found) return;  // first run
    if (ec) {
        errors.push_back("PlayerPrefs: cannot look at " + Quoted(store.file) + " (" + ec.message() +
                         "); starting with empty preferences");
        return;
    }

    std::string text;
    {
        std::ifstream in(store.file, std::ios::binary);
        std::ostringstream content;
        if (in) content << in.rdbuf();
        if (!in || fs::is_directory(status)) {
            MoveAside(store.file, "it cannot be read", errors);
            return;
        }
        text = std::move(content).str();
    }

    nlohmann::json root;
    std::string why;
    if (!Json::Parse(text, root, &why)) {
        MoveAside(store.file, why, errors);
        return;
    }
    if (!root.is_object()) {
        MoveAside(store.file, std::string("expected an object, found ") + root.type_name(), errors);
        return;
    }
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, json] : root.items()) {
        std::optional<Value> value = ToValue(json);
        if (!value) {
            MoveAside(store.file,
                      "value of '" + key +
                          "' is not an int, float or string: " + Json::Dump(json).substr(0, 80),
                      errors);
            return;
        }
        values.emplace(key, std::move(*value));
    }
    store.values = std::move(values);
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

// Temporary file, fsync, rename over the old file, fsync the folder: after a crash at any point
// the folder holds the old file or the new one, never a torn one.
bool WriteFile(const fs::path& file, const std::string& text, std::string& failure) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        failure = "cannot create the folder " + Quoted(file.parent_path()) + ": " + ec.message();
        return false;
    }
    const fs::path temp = file.string() + ".tmp";
    ::unlink(temp.c_str());  // a leftover from a crash; O_EXCL below also refuses planted links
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
    // Makes the rename itself durable. Some file systems refuse to sync a folder; the file is in
    // place either way.
    if (const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string Serialise(const std::map<std::string, Value, std::less<>>& values) {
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

// Holds the store's lock for one call, loading first if needed. Errors are logged after the lock is
// released, so that a log listener may itself use PlayerPrefs.
class Session {
public:
    Session() : store_(TheStore()) {
        for (;;) {
            // Asked outside the lock: the data folder may log on first use.
            std::optional<std::string> folder;
            if (!store_.loaded) folder = Application::persistentDataPath();
            lock_ = std::unique_lock(store_.mutex);
            if (store_.loaded) return;
            if (folder) {
                Load(store_, *folder, errors_);
                return;
            }
            lock_.unlock();  // reset by another thread in between; ask again
        }
    }
    ~Session() {
        lock_.unlock();
        for (const std::string& error : errors_)
            Debug::LogError(error);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Store& store() { return store_; }
    void Error(std::string message) { errors_.push_back(std::move(message)); }

    const Value* Find(std::string_view key) const {
        const auto it = store_.values.find(key);
        return it == store_.values.end() ? nullptr : &it->second;
    }
    void Set(std::string_view key, Value value) {
        const auto it = store_.values.find(key);
        if (it != store_.values.end()) {
            if (SameValue(it->second, value)) return;
            it->second = std::move(value);
        } else {
            store_.values.emplace(std::string(key), std::move(value));
        }
        store_.dirty = true;
    }

private:
    Store& store_;
    std::unique_lock<std::mutex> lock_;
    std::vector<std::string> errors_;
};

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Session().Set(key, value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Session session;
    const Value* value = session.Find(key);
    const int* i = value != nullptr ? std::get_if<int>(value) : nullptr;
    return i != nullptr ? *i : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Session session;
    if (!std::isfinite(value)) {
        session.Error("PlayerPrefs.SetFloat: '" + std::string(key) +
                      "' cannot hold a non-finite value; it keeps its previous value");
        return;
    }
    session.Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    Session session;
    const Value* value = session.Find(key);
    const float* f = value != nullptr ? std::get_if<float>(value) : nullptr;
    return f != nullptr ? *f : defaultValue;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Session().Set(key, std::string(value));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Session session;
    const Value* value = session.Find(key);
    const std::string* s = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return s != nullptr ? *s : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Session().Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Session session;
    Store& store = session.store();
    const auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    store.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    Session session;
    Store& store = session.store();
    if (store.values.empty()) return;
    store.values.clear();
    store.dirty = true;
}

void PlayerPrefs::Save() {
    // Nothing can have changed in a store that was never touched; quitting need not read the file.
    if (!TheStore().loaded) return;
    Session session;
    Store& store = session.store();
    if (!store.dirty) return;
    std::string failure;
    if (WriteFile(store.file, Serialise(store.values), failure)) {
        store.dirty = false;
    } else {
        session.Error("PlayerPrefs: could not save " + Quoted(store.file) + " (" + failure +
                      "); the values stay in memory and the next Save tries again");
    }
}

void PlayerPrefs::Reset() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.values.clear();
    store.dirty = false;
    store.file.clear();
    store.loaded = false;
}
