/*
 * Converts a placement record's network numbers into enum values on demand and formats the records
 * as text for logging.
 */
#include "services/ads/RemoteConfigAdsPlacementData.h"

namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

const std::vector<CustomMediation::AD_NETWORK>&
RemoteConfigAdsPlacementData::GetAdNetworkPriority() {
    if (!adNetworkPriority) {
        // Engaged even when `priority` is empty, so the conversion runs once; later changes to
        // `priority` do not reach the kept list.
        adNetworkPriority.emplace();
        for (int value : priority)
            adNetworkPriority->push_back(static_cast<CustomMediation::AD_NETWORK>(value));
    }
    return *adNetworkPriority;
}

std::string RemoteConfigAdsPlacementData::ToString() const {
    std::string list;
    // The separator goes before each number but the first: 5 and 3 give "5, 3".
    for (int value : priority)
        list += (list.empty() ? "" : ", ") + std::to_string(value);
    return std::to_string(placementID) + ": show:" + BoolText(show) + ", priority:[" + list + "]";
}

std::string RemoteConfigAdsNetworkData::ToString() const {
    return CustomMediation::ToString(adNetwork) + ", " + BoolText(enable);
}
