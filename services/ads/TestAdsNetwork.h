#pragma once
// The network tests put in place of every adapter (AdsManager::SetTestAnswers): it answers at
// once as the test said, or holds a rewarded answer until the test releases it.
#include <optional>
#include <utility>

#include "platform/core/Component.h"
#include "services/ads/AdsManager.h"
#include "services/ads/IAdsNetworkHelper.h"

class TestAdsNetwork : public Component, public IAdsNetworkHelper {
public:
    AdsManager::TestAnswers answers;

    void ShowBanner(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded) override;
    void ShowBanner(AdPlacement::Type placementType,
                    const Kestrelway::AdsMediation::BannerTransform& bannerTransform,
                    InterstitialDelegate onAdLoaded) override;
    void HideBanner() override {}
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

    // Answers the held rewarded request, if any.
    void ReleaseHeldReward();

private:
    RewardResult RewardAnswer() const { return answers.reward.value_or(RewardResult{}); }
    std::optional<RewardDelegate> heldReward;
};
