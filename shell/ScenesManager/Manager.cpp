#include "shell/ScenesManager/Manager.h"

#include <algorithm>

#include "platform/core/Application.h"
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

Color Manager::ShieldColor{0.0f, 0.0f, 0.0f, 0.45f};
Ref<ManagerObject> Manager::Object;
std::string Manager::m_MainSceneName;
Ref<Controller> Manager::m_MainController;
float Manager::sceneFadeDuration = 0.15f;
std::list<Ref<Controller>> Manager::m_ControllerList;
std::map<std::string, std::shared_ptr<SceneData>> Manager::interSceneDatas;
bool Manager::loadingSceneAsync = false;
std::shared_ptr<AsyncOperation> Manager::loadSceneOperation;
Manager::SceneChangeStartDelegate Manager::onSceneLoadStart;
Manager::SceneChangedDelegate Manager::onSceneLoaded;
Manager::SceneChangedDelegate Manager::onSceneHidden;

// ---------------------------------------------------------------------------------------------
// Set-up, once per engine run.

void Manager::EnsureInitialized() {
    if (initializedFor_ == Engine::bootGeneration()) return;
    initializedFor_ = Engine::bootGeneration();
    Initialize();
}

void Manager::Initialize() {
    m_ControllerList.clear();
    interSceneDatas.clear();
    m_MainSceneName.clear();
    m_MainController = nullptr;
    loadingSceneAsync = false;
    loadSceneOperation.reset();
    Application::SetTargetFrameRate(60);
    SceneManager::sceneLoaded += Callback<Scene, LoadSceneMode>(&Manager::OnEngineSceneLoaded);
    ShieldColor = Color(0.0f, 0.0f, 0.0f, 0.45f);
    sceneFadeDuration = 0.15f;

    if (!Resources::IsRegistered(std::string(resourcePath) + "/ManagerObject"))
        RegisterScenesManagerTemplates();
    ::GameObject* made =
        ::Object::Instantiate(Resources::Load(std::string(resourcePath) + "/ManagerObject"));
    Object = made != nullptr ? made->GetComponent<ManagerObject>() : nullptr;
    if (!Object)
        Debug::LogError("Manager: the template ScenesManager/ManagerObject has no ManagerObject");
}

Controller* Manager::MainController() {
    return m_MainController.Get();
}

std::shared_ptr<SceneData> Manager::GetOrCreateRecord(const std::string& sceneName) {
    auto& record = interSceneDatas[sceneName];
    if (!record) record = std::make_shared<SceneData>();
    return record;
}

// ---------------------------------------------------------------------------------------------
// Scenes arriving.

void Manager::OnEngineSceneLoaded(Scene scene, LoadSceneMode /*mode*/) {
    const std::string name = scene.name();
    GetOrCreateRecord(name)->scene = scene;
    if (!m_MainSceneName.empty()) return;
    // The first scene of the process: the engine opened it, not Load.
    m_MainSceneName = name;
    m_MainController = nullptr;
    for (::GameObject* root : scene.GetRootGameObjects()) {
        if (Controller* controller = root->GetComponent<Controller>()) {
            m_MainController = controller;
            break;
        }
    }
}

void Manager::OnSceneLoaded(Controller* sender) {
    EnsureInitialized();
    const std::string name = sender->SceneName();
    if (m_MainSceneName.empty() || m_MainSceneName == name) m_MainController = sender;
    std::shared_ptr<SceneData> record = GetOrCreateRecord(name);
    if (record->loadSceneMode == LoadSceneMode::Single) m_ControllerList.clear();
    m_ControllerList.emplace_front(sender);
    sender->sceneData = record;
    sender->SetupCanvas(record->canvasSortOrder);
    sender->CreateShield();
    sender->OnActive(record->data);

    std::erase_if(m_ControllerList, [](const Ref<Controller>& c) { return c.IsNull(); });
    if (m_ControllerList.size() > 1) {
        sender->Show();
        return;
    }
    if (::Camera* own = sender->Camera()) {
        if (ManagerObject* companion = Object.Get()) companion->ToggleBackgroundCamera(false);
        ::GameObject* cameraObject = own->gameObject();
        if (cameraObject->GetComponent<ActivateManagerCameraOnDestroy>() == nullptr) {
            cameraObject->AddComponent<ActivateManagerCameraOnDestroy>();
        }
    }
    m_MainController = sender;
    if (ManagerObject* companion = Object.Get()) companion->FadeInScene();
    onSceneLoaded.Invoke(sender);
}

// ---------------------------------------------------------------------------------------------
// Main scenes.

void Manager::Load(const std::string& sceneName, std::any data) {
    EnsureInitialized();
    loadingSceneAsync = false;
    interSceneDatas.clear();
    interSceneDatas[sceneName] =
        std::make_shared<SceneData>(std::move(data), nullptr, nullptr, LoadSceneMode::Single);
    m_MainSceneName = sceneName;
    if (ManagerObject* companion = Object.Get()) companion->FadeOutScene();
    onSceneLoadStart.Invoke(sceneName);
}

void Manager::LoadAsync(const std::string& sceneName, std::any data,
                        std::function<void()> onSceneLoadedCallback,
                        std::function<void(float)> onProgressUpdate, int minimumLoadTimeMilisec) {
    EnsureInitialized();
    Routines::StartDetached(Co_LoadAsync(sceneName, std::move(data),
                                         std::move(onSceneLoadedCallback),
                                         std::move(onProgressUpdate), minimumLoadTimeMilisec));
}

Coroutine Manager::Co_LoadAsync(std::string sceneName, std::any data,
                                std::function<void()> onSceneLoadedCallback,
                                std::function<void(float)> onProgressUpdate,
                                int minimumLoadTimeMilisec) {
    if (loadingSceneAsync)
        Debug::LogError("Loading multiple scenes async at the same time is not supported.");
    loadingSceneAsync = true;
    interSceneDatas.clear();
    interSceneDatas[sceneName] =
        std::make_shared<SceneData>(std::move(data), nullptr, nullptr, LoadSceneMode::Single);
    onSceneLoadStart.Invoke(sceneName);

    std::shared_ptr<AsyncOperation> operation =
        SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
    loadSceneOperation = operation;
    if (!operation) {
        // The engine has logged why; a load that cannot start has nothing to wait for.
        loadingSceneAsync = false;
        co_return;
    }
    operation->SetAllowSceneActivation(false);
    while (operation->progress() < 0.9f) {
        if (onProgressUpdate) onProgressUpdate(operation->progress());
        co_await Delay(20);
    }
    if (minimumLoadTimeMilisec > 0) co_await Delay(minimumLoadTimeMilisec);
    OnSceneAsyncLoaded(sceneName, onSceneLoadedCallback);
}

void Manager::OnSceneAsyncLoaded(const std::string& sceneName,
                                 const std::function<void()>& onSceneLoadedCallback) {
    if (onSceneLoadedCallback) onSceneLoadedCallback();
    m_MainSceneName = sceneName;
    if (ManagerObject* companion = Object.Get()) companion->FadeOutScene();
}

void Manager::OnFadedOut() {
    if (Controller* main = m_MainController.Get()) main->OnHidden();
    if (!loadingSceneAsync) {
        SceneManager::LoadScene(m_MainSceneName, LoadSceneMode::Single);
    } else {
        if (loadSceneOperation) loadSceneOperation->SetAllowSceneActivation(true);
        loadingSceneAsync = false;
    }
}

void Manager::OnFadedIn() {
    if (Controller* main = m_MainController.Get()) main->OnShown();
}

// ---------------------------------------------------------------------------------------------
// Added scenes.

Controller* Manager::TopController() {
    for (const Ref<Controller>& c : m_ControllerList) {
        if (Controller* live = c.Get()) return live;
    }
    return nullptr;
}

int Manager::GetTopSceneSortOrder() {
    Controller* top = TopController();
    if (top == nullptr) return 0;
    auto it = interSceneDatas.find(top->SceneName());
    return it != interSceneDatas.end() && it->second ? it->second->canvasSortOrder : 0;
}

void Manager::Add(const std::string& sceneName, std::any data, std::function<void()> onShown,
                  std::function<void()> onHidden) {
    EnsureInitialized();
    ManagerObject* companion = Object.Get();
    if (companion != nullptr) companion->ShieldOn();
    auto record = std::make_shared<SceneData>(std::move(data), std::move(onShown),
                                              std::move(onHidden), LoadSceneMode::Additive);
    record->canvasSortOrder =
        GetTopSceneSortOrder() +
        (companion != nullptr ? companion->LayerSortOrderAddedEachCanvas() : 10);
    if (interSceneDatas.count(sceneName) != 0) {
        Debug::LogWarning(
            "A scene data for scene '" + sceneName +
            "' already exist. This might lead to errors. Did you load 1 scene multiple times?");
    }
    interSceneDatas[sceneName] = record;
    SceneManager::LoadScene(sceneName, LoadSceneMode::Additive);
}

void Manager::OnShown(Controller* controller) {
    controller->OnShown();
    std::shared_ptr<SceneData> record = GetOrCreateRecord(controller->SceneName());
    if (record->onShown) record->onShown();
    if (ManagerObject* companion = Object.Get()) companion->ShieldOff();
}

void Manager::Close(Controller* sender) {
    EnsureInitialized();
    if (sender == m_MainController.Get()) {
        Debug::Log("Only added scene can be closed.");
        return;
    }
    m_ControllerList.remove_if(
        [sender](const Ref<Controller>& c) { return c.Get() == sender || c.IsNull(); });
    if (ManagerObject* companion = Object.Get()) companion->ShieldOn();
    sender->Hide();
}

void Manager::OnHidden(Controller* sender) {
    interSceneDatas.erase(sender->SceneName());
    sender->OnHidden();
    const std::shared_ptr<SceneData> record = sender->sceneData;
    if (record && record->onHidden) record->onHidden();
    onSceneHidden.Invoke(sender);
    if (record && record->scene.IsValid()) {
        SceneManager::UnloadSceneAsync(record->scene);
    } else {
        SceneManager::UnloadSceneAsync(sender->gameObject()->scene());
    }
    if (Controller* top = TopController()) top->OnReFocus();
    if (ManagerObject* companion = Object.Get()) companion->ShieldOff();
}

}  // namespace Kestrelway::ScenesManager
