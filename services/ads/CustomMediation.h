#pragma once
// The ad networks the mediation package knows.
class CustomMediation {
public:
    enum class AD_NETWORK {
        None = 0,
        VendorAds = 1,
        FAN = 2,
        GoogleAdmob = 3,
        IronSource = 4,
        AppLovinMAX = 5
    };
};
