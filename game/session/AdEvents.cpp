/*
 * Forwards ad outcomes to Firebase as bare event names without parameters.
 */
#include "game/session/AdEvents.h"

#include <string>

#include "services/analytics/FirebaseEventNames.h"
#include "services/analytics/FirebaseManager.h"

namespace AdEvents {

void LogLoadFailed() {
    FirebaseManager::LogEvent(FirebaseEventNames::Ads_load_fail);
}

void LogImpression(AdPlacement::Type placement) {
    std::string name(FirebaseEventNames::Ads_impression_Placement);
    // The template must contain "{0}", whose three characters are replaced; without it, replace
    // throws std::out_of_range.
    name.replace(name.find("{0}"), 3, placement.ToString());
    FirebaseManager::LogEvent(name);
}

}  // namespace AdEvents
