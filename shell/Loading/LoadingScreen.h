#pragma once
// The standard loading overlay: a progress bar over the screen. Hiding waits until the overlay
// has been up for LoadingAnywhere's minimum time; showing it again meanwhile keeps it up.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"
#include "platform/ui/Slider.h"
#include "shell/Loading/ILoadingScreen.h"

namespace Kestrelway::Loading {

class LoadingScreen : public Component, public ILoadingScreen {
public:
    // Set by the template.
    Ref<Slider> loadingBar;

    void Awake() override;
    void Update() override;

    float GetProgress() const override;
    void SetProgress(float value) override;
    void Show() override;
    void Hide() override;
    GameObject* GetGameObject() override { return gameObject(); }

    // Real seconds since the last Show.
    float TimerLoad() const { return timerLoad; }

private:
    Coroutine Co_Hide();

    float timerLoad = 0.0f;
    CoroutineHandle hiding;
};

}  // namespace Kestrelway::Loading
