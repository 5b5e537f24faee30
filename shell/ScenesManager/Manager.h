#pragma once
// The scene stack: which scenes are loaded and in which order they show.
//
// One main scene at a time, loaded in single mode behind a fade to black and back; added scenes
// (popups, result screens) load additively on top of it and form a stack whose top is drawn above
// the rest, takes the back key and is the only one that can be closed. Every open operation carries
// an untyped payload that the opened scene's controller receives once in OnActive.
//
// The manager is process-wide; it sets itself up on first use in each engine run (target frame
// rate, the persistent companion object from the template "ScenesManager/ManagerObject", the
// engine's scene-loaded notification).
#include <any>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/math/Color.h"
#include "shell/ScenesManager/SceneData.h"

namespace Kestrelway::ScenesManager {

class Controller;
class ManagerObject;

class Manager {
public:
    using SceneData = Kestrelway::ScenesManager::SceneData;
    using SceneChangeStartDelegate = Event<const std::string&>;
    using SceneChangedDelegate = Event<Controller*>;

    static Color ShieldColor;
    static Ref<ManagerObject> Object;
    static std::string m_MainSceneName;
    static Ref<Controller> m_MainController;
    static float sceneFadeDuration;
    static std::list<Ref<Controller>> m_ControllerList;
    static std::map<std::string, std::shared_ptr<SceneData>> interSceneDatas;
    static bool loadingSceneAsync;
    static std::shared_ptr<AsyncOperation> loadSceneOperation;
    static constexpr const char* resourcePath = "ScenesManager";
    static SceneChangeStartDelegate onSceneLoadStart;
    static SceneChangedDelegate onSceneLoaded;
    static SceneChangedDelegate onSceneHidden;

    static Controller* MainController();
    static float SceneFadeDuration() { return sceneFadeDuration; }
    static void SetSceneFadeDuration(float seconds) { sceneFadeDuration = seconds; }

    static void Load(const std::string& sceneName, std::any data = {});
    static void LoadAsync(const std::string& sceneName, std::any data = {},
                          std::function<void()> onSceneLoaded = {},
                          std::function<void(float)> onProgressUpdate = {},
                          int minimumLoadTimeMilisec = 0);
    static void Add(const std::string& sceneName, std::any data = {},
                    std::function<void()> onShown = {}, std::function<void()> onHidden = {});
    static void Close(Controller* sender);
    static Controller* TopController();
    static int GetTopSceneSortOrder();

    // Called by the package itself (controllers, the companion object).
    static void OnSceneLoaded(Controller* sender);
    static void OnShown(Controller* sender);
    static void OnHidden(Controller* sender);
    static void OnFadedIn();
    static void OnFadedOut();

    // Sets the manager up for this engine run if it has not been yet (the static initialisation).
    static void EnsureInitialized();

private:
    static void Initialize();
    static void OnEngineSceneLoaded(Scene scene, LoadSceneMode mode);
    static std::shared_ptr<SceneData> GetOrCreateRecord(const std::string& sceneName);
    static Coroutine Co_LoadAsync(std::string sceneName, std::any data,
                                  std::function<void()> onSceneLoaded,
                                  std::function<void(float)> onProgressUpdate,
                                  int minimumLoadTimeMilisec);
    static void OnSceneAsyncLoaded(const std::string& sceneName,
                                   const std::function<void()>& onSceneLoaded);
    static inline uint64_t initializedFor_ = 0;
};

// Registers the templates "ScenesManager/ManagerObject" and "ScenesManager/PersistentEventSystem".
void RegisterScenesManagerTemplates();

}  // namespace Kestrelway::ScenesManager
