/*
 * Keeps two stored ad counters, turns each count into analytics events, and shows the loading
 * overlay and the banner in turn. Awake loads the counters from PlayerPrefs and subscribes
 * ToggleLoadingBar to the ads manager's onToggleLoading. Both Track methods go through CountOne,
 * which stores the new count before it is logged. Instance makes the object on demand, and only a
 * component whose claim succeeds in Awake loads and subscribes.
 */
#include "services/analytics/TrackingManager.h"

#include <limits>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/input/Input.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/FirebaseEventNames.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseParaNames.h"
#include "services/analytics/PlayerPrefSaveConstant.h"
#include "utils/BootInstance.h"

namespace {

// Counts one more, stored; stops at the largest int rather than wrapping.
int CountOne(int& counter, const char* key) {
    if (counter < std::numeric_limits<int>::max()) ++counter;
    // The counter is the caller's own field, passed by reference, so the field and the stored
    // number stay equal, also at the ceiling.
    PlayerPrefs::SetInt(key, counter);
    return counter;
}

}  // namespace

TrackingManager* TrackingManager::Instance() {
    if (TrackingManager* live = BootInstance<TrackingManager>::Get()) return live;
    GameObject* go = GameObject::Create("TrackingManager");
    return go->AddComponent<TrackingManager>();
}

void TrackingManager::Awake() {
    // A component that fails the claim stops here; otherwise it would add a second listener, and
    // each loading notice would switch the banner twice.
    if (!BootInstance<TrackingManager>::ClaimPersistent(this)) return;
    _numberOfInterShown = PlayerPrefs::GetInt(PlayerPrefSaveConstant::INTER_SHOWN_SAVE_NAME, 0);
    _numberOfRewardShown = PlayerPrefs::GetInt(PlayerPrefSaveConstant::REWARD_SHOWN_SAVE_NAME, 0);
    AdsManager::Instance()->onToggleLoading.AddListener(
        Callback<bool>(this, &TrackingManager::ToggleLoadingBar));
}

void TrackingManager::Update() {
    if (Input::GetKeyDown(KeyCode::D)) ToggleLoadingBar(false);
    // Development builds show it with L, to look at it without an advert to wait for.
    if (Application::isDevelopmentBuild() && Input::GetKeyDown(KeyCode::L)) ToggleLoadingBar(true);
}

void TrackingManager::OnDestroy() {
    BootInstance<TrackingManager>::Clear(this);
}

void TrackingManager::ToggleLoadingBar(bool isActive) {
    // The overlay is optional, but the banner is switched either way: hidden while loading shows,
    // asked for again when it ends.
    if (GameObject* overlay = _loadingScene.Get()) overlay->SetActive(isActive);
    if (isActive) {
        AdsManager::Instance()->HideBanner();
    } else {
        AdsManager::Instance()->ShowBanner(AdPlacement::Banner_Common, BoolDelegate());
    }
}

void TrackingManager::TrackNumberOfInterClosedAndLogToFirebase() {
    const int count = CountOne(_numberOfInterShown, PlayerPrefSaveConstant::INTER_SHOWN_SAVE_NAME);
    FirebaseManager::LogEvent(FirebaseEventNames::InterClose, FirebaseParaNames::count, count);
    // Milestones match the stored count exactly, so one close sends at most one of them. The fifth
    // sends InterClose with 5 and then Camp_InterClose_5; the sixth sends only InterClose with 6.
    // The count carries over from earlier runs, so the five closes need not fall in one session.
    switch (count) {
        case 5:
            FirebaseManager::LogEvent(FirebaseEventNames::Camp_InterClose_5);
            break;
        case 10:
            FirebaseManager::LogEvent(FirebaseEventNames::Camp_InterClose_10);
            break;
        case 15:
            FirebaseManager::LogEvent(FirebaseEventNames::Camp_InterClose_15);
            break;
        case 20:
            FirebaseManager::LogEvent(FirebaseEventNames::Camp_InterClose_20);
            break;
        default:
            break;
    }
}

void TrackingManager::TrackNumberOfRewardShownAndLogToFirebase() {
    const int count =
        CountOne(_numberOfRewardShown, PlayerPrefSaveConstant::REWARD_SHOWN_SAVE_NAME);
    FirebaseManager::LogEvent(FirebaseEventNames::RewardedComplete, FirebaseParaNames::count,
                              count);
    // The steps differ from the interstitial ones: 3, 6, 10 and 20. The count is taken after the
    // increase, so the third reward sends RewardedComplete with 3, then Camp_RewardedComplete_3.
    switch (count) {
        case 3:
            FirebaseManager::LogEvent(FirebaseEventNames::Camp_RewardedComplete_3);
            break;
        case 6:
            FirebaseManager::LogEvent(FirebaseEventNames::Camp_RewardedComplete_6);
            break;
        case 10:
            FirebaseManager::LogEvent(FirebaseEventNames::Camp_RewardedComplete_10);
            break;
        case 20:
            FirebaseManager::LogEvent(FirebaseEventNames::Camp_RewardedComplete_20);
            break;
        default:
            break;
    }
}
