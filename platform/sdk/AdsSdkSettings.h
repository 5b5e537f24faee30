#pragma once
// How the ad SDK's stand-in answers, per ad kind, so that fills, failures, late and missing
// answers, failed shows, skipped rewards and odd revenues can all be tried. Read once a boot, on
// first use, from the file named with UseFile (`--ads-sdk FILE`), else ads_sdk.json in the data
// folder when there is one, else the defaults: every load fills after half a second.
//
//   {
//     "interstitial": {"fill": true, "load_delay_sec": 0.5, "never_answers": false,
//                      "error_code": 204, "error_message": "No Fill",
//                      "show_fails": false, "duration_sec": 2, "revenue": 0.012},
//     "rewarded": {"duration_sec": 3, "result": "finished", "revenue": 0.025},
//     "banner": {"refresh_sec": 0, "revenue": 0.0006},
//     "app_open": {"duration_sec": 2, "revenue": 0.009}
//   }
//
// Every kind and member is optional; each kind takes the same members:
//   fill           false: every load fails with error_code and error_message
//   load_delay_sec seconds (0 to 600) between a load and its answer
//   never_answers  true: a load is never answered (and the ad unit stays loading)
//   error_code, error_message   the load failure's error information
//   show_fails     true: a show answers display failed, then hidden
//   duration_sec   seconds (0 to 600) the ad shows before it may be closed
//   result         rewarded: "finished" (the reward is earned) or "closed_early" (it is not)
//   revenue        revenue paid per impression, any number; a negative one is what the real SDK
//                  sends when it could not tell the revenue
//   refresh_sec    banner: seconds (0 to 3600) between its own reloads while shown; 0 = never
// A damaged file is logged and the defaults hold; a damaged or unknown member is logged by name
// and left out, so the rest still holds.
#include <array>
#include <string>

#include "platform/sdk/AdsSdk.h"

struct AdsSdkKindSettings {
    bool fill = true;
    double loadDelaySec = 0.5;
    bool neverAnswers = false;
    int errorCode = 204;
    std::string errorMessage = "No Fill";
    bool showFails = false;
    double durationSec = 2.0;
    // Rewarded only: whether the viewer watches to the end.
    bool rewardEarned = true;
    double revenue = 0.0;
    double refreshSec = 0.0;
};

struct AdsSdkSettings {
    // Indexed by AdsSdkKind.
    std::array<AdsSdkKindSettings, 4> kinds = Defaults();
    // The file these came from; empty when the defaults hold.
    std::string source;

    const AdsSdkKindSettings& Of(AdsSdkKind kind) const { return kinds[static_cast<size_t>(kind)]; }

    // This boot's settings, read on first use.
    static const AdsSdkSettings& Current();
    // The file to read instead of the data folder's ads_sdk.json; call before first use.
    static void UseFile(std::string path);
    static std::array<AdsSdkKindSettings, 4> Defaults();

    static constexpr const char* kDefaultFile = "ads_sdk.json";
};
