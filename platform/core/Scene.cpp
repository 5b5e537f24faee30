/*
 * Scene is a handle that looks up its record on every call, and SceneManager is the front to the
 * scene list held in the engine's world. Loads and unloads are only queued on that world here;
 * none is carried out inside the call. Builders are kept apart from the world, in a process-wide
 * map, and a name must be registered there before it can be loaded.
 */
#include "platform/core/Scene.h"

#include "platform/core/Debug.h"
#include "platform/core/internal/EngineCore.h"

using detail::EngineCore;

Event<Scene, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene> SceneManager::sceneUnloaded;

// The template store counts as no scene, so its handle reads as invalid through the public
// methods. Callers must check for null.
detail::SceneRecord* Scene::record() const {
    detail::SceneRecord* r = EngineCore::FindScene(handle_);
    return r != nullptr && !r->templateStore ? r : nullptr;
}

bool Scene::IsValid() const {
    return record() != nullptr;
}
bool Scene::isLoaded() const {
    return record() != nullptr && record()->live;
}
std::string Scene::name() const {
    return record() != nullptr ? record()->name : std::string();
}
int Scene::rootCount() const {
    return record() != nullptr ? static_cast<int>(record()->roots.size()) : 0;
}

// Returns a copy of the list, so a caller can create, move or destroy roots while looping over it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    if (detail::SceneRecord* r = record()) return r->roots;
    return {};
}

std::map<std::string, SceneManager::Builder>& SceneManager::Builders() {
    static std::map<std::string, Builder> builders;
    return builders;
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
    Builders()[std::move(name)] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Builders().count(name) != 0;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been registered.");
        return;
    }
    // No operation to report to and zero frames of preparation, unlike the asynchronous load.
    EngineCore::W().loads.push_back({name, mode, nullptr, 0});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    if (!IsRegistered(name)) {
        Debug::LogError("Scene '" + name +
                        "' couldn't be loaded because it has not been registered.");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // The frame count is copied into the entry, so a later SetAsyncPrepareFrames does not change
    // loads already queued.
    EngineCore::W().loads.push_back(
        {name, mode, operation, std::max(1, EngineCore::W().asyncPrepareFrames)});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene scene) {
    detail::SceneRecord* r = scene.record();
    // The persistent scene cannot be unloaded; it is refused like an invalid handle, with an error
    // and null.
    if (r == nullptr || r->persistent) {
        Debug::LogError("Scene to unload is invalid");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    EngineCore::W().unloads.push_back({r->handle, operation});
    return operation;
}

Scene SceneManager::GetActiveScene() {
    if (EngineCore::world() == nullptr || EngineCore::W().activeScene == nullptr) return Scene();
    return Scene(EngineCore::W().activeScene->handle);
}

void SceneManager::MoveToCreationScene(GameObject* go) {
    if (go != nullptr && EngineCore::world() != nullptr) EngineCore::MoveToCreationScene(go);
}

bool SceneManager::SetActiveScene(Scene scene) {
    detail::SceneRecord* r = scene.record();
    if (r == nullptr || !r->live || r->persistent) return false;
    EngineCore::W().activeScene = r;
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    if (EngineCore::world() == nullptr) return Scene();
    for (auto& s : EngineCore::W().scenes) {
        // Names need not be unique: the first match in list order wins. The persistent scene can
        // be found here, though sceneCount and GetSceneAt skip it.
        if (!s->templateStore && s->name == name) return Scene(s->handle);
    }
    return Scene();
}

int SceneManager::sceneCount() {
    if (EngineCore::world() == nullptr) return 0;
    int n = 0;
    for (auto& s : EngineCore::W().scenes)
        n += (!s->templateStore && !s->persistent) ? 1 : 0;
    return n;
}

Scene SceneManager::GetSceneAt(int index) {
    if (EngineCore::world() == nullptr) return Scene();
    for (auto& s : EngineCore::W().scenes) {
        if (s->templateStore || s->persistent) continue;
        // The index drops only on counted scenes. With persistent, A, B and index 1, A lowers it
        // to 0 and B is returned. Negative or too large indexes end in a default Scene.
        if (index-- == 0) return Scene(s->handle);
    }
    return Scene();
}

void SceneManager::SetAsyncPrepareFrames(int frames) {
    EngineCore::W().asyncPrepareFrames = std::max(1, frames);
}
