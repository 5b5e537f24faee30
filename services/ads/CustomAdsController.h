#pragma once
// The game's own rule on top of the ads manager's: whether a result screen may show an
// interstitial at all.
#include "services/ads/AdsManager.h"
#include "services/analytics/RemoteConfigController.h"

class CustomAdsController {
public:
    // Far enough into the game, and the global interval since the last interstitial is over.
    static bool CheckIfCanShowInterstial() {
        return RemoteConfigController::CanShowInterstial() &&
               AdsManager::Instance()->HasEnoughTimeBetweenInterstitial();
    }
};
