/*
 * Shows an app-open ad when the application resumes, then waits out a cooldown that Update counts
 * in frame time. A banner on screen is remembered and hidden before the ad, and OnAdClosed brings
 * it back after requesting the next ad.
 */
#include "services/ads/ShowAdOnAppResume.h"

#include "platform/core/Debug.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "services/ads/AdsManager.h"

namespace Kestrelway::AdsMediation {

void ShowAdOnAppResume::Start() {
    Object::DontDestroyOnLoad(gameObject());
}

void ShowAdOnAppResume::Update() {
    if (state_ != State::OnCooldown) return;
    if (timerShowAd < timeBetweenAppOpenAdSec) {
        timerShowAd += Time::deltaTime();
    } else {
        state_ = State::Ready;
    }
}

void ShowAdOnAppResume::OnApplicationPause(bool paused) {
    AdsManager* ads = AdsManager::Instance();
    if (paused || !showAdOnResume || !overrideShowAdOnResume || ads->ShowingInterstitial() ||
        ads->ShowingRewardAd() || state_ == State::OnCooldown)
        return;
    // Reached only by resumes that could have shown an ad, so blocked ones use up no skip. With a
    // count of 2, two such resumes pass and the third shows the ad.
    if (resumeCountWithoutAd > 0) {
        --resumeCountWithoutAd;
        return;
    }
    if (ads->CurrentShowingBanner() && ads->CurrentShowingBannerTransform()) {
        showingBanner = ads->CurrentShowingBanner();
        showingBannerTransform = BannerTransform(ads->CurrentShowingBannerTransform()->adPosition);
    }
    if (showingBanner) ads->HideBanner();
    Debug::Log("SHOW RESUME AD");
    ads->ShowAppOpenAd(appOpenAdPlacement, Callback<bool>(this, &ShowAdOnAppResume::OnAdClosed));
    // The cooldown runs from the show request, not from the ad's closing.
    timerShowAd = 0.0f;
    state_ = State::OnCooldown;
}

void ShowAdOnAppResume::OnAdClosed(bool /*shown*/) {
    AdsManager* ads = AdsManager::Instance();
    ads->RequestAppOpenAd(appOpenAdPlacement, {}, false);
    // Cleared after restoring, so a later close without a banner does not bring an old one back.
    if (showingBanner && showingBannerTransform) {
        ads->ShowBanner(*showingBanner, *showingBannerTransform, {});
        showingBanner.reset();
        showingBannerTransform.reset();
    }
}

}  // namespace Kestrelway::AdsMediation
