#pragma once
// The ad networks the mediation knows, which generic placements are of which ad kind, and the
// network in use (the first one the AdNetworkSetting asset lists).
#include <string>
#include <vector>

#include "services/ads/AdPlacement.h"

class CustomMediation {
public:
    enum class AD_NETWORK : int {
        None = 0,
        VendorAds = 1,
        FAN = 2,
        GoogleAdmob = 3,
        IronSource = 4,
        AppLovinMAX = 5,
    };

    static inline const std::vector<AdPlacement::Type> bannerPlacements{AdPlacement::Banner};
    static inline const std::vector<AdPlacement::Type> rewardedPlacements{AdPlacement::Reward};
    static inline const std::vector<AdPlacement::Type> interstitialPlacements{
        AdPlacement::Interstitial};
    static inline const std::vector<AdPlacement::Type> rewardedInterstitialPlacements{};
    static inline const std::vector<AdPlacement::Type> appOpenPlacements{AdPlacement::App_Open_Ad};

    // Declared for a stored choice of network; nothing reads it.
    static constexpr const char* PREF_AD_NETWORK = "PREFERED_AD_NETWORK";

    static bool IsBannerPlacement(AdPlacement::Type placement);
    static bool IsInterstitialPlacement(AdPlacement::Type placement);
    static bool IsRewardedPlacement(AdPlacement::Type placement);
    static bool IsRewardedInterstitialPlacement(AdPlacement::Type placement);
    static bool IsAppOpenPlacement(AdPlacement::Type placement);

    // The Admob ad unit of each kind. This game has no Admob adapter and none is set.
    struct AdmobIds {
        std::string banner;
        std::string interstitial;
        std::string rewarded;
        std::string rewardedInterstitial;
        std::string appOpen;
    };
    static inline AdmobIds admobIds;
    // The Admob ad unit for the placement's kind; empty, with an error logged, when none is set.
    static std::string GetAdmobID(AdPlacement::Type placement);

    // This boot's network: the first entry of AdNetworkSetting unless set since.
    static AD_NETWORK CurrentAdNetwork();
    static void SetCurrentAdNetwork(AD_NETWORK network);

    // "AppLovinMAX" for a known network, the number otherwise.
    static std::string ToString(AD_NETWORK network);
};
