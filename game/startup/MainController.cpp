/*
 * Runs the start-up from the loading screen to the game scene. Co_Start starts the services, waits
 * a limited time for Firebase and its remote configuration, waits for the policy popup, then lets
 * Co_Advertisement show an app-open ad or go straight on. Service callbacks only store their
 * answers in members, mostly optionals, which the coroutines poll. Co_LoadingBar runs alongside
 * and moves the bar by the target in loadingValue. The scene load is handed over as a closing
 * action, which RunAdClosed runs once whichever way the ad ends.
 */
#include "game/startup/MainController.h"

#include <cstdio>
#include <utility>

#include "game/session/GameConstants.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"
#include "services/ads/AdsManager.h"
#include "services/ads/RemoteConfigAdsPlacement.h"
#include "services/ads/ShowAdOnAppResume.h"
#include "services/analytics/FirebaseEventNames.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseRemoteConfigHelper.h"
#include "services/analytics/RemoteConfigController.h"
#include "shell/GameSceneManager.h"
#include "shell/Popups/InternetChecker.h"
#include "utils/SceneRefs.h"

using Kestrelway::AdsMediation::ShowAdOnAppResume;

namespace {

// Seconds since the process started, as the start-up's log lines give them.
std::string Now() {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(Time::realtimeSinceStartup()));
    return text;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

float MainController::LoadProgress() const {
    return loadProgress.Get()->value();
}

void MainController::SetLoadProgress(float value) {
    loadProgress.Get()->SetValue(value);
}

// Moves the target and the bar together; setting loadingValue alone leaves the bar to creep there.
void MainController::SetLoadingValue(float value) {
    loadingValue = value;
    SetLoadProgress(value);
}

const char* MainController::OpenAdTypeName(OpenAdType type) {
    switch (type) {
        case OpenAdType::Unset:
            return "Unset";
        case OpenAdType::AppOpenAd:
            return "AppOpenAd";
        case OpenAdType::Interstitial:
            return "Interstitial";
        case OpenAdType::DontShow:
            return "DontShow";
    }
    // Reached only by a value outside the enumeration.
    return "Unset";
}

void MainController::Awake() {
    Controller::Awake();
    CheckSceneRefs(*this, "MainController",
                   {SCENE_REF(loadProgress), SCENE_REF(loadPlayerProgress)});
}

void MainController::Start() {
    StartCoroutine(Co_Start());
}

// Polls `done` until it holds or the limit passes; a negative limit waits without end. `done` is
// tested before the clock, so an answer that arrives right at the limit still counts. `timedOut`
// must outlive the wait, which it does when the caller awaits it from its own frame.
Coroutine MainController::Co_WaitUntil(std::function<bool()> done, float limitSeconds,
                                       bool* timedOut) {
    const float start = Time::time();
    *timedOut = false;
    while (!done()) {
        if (limitSeconds >= 0.0f && Time::time() - start >= limitSeconds) {
            *timedOut = true;
            co_return;
        }
        co_await WaitForSeconds(kPollSeconds);
    }
}

Coroutine MainController::Co_Start() {
    loadPlayerProgress();
    co_await NextFrame();

    ShowAdOnAppResume::overrideShowAdOnResume = false;
    // Started but not awaited, so the bar moves while the steps below wait.
    StartCoroutine(Co_LoadingBar());
    FirebaseManager::CheckWaitForReady(Callback<bool>(this, &MainController::OnFirebaseReady));
    co_await NextFrame();

    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        Callback<bool>(this, &MainController::OnFirebaseRemoteConfigReady));
    co_await NextFrame();

    InitAds();
    loadingValue = 0.2f;
    Debug::Log("Wait For Firebase");
    bool timedOut = false;
    co_await Co_WaitUntil(
        [this] {
            // An answer of failure ends the wait as well as success; only an empty optional means
            // no answer yet.
            return firebaseInitSuccess.has_value() && firebaseRemoteConfigFetched.has_value();
        },
        kServicesWaitSeconds, &timedOut);
    if (timedOut) Debug::LogWarning("The remote configuration did not answer in 3 s; going on");
    Debug::Log("Finish Wait For Firebase");
    // The connectivity watcher reads whether the internet is required when it starts: on the
    // values that arrived.
    InternetChecker::Create();
    loadingValue = 0.5f;

    Debug::Log("Wait for policy");
    if (RemoteConfigController::CanShowPolicy()) {
        RemoteConfigController::ShowPolicy();
        // The popup freezes the game until the player accepts, which holds this wait as well.
        co_await Co_WaitUntil([] { return !RemoteConfigController::GetIsPolicyOn(); }, -1.0f,
                              &timedOut);
    }
    Debug::Log("Finish wait for policy");

    loadingValue = 0.9f;
    Debug::Log("Wait For Show Ad After loading scene");
    co_await Co_Advertisement([] { GameSceneManager::LoadGamePlayScene({}); });
    Debug::Log("Finish Wait For Show Ad");
    // A full bar is also what ends Co_LoadingBar.
    SetLoadingValue(1.0f);
    ShowAdOnAppResume::overrideShowAdOnResume = true;
}

Coroutine MainController::Co_LoadingBar() {
    while (LoadProgress() < 1.0f) {
        const float bar = LoadProgress();
        // The step depends on the side of the target: with a target of 0.5, a bar at 0.3 adds
        // kBarStepToTarget and one at 0.5 adds kBarStepPastTarget.
        SetLoadProgress(bar + (bar < loadingValue ? kBarStepToTarget : kBarStepPastTarget));
        co_await NextFrame();
    }
}

void MainController::OnFirebaseReady(bool ready) {
    FirebaseManager::LogEvent(FirebaseEventNames::Splash_Show);
    FirebaseManager::SetUserProperties("VersionCode", GameConstants::BUILD_VERSION_CODE);
    firebaseInitSuccess = ready;
}

void MainController::OnFirebaseRemoteConfigReady(bool success) {
    firebaseRemoteConfigFetched = success;
    // Called after a failed fetch too, with `success` telling the two apart.
    RemoteConfigController::AssignRemoteConfigParameters(success);
}

void MainController::InitAds() {
    ShowAdOnAppResume::overrideShowAdOnResume = false;
    AdsManager::Instance()->Initialize();
    RemoteConfigAdsPlacement::CheckAndHandleFetchConfig(
        Callback<bool>(this, &MainController::CheckShowOpenAds));
    // Requested whatever CheckShowOpenAds chooses, so that the load overlaps the other waits of
    // the start-up.
    AdsManager::Instance()->RequestAppOpenAd(
        appOpenAdSplash, InterstitialDelegate(this, &MainController::OnFinishLoadOpenAds), false);
}

void MainController::OnFinishLoadOpenAds(bool success) {
    doneLoadAppOpenAd = success;
    Debug::Log(std::string("FINISH LOAD OPENAD ") + BoolText(success));
}

// Chooses the opening ad by the number of earlier launches. The first launch reads 0, shows none
// and stores 1; the second reads 1 and picks the app-open ad.
void MainController::CheckShowOpenAds(bool success) {
    const int opened = PlayerPrefs::GetInt(GameConstants::GAME_OPEN_COUNT_NAME, 0);
    showAd = opened > 0;
    if (*showAd) {
        // The manager's suppression test; the splash interstitial is not asked for at all.
        if (success) (void)AdsManager::Instance()->DoNotShowAds(interSplash);
        _openAdType = OpenAdType::AppOpenAd;
    } else {
        AdsManager::Instance()->RequestInterstitialNoShow(interGame, {}, false);
        _openAdType = OpenAdType::DontShow;
    }
    PlayerPrefs::SetInt(GameConstants::GAME_OPEN_COUNT_NAME, opened + 1);
}

// Runs `onClosed` at once when there is no ad to show. Otherwise it returns as soon as the ad has
// been asked to show, and the action runs later from the ad's callback or the watch; hence it is
// kept in a member.
Coroutine MainController::Co_Advertisement(std::function<void()> onClosed) {
    onAdClosed = std::move(onClosed);
    Debug::Log(std::string("Set Open ad is ") + OpenAdTypeName(_openAdType) + "/Time:" + Now());
    if (_openAdType == OpenAdType::AppOpenAd) {
        Debug::Log("START WAIT FOR OPEN AD /Time:" + Now());
        bool timedOut = false;
        co_await Co_WaitUntil([this] { return doneLoadAppOpenAd.has_value(); },
                              kAppOpenAdLoadSeconds, &timedOut);
        if (timedOut) Debug::Log("RUN OUT TIME, STOP WAIT FOR AD/Time:" + Now());
        // An ad that failed to load and one still unanswered at the limit are treated alike: both
        // fall through to RunAdClosed.
        if (doneLoadAppOpenAd.value_or(false)) {
            Debug::Log(std::string("LOAD OPENAD WITH RESULT ") + BoolText(true) + "/Time:" + Now());
            // Set before the ad is shown, since OnShowAppOpenAdSuccess ignores any answer while
            // this is false.
            showingAppOpenAd = true;
            StartCoroutine(Co_WatchAppOpenAdClose());
            AdsManager::Instance()->ShowAppOpenAd(
                appOpenAdSplash,
                InterstitialDelegate(this, &MainController::OnShowAppOpenAdSuccess));
            co_return;
        }
    }
    RunAdClosed();
}

Coroutine MainController::Co_WatchAppOpenAdClose() {
    // Real time, so the watch keeps counting if game time stands still under the ad.
    co_await WaitForSecondsRealtime(kAppOpenAdCloseSeconds);
    if (!showingAppOpenAd) co_return;
    Debug::LogWarning("The app-open ad did not say it closed in 30 s; opening the game");
    // Takes the same path as the ad's own answer; the argument makes no difference there.
    OnShowAppOpenAdSuccess(false);
}

void MainController::OnShowAppOpenAdSuccess(bool shown) {
    (void)shown;
    // The watch above may have answered for an ad that never closed; its late answer changes
    // nothing.
    if (!showingAppOpenAd) return;
    RunAdClosed();
    showingAppOpenAd = false;
    Debug::Log("PRELOAD ADS");
    // The ads for later are loaded here, once the splash ad has closed or been given up.
    AdsManager::Instance()->RequestAppOpenAd(appOpenAdResume, {}, false);
    AdsManager::Instance()->RequestInterstitialNoShow(interGame, {}, false);
}

void MainController::RunAdClosed() {
    // An empty action returns before the flag is set, so it does not use up the single run.
    if (adClosedRun || !onAdClosed) return;
    adClosedRun = true;
    onAdClosed();
}
