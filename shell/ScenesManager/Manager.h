#pragma once
// The scene stack: which scenes are loaded and in which order they show.
//
// One main scene at a time, loaded in single mode behind a fade to black and back; added scenes
// (popups, result screens) load additively on top of it and form a stack whose top is drawn above
// the rest, takes the back key and is the only one that can be closed. Every open operation carries
// an untyped payload that the opened scene's controller receives once in OnActive.
//
// The manager's state lives for one engine boot; it sets itself up on first use in each boot
// (target frame rate, the persistent companion object from the template
// "ScenesManager/ManagerObject", the engine's scene-loaded notification). Queries made before
// that answer as an empty stack would.
#include <any>
#include <functional>
#include <list>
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

    static constexpr const char* resourcePath = "ScenesManager";
    static constexpr float kDefaultSceneFadeDuration = 0.15f;
    // The dim backdrop behind added scenes.
    static constexpr Color ShieldColor{0.0f, 0.0f, 0.0f, 0.45f};

    // The companion object of this boot (fades, shield, cameras); null before the set-up.
    static ManagerObject* Companion();
    static Controller* MainController();
    // Loaded scenes' controllers, the top of the stack first; some may read null (gone).
    static const std::list<Ref<Controller>>& Controllers();
    static float SceneFadeDuration();
    static void SetSceneFadeDuration(float seconds);

    // This boot's notices; listeners go with the boot.
    static SceneChangeStartDelegate& onSceneLoadStart();
    static SceneChangedDelegate& onSceneLoaded();
    static SceneChangedDelegate& onSceneHidden();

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

    // Sets the manager up for this boot if it has not been yet.
    static void EnsureInitialized();

private:
    struct State;
    static State* Current();
    // This boot's state, set up now if it was not (null only while no engine runs).
    static State* Ensure();
    static void OnEngineSceneLoaded(Scene scene, LoadSceneMode mode);
    static std::shared_ptr<SceneData> GetOrCreateRecord(State& s, const std::string& sceneName);
    static Coroutine Co_LoadAsync(std::string sceneName, std::any data,
                                  std::function<void()> onSceneLoaded,
                                  std::function<void(float)> onProgressUpdate,
                                  int minimumLoadTimeMilisec);
    static void OnSceneAsyncLoaded(const std::string& sceneName,
                                   const std::function<void()>& onSceneLoaded);
};

// Registers the templates "ScenesManager/ManagerObject" and "ScenesManager/PersistentEventSystem".
void RegisterScenesManagerTemplates();

}  // namespace Kestrelway::ScenesManager
