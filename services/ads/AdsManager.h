#pragma once
// The one object through which the game asks for advertisements: the bottom banner,
// interstitials between screens, rewarded ads, rewarded interstitials and app-open ads.
//
// The manager talks to no ad SDK itself. It holds the network adapters that could be made
// (IAdsNetworkHelper, each from its resource template) and, for every request, walks the
// placement's network priority (remote configuration, else the order the adapters were made in),
// asking each adapter until one succeeds. Around that it keeps the rules that suppress ads (not
// initialised, no internet, the placement switched off remotely), the intervals between
// interstitials and between app-open ads (on a clock of scaled time, so a frozen game does not
// count), and the loading overlay while the player waits. Every request answers its caller
// exactly once, and never throws; time limits are the adapters' (the manager waits for each
// answer, polling on real time so that a frozen game still gets its ad).
//
// Tests decide how a network would answer with SetTestAnswers, which puts a test network in place
// of every adapter.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "services/ads/AdPlacement.h"
#include "services/ads/AdRequestOption.h"
#include "services/ads/BannerTransform.h"
#include "services/ads/CustomMediation.h"
#include "services/ads/IAdsNetworkHelper.h"
#include "services/ads/RewardResult.h"

using BoolDelegate = Callback<bool>;
using InterstitialDelegate = Callback<bool>;

class AdsManager : public Component {
public:
    using AD_NETWORK = CustomMediation::AD_NETWORK;
    using NoAdsDelegate = std::function<bool()>;
    using ConfigPlacementHideAds = std::function<bool(AdPlacement::Type)>;
    // The network order for a placement, or none (the default order then applies).
    using ConfigPlacementAdsNetworkPriority =
        std::function<std::optional<std::vector<AD_NETWORK>>(AdPlacement::Type)>;

    // Minimum seconds between interstitials (remote configuration may change it).
    static inline float TIME_BETWEEN_ADS = 18.0f;
    // Minimum seconds between app-open ads.
    static inline float TIME_BETWEEN_APP_OPEN_ADS = 5.0f;
    static constexpr const char* RMCF_ADS_PRIORITY = "ads_priority";

    // The resource templates of the network adapters, in the order they are made.
    static constexpr const char* kAdmobTemplate = "AdmobManager";
    static constexpr const char* kFanTemplate = "FacebookAudienceNetworkHelper";
    static constexpr const char* kVendorTemplate = "VendorAdsHelper";
    static constexpr const char* kIronSourceTemplate = "IronSourceHelper";
    static constexpr const char* kMaxTemplate = "KestrelwayRes/MAXAdsWrapper";

    // The live manager; created from the template "AdsManager" when there is none.
    static AdsManager* Instance();
    static bool Initialized();
    // Whether the loading overlay is requested on.
    static bool LoadingActive();
    static bool HasNoInternet();
    static AD_NETWORK CurrentAdNetwork();

    // Raised by the manager; none of the game's own code needs them but the error report.
    static Event<bool>& OnInitializedEvent();
    static Event<AdPlacement::Type>& OnInterAdLoadedEvent();
    static Event<AdPlacement::Type, std::string>& OnInterAdLoadFailedEvent();
    static Event<AdPlacement::Type, bool>& OnInterAdClosedEvent();
    static Event<AdPlacement::Type, RewardResult>& OnRewardAdClosedEvent();
    static Event<AdPlacement::Type>& OnAppOpenAdOpened();
    static Event<AdPlacement::Type>& OnAppOpenAdClosed();
    // Error-report hooks: (message, placement as its number) and (result, placement).
    static Event<std::string, std::string>& onAdLoadFailed();
    static Event<RewardResult, std::string>& showErrorMessage();
    static void LogError(const std::string& msg, const std::string& placementType);
    static void ShowError(const RewardResult& msg, const std::string& placementType);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Makes every adapter whose template exists; a second call does nothing.
    void Initialize();
    IAdsNetworkHelper* GetAdsNetworkHelper(AD_NETWORK network) const;
    std::vector<AD_NETWORK> GetAdsNetworkPriority(AdPlacement::Type placementType) const;
    // Whether ads of this placement are suppressed.
    bool DoNotShowAds(AdPlacement::Type placementType) const;

    void ShowBanner(AdPlacement::Type placementType, BoolDelegate onAdLoaded);
    void ShowBanner(AdPlacement::Type placementType,
                    const Kestrelway::AdsMediation::BannerTransform& bannerTransform,
                    BoolDelegate onAdLoaded);
    void HideBanner();
    std::optional<AdPlacement::Type> CurrentShowingBanner() const { return currentShowingBanner; }
    const std::optional<Kestrelway::AdsMediation::BannerTransform>& CurrentShowingBannerTransform()
        const {
        return currentShowingBannerTransform;
    }

    // Loads an interstitial without showing it; true when one is ready.
    void RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                   bool showLoading);
    // Shows the loaded interstitial; true once the player has closed it, false when none is ready.
    void ShowInterstitial(AdPlacement::Type placementType, InterstitialDelegate onAdClosed);
    // Load, then show, honouring the placement's interval: onAdLoaded, then (when shown or when it
    // could not be) onAdClosed, each exactly once.
    void RequestAndShowInterstitial(AdPlacement::Type placementType,
                                    Kestrelway::AdsMediation::AdRequestOption requestOption);
    // Whether enough time went by since the last interstitial (the placement's own interval when
    // its remote record sets one, else the global one).
    bool HasEnoughTimeBetweenInterstitial(
        std::optional<AdPlacement::Type> placementType = {}) const;
    float GetTimeSinceLastShowInterstitial() const { return time - timeLastShowInterstitial; }

    // A rewarded ad: loads and shows one, and tells how it ended (Finished when the reward was
    // earned). The overlay covers the wait.
    static void Reward(AdPlacement::Type placementType, RewardDelegate onFinish);
    // The same, told only whether it finished.
    static void Reward(BoolDelegate onFinish, AdPlacement::Type placementType);
    float GetTimeSinceLastShowRewardAd() const { return time - timeLastShowRewardAd; }

    void RequestInterstitialRewardedNoShow(AdPlacement::Type placementType,
                                           RewardDelegate onAdLoaded, bool showLoading);
    void ShowInterstitialRewarded(AdPlacement::Type placementType, RewardDelegate onAdClosed);

    void RequestAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                          bool showLoading);
    void ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed);
    bool HasEnoughTimeBetweenAppOpenAd() const;

    bool ShowingInterstitial() const { return showingInterstitial; }
    bool ShowingRewardAd() const { return showingRewardAd; }
    bool ShowingAppOpenAd() const { return showingAppOpenAd; }

    // Shows or hides the loading overlay.
    Event<bool> onToggleLoading;
    // Predicates that suppress every ad; HasNoInternet is added by Initialize.
    std::vector<NoAdsDelegate> noAds;
    // Set by the remote placement configuration.
    ConfigPlacementHideAds configPlacementHideAds;
    ConfigPlacementAdsNetworkPriority configPlacementAdsNetworkPriority;

    bool initializeAutomatically = true;

    // Tests: how a network answers, in place of every adapter. `reward` answers rewarded requests
    // (LoadFailed when unset); with `holdReward` the answer waits for ReleaseHeldReward, as a slow
    // ad does. `interstitialLoads` / `interstitialCloses` answer interstitial loads and shows; no
    // banner ever loads. Unset: the manager as it would be without any network.
    struct TestAnswers {
        std::optional<RewardResult> reward;
        bool holdReward = false;
        bool interstitialLoads = false;
        bool interstitialCloses = false;
    };
    static void SetTestAnswers(std::optional<TestAnswers> answers);
    static void ReleaseHeldReward();

private:
    struct Adapter {
        AD_NETWORK network;
        Ref<Component> component;
    };

    static void ToggleLoading(bool active);
    void MakeAdapter(AD_NETWORK network, const char* templateName);
    bool HiddenByConfig(AdPlacement::Type placementType) const;

    Coroutine Co_ShowBanner(AdPlacement::Type placementType,
                            Kestrelway::AdsMediation::BannerTransform bannerTransform,
                            BoolDelegate onAdLoaded);
    Coroutine Co_RequestInterstitial(AdPlacement::Type placementType,
                                     InterstitialDelegate onAdLoaded, bool showLoading);
    Coroutine Co_Reward(AdPlacement::Type placementType, RewardDelegate onFinish);
    Coroutine Co_RequestInterstitialRewarded(AdPlacement::Type placementType,
                                             RewardDelegate onAdLoaded, bool showLoading);
    Coroutine Co_RequestAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                  bool showLoading);

    std::vector<Adapter> defaultAdsNetworkHelpers;
    std::vector<AD_NETWORK> defaultAdsNetworkPriority;
    // The networks whose adapters last loaded an interstitial (or delivered a rewarded ad), a
    // rewarded interstitial and an app-open ad.
    std::optional<AD_NETWORK> currentAdsHelper;
    std::optional<AD_NETWORK> currentRewardInterAdsHelper;
    std::optional<AD_NETWORK> currentAppOpenAdsHelper;

    std::optional<AdPlacement::Type> currentShowingBanner;
    std::optional<Kestrelway::AdsMediation::BannerTransform> currentShowingBannerTransform;
    bool isLoadingInterstitial = false;
    bool isLoadingAppOpenAd = false;
    bool showingInterstitial = false;
    bool showingRewardAd = false;
    bool showingAppOpenAd = false;
    float time = 0.0f;
    float timeLastShowInterstitial = -9999.0f;
    float timeLastShowAppOpenAd = -9999.0f;
    float timeLastShowRewardAd = -9999.0f;
};

// Registers the "AdsManager" template (called once at start-up; safe to call again).
void RegisterAdsManagerTemplate();
