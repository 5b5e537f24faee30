#pragma once
// A stand-in's settings file: the one named on the command line, else the stand-in's default
// file in the data folder when there is one. It is read at the first use in a boot and kept for
// the rest of the boot; outside a boot every answer is the defaults.
#include <filesystem>
#include <string>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"

template <class Settings>
class SdkSettingsFile {
public:
    // `load(file, required)` reads the file (a missing file is an error only when it was named);
    // `announce` begins the log line that names the file the settings came from.
    using Loader = Settings (*)(const std::string& file, bool required);

    static const Settings& Current(Loader load, const char* defaultFile, const char* announce) {
        static const Settings defaults;
        Slot* slot = BootService<Slot>::Get();
        if (slot == nullptr) return defaults;
        if (!slot->loaded) {
            slot->loaded = true;
            const bool given = !slot->file.empty();
            const std::string file =
                given ? slot->file
                      : (std::filesystem::path(Application::persistentDataPath()) / defaultFile)
                            .string();
            slot->settings = load(file, given);
            if (!slot->settings.source.empty()) Debug::Log(std::string(announce) + file);
        }
        return slot->settings;
    }

    static void UseFile(std::string path) {
        if (Slot* slot = BootService<Slot>::Get()) {
            slot->file = std::move(path);
            slot->loaded = false;
        }
    }

private:
    struct Slot {
        std::string file;
        bool loaded = false;
        Settings settings;
    };
};
