#pragma once
// The first scene of the process, "Main": the splash with its loading bar.
//
// Its start routine loads the saved progress, waits a bounded time for the analytics SDK and the
// remote configuration, shows the privacy policy when it must be accepted, decides whether this
// launch shows an app-open ad (never on the first launch), shows it, and then opens the play
// scene through the loading scene. Whatever the services do, the routine reaches the play scene:
// every wait but the policy's, which the player must answer, is bounded, and a bound that runs
// out is logged.
//
// Waits poll every 0.01 s of scaled time (at least a frame); their bounds count the scaled time
// that passed, so "three seconds" is three seconds at any frame rate.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Coroutine.h"
#include "services/ads/AdPlacement.h"
#include "shell/ScenesManager/Controller.h"

class Slider;

class MainController : public Kestrelway::ScenesManager::Controller {
public:
    static constexpr const char* MAIN_SCENE_NAME = "Main";
    enum class OpenAdType { Unset = 0, AppOpenAd = 1, Interstitial = 2, DontShow = 3 };

    // Bounds of the start-up's waits, in seconds.
    static constexpr float kServicesWaitSeconds = 3.0f;
    static constexpr float kAppOpenAdLoadSeconds = 5.0f;
    // An app-open ad that never says it closed must not hold the game back for ever; real time,
    // since the ad is on screen in front of a game that may be frozen.
    static constexpr float kAppOpenAdCloseSeconds = 30.0f;
    static constexpr float kPollSeconds = 0.01f;
    // The bar creeps towards its target fast, and past it slowly, every frame.
    static constexpr float kBarStepToTarget = 0.004f;
    static constexpr float kBarStepPastTarget = 0.0002f;

    // Set in the scene.
    Ref<Slider> loadProgress;

    std::optional<bool> firebaseInitSuccess = false;
    std::optional<bool> firebaseRemoteConfigFetched;
    std::optional<bool> doneLoadAppOpenAd;
    std::optional<bool> showAd;
    bool showingAppOpenAd = false;
    AdPlacement::Type interSplash = AdPlacement::Inter_Splash;
    AdPlacement::Type appOpenAdSplash = AdPlacement::App_Open;
    AdPlacement::Type interGame = AdPlacement::Inter_Common;
    AdPlacement::Type appOpenAdResume = AdPlacement::App_Resume;

    // The game's part of the start: loading its saved progress (set by the scene's builder).
    std::function<void()> loadPlayerProgress;

    float LoadProgress() const;
    void SetLoadProgress(float value);
    float LoadingValue() const { return loadingValue; }
    // Sets the target, and the bar at once.
    void SetLoadingValue(float value);
    OpenAdType MyOpenAdType() const { return _openAdType; }
    void SetMyOpenAdType(OpenAdType type) { _openAdType = type; }

    void Awake() override;
    void Start() override;
    std::string SceneName() const override { return MAIN_SCENE_NAME; }
    // The back key does nothing during start-up.
    void OnKeyBack() override {}

    void OnFirebaseReady(bool ready);
    void OnFirebaseRemoteConfigReady(bool success);
    void CheckShowOpenAds(bool success);
    void OnFinishLoadOpenAds(bool success);
    void OnShowAppOpenAdSuccess(bool shown);

    static const char* OpenAdTypeName(OpenAdType type);

private:
    Coroutine Co_Start();
    Coroutine Co_LoadingBar();
    Coroutine Co_Advertisement(std::function<void()> onClosed);
    Coroutine Co_WatchAppOpenAdClose();
    // Polls `done` until it answers true or `limitSeconds` of scaled time passed; `timedOut`
    // tells which (a negative limit waits for ever).
    Coroutine Co_WaitUntil(std::function<bool()> done, float limitSeconds, bool* timedOut);
    void InitAds();
    void RunAdClosed();

    float loadingValue = 0.0f;
    OpenAdType _openAdType = OpenAdType::AppOpenAd;
    std::function<void()> onAdClosed;
    bool adClosedRun = false;
};
