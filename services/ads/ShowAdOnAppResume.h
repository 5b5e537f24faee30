#pragma once
// Shows an app-open ad when the player comes back to the game from the background.
//
// The first return after start-up passes without an ad, and after each attempt three seconds of
// game time must pass before the next. Nothing is shown while the start-up has not finished
// (`overrideShowAdOnResume`, which it sets), or while an interstitial or a rewarded ad is under
// way. A bottom banner on screen is hidden for the ad and shown again where it was when the ad
// closes or is refused. The ads manager's own rules apply on top.
#include <optional>

#include "platform/core/Component.h"
#include "services/ads/AdPlacement.h"
#include "services/ads/BannerTransform.h"

namespace Kestrelway::AdsMediation {

class ShowAdOnAppResume : public Component {
public:
    enum class State { Ready = 0, OnCooldown = 1 };

    // Global switch: off from the start of the start-up sequence until its splash ad is over.
    static inline bool overrideShowAdOnResume = false;
    // Resumes still to pass without an ad.
    static inline int resumeCountWithoutAd = 1;
    static inline float timeBetweenAppOpenAdSec = 3.0f;

    // This component's own switch.
    bool showAdOnResume = true;

    // The next return from the background shows no ad.
    static void SetNotShowAdOnNextResume() { resumeCountWithoutAd = 1; }
    void SetAdPlacement(AdPlacement::Type placement) { appOpenAdPlacement = placement; }
    State state() const { return state_; }

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnAdClosed(bool shown);

    AdPlacement::Type appOpenAdPlacement = AdPlacement::App_Resume;
    float timerShowAd = 0.0f;
    State state_ = State::OnCooldown;
    std::optional<AdPlacement::Type> showingBanner;
    std::optional<BannerTransform> showingBannerTransform;
};

}  // namespace Kestrelway::AdsMediation
