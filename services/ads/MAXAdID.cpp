/*
 * Finds a placement's ad unit in two steps: the placement gives a unit name, and that name is
 * looked up in the current deployment settings. The settings are read on each call.
 */
#include "services/ads/MAXAdID.h"

#include "platform/core/Debug.h"
#include "services/DeploymentSettings.h"

namespace Kestrelway::AdsMediation::MAXWrapper {

const std::string& MAXAdID::SdkKey() {
    return DeploymentSettings::Current().ads.sdkKey;
}

std::string MAXAdID::GetAdID(AdPlacement::Type placement) {
    const char* unit = nullptr;
    if (placement == AdPlacement::Banner_Common) {
        unit = kBannerUnit;
    } else if (placement == AdPlacement::Inter_Common ||
               placement == AdPlacement::Inter_NextLevel ||
               placement == AdPlacement::Inter_Replay || placement == AdPlacement::Inter_Splash) {
        unit = kInterstitialUnit;
    } else if (placement == AdPlacement::Reward_Common) {
        unit = kRewardedUnit;
    } else if (placement == AdPlacement::App_Open || placement == AdPlacement::App_Resume) {
        unit = kAppOpenUnit;
    }
    // Both kinds of miss end in the error below: a placement with no unit name, and a name that is
    // absent or empty in the settings.
    if (unit != nullptr) {
        const auto& units = DeploymentSettings::Current().ads.adUnits;
        if (const auto it = units.find(unit); it != units.end() && !it->second.empty())
            return it->second;
    }
    Debug::LogError("NO AD ID FOUND");
    return {};
}

}  // namespace Kestrelway::AdsMediation::MAXWrapper
