/*
 * Turns a JSON list into the ordered list of ad networks for this boot. Instance calls Read on
 * first use, and Read passes each entry to Network, which recognises a name or a number. Every
 * failure comes back from Read as an empty list, which Instance takes to mean that the default
 * list stays.
 */
#include "services/ads/AdNetworkSetting.h"

#include <string>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"

namespace {

using AD_NETWORK = CustomMediation::AD_NETWORK;

// An entry is recognised only if its network stands in this table, whether written as a name or a
// number, so a new network has to be added here too.
constexpr AD_NETWORK kNetworks[] = {AD_NETWORK::None,       AD_NETWORK::VendorAds,
                                    AD_NETWORK::FAN,        AD_NETWORK::GoogleAdmob,
                                    AD_NETWORK::IronSource, AD_NETWORK::AppLovinMAX};

// Names must match ToString exactly, including case. A string is not tried as a number: "1" in
// quotes is compared with the names alone.
std::optional<AD_NETWORK> Network(const nlohmann::json& entry) {
    if (entry.is_string()) {
        for (AD_NETWORK n : kNetworks)
            if (CustomMediation::ToString(n) == entry.get<std::string>()) return n;
        return std::nullopt;
    }
    int number = 0;
    if (Json::Read(entry, number))
        for (AD_NETWORK n : kNetworks)
            if (static_cast<int>(n) == number) return n;
    return std::nullopt;
}

std::vector<AD_NETWORK> Read() {
    const std::string fallback =
        "; the ads run on " + CustomMediation::ToString(AdNetworkSetting::kFallback);
    if (!Resources::Exists(AdNetworkSetting::kPath)) {
        Debug::LogError(std::string("AdNetworkSetting: no asset ") + AdNetworkSetting::kPath +
                        " in " + Resources::searchedRoots() + fallback);
        return {};
    }
    nlohmann::json list;
    if (!Resources::LoadJson(AdNetworkSetting::kPath, list)) return {};  // said by LoadJson
    if (!list.is_array()) {
        Debug::LogError("AdNetworkSetting: the asset is " + Json::Describe(list) +
                        ", not an array of networks" + fallback);
        return {};
    }
    std::vector<AD_NETWORK> networks;
    // Order and duplicates are kept. With ["AppLovinMAX", "Nope"], entry 0 is kept, entry 1 is
    // reported, and the result holds one network.
    for (size_t i = 0; i < list.size(); ++i) {
        if (const std::optional<AD_NETWORK> n = Network(list[i])) {
            networks.push_back(*n);
        } else {
            Debug::LogError("AdNetworkSetting: entry " + std::to_string(i) + " (" +
                            Json::Describe(list[i]) + ") names no ad network; left out");
        }
    }
    if (networks.empty())
        Debug::LogError("AdNetworkSetting: the list of networks is empty" + fallback);
    return networks;
}

}  // namespace

const AdNetworkSetting& AdNetworkSetting::Instance() {
    struct Loaded {
        AdNetworkSetting setting;
        bool read = false;
    };
    static const AdNetworkSetting none;  // only while no engine runs
    Loaded* loaded = BootService<Loaded>::Get();
    if (loaded == nullptr) return none;
    if (!loaded->read) {
        loaded->read = true;
        std::vector<AD_NETWORK> networks = Read();
        // The member starts out holding the fallback, and replacing it only with a non-empty list
        // is what keeps AdNetworks from being empty.
        if (!networks.empty()) loaded->setting.adNetworks = std::move(networks);
    }
    return loaded->setting;
}
