#pragma once
// The ads manager's network adapter over the MAX ad-mediation SDK (its offline stand-in,
// platform/sdk/AdsSdk.h).
//
// One state object per ad kind (AdObject) follows each request through the SDK's notifications.
// The SDK answers on threads of its own; every notification is moved to the main thread
// (MainThreadDispatcher) before it touches an object or answers the manager, which waits for each
// answer without a limit of its own. So every request is answered exactly once: a load by its
// loaded or load-failed notification or by the time-out (interstitials the player waits for,
// rewarded ads), a show by hidden, or at once when nothing is ready, and a show the SDK fails to
// display by that failure (the manager would otherwise wait for ever).
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/sdk/AdsSdk.h"
#include "services/ads/AdObject.h"
#include "services/ads/IAdsNetworkHelper.h"

namespace Kestrelway::AdsMediation::MAXWrapper {

class MAXAdsWrapper : public Component, public IAdsNetworkHelper {
public:
    // Load time-outs, replaced by the remote "ad_time_out" once the fetch has completed.
    static inline float TIMEOUT_LOADINTERAD_SEC = 10.0f;
    static inline float TIMEOUT_LOADREWARDAD = 12.0f;
    static constexpr const char* kTemplate = "KestrelwayRes/MAXAdsWrapper";

    using AdEvent = Event<AdPlacement::Type, AdsSdkAdInfo>;
    using ErrorEvent = Event<AdPlacement::Type, AdsSdkErrorInfo>;
    // The adapter's events, for one boot; HandleMAXMessage listens to some of them.
    struct EventsOfOneBoot {
        AdEvent onInterAdLoadedEvent, onInterAdDisplayedEvent, onInterAdClickedEvent,
            onInterAdHiddenEvent, onInterAdRevenuePaidEvent;
        ErrorEvent onInterAdLoadFailedEvent, onInterAdDisplayFailedEvent;
        Event<AdPlacement::Type, std::string> onInterAdSelfTimeoutEvent;
        AdEvent onRewardAdLoadedEvent, onRewardAdDisplayedEvent, onRewardAdClickedEvent,
            onRewardAdRevenuePaidEvent, onRewardAdHiddenEvent, onRewardAdReceivedRewardEvent;
        ErrorEvent onRewardAdLoadFailedEvent, onRewardAdDisplayFailedEvent;
        AdEvent onBannerAdLoadedEvent, onBannerAdClickedEvent, onBannerAdRevenuePaidEvent,
            onBannerAdExpandedEvent, onBannerAdCollapsedEvent;
        ErrorEvent onBannerAdLoadFailedEvent;
        AdEvent onAOAdLoadedEvent, onAOAdClickedEvent, onAOAdDisplayEvent, onAOAdHiddenEvent,
            onAOAdRevenuePaidEvent;
        ErrorEvent onAOAdDisplayFailedEvent, onAOAdLoadFailedEvent;
    };
    static EventsOfOneBoot& Events();

    static MAXAdsWrapper* instance();
    static void ShowMediationDebugger();
    // Any thread: `action` runs on the main thread in the next frame.
    static void QueueMainThreadExecution(std::function<void()> action);
    static AdsSdkBannerPosition ToSdkPosition(AdPosition position);

    bool initializeAutomatically = true;
    bool enableVerboseLogging = false;

    void Awake() override;
    void OnDestroy() override;
    void Initialize();
    bool initialized() const { return initialized_; }

    // What the adapter knows of each kind, for the debugger and tests.
    const InterstitialAdObject* currentInterstitial() const { return currentInterstitialAd.get(); }
    const RewardAdObject* currentReward() const { return currentRewardAd.get(); }
    const BannerAdObject* currentBanner() const { return currentBannerAd.get(); }
    const AppOpenAdObject* currentAppOpen() const { return appOpenAdObject.get(); }

    void ShowBanner(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded) override;
    void ShowBanner(AdPlacement::Type placementType, const BannerTransform& bannerTransform,
                    InterstitialDelegate onAdLoaded) override;
    void HideBanner() override;
    void ShowInterstitial(AdPlacement::Type placementType,
                          InterstitialDelegate onAdClosed) override;
    void RequestInterstitialNoShow(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded,
                                   bool showLoading) override;
    void RequestInterstitialRewardedNoShow(AdPlacement::Type placementType,
                                           RewardDelegate onAdLoaded) override;
    void ShowInterstitialRewarded(AdPlacement::Type placementType,
                                  RewardDelegate onAdClosed) override;
    void Reward(AdPlacement::Type placementType, RewardDelegate onFinish) override;
    void RequestAppOpenAd(AdPlacement::Type placementType, RewardDelegate onAdLoaded) override;
    void ShowAppOpenAd(AdPlacement::Type placementType, InterstitialDelegate onAdClosed) override;

private:
    void RegisterListeners();
    // Main-thread handling of the SDK's notifications, by kind.
    void OnInterstitial(const char* what, const AdsSdkAdInfo& info, const AdsSdkErrorInfo& error);
    void OnRewarded(const char* what, const AdsSdkAdInfo& info, const AdsSdkErrorInfo& error);
    void OnBanner(const char* what, const AdsSdkAdInfo& info, const AdsSdkErrorInfo& error);
    void OnAppOpen(const char* what, const AdsSdkAdInfo& info, const AdsSdkErrorInfo& error);
    InterstitialAdObject& Interstitial();
    RewardAdObject& Rewarded();
    BannerAdObject& Banner();
    AppOpenAdObject& AppOpen();

    Coroutine Co_InterstitialTimeout(std::shared_ptr<InterstitialAdObject> ad);
    Coroutine Co_Reward(std::shared_ptr<RewardAdObject> ad, std::string adUnit);

    bool initialized_ = false;
    std::shared_ptr<InterstitialAdObject> currentInterstitialAd;
    std::optional<CoroutineHandle> coTimeoutInterstitial;
    std::shared_ptr<RewardAdObject> currentRewardAd;
    std::shared_ptr<BannerAdObject> currentBannerAd;
    std::shared_ptr<AppOpenAdObject> appOpenAdObject;
    AdPlacement::Type currentAppOpenAdPlacement = 0;
};

// Registers the adapter's template (with the ads manager's).
void RegisterMaxAdsWrapperTemplate();

}  // namespace Kestrelway::AdsMediation::MAXWrapper
