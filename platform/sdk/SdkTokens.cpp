/*
 * Hands out one random token per name and keeps them together in a JSON object on disk. Get reads
 * the file on every call and answers the stored token, or makes one, adds it and writes the whole
 * object back.
 */
#include "platform/sdk/SdkTokens.h"

#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/TextFile.h"

namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

std::string MadeUpToken() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string token;
    for (int i = 0; i < 40; ++i)
        token += "0123456789abcdef"[digit(device)];
    return token;
}

}  // namespace

std::string SdkTokens::Get(const char* name) {
    const std::string path =
        (std::filesystem::path(Application::persistentDataPath()) / kFile).string();
    // Stays an empty object when the file cannot be read or parsed, so a first run takes the same
    // path as a damaged file.
    nlohmann::json tokens = nlohmann::json::object();
    const TextFileRead read = TextFile::Read(path, kMaxFileBytes);
    if (read.ok()) {
        nlohmann::json parsed;
        if (Json::Parse(read.text, parsed) && parsed.is_object()) {
            tokens = std::move(parsed);
        } else {
            Debug::LogWarning("Service tokens: " + path + " is damaged; new tokens are made");
        }
    }
    // An entry that is empty or not a string counts as missing and is replaced below; the other
    // names keep theirs.
    if (const auto it = tokens.find(name);
        it != tokens.end() && it->is_string() && !it->get<std::string>().empty())
        return it->get<std::string>();
    const std::string token = MadeUpToken();
    tokens[name] = token;
    std::string failure;
    // A failed write only logs: the caller still gets this token, but it is not kept.
    if (!TextFile::WriteAtomically(path, Json::Dump(tokens, 2) + "\n", failure))
        Debug::LogWarning("Service tokens: cannot keep them: " + failure);
    return token;
}
