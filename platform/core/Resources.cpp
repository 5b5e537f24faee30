/*
 * Resolves resource paths to template objects built by registered factories and to data files on
 * disk, with one process-wide Store behind both. Load answers the cached object or runs the
 * factory and caches its result. Text and JSON reads go through AssetFile and FindFile, which
 * settle on one file among the overlay, asset and generated folders. Reset changes the folders and
 * drops cached templates but keeps the factories.
 */
#include "platform/core/Resources.h"

#include <filesystem>
#include <map>

#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/TextFile.h"
#include "platform/core/internal/EngineCore.h"

#ifndef STICKFOLK_ASSET_DIR
#define STICKFOLK_ASSET_DIR "assets"
#endif
#ifndef STICKFOLK_GENERATED_ASSET_DIR
#define STICKFOLK_GENERATED_ASSET_DIR ""
#endif

namespace {

struct Store {
    std::map<std::string, Resources::Factory, std::less<>> factories;
    std::map<std::string, Ref<GameObject>, std::less<>> built;
    // A tester's folder (--assets), searched before the game's own; empty when none.
    std::string overlayRoot;
    std::string assetRoot = STICKFOLK_ASSET_DIR;
    std::string generatedAssetRoot = STICKFOLK_GENERATED_ASSET_DIR;
};

// A function-local static is constructed on first use, so registering from another file's static
// initializer works in whatever order those run.
Store& S() {
    static Store store;
    return store;
}

// One extension is tried in all the folders before the next, so X.json in the generated folder
// wins over X.txt in the overlay.
std::optional<std::filesystem::path> AssetFile(std::string_view path) {
    for (const char* ext : {".json", ".txt"}) {
        if (auto file = Resources::FindFile(path, ext)) return std::filesystem::path(*file);
    }
    return std::nullopt;
}

}  // namespace

void Resources::RegisterTemplate(std::string path, Factory factory) {
    // Drops what the previous factory built, so the next Load runs the new one. It must come
    // before path is moved from below.
    S().built.erase(path);
    S().factories[std::move(path)] = std::move(factory);
}

void Resources::RegisterTemplateOnce(std::string path, Factory factory) {
    if (!IsRegistered(path)) RegisterTemplate(std::move(path), std::move(factory));
}

bool Resources::IsRegistered(std::string_view path) {
    return S().factories.find(path) != S().factories.end();
}

GameObject* Resources::Load(std::string_view path) {
    if (auto it = S().built.find(path); it != S().built.end()) {
        // An entry whose object is gone reads as null; control then falls through and builds the
        // template anew.
        if (GameObject* go = it->second.Get()) return go;
    }
    auto factory = S().factories.find(path);
    if (factory == S().factories.end() || !detail::EngineCore::world()) return nullptr;
    GameObject* root = nullptr;
    // Runs a copy, because a factory that registers this same path again would otherwise replace
    // the std::function while it executes.
    const Factory build = factory->second;
    detail::EngineCore::BuildInto(detail::EngineCore::TemplateStore(), [&] { root = build(); });
    if (root == nullptr) {
        Debug::LogError("The template '" + std::string(path) + "' built nothing");
        return nullptr;
    }
    // Cached only after a successful build, so a factory that returned null runs again on the next
    // Load.
    S().built[std::string(path)] = Ref<GameObject>(root);
    return root;
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    size_t start = 0;
    // The <= catches a trailing slash: for "a/" start reaches 2, the size, and one more pass finds
    // an empty part and refuses it.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Parts are compared whole, so "a..b" passes while "a/../b" does not. Windows gives
        // backslashes and colons a meaning in paths, and an embedded NUL would end the name early
        // in C file calls.
        if (part.empty() || part == "." || part == ".." ||
            part.find('\\') != std::string_view::npos ||
            part.find('\0') != std::string_view::npos || part.find(':') != std::string_view::npos) {
            return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

bool Resources::Exists(std::string_view path) {
    return AssetFile(path).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!IsSafePath(path)) {
        Debug::LogError("Refusing to load the asset '" + std::string(path) +
                        "': not a resource path");
        return std::nullopt;
    }
    const auto file = AssetFile(path);
    if (!file) {
        Debug::LogError("The asset '" + std::string(path) + "' does not exist under " +
                        searchedRoots());
        return std::nullopt;
    }
    TextFileRead read = TextFile::Read(file->string(), kMaxAssetBytes);
    if (!read.ok()) {
        Debug::LogError("Could not read the asset " + file->string() + " (" + read.reason + ")");
        return std::nullopt;
    }
    return std::move(read.text);
}

bool Resources::LoadJson(std::string_view path, nlohmann::json& out) {
    const auto text = LoadText(path);
    if (!text) return false;
    // Parsed into a local, so out keeps its old value on failure.
    nlohmann::json parsed;
    std::string why;
    if (!Json::Parse(*text, parsed, &why)) {
        const auto file = AssetFile(path);
        Debug::LogError("The asset '" + std::string(path) + "' is not valid JSON (" +
                        (file ? file->string() : std::string(path)) + ": " + why + ")");
        return false;
    }
    out = std::move(parsed);
    return true;
}

const std::string& Resources::assetRoot() {
    return S().assetRoot;
}

const std::string& Resources::overlayRoot() {
    return S().overlayRoot;
}

const std::string& Resources::generatedAssetRoot() {
    return S().generatedAssetRoot;
}

std::optional<std::string> Resources::FindFile(std::string_view path, std::string_view extension) {
    if (!IsSafePath(path)) return std::nullopt;
    const std::string name = std::string(path) + std::string(extension);
    for (const std::string* root : {&S().overlayRoot, &S().assetRoot, &S().generatedAssetRoot}) {
        if (root->empty()) continue;
        std::filesystem::path file = std::filesystem::path(*root) / name;
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(file, ec);
        // Only a name that is not there moves the search on. Other results, a status error
        // included, end it at this folder. Links are followed, so a link to a regular file counts
        // as one.
        if (status.type() == std::filesystem::file_type::not_found) continue;
        if (status.type() == std::filesystem::file_type::regular) return file.string();
        return std::nullopt;
    }
    return std::nullopt;
}

std::string Resources::searchedRoots() {
    std::string out;
    for (const std::string* root : {&S().overlayRoot, &S().assetRoot, &S().generatedAssetRoot}) {
        if (!root->empty()) out += (out.empty() ? "" : " or ") + *root;
    }
    return out;
}

void Resources::Reset(const std::string& assetRoot, const std::string& overlayRoot) {
    S().built.clear();
    S().assetRoot = assetRoot.empty() ? std::string(STICKFOLK_ASSET_DIR) : assetRoot;
    S().overlayRoot = overlayRoot;
}
