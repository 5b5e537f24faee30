#pragma once
// The one object through which the game asks for advertisements: the bottom banner,
// interstitials between screens and rewarded ads.
//
// No ad network adapter is wired in yet and the manager is never initialised, so every request
// answers through its callback as an uninitialised manager does: banners and interstitials "not
// loaded", rewarded ads LoadFailed. Callers are written against this interface as it will stay
// when networks arrive: every request answers exactly once, and never throws.
//
// Tests decide how the absent network would answer with SetTestAnswers (an ad that finishes, is
// cancelled, loads and closes, or keeps the player waiting); that network counts as an initialised
// manager, so the placement configuration's switches apply to it.
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/ads/AdPlacement.h"
#include "services/ads/AdRequestOption.h"
#include "services/ads/CustomMediation.h"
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

    // Whether ads of this placement are suppressed (the manager not initialised, no network, the
    // placement switched off by configPlacementHideAds).
    bool DoNotShowAds(AdPlacement::Type placementType) const;

    // Hooks of the remote placement configuration: whether a placement is switched off, and its
    // network order (none: the default order).
    std::function<bool(AdPlacement::Type)> configPlacementHideAds;
    std::function<std::optional<std::vector<CustomMediation::AD_NETWORK>>(AdPlacement::Type)>
        configPlacementAdsNetworkPriority;
    // The networks to try for the placement, in order: the hook's list when it answers one (an
    // empty list leaves nothing to try), else defaultAdsNetworkPriority.
    std::vector<CustomMediation::AD_NETWORK> GetAdsNetworkPriority(
        AdPlacement::Type placementType) const;
    std::vector<CustomMediation::AD_NETWORK> defaultAdsNetworkPriority{
        CustomMediation::AD_NETWORK::AppLovinMAX};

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
    // Whether enough time went by since the last interstitial: the placement's own interval when
    // the remote placement configuration gives it one above 0, else the global one.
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
