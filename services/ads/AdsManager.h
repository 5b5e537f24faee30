#pragma once
// The one object through which the game asks for advertisements: the bottom banner,
// interstitials between screens and rewarded ads.
//
// No ad network adapter is wired in yet and the manager is never initialised, so every request
// answers through its callback as an uninitialised manager does: banners and interstitials "not
// loaded", rewarded ads LoadFailed. Callers are written against this interface as it will stay
// when networks arrive: every request answers exactly once, and never throws. A rewarded ad that
// failed to load or is still loading is then reported through LogError / ShowError.
//
// Tests decide how the absent network would answer with SetTestAnswers (an ad that finishes, is
// cancelled, loads and closes, or keeps the player waiting).
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/ads/AdPlacement.h"
#include "services/ads/AdRequestOption.h"
#include "services/ads/RewardResult.h"

using BoolDelegate = Callback<bool>;
using InterstitialDelegate = Callback<bool>;

class AdsManager : public Component {
public:
    // Minimum seconds between interstitials (remote configuration may change it).
    static inline float TIME_BETWEEN_ADS = 18.0f;

    // The live manager; created from the template "AdsManager" when there is none.
    static AdsManager* Instance();
    static bool Initialized() { return initialized; }
    // Whether the loading overlay is requested on.
    static bool LoadingActive();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Whether ads of this placement are suppressed (the manager not initialised, no network).
    bool DoNotShowAds(AdPlacement::Type placementType) const;

    void ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded);
    void HideBanner();
    std::optional<AdPlacement::Type> CurrentShowingBanner() const { return currentShowingBanner; }

    // Loads an interstitial without showing it; true when one is ready.
    void RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                   bool showLoading);
    // Shows the loaded interstitial; true once the player has closed it, false when none is ready.
    void ShowInterstitial(AdPlacement::Type placementType, InterstitialDelegate onAdClosed);
    // Load, then show, honouring the interval between interstitials: onAdLoaded, then (when shown
    // or when it could not be) onAdClosed, each exactly once.
    void RequestAndShowInterstitial(AdPlacement::Type placementType,
                                    Kestrelway::AdsMediation::AdRequestOption requestOption);
    // Whether enough time went by since the last interstitial (the global interval when no
    // placement is given).
    bool HasEnoughTimeBetweenInterstitial(
        std::optional<AdPlacement::Type> placementType = {}) const;
    float GetTimeSinceLastShowInterstitial() const { return time - timeLastShowInterstitial; }
    float GetTimeSinceLastShowRewardAd() const { return time - timeLastShowRewardAd; }
    bool ShowingInterstitial() const { return showingInterstitial; }
    bool ShowingRewardAd() const { return showingRewardAd; }

    // A rewarded ad: loads and shows one, and tells how it ended (Finished when the reward was
    // earned). The overlay covers the wait.
    static void Reward(AdPlacement::Type placementType, RewardDelegate onFinish);
    // The same, told only whether it finished.
    static void Reward(BoolDelegate onFinish, AdPlacement::Type placementType);

    // Shows or hides the loading overlay.
    Event<bool> onToggleLoading;

    // Class-level hooks of this boot (reach them while an engine runs) for whoever reports ad
    // errors: a load that failed (its message and the placement's text), an error the player
    // should hear of (the result and the placement's text), and the manager's initialisation
    // (whether it succeeded).
    static Event<std::string, std::string>& onAdLoadFailed();
    static Event<RewardResult, std::string>& showErrorMessage();
    static Event<bool>& OnInitializedEvent();
    // Raise the first two when anyone listens.
    static void LogError(const std::string& msg, AdPlacement::Type placementType);
    static void ShowError(const RewardResult& result, AdPlacement::Type placementType);

    bool initializeAutomatically = true;

    // Tests: how the absent network answers. `reward` answers rewarded requests (LoadFailed when
    // unset); with `holdReward` the answer waits for ReleaseHeldReward, as a slow ad does.
    // `interstitialLoads` / `interstitialCloses` answer interstitial loads and shows.
    struct TestAnswers {
        std::optional<RewardResult> reward;
        bool holdReward = false;
        bool interstitialLoads = false;
        bool interstitialCloses = false;
    };
    static void SetTestAnswers(std::optional<TestAnswers> answers);
    static void ReleaseHeldReward();

private:
    static void ToggleLoading(bool active);
    void FinishReward(AdPlacement::Type placementType, RewardDelegate onFinish,
                      const RewardResult& result);

    static inline bool initialized = false;
    std::optional<AdPlacement::Type> currentShowingBanner;
    bool isLoadingInterstitial = false;
    bool showingInterstitial = false;
    bool showingRewardAd = false;
    float time = 0.0f;
    float timeLastShowInterstitial = -9999.0f;
    float timeLastShowRewardAd = -9999.0f;
};

// Registers the "AdsManager" template (called once at start-up; safe to call again).
void RegisterAdsManagerTemplate();
