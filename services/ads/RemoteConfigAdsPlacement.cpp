/*
 * Turns a remote JSON text into placement records and lets the ads manager consult them through
 * two hooks. Start waits for the remote fetch, SetupRemoteConfig then reads the text with
 * ReadConfig, keeps the records, installs the hooks and announces the result. The result and its
 * event live in a BootService state, not in the component, so the static queries work without a
 * live component. The hooks end in GetPlacementConfigData, which looks a placement up by its
 * number as text.
 */
#include "services/ads/RemoteConfigAdsPlacement.h"

#include <utility>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/FirebaseRemoteConfigHelper.h"
#include "utils/BootInstance.h"

namespace {

// `initSuccess` has three states: unset before the set-up has run, then true or false. `hooked`
// keeps a later set-up from installing the manager's hooks a second time.
struct PlacementConfigState {
    std::optional<bool> initSuccess;
    Event<bool> onCompleted;
    bool hooked = false;
};

using Records = std::map<std::string, RemoteConfigAdsPlacementData>;

// The members a record must have; "timeBetweenShow" may be left out (the global interval).
constexpr const char* kRequired[] = {"placementID", "show", "priority"};

}  // namespace

RemoteConfigAdsPlacement* RemoteConfigAdsPlacement::instance() {
    return BootInstance<RemoteConfigAdsPlacement>::Get();
}

Event<bool>& RemoteConfigAdsPlacement::OnRemoteConfigFetchCompleted() {
    static Event<bool> none;  // only while no engine runs
    PlacementConfigState* state = BootService<PlacementConfigState>::Get();
    return state != nullptr ? state->onCompleted : none;
}

std::optional<bool> RemoteConfigAdsPlacement::initSuccess() {
    const PlacementConfigState* state = BootService<PlacementConfigState>::Current();
    return state != nullptr ? state->initSuccess : std::nullopt;
}

bool RemoteConfigAdsPlacement::HasInitialized(bool logError) {
    const bool ok = initSuccess().value_or(false);
    if (!ok && logError)
        Debug::Log("Remote config for ads manager has not initialized successfully.");
    return ok;
}

void RemoteConfigAdsPlacement::CheckAndHandleFetchConfig(Callback<bool> callback) {
    // Tests whether a result exists, not whether it is true: a failed set-up also answers at once,
    // with false. Waiting for the event then could last for ever, as it may already have been
    // raised.
    if (initSuccess()) {
        callback(HasInitialized(true));
        return;
    }
    OnRemoteConfigFetchCompleted().AddListener(std::move(callback));
}

void RemoteConfigAdsPlacement::Awake() {
    BootInstance<RemoteConfigAdsPlacement>::ClaimPersistent(this);
}

void RemoteConfigAdsPlacement::Start() {
    FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(
        Callback<bool>(this, &RemoteConfigAdsPlacement::SetupRemoteConfig));
}

void RemoteConfigAdsPlacement::OnDestroy() {
    BootInstance<RemoteConfigAdsPlacement>::Clear(this);
}

// Works in stages: split the outer object, parse the last member's value, then check and convert
// each record. Records gather in a local map and reach `out` only at the very end, so one bad
// record rejects the whole text and leaves the caller's map as it was.
bool RemoteConfigAdsPlacement::ReadConfig(std::string_view text, Records& out, std::string& error) {
    std::vector<Json::Member> members;
    std::string why;
    if (!Json::SplitObject(text, members, &why)) {
        error = "does not read (" + why + "): " + Json::Excerpt(text);
        return false;
    }
    if (members.empty()) {
        error = "has no members: " + Json::Excerpt(text);
        return false;
    }
    // Only the last member's list counts.
    const Json::Member& last = members.back();
    // Names the member in every later error, falling back to the raw key text when the key itself
    // could not be read. For {"a": [], "b": 7} the error is about member b, and a is never parsed.
    const std::string member =
        "member " + Json::Excerpt(last.keyRead ? std::string_view(last.key) : last.keyText, 40);
    nlohmann::json list;
    if (!Json::Parse(last.valueText, list, &why)) {
        error = member + " does not parse (" + why + ")";
        return false;
    }
    if (!list.is_array()) {
        error = member + " is " + Json::Describe(list) + ", not an array of placement records";
        return false;
    }
    Records records;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = member + " record " + std::to_string(i);
        if (!list[i].is_object()) {
            error = where + " is " + Json::Describe(list[i]) + ", not an object";
            return false;
        }
        // Tested before the conversion so that the error can name the absent member.
        for (const char* name : kRequired) {
            if (!list[i].contains(name)) {
                error = where + " has no \"" + name + "\"";
                return false;
            }
        }
        RemoteConfigAdsPlacementData record;
        if (!Json::Read(list[i], record, &why)) {
            error = where + " does not read (" + why + ")";
            return false;
        }
        // The key is the decimal number, so placementID 201 is stored under "201"; lookups use
        // AdPlacement's ToString and depend on it giving the same text. emplace refuses a key
        // already present, which is how a repeated placement is noticed.
        const std::string key = std::to_string(record.placementID);
        if (!records.emplace(key, std::move(record)).second) {
            error = where + " names placement " + key + " a second time";
            return false;
        }
    }
    out = std::move(records);
    return true;
}

void RemoteConfigAdsPlacement::SetupRemoteConfig(bool isSuccess) {
    PlacementConfigState* state = BootService<PlacementConfigState>::Get();
    if (state == nullptr) return;
    // Starts as the fetch's result and can only be lowered, by a damaged text. An absent text
    // leaves it alone, so a good fetch without placement data still counts as success although
    // `configData` stays unset.
    bool success = isSuccess;
    // Empty when the fetch failed or the key is absent.
    const std::string json = FirebaseRemoteConfigHelper::GetString(adsPlacementConfigKey, "");
    Records records;
    std::string error;
    if (json.empty()) {
        // How every run without remote placement data goes: information, not an error.
        Debug::Log("RemoteConfigAdsPlacement: ads_placement_config is null");
    } else if (!ReadConfig(json, records, error)) {
        // Only this set-up fails: the fetch and the game's other remote values stand.
        Debug::LogError("RemoteConfigAdsPlacement: " + adsPlacementConfigKey + " " + error +
                        "; every placement keeps the ads manager's defaults");
        success = false;
    } else {
        std::string read;
        for (const auto& [key, record] : records)
            read += (read.empty() ? "" : "; ") + record.ToString();
        Debug::Log("RemoteConfigAdsPlacement: " + adsPlacementConfigKey + " read: " + read);
        // Stored before the hooks are installed, so the manager's first call through them already
        // finds the records.
        configData = std::move(records);
        if (!state->hooked) {
            state->hooked = true;
            AdsManager* manager = AdsManager::Instance();
            // Both hooks hold a Ref instead of a bare `this`, because the manager may call them
            // after this component is destroyed. They then answer as for a placement without a
            // record: not hidden, and no network order of its own.
            manager->configPlacementHideAds =
                [self = Ref<RemoteConfigAdsPlacement>(this)](AdPlacement::Type placement) {
                    RemoteConfigAdsPlacement* live = self.Get();
                    return live != nullptr && live->CheckHideAds(placement);
                };
            manager->configPlacementAdsNetworkPriority =
                [self = Ref<RemoteConfigAdsPlacement>(this)](AdPlacement::Type placement)
                -> std::optional<std::vector<CustomMediation::AD_NETWORK>> {
                RemoteConfigAdsPlacement* live = self.Get();
                if (live == nullptr) return std::nullopt;
                return live->GetAdsNetworkPriority(placement);
            };
        }
    }
    // Recorded before the event is raised, so a listener that asks HasInitialized during the call
    // gets the final answer.
    state->initSuccess = success;
    state->onCompleted.Invoke(success);
}

RemoteConfigAdsPlacementData* RemoteConfigAdsPlacement::GetPlacementConfigData(
    AdPlacement::Type placement) {
    // Unset data and a missing record end the same way, in the logged error and null. The pointer
    // refers into the map, so it is good only until `configData` is replaced or the component is
    // destroyed.
    if (configData) {
        if (auto it = configData->find(placement.ToString()); it != configData->end())
            return &it->second;
    }
    Debug::LogError("Config for placement " + placement.ToString() + " not found");
    return nullptr;
}

bool RemoteConfigAdsPlacement::CheckHideAds(AdPlacement::Type placement) {
    const RemoteConfigAdsPlacementData* record = GetPlacementConfigData(placement);
    // A placement is hidden only by a record that says so; without one it is shown.
    return record != nullptr && !record->show;
}

std::optional<std::vector<CustomMediation::AD_NETWORK>>
RemoteConfigAdsPlacement::GetAdsNetworkPriority(AdPlacement::Type placement) {
    // The record's cached list is copied into the result. An empty priority list therefore comes
    // back as an empty vector, which differs from nullopt for no record at all.
    if (RemoteConfigAdsPlacementData* record = GetPlacementConfigData(placement))
        return record->GetAdNetworkPriority();
    Debug::LogError("Config for placement " + placement.ToString() +
                    " not found. Check Firebase remote config.");
    return std::nullopt;
}
