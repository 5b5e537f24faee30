#pragma once
// The ad networks this build mediates, in priority order: the data asset "AdNetworkSetting"
// (assets/AdNetworkSetting.json), an array of network names or numbers:
//
//   ["AppLovinMAX"]
//
// Read once a boot, on first use. An entry that names no network is said in one line and left out;
// a missing, damaged or empty list is said in one line and the build runs on AppLovinMAX, the one
// network it has an adapter for.
#include <vector>

#include "services/ads/CustomMediation.h"

class AdNetworkSetting {
public:
    static constexpr const char* kPath = "AdNetworkSetting";
    static constexpr CustomMediation::AD_NETWORK kFallback =
        CustomMediation::AD_NETWORK::AppLovinMAX;

    // This boot's setting, read on first use; the fallback alone while no engine runs.
    static const AdNetworkSetting& Instance();
    // Never empty.
    const std::vector<CustomMediation::AD_NETWORK>& AdNetworks() const { return adNetworks; }

    std::vector<CustomMediation::AD_NETWORK> adNetworks{kFallback};
};
