/*
 * Moves scenes in and out by leaving a record under the scene's name and letting the arriving
 * controller pick it up in OnSceneLoaded. A main scene passes through the companion: fade out,
 * OnFadedOut to load or release the scene, OnSceneLoaded, fade in, OnFadedIn. An added scene skips
 * the fades and goes from Add through OnSceneLoaded and Show to OnShown, and later from Close
 * through Hide to OnHidden. All of it shares one State per boot, which queries read through
 * Current and operations create through Ensure.
 */
#include "shell/ScenesManager/Manager.h"

#include <algorithm>
#include <map>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "shell/ScenesManager/ActivateManagerCameraOnDestroy.h"
#include "shell/ScenesManager/Controller.h"
#include "shell/ScenesManager/ManagerObject.h"

namespace Kestrelway::ScenesManager {

// ---------------------------------------------------------------------------------------------
// The state of one boot, set up on first use.

struct Manager::State {
    // Subscribing in the constructor ties the engine's notice to the state, so it is made once for
    // each state.
    State() {
        Application::SetTargetFrameRate(60);
        SceneManager::sceneLoaded += Callback<Scene, LoadSceneMode>(&Manager::OnEngineSceneLoaded);
    }

    Ref<ManagerObject> companion;
    // Set before the scene itself arrives, so that OnSceneLoaded can tell the main controller by
    // its name; empty until the boot's first main scene is known.
    std::string mainSceneName;
    Ref<Controller> mainController;
    float sceneFadeDuration = kDefaultSceneFadeDuration;
    // Front is the top of the stack.
    std::list<Ref<Controller>> controllers;
    // One record per name: adding a scene a second time replaces the entry, while the first
    // controller keeps its own record through sceneData.
    std::map<std::string, std::shared_ptr<SceneData>> interSceneDatas;
    // Tells OnFadedOut whether to load the main scene itself or to release the one held in
    // loadSceneOperation.
    bool loadingSceneAsync = false;
    std::shared_ptr<AsyncOperation> loadSceneOperation;
    SceneChangeStartDelegate onSceneLoadStart;
    SceneChangedDelegate onSceneLoaded;
    SceneChangedDelegate onSceneHidden;
};

Manager::State* Manager::Current() {
    return BootService<State>::Current();
}

Manager::State* Manager::Ensure() {
    if (State* s = Current()) return s;
    State* s = BootService<State>::Get();
    if (s == nullptr) return nullptr;  // no engine runs
    // The companion is made once the state exists: its own set-up may ask the manager again.
    if (!Resources::IsRegistered(std::string(resourcePath) + "/ManagerObject"))
        RegisterScenesManagerTemplates();
    ::GameObject* made =
        ::Object::Instantiate(Resources::Load(std::string(resourcePath) + "/ManagerObject"));
    // The state is returned even without a companion, so users of this reference test it for null.
    s->companion = made != nullptr ? made->GetComponent<ManagerObject>() : nullptr;
    if (!s->companion)
        Debug::LogError("Manager: the template ScenesManager/ManagerObject has no ManagerObject");
    return s;
}

void Manager::EnsureInitialized() {
    Ensure();
}

ManagerObject* Manager::Companion() {
    // Current rather than Ensure, so that asking sets nothing up; while Ensure is still making the
    // companion the answer is null.
    const State* s = Current();
    return s != nullptr ? s->companion.Get() : nullptr;
}

Controller* Manager::MainController() {
    const State* s = Current();
    return s != nullptr ? s->mainController.Get() : nullptr;
}

const std::list<Ref<Controller>>& Manager::Controllers() {
    // Static, because the function returns a reference that must outlive the call.
    static const std::list<Ref<Controller>> kNone;
    const State* s = Current();
    return s != nullptr ? s->controllers : kNone;
}

float Manager::SceneFadeDuration() {
    const State* s = Current();
    return s != nullptr ? s->sceneFadeDuration : kDefaultSceneFadeDuration;
}

void Manager::SetSceneFadeDuration(float seconds) {
    // Goes through Ensure, so a duration set before the first load is kept for it.
    if (State* s = Ensure()) s->sceneFadeDuration = seconds;
}

namespace {
// Listeners added while no engine runs land here and are dropped at once.
template <class E>
E& Spare() {
    // One spare per event type, so onSceneLoaded and onSceneHidden share theirs.
    static E spare;
    spare.RemoveAllListeners();
    return spare;
}
}  // namespace

Manager::SceneChangeStartDelegate& Manager::onSceneLoadStart() {
    State* s = Ensure();
    return s != nullptr ? s->onSceneLoadStart : Spare<SceneChangeStartDelegate>();
}

Manager::SceneChangedDelegate& Manager::onSceneLoaded() {
    State* s = Ensure();
    return s != nullptr ? s->onSceneLoaded : Spare<SceneChangedDelegate>();
}

Manager::SceneChangedDelegate& Manager::onSceneHidden() {
    State* s = Ensure();
    return s != nullptr ? s->onSceneHidden : Spare<SceneChangedDelegate>();
}

std::shared_ptr<SceneData> Manager::GetOrCreateRecord(State& s, const std::string& sceneName) {
    // Keeps the record that Load or Add left under this name and makes one only for a scene that
    // nobody announced.
    auto& record = s.interSceneDatas[sceneName];
    if (!record) record = std::make_shared<SceneData>();
    return record;
}

// ---------------------------------------------------------------------------------------------
// Scenes arriving.

void Manager::OnEngineSceneLoaded(Scene scene, LoadSceneMode /*mode*/) {
    State* s = Current();
    if (s == nullptr) return;
    const std::string name = scene.name();
    // OnHidden later unloads the scene through this handle. The controller may wake before or
    // after this notice; whichever comes first finds or creates the shared record.
    GetOrCreateRecord(*s, name)->scene = scene;
    if (!s->mainSceneName.empty()) return;
    // The first scene of the boot: the engine opened it, not Load.
    s->mainSceneName = name;
    // The first root object with a controller wins; with none, the main controller stays null.
    s->mainController = nullptr;
    for (::GameObject* root : scene.GetRootGameObjects()) {
        if (Controller* controller = root->GetComponent<Controller>()) {
            s->mainController = controller;
            break;
        }
    }
}

void Manager::OnSceneLoaded(Controller* sender) {
    State* s = Ensure();
    if (s == nullptr) return;
    const std::string name = sender->SceneName();
    // The name is still empty when the boot's first scene wakes its controller before the engine's
    // notice has come.
    if (s->mainSceneName.empty() || s->mainSceneName == name) s->mainController = sender;
    std::shared_ptr<SceneData> record = GetOrCreateRecord(*s, name);
    // A single-mode load replaces every open scene, so the old stack is dropped before the
    // newcomer goes in.
    if (record->loadSceneMode == LoadSceneMode::Single) s->controllers.clear();
    s->controllers.emplace_front(sender);
    // The controller holds the record itself, since OnHidden removes it from the map before its
    // callback is used.
    sender->sceneData = record;
    // This order matters: CreateShield reads the sorting order set here, and OnActive receives the
    // payload before anything is shown.
    sender->SetupCanvas(record->canvasSortOrder);
    sender->CreateShield();
    sender->OnActive(record->data);

    // Gone controllers must not be counted below: a single leftover would make a lone main scene
    // look like an added one.
    std::erase_if(s->controllers, [](const Ref<Controller>& c) { return c.IsNull(); });
    // Another scene lies beneath, so this one was added. It shows itself, and Manager::OnShown
    // ends its opening.
    if (s->controllers.size() > 1) {
        sender->Show();
        return;
    }
    if (::Camera* own = sender->Camera()) {
        // The scene brings its own camera, so the background camera rests until the component
        // added below turns it back on.
        if (ManagerObject* companion = s->companion.Get()) companion->ToggleBackgroundCamera(false);
        ::GameObject* cameraObject = own->gameObject();
        if (cameraObject->GetComponent<ActivateManagerCameraOnDestroy>() == nullptr) {
            cameraObject->AddComponent<ActivateManagerCameraOnDestroy>();
        }
    }
    // A scene alone in the stack is the main one whatever its name, and Close will then refuse it.
    s->mainController = sender;
    if (ManagerObject* companion = s->companion.Get()) companion->FadeInScene();
    s->onSceneLoaded.Invoke(sender);
}

// ---------------------------------------------------------------------------------------------
// Main scenes.

void Manager::Load(const std::string& sceneName, std::any data) {
    State* s = Ensure();
    if (s == nullptr) return;
    // Makes OnFadedOut load the scene itself instead of releasing a held one.
    s->loadingSceneAsync = false;
    s->interSceneDatas.clear();
    s->interSceneDatas[sceneName] =
        std::make_shared<SceneData>(std::move(data), nullptr, nullptr, LoadSceneMode::Single);
    // Must be set before the fade, because OnFadedOut loads whatever name stands here.
    s->mainSceneName = sceneName;
    if (ManagerObject* companion = s->companion.Get()) companion->FadeOutScene();
    s->onSceneLoadStart.Invoke(sceneName);
}

void Manager::LoadAsync(const std::string& sceneName, std::any data,
                        std::function<void()> onSceneLoadedCallback,
                        std::function<void(float)> onProgressUpdate, int minimumLoadTimeMilisec) {
    if (Ensure() == nullptr) return;
    Routines::StartDetached(Co_LoadAsync(sceneName, std::move(data),
                                         std::move(onSceneLoadedCallback),
                                         std::move(onProgressUpdate), minimumLoadTimeMilisec));
}

// Name, payload and callbacks are taken by value: the routine goes on after LoadAsync has
// returned, when references to the caller's objects could dangle.
Coroutine Manager::Co_LoadAsync(std::string sceneName, std::any data,
                                std::function<void()> onSceneLoadedCallback,
                                std::function<void(float)> onProgressUpdate,
                                int minimumLoadTimeMilisec) {
    State* s = Current();  // a detached routine dies with its boot, as the state does
    if (s == nullptr) co_return;
    if (s->loadingSceneAsync)
        Debug::LogError("Loading multiple scenes async at the same time is not supported.");
    s->loadingSceneAsync = true;
    s->interSceneDatas.clear();
    s->interSceneDatas[sceneName] =
        std::make_shared<SceneData>(std::move(data), nullptr, nullptr, LoadSceneMode::Single);
    s->onSceneLoadStart.Invoke(sceneName);

    std::shared_ptr<AsyncOperation> operation =
        SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
    s->loadSceneOperation = operation;
    if (!operation) {
        // The engine has logged why; a load that cannot start has nothing to wait for.
        s->loadingSceneAsync = false;
        co_return;
    }
    // Holds the loaded scene back until OnFadedOut allows it, so that the switch happens behind
    // the fade.
    operation->SetAllowSceneActivation(false);
    while (operation->progress() < 0.9f) {
        // Reports stop once 0.9 is reached, so a listener must not wait for 1.0.
        if (onProgressUpdate) onProgressUpdate(operation->progress());
        co_await Delay(20);
    }
    if (minimumLoadTimeMilisec > 0) co_await Delay(minimumLoadTimeMilisec);
    OnSceneAsyncLoaded(sceneName, onSceneLoadedCallback);
}

void Manager::OnSceneAsyncLoaded(const std::string& sceneName,
                                 const std::function<void()>& onSceneLoadedCallback) {
    // Runs while the new scene is still held back and the old one still shows; the fade starts
    // only afterwards.
    if (onSceneLoadedCallback) onSceneLoadedCallback();
    State* s = Current();
    if (s == nullptr) return;
    s->mainSceneName = sceneName;
    if (ManagerObject* companion = s->companion.Get()) companion->FadeOutScene();
}

void Manager::OnFadedOut() {
    State* s = Current();
    if (s == nullptr) return;
    // Still the controller of the leaving scene, as mainController changes only when the next
    // scene arrives.
    if (Controller* main = s->mainController.Get()) main->OnHidden();
    if (!s->loadingSceneAsync) {
        SceneManager::LoadScene(s->mainSceneName, LoadSceneMode::Single);
    } else {
        if (s->loadSceneOperation) s->loadSceneOperation->SetAllowSceneActivation(true);
        s->loadingSceneAsync = false;
    }
}

void Manager::OnFadedIn() {
    // Calls the controller directly: Load and LoadAsync put no onShown callback in their records,
    // so there is none to run.
    if (Controller* main = MainController()) main->OnShown();
}

// ---------------------------------------------------------------------------------------------
// Added scenes.

Controller* Manager::TopController() {
    // Walks from the top and skips controllers that are gone.
    for (const Ref<Controller>& c : Controllers()) {
        if (Controller* live = c.Get()) return live;
    }
    return nullptr;
}

int Manager::GetTopSceneSortOrder() {
    const State* s = Current();
    Controller* top = TopController();
    if (s == nullptr || top == nullptr) return 0;
    auto it = s->interSceneDatas.find(top->SceneName());
    return it != s->interSceneDatas.end() && it->second ? it->second->canvasSortOrder : 0;
}

void Manager::Add(const std::string& sceneName, std::any data, std::function<void()> onShown,
                  std::function<void()> onHidden) {
    State* s = Ensure();
    if (s == nullptr) return;
    ManagerObject* companion = s->companion.Get();
    // Stays on until OnShown, and the back key is ignored meanwhile.
    if (companion != nullptr) companion->ShieldOn();
    auto record = std::make_shared<SceneData>(std::move(data), std::move(onShown),
                                              std::move(onHidden), LoadSceneMode::Additive);
    // Worked out before the new record is stored, since the top scene may have the same name. With
    // the top at 20 and a step of 10 the new scene gets 30.
    record->canvasSortOrder =
        GetTopSceneSortOrder() +
        (companion != nullptr ? companion->LayerSortOrderAddedEachCanvas() : 10);
    if (s->interSceneDatas.count(sceneName) != 0) {
        Debug::LogWarning(
            "A scene data for scene '" + sceneName +
            "' already exist. This might lead to errors. Did you load 1 scene multiple times?");
    }
    // Must be in place before the load, because the arriving controller finds its payload and
    // order by name.
    s->interSceneDatas[sceneName] = record;
    SceneManager::LoadScene(sceneName, LoadSceneMode::Additive);
}

void Manager::OnShown(Controller* controller) {
    // The controller hears first, then the caller of Add, and the shield goes last.
    controller->OnShown();
    State* s = Ensure();
    if (s == nullptr) return;
    std::shared_ptr<SceneData> record = GetOrCreateRecord(*s, controller->SceneName());
    if (record->onShown) record->onShown();
    if (ManagerObject* companion = s->companion.Get()) companion->ShieldOff();
}

void Manager::Close(Controller* sender) {
    State* s = Ensure();
    if (s == nullptr) return;
    if (sender == s->mainController.Get()) {
        Debug::Log("Only added scene can be closed.");
        return;
    }
    // Taken off the stack before hiding, so that during the hide animation TopController already
    // answers the scene beneath.
    s->controllers.remove_if(
        [sender](const Ref<Controller>& c) { return c.Get() == sender || c.IsNull(); });
    if (ManagerObject* companion = s->companion.Get()) companion->ShieldOn();
    // Leads to OnHidden, at once or when the hide animation ends.
    sender->Hide();
}

void Manager::OnHidden(Controller* sender) {
    State* s = Ensure();
    if (s == nullptr) return;
    // Erased ahead of the callbacks, so one that adds the same scene again gets a fresh record
    // that is not removed here.
    s->interSceneDatas.erase(sender->SceneName());
    sender->OnHidden();
    const std::shared_ptr<SceneData> record = sender->sceneData;
    if (record && record->onHidden) record->onHidden();
    s->onSceneHidden.Invoke(sender);
    // The handle is valid only if the engine's notice reached this record; otherwise the scene is
    // taken from the controller's object.
    if (record && record->scene.IsValid()) {
        SceneManager::UnloadSceneAsync(record->scene);
    } else {
        SceneManager::UnloadSceneAsync(sender->gameObject()->scene());
    }
    // Close has already removed the sender, so this is the scene that was uncovered.
    if (Controller* top = TopController()) top->OnReFocus();
    if (ManagerObject* companion = s->companion.Get()) companion->ShieldOff();
}

}  // namespace Kestrelway::ScenesManager
