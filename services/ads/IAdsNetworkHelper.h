#pragma once
// An ad network adapter, as the ads manager sees it. Every operation but HideBanner answers each
// call through its callback, on the main thread: the manager waits for that answer without a time
// limit, so the adapter owns the time-outs. A banner answers again on every refresh.
#include "platform/core/Event.h"
#include "services/ads/AdPlacement.h"
#include "services/ads/BannerTransform.h"
#include "services/ads/RewardResult.h"

class IAdsNetworkHelper {
public:
    using InterstitialDelegate = Callback<bool>;

    virtual ~IAdsNetworkHelper() = default;

    // A banner at the bottom; true once displayed, false when it failed to load.
    virtual void ShowBanner(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded) = 0;
    virtual void ShowBanner(AdPlacement::Type placementType,
                            const Kestrelway::AdsMediation::BannerTransform& bannerTransform,
                            InterstitialDelegate onAdLoaded) = 0;
    virtual void HideBanner() = 0;
    // Shows the loaded interstitial: true once the player closed it, false at once when none is
    // ready.
    virtual void ShowInterstitial(AdPlacement::Type placementType,
                                  InterstitialDelegate onAdClosed) = 0;
    // Loads an interstitial: true when loaded (at once when one already is), false on failure or
    // time-out. `showLoading`: the player is waiting.
    virtual void RequestInterstitialNoShow(AdPlacement::Type placementType,
                                           InterstitialDelegate onAdLoaded, bool showLoading) = 0;
    virtual void RequestInterstitialRewardedNoShow(AdPlacement::Type placementType,
                                                   RewardDelegate onAdLoaded) = 0;
    virtual void ShowInterstitialRewarded(AdPlacement::Type placementType,
                                          RewardDelegate onAdClosed) = 0;
    // Loads and shows a rewarded ad: Finished when the reward was earned, Canceled when closed
    // early, LoadFailed (with a message) when none could be shown.
    virtual void Reward(AdPlacement::Type placementType, RewardDelegate onFinish) = 0;
    // Finished means loaded.
    virtual void RequestAppOpenAd(AdPlacement::Type placementType, RewardDelegate onAdLoaded) = 0;
    // True once closed after showing, false when none was ready.
    virtual void ShowAppOpenAd(AdPlacement::Type placementType,
                               InterstitialDelegate onAdClosed) = 0;
};
