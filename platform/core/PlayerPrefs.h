#pragma once
// Small named values that survive the app: settings, progress counters, flags.
//
// The store is loaded lazily from prefs.json in Application::persistentDataPath() and written back
// only by Save. Save replaces the file atomically (temporary file in the same folder, fsync,
// rename), so a crash leaves either the old file or the new one. A file that cannot be read back as
// ours is moved aside to prefs.json.damaged-<UTC time>, never overwritten, and the store starts
// empty. Values keep their type: asking for a key as another type answers the default.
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

    // Writes the store when it changed since it was loaded or last saved. A failed write is logged
    // and keeps everything in memory, so the next Save tries again.
    static void Save();

    // Forgets the store without saving; the next call loads again from the data folder of that
    // time. For tests and engine boot.
    static void Reset();
};
