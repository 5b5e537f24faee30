/*
 * Keeps typed values in one process-wide store in memory, backed by a JSON file. Apart from Reset,
 * calls reach the values through a Session, which loads the store if needed, holds its mutex for
 * the call and logs after letting go. Changes only mark the store dirty; Save is what writes
 * prefs.json, and only if this instance may write. Reset drops everything, and the next Session
 * loads again.
 */
#include "platform/core/PlayerPrefs.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/internal/PrefsFile.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "prefs.json";

using detail::PrefValue;
using Value = PrefValue;

// Everything here is used with the mutex held, except `loaded`: Session and Save read it before
// locking, so it is atomic.
struct Store {
    std::mutex mutex;
    std::atomic<bool> loaded{false};
    // Set by a real change, or by a load that kept members aside; cleared only by a successful
    // write, a load or Reset.
    bool dirty = false;
    // False: this instance never writes to the data folder (another one holds it, or the file
    // there could not be read and must not be replaced). Said once, when the store loads.
    bool writable = true;
    int failedWrites = 0;  // in a row; the first of a streak is logged
    fs::path file;         // fixed at load: the store belongs to the file it came from
    detail::PrefValues values;
    detail::DataFolderLock lock;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Bitwise for floats, so that -0.0 replaces 0.0 and the same NaN pattern is no change.
bool SameValue(const Value& a, const Value& b) {
    // A change of type is a change, even from int 1 to float 1.0. The check also keeps
    // std::get<float>(b) below from throwing.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The caller holds the store's mutex. Messages go to `log` instead of being written here, because
// a log listener that used PlayerPrefs would block on that mutex.
void Load(Store& store, const std::string& folder, detail::PrefsLog& log) {
    store.values.clear();
    store.dirty = false;
    store.writable = true;
    store.failedWrites = 0;
    store.file = fs::path(folder) / kFileName;
    // Set before the file is read, yet no other thread sees a half-loaded store: it still has to
    // wait for the mutex.
    store.loaded = true;

    // The folder lock comes before the read because its result decides `writable`, which tells
    // ReadPrefsFile whether it may move or copy damaged data aside.
    switch (store.lock.Take(folder)) {
        case detail::DataFolderLock::Result::Held:
            // Only the holder of the lock cleans up; otherwise this could delete a temporary
            // another instance is still writing.
            detail::RemoveStaleTemporaries(store.file);
            break;
        case detail::DataFolderLock::Result::HeldElsewhere:
            store.writable = false;
            log.push_back({LogType::Warning,
                           "PlayerPrefs: another instance of the game is using the data folder " +
                               Quoted(folder) + "; this one reads it but runs without saving"});
            break;
        case detail::DataFolderLock::Result::Unavailable:
            break;  // no folder to lock: saving fails as well, and says so
    }
    detail::PrefsRead read = detail::ReadPrefsFile(store.file, store.writable, log);
    store.values = std::move(read.values);
    // Can only lower the flag: a readable file must not give back the right to write when another
    // instance holds the folder.
    if (!read.writable) store.writable = false;
    // What was kept aside leaves the file with the next write, at the end of this frame.
    store.dirty = read.keptAside && store.writable;
}

// Holds the store's lock for one call, loading first if needed. Log lines are written after the
// lock is released, so that a log listener may itself use PlayerPrefs.
class Session {
public:
    Session() : store_(TheStore()) {
        for (;;) {
            // Asked outside the lock: the data folder may log on first use.
            std::optional<std::string> folder;
            if (!store_.loaded) folder = Application::persistentDataPath();
            lock_ = std::unique_lock(store_.mutex);
            // Another thread may have finished loading while this one waited for the mutex; the
            // folder asked for above is then not needed.
            if (store_.loaded) return;
            if (folder) {
                Load(store_, *folder, log_);
                return;
            }
            lock_.unlock();  // reset by another thread in between; ask again
        }
    }
    ~Session() {
        // Unlocked by hand because `lock_`, being a member, would otherwise be released only after
        // this body, with the logging done under the lock.
        lock_.unlock();
        for (const detail::PrefsLogLine& line : log_) {
            switch (line.type) {
                case LogType::Warning:
                    Debug::LogWarning(line.message);
                    break;
                case LogType::Log:
                    Debug::Log(line.message);
                    break;
                default:
                    Debug::LogError(line.message);
                    break;
            }
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Store& store() { return store_; }
    void Say(LogType type, std::string message) { log_.push_back({type, std::move(message)}); }

    // The pointer leads into the store, so it is good only while this Session lives and the entry
    // is not erased.
    const Value* Find(std::string_view key) const {
        const auto it = store_.values.find(key);
        return it == store_.values.end() ? nullptr : &it->second;
    }
    void Set(std::string_view key, Value value) {
        const auto it = store_.values.find(key);
        if (it != store_.values.end()) {
            // Setting the same value again leaves the store clean, so a game may do so every frame
            // without causing a write.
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
    detail::PrefsLog log_;
};

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    // The temporary Session lives to the end of the statement, so the mutex is held throughout
    // Set.
    Session().Set(key, value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Session session;
    const Value* value = session.Find(key);
    // get_if answers null for another type: after SetFloat("a", 2.0f), GetInt("a", 7) returns 7,
    // with no conversion.
    const int* i = value != nullptr ? std::get_if<int>(value) : nullptr;
    return i != nullptr ? *i : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Session session;
    // Refused before Set, because SerialisePrefs counts on stored floats being finite.
    if (!std::isfinite(value)) {
        session.Say(LogType::Error,
                    "PlayerPrefs.SetFloat: '" + std::string(key) +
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
    // The result is copied out before `session` is destroyed and unlocks, so the caller never
    // holds a view into the store.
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
    // An empty store has nothing to remove and stays clean; otherwise the next Save writes an
    // empty object over the old file.
    if (store.values.empty()) return;
    store.values.clear();
    store.dirty = true;
}

bool PlayerPrefs::KeepAside(std::string_view key, std::string_view reason) {
    Session session;
    Store& store = session.store();
    const auto it = store.values.find(key);
    if (it == store.values.end()) return false;
    const std::string head = "PlayerPrefs: the stored " + Json::Excerpt(key, 40) + " is damaged (" +
                             std::string(reason) + ")";
    if (!store.writable) {
        session.Say(LogType::Error, head + "; this instance does not write to " +
                                        Quoted(store.file.parent_path()) +
                                        ", so it stays as it is");
        return false;
    }
    std::string failure;
    // Copies the value held in memory, which may be newer than the one in prefs.json. The entry
    // stays in the store, and replacing it is left to the caller.
    const fs::path copy =
        detail::WriteAside(store.file, detail::SerialisePrefs({{it->first, it->second}}), failure);
    if (copy.empty()) {
        session.Say(LogType::Error,
                    head + "; no copy could be kept (" + failure + "), so it stays as it is");
        return false;
    }
    session.Say(LogType::Error, head + "; kept a copy as " + Quoted(copy));
    return true;
}

void PlayerPrefs::Save() {
    // Nothing can have changed in a store that was never touched; quitting need not read the file.
    if (!TheStore().loaded) return;
    Session session;
    Store& store = session.store();
    if (!store.dirty || !store.writable) return;
    std::string failure;
    // Written with the mutex held, so no change can slip in between serialising the values and
    // clearing `dirty` and then be missed by the next Save.
    if (detail::WritePrefsFile(store.file, detail::SerialisePrefs(store.values), failure)) {
        store.dirty = false;
        if (store.failedWrites > 0) {
            session.Say(LogType::Log, "PlayerPrefs: saved " + Quoted(store.file) + " after " +
                                          std::to_string(store.failedWrites) + " failed tries");
        }
        // Three failures and then a success give one error line, then "after 3 failed tries"; the
        // zero lets the next streak log its first failure again.
        store.failedWrites = 0;
    } else if (store.failedWrites++ == 0) {
        session.Say(LogType::Error, "PlayerPrefs: could not save " + Quoted(store.file) + " (" +
                                        failure +
                                        "); the values stay in memory and every later save "
                                        "tries again, without saying so until one works");
    }
}

// Loads the store if needed, since only a load finds out whether this instance may write.
bool PlayerPrefs::isSaving() {
    Session session;
    return session.store().writable;
}

void PlayerPrefs::Reset() {
    // Works on the store directly, as a Session would first load the file just to forget it. A
    // Session that saw `loaded` true before this took the mutex finds it false afterwards and asks
    // for the folder again.
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.values.clear();
    store.dirty = false;
    store.writable = true;
    store.failedWrites = 0;
    store.file.clear();
    store.lock.Release();
    store.loaded = false;
}
