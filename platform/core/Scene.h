#pragma once
// Scenes: registered builders play the part of scene files. A Scene is a small value handle to a
// loaded scene; it reads as invalid once the scene is unloaded.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"

class GameObject;

namespace detail {
struct SceneRecord;
class EngineCore;
}  // namespace detail

enum class LoadSceneMode { Single = 0, Additive = 1 };

class Scene {
public:
    Scene() = default;

    int handle() const { return handle_; }
    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    friend bool operator==(const Scene& a, const Scene& b) { return a.handle_ == b.handle_; }

private:
    friend class detail::EngineCore;
    friend class SceneManager;
    friend class GameObject;
    explicit Scene(int handle) : handle_(handle) {}
    detail::SceneRecord* record() const;
    int handle_ = 0;
};

// A load or unload in progress. Loads report progress up to 0.9 while they prepare; the scene is
// built and activated when allowSceneActivation is set (the default), after which progress is 1.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    Event<AsyncOperation*> completed;

private:
    friend class detail::EngineCore;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowSceneActivation_ = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene scene)>;

    // Registers (or replaces) the builder of a scene name.
    static void RegisterScene(std::string name, Builder builder);
    static bool IsRegistered(const std::string& name);

    // Loads at the end of this frame: a single load unloads every other scene but the one that
    // survives loads; the new scene's objects are awoken, then sceneLoaded is raised.
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Prepares over the following frames, then builds once activation is allowed. Null (and an
    // error) for a name that is not registered.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(
        const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    // Makes `go` a root of the scene objects are being created in (the scene being built, else the
    // active one), keeping its local position, rotation and scale.
    static void MoveToCreationScene(GameObject* go);

    // Frames an asynchronous load spends preparing before it reaches 0.9 (headless stand-in for
    // reading a scene file; at least 1).
    static void SetAsyncPrepareFrames(int frames);

    static Event<Scene, LoadSceneMode> sceneLoaded;
    static Event<Scene> sceneUnloaded;

private:
    friend class detail::EngineCore;
    // Registrations are process-wide and outlive engine restarts, like scene files on disk.
    static std::map<std::string, Builder>& Builders();
};
