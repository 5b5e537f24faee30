#include "platform/sdk/SdkRecord.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"

void SdkRecord::Append(const char* file, const nlohmann::ordered_json& line) {
    static std::mutex lock;
    const std::string text = Json::Dump(line);
    const std::filesystem::path path =
        std::filesystem::path(Application::persistentDataPath()) / file;
    std::lock_guard<std::mutex> guard(lock);
    std::ofstream out(path, std::ios::app | std::ios::binary);
    if (out) out << text << '\n';
    if (!out) {
        // Once per file and run: a full disk would otherwise log on every event.
        static std::set<std::string> reported;
        if (reported.insert(path.string()).second) {
            Debug::LogError("Analytics: could not write " + path.string());
        }
    }
}

std::string SdkRecord::Fingerprint(std::string_view secret) {
    // FNV-1a: not for security, only to tell values apart in a record.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : secret) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(hash));
    return std::string(text, 8);
}
