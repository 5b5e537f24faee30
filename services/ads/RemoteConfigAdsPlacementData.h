#pragma once
// One placement's record of the remote placement configuration:
//
//   {"placementID": 201, "show": true, "priority": [5], "timeBetweenShow": 30}
//
// "show" false switches the placement off; "priority" lists the networks to try, in order (an
// empty list leaves nothing to try); "timeBetweenShow" is the placement's own interval between
// interstitials in seconds, the global one applying when it is 0 or less (or left out).
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "services/ads/CustomMediation.h"

struct RemoteConfigAdsPlacementData {
    int placementID = 0;
    bool show = true;
    std::vector<int> priority;
    float timeBetweenShow = 0.0f;
    JSON_RECORD(placementID, show, priority, timeBetweenShow)

    // `priority` as networks, converted on the first call and kept; a number that names no network
    // passes through as it is.
    const std::vector<CustomMediation::AD_NETWORK>& GetAdNetworkPriority();
    // "201: show:True, priority:[5]"
    std::string ToString() const;

private:
    std::optional<std::vector<CustomMediation::AD_NETWORK>> adNetworkPriority;
};

// A per-network switch; nothing fills or reads it yet.
struct RemoteConfigAdsNetworkData {
    CustomMediation::AD_NETWORK adNetwork = CustomMediation::AD_NETWORK::None;
    bool enable = false;
    // "AppLovinMAX, True"
    std::string ToString() const;
};
