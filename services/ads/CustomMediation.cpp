/*
 * Sorts generic placements into ad kinds by looking them up in the header's lists, and from the
 * kind picks an Admob ad unit. It also keeps the network in use in a per-boot service, so the
 * choice is shared by callers and belongs to one boot. The network is worked out on first reading
 * and then stays until SetCurrentAdNetwork replaces it.
 */
#include "services/ads/CustomMediation.h"

#include <algorithm>
#include <optional>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "services/ads/AdNetworkSetting.h"

namespace {

bool Holds(const std::vector<AdPlacement::Type>& list, AdPlacement::Type placement) {
    return std::find(list.begin(), list.end(), placement) != list.end();
}

struct CurrentNetwork {
    // Empty means not chosen yet, which is different from a choice of AD_NETWORK::None.
    std::optional<CustomMediation::AD_NETWORK> network;
};

}  // namespace

bool CustomMediation::IsBannerPlacement(AdPlacement::Type placement) {
    return Holds(bannerPlacements, placement);
}
bool CustomMediation::IsInterstitialPlacement(AdPlacement::Type placement) {
    return Holds(interstitialPlacements, placement);
}
bool CustomMediation::IsRewardedPlacement(AdPlacement::Type placement) {
    return Holds(rewardedPlacements, placement);
}
bool CustomMediation::IsRewardedInterstitialPlacement(AdPlacement::Type placement) {
    return Holds(rewardedInterstitialPlacements, placement);
}
bool CustomMediation::IsAppOpenPlacement(AdPlacement::Type placement) {
    return Holds(appOpenPlacements, placement);
}

// The kinds are tested in turn and the first match wins, so a placement put in two lists takes the
// ID of the earlier test.
std::string CustomMediation::GetAdmobID(AdPlacement::Type placement) {
    std::string id;
    if (IsBannerPlacement(placement)) {
        id = admobIds.banner;
    } else if (IsInterstitialPlacement(placement)) {
        id = admobIds.interstitial;
    } else if (IsRewardedPlacement(placement)) {
        id = admobIds.rewarded;
    } else if (IsRewardedInterstitialPlacement(placement)) {
        id = admobIds.rewardedInterstitial;
    } else if (IsAppOpenPlacement(placement)) {
        id = admobIds.appOpen;
    }
    // Reached with an empty ID in two cases: the placement is in no list, or its kind has no unit
    // set.
    if (id.empty())
        Debug::LogError("Admob: Placement " + placement.ToString() + "'s ID is not provided.");
    return id;
}

CustomMediation::AD_NETWORK CustomMediation::CurrentAdNetwork() {
    CurrentNetwork* current = BootService<CurrentNetwork>::Get();
    // Without the boot service there is nowhere to keep a choice, so the fallback is returned and
    // not stored.
    if (current == nullptr) return AdNetworkSetting::kFallback;
    if (!current->network) current->network = AdNetworkSetting::Instance().AdNetworks().front();
    return *current->network;
}

void CustomMediation::SetCurrentAdNetwork(AD_NETWORK network) {
    if (CurrentNetwork* current = BootService<CurrentNetwork>::Get()) current->network = network;
}

std::string CustomMediation::ToString(AD_NETWORK network) {
    switch (network) {
        case AD_NETWORK::None:
            return "None";
        case AD_NETWORK::VendorAds:
            return "VendorAds";
        case AD_NETWORK::FAN:
            return "FAN";
        case AD_NETWORK::GoogleAdmob:
            return "GoogleAdmob";
        case AD_NETWORK::IronSource:
            return "IronSource";
        case AD_NETWORK::AppLovinMAX:
            return "AppLovinMAX";
    }
    // Reached for a number cast to the enum without a name here: 42 gives "42".
    return std::to_string(static_cast<int>(network));
}
