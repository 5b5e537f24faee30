#pragma once
// The analytics lines the game writes from advertising callbacks.
#include "services/ads/AdPlacement.h"

namespace AdEvents {

// "Ads_load_fail": an ad did not load.
void LogLoadFailed();
// "Ads_impression_{0}", with the placement's number: an ad of the placement was shown.
void LogImpression(AdPlacement::Type placement);

}  // namespace AdEvents
