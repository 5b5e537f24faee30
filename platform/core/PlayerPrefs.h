#pragma once
// Small named values that survive the app: settings, progress counters, flags.
//
// The store lives in prefs.json in Application::persistentDataPath(), loaded on first use. What it
// guarantees:
//   - Nothing readable is lost. Every member of the file that reads as an int, float or string is
//     kept; members that do not are copied together into a dated file next to it
//     (prefs.json.damaged-<UTC time>) with an error line, and leave prefs.json with the next write.
//     A file that was read and is no JSON object at all, or is larger than a store can be, is
//     renamed to such a file whole and the store starts empty. A file that cannot be read (a
//     FIFO, a device, a folder, no permission) is never touched: the game runs on defaults and
//     does not save over it.
//   - Reading is bounded: only a regular file is read, up to a size cap, with the JSON depth cap.
//   - Writes are atomic (a temporary file of this process in the same folder, fsync, rename, fsync
//     of the folder), so a crash or a kill leaves the old file or the new one. The engine writes
//     at the end of every frame in which something changed, and at pause, focus loss and quit; a
//     write that fails keeps everything in memory, is logged once per run of failures, and is
//     tried again by every later Save.
//   - One data folder, one instance: the store holds a lock (flock) on a file in the folder while
//     it is loaded. A second instance says so in one line, reads the store, and never writes.
// Values keep their type: asking for a key as another type answers the default.
#include <string>
#include <string_view>

class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    // Non-finite values have no JSON form; they are refused with an error and the key keeps its
    // value.
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // For a reader that found a stored value damaged and means to replace it: copies the key's
    // value into a dated file next to prefs.json (a store of that one key) and logs an error with
    // the key, `reason` and the copy. False, with the reason logged, when no copy was made (the
    // copy could not be written, or this instance does not write to the data folder); the caller
    // must then leave the value as it is. False without a word for a missing key.
    static bool KeepAside(std::string_view key, std::string_view reason);

    // Writes the store when it changed since it was loaded or last written. A failed write is
    // logged (once per run of failures) and keeps everything in memory, so the next Save tries
    // again.
    static void Save();
    // Whether this instance writes the store at all (see above: the lock, an unreadable file).
    static bool isSaving();

    // Forgets the store without saving and lets go of the data folder; the next call loads again
    // from the data folder of that time. For tests and engine boot.
    static void Reset();
};
