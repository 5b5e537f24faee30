/*
 * Keeps a map of overlays by template path, plus the path shown last and a loading flag, in one
 * state object got through BootService. Show goes through Init, which builds an overlay only when
 * Cached finds no live one, then records the path for a later Hide without arguments. The overlays
 * do their own showing and hiding through ILoadingScreen.
 */
#include "shell/Loading/LoadingAnywhere.h"

#include <map>
#include <utility>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "shell/Loading/ILoadingScreen.h"

namespace Kestrelway::Loading {

namespace {

// An overlay made from a template, held by its object so that one destroyed with the engine's
// objects is made again rather than called.
struct CachedScreen {
    Ref<GameObject> object;
    ILoadingScreen* screen = nullptr;
    // The raw pointer belongs to a component of the object, so it is handed out only while the
    // object exists.
    ILoadingScreen* Live() const { return object.IsNull() ? nullptr : screen; }
};

struct LoadingState {
    float minimumLoadTime = 0.0f;
    bool loading = false;
    std::map<std::string, CachedScreen, std::less<>> cachedLoadingScreens;
    // Empty until the first successful Show and again after a Hide that goes through.
    std::optional<std::string> currentLoadingScreen;
};

// Null only while no engine runs.
LoadingState* State() {
    return BootService<LoadingState>::Get();
}

}  // namespace

float LoadingAnywhere::MinimumLoadTime() {
    const LoadingState* state = BootService<LoadingState>::Current();
    // Without a state the default of 0 is reported, so there is no minimum wait.
    return state != nullptr ? state->minimumLoadTime : 0.0f;
}

void LoadingAnywhere::SetMinimumLoadTime(float seconds) {
    if (LoadingState* state = State()) state->minimumLoadTime = seconds;
}

bool LoadingAnywhere::Loading() {
    const LoadingState* state = BootService<LoadingState>::Current();
    return state != nullptr && state->loading;
}

ILoadingScreen* LoadingAnywhere::Cached(const std::string& path) {
    const LoadingState* state = BootService<LoadingState>::Current();
    if (state == nullptr) return nullptr;
    const auto found = state->cachedLoadingScreens.find(path);
    return found != state->cachedLoadingScreens.end() ? found->second.Live() : nullptr;
}

void LoadingAnywhere::Init(const std::string& path) {
    LoadingState* state = State();
    // Cached also gives null for an overlay whose object was destroyed, so that one is built anew.
    if (state == nullptr || Cached(path) != nullptr) return;
    GameObject* original = Resources::Load(path);
    if (original == nullptr) {
        Debug::LogError("LoadingAnywhere: no loading screen template is registered at '" + path +
                        "'");
        return;
    }
    GameObject* made = Object::Instantiate(original);
    auto* screen = made->GetComponent<ILoadingScreen>();
    if (screen == nullptr) {
        Debug::LogError("LoadingAnywhere: the template '" + path +
                        "' carries no loading screen component");
        // The copy is already in the scene, so it is removed before giving up; nothing is cached
        // and a later call tries again.
        Object::Destroy(made);
        return;
    }
    made->SetActive(false);
    Object::DontDestroyOnLoad(made);
    // Assigning through the index also replaces the entry of a destroyed overlay, which an insert
    // would leave in place.
    state->cachedLoadingScreens[path] = CachedScreen{Ref<GameObject>(made), screen};
}

void LoadingAnywhere::Show(const std::string& path) {
    Init(path);
    ILoadingScreen* screen = Cached(path);
    LoadingState* state = State();
    // If Init could not make the overlay, the flag and the current path stay as they were.
    if (screen == nullptr || state == nullptr) return;
    state->currentLoadingScreen = path;
    screen->Show();
    state->loading = true;
}

void LoadingAnywhere::Hide(const std::optional<std::string>& path) {
    LoadingState* state = State();
    if (state == nullptr) return;
    ILoadingScreen* screen = nullptr;
    if (path) {
        screen = Cached(*path);
        // A named path without an overlay only warns; the current path and the flag are still
        // cleared below.
        if (screen == nullptr)
            Debug::LogWarning("cachedLoadingScreens does not contain key '" + *path +
                              "'. Check if the loading screen has been initialized.");
    } else {
        // The overlay shown last may have been destroyed since, in which case Cached gives null
        // and this counts as nothing showing.
        if (state->currentLoadingScreen) screen = Cached(*state->currentLoadingScreen);
        if (screen == nullptr) {
            Debug::LogWarning("Hide failed. No loading screen is showing.");
            return;
        }
    }
    if (screen != nullptr) screen->Hide();
    state->currentLoadingScreen.reset();
    // Cleared without waiting for the overlay, which may stay up for its minimum time.
    state->loading = false;
}

}  // namespace Kestrelway::Loading
