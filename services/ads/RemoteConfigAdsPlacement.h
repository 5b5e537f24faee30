#pragma once
// The remote placement configuration: a JSON text under the remote key `adsPlacementConfigKey`
// that switches placements off, orders the networks per placement and sets a placement's own
// interval between interstitials.
//
//   {"placements": [{"placementID": 100, "show": false, "priority": [5], "timeBetweenShow": 0},
//                   {"placementID": 201, "show": true, "priority": [5], "timeBetweenShow": 30}]}
//
// The member names are free; only the last member's array counts (document order). Each record is
// RemoteConfigAdsPlacementData: "placementID", "show" and "priority" are required, and a placement
// appears once. A placement without a record is shown and tried on the ads manager's default
// network order; every lookup of it logs an error.
//
// The component, on a persistent object, reads the text once the remote fetch has completed and
// then hands the ads manager two hooks: whether a placement is switched off, and its network order.
// Without a text nothing is hooked and every placement keeps the manager's own behaviour. A damaged
// text (no JSON object, no members, a record of the wrong shape, a placement twice) is said in one
// error line; nothing is hooked either, and the set-up reports false to those waiting for it. The
// game's other remote values stay as the fetch delivered them.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "services/ads/AdPlacement.h"
#include "services/ads/CustomMediation.h"
#include "services/ads/RemoteConfigAdsPlacementData.h"

class RemoteConfigAdsPlacement : public Component {
public:
    // The remote key of the configuration text; a scene may name another.
    std::string adsPlacementConfigKey = "ads_placement_config_2";

    // The live component.
    static RemoteConfigAdsPlacement* instance();
    // Raised once the set-up has finished, with its result.
    static Event<bool>& OnRemoteConfigFetchCompleted();
    // Unset until the set-up has run; then whether the fetch succeeded and the text (if any) read.
    static std::optional<bool> initSuccess();

    // Whether the set-up finished successfully; says so when not and `logError`.
    static bool HasInitialized(bool logError);
    // Calls `callback(HasInitialized(true))` at once when the set-up has run, else when it does.
    static void CheckAndHandleFetchConfig(Callback<bool> callback);

    // The placement's record, or null (with an error logged) when the text has none for it.
    RemoteConfigAdsPlacementData* GetPlacementConfigData(AdPlacement::Type placement);
    // Whether a configuration text was read (the hooks are in place).
    bool HasConfigData() const { return configData.has_value(); }

    // Reads a configuration text into records by placement number; false, with `error` saying what
    // is wrong (quoting at most an excerpt), and `out` untouched, when the text is damaged.
    static bool ReadConfig(std::string_view text,
                           std::map<std::string, RemoteConfigAdsPlacementData>& out,
                           std::string& error);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetupRemoteConfig(bool isSuccess);
    // The hooks' targets.
    bool CheckHideAds(AdPlacement::Type placement);
    std::optional<std::vector<CustomMediation::AD_NETWORK>> GetAdsNetworkPriority(
        AdPlacement::Type placement);

    std::optional<std::map<std::string, RemoteConfigAdsPlacementData>> configData;
};
