#include "shell/Loading/LoadingScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "shell/Loading/LoadingAnywhere.h"
#include "utils/SceneRefs.h"

namespace Kestrelway::Loading {

void LoadingScreen::Awake() {
    CheckSceneRefs(*this, "LoadingScreen", {SCENE_REF(loadingBar)});
}

void LoadingScreen::Update() {
    // Real time: the overlay may cover a game frozen at time scale 0.
    timerLoad += Time::unscaledDeltaTime();
}

float LoadingScreen::GetProgress() const {
    return loadingBar->value();
}

void LoadingScreen::SetProgress(float value) {
    loadingBar->SetValue(value);
}

void LoadingScreen::Show() {
    // A hide still waiting out the minimum time is called off.
    StopCoroutine(hiding);
    hiding = {};
    timerLoad = 0.0f;
    gameObject()->SetActive(true);
}

void LoadingScreen::Hide() {
    if (!gameObject()->activeInHierarchy()) return;
    StopCoroutine(hiding);
    hiding = StartCoroutine(Co_Hide());
}

Coroutine LoadingScreen::Co_Hide() {
    while (timerLoad < LoadingAnywhere::MinimumLoadTime())
        co_await NextFrame{};
    gameObject()->SetActive(false);
}

}  // namespace Kestrelway::Loading
