#pragma once
// The ad SDK's account key and the ad unit of each placement: deployment settings (the "ads"
// object of Settings/Deployment.json), never code. The four interstitial placements share one ad
// unit, as do the two app-open placements, so an ad loaded for one shows for the others.
#include <string>

#include "services/ads/AdPlacement.h"

namespace Kestrelway::AdsMediation::MAXWrapper {

class MAXAdID {
public:
    static const std::string& SdkKey();
    // The placement's ad unit; "NO AD ID FOUND" is logged and the text is empty for a placement
    // without one.
    static std::string GetAdID(AdPlacement::Type placement);

    // The names of the ad units in the deployment settings.
    static constexpr const char* kBannerUnit = "banner";
    static constexpr const char* kInterstitialUnit = "interstitial";
    static constexpr const char* kRewardedUnit = "rewarded";
    static constexpr const char* kAppOpenUnit = "app_open";
};

}  // namespace Kestrelway::AdsMediation::MAXWrapper
