#pragma once
// Templates and data assets by resource path.
//
// A template is registered as a factory function under its path ("LevelObjects/Gate"). The first
// Load builds it into the hidden template store, where its objects never wake up; later loads
// answer the same object, which Instantiate copies. Data assets are files under the asset folder,
// read by path without extension ("LevelData/StageData_Lv_3" reads LevelData/StageData_Lv_3.json).
// Files are looked up in the asset folder first and then in the generated asset folder, where the
// build writes what it makes (the sound effects); a file in the asset folder wins.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"

class Resources {
public:
    // The factory creates the template's root object (and anything below it) and returns it.
    using Factory = std::function<GameObject*()>;

    // Registrations are process-wide and outlive engine restarts.
    static void RegisterTemplate(std::string path, Factory factory);
    // Registers unless a template is registered under `path` already (so that registering a
    // family of templates twice keeps what was built from the first).
    static void RegisterTemplateOnce(std::string path, Factory factory);
    static bool IsRegistered(std::string_view path);

    // The template's root, built on first use; null for a path nobody registered.
    static GameObject* Load(std::string_view path);
    template <class T>
    static T* Load(std::string_view path) {
        GameObject* root = Load(path);
        return root != nullptr ? root->GetComponent<T>() : nullptr;
    }

    // Data assets are small; a file larger than this is not one and is refused.
    static constexpr size_t kMaxAssetBytes = size_t{4} << 20;

    // The text of a data asset (.json, else .txt); nothing, with an error logged, when it does not
    // exist, is no regular file or is larger than kMaxAssetBytes, or the path tries to leave the
    // asset folder.
    static std::optional<std::string> LoadText(std::string_view path);
    // A data asset parsed as JSON (Json::Parse, so with its depth cap); false, with an error logged
    // naming the file, when it is missing or does not parse.
    static bool LoadJson(std::string_view path, nlohmann::json& out);
    // Whether a data asset exists, without logging.
    static bool Exists(std::string_view path);

    // The game's own asset folder.
    static const std::string& assetRoot();
    // The folder searched before it (the --assets option), so that a file there wins; empty when
    // none is set.
    static const std::string& overlayRoot();
    // The build's own output folder of assets; empty when the build names none.
    static const std::string& generatedAssetRoot();
    // The file of a resource path with `extension` (".wav"): from the first of the overlay, the
    // asset and the generated folders that holds the name. Nothing for an unsafe path, when none
    // holds it, or when the first that holds it holds no regular file there (a FIFO or a folder
    // under an asset's name shadows the folders after it, so a tester's broken file is refused
    // rather than passed over).
    static std::optional<std::string> FindFile(std::string_view path, std::string_view extension);
    // The folders FindFile searches, for log lines ("A or B").
    static std::string searchedRoots();
    // Relative resource paths only: no absolute paths, no "..", no empty parts.
    static bool IsSafePath(std::string_view path);

    // Forgets built templates (their objects die with the engine) and sets the asset folder (empty:
    // the project's own assets) and the overlay folder (empty: none).
    static void Reset(const std::string& assetRoot, const std::string& overlayRoot = {});
};
