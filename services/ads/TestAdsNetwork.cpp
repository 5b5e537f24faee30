/*
 * Answers ad requests for tests without an ad SDK, calling the caller's delegate before the method
 * returns. Interstitial and rewarded calls take their result from `answers`, which the test fills
 * in first. Banners, app-open ads and the rewarded-interstitial calls fail whatever the test has
 * set. One path can wait: a rewarded answer is kept in `heldReward` until `ReleaseHeldReward`
 * sends it.
 */
#include "services/ads/TestAdsNetwork.h"

void TestAdsNetwork::ShowBanner(AdPlacement::Type placementType, InterstitialDelegate onAdLoaded) {
    ShowBanner(placementType, Kestrelway::AdsMediation::BannerTransform::defaultValue(),
               std::move(onAdLoaded));
}

// Both banner overloads end here, so a banner request is refused with or without a transform.
void TestAdsNetwork::ShowBanner(AdPlacement::Type /*placementType*/,
                                const Kestrelway::AdsMediation::BannerTransform& /*transform*/,
                                InterstitialDelegate onAdLoaded) {
    onAdLoaded(false);
}

void TestAdsNetwork::ShowInterstitial(AdPlacement::Type /*placementType*/,
                                      InterstitialDelegate onAdClosed) {
    onAdClosed(answers.interstitialCloses);
}

void TestAdsNetwork::RequestInterstitialNoShow(AdPlacement::Type /*placementType*/,
                                               InterstitialDelegate onAdLoaded,
                                               bool /*showLoading*/) {
    onAdLoaded(answers.interstitialLoads);
}

void TestAdsNetwork::RequestInterstitialRewardedNoShow(AdPlacement::Type /*placementType*/,
                                                       RewardDelegate onAdLoaded) {
    onAdLoaded(RewardResult(RewardResult::Type::LoadFailed));
}

void TestAdsNetwork::ShowInterstitialRewarded(AdPlacement::Type /*placementType*/,
                                              RewardDelegate onAdClosed) {
    onAdClosed(RewardResult(RewardResult::Type::LoadFailed));
}

// `answers.holdReward` is read at the time of the request. There is one slot, so a second held
// request takes the place of the first.
void TestAdsNetwork::Reward(AdPlacement::Type /*placementType*/, RewardDelegate onFinish) {
    if (answers.holdReward) {
        heldReward = std::move(onFinish);
        return;
    }
    onFinish(RewardAnswer());
}

void TestAdsNetwork::RequestAppOpenAd(AdPlacement::Type /*placementType*/,
                                      RewardDelegate onAdLoaded) {
    onAdLoaded(RewardResult(RewardResult::Type::LoadFailed));
}

void TestAdsNetwork::ShowAppOpenAd(AdPlacement::Type /*placementType*/,
                                   InterstitialDelegate onAdClosed) {
    onAdClosed(false);
}

void TestAdsNetwork::ReleaseHeldReward() {
    if (!heldReward) return;
    // The delegate is moved out and the slot emptied before the call, so a callback that asks for
    // another reward can fill the slot again without this method wiping it. `RewardAnswer` is read
    // only now: a test may change `answers.reward` while the request is held.
    RewardDelegate onFinish = std::move(*heldReward);
    heldReward.reset();
    onFinish(RewardAnswer());
}
