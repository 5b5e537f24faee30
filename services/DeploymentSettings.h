#pragma once
// The deployment's own settings: the attribution account key and application identifier, whether
// the attribution SDK reports conversion data, and room for the ad SDK's key and ad units. They
// belong to a build's deployment, not to the program, so they live in one data asset,
// Settings/Deployment.json (a tester's --assets folder may hold its own):
//
//   {"devKey": "", "appID": "id0000000000", "getConversionData": true,
//    "ads": {"sdkKey": "", "adUnits": {"interstitial": "..."}}}
//
// Read once a boot, on first use. A missing or damaged file is said in one line and every setting
// keeps its empty default; a member of the wrong type is said in one line naming it and keeps its
// default alone. The keys are secrets: no line ever quotes a value of the file.
#include <map>
#include <string>

struct DeploymentSettings {
    std::string devKey;
    std::string appID;
    bool getConversionData = false;
    struct Ads {
        std::string sdkKey;
        std::map<std::string, std::string> adUnits;
    } ads;

    // This boot's settings, read on first use; the empty defaults while no engine runs.
    static const DeploymentSettings& Current();

    static constexpr const char* kPath = "Settings/Deployment";
};
