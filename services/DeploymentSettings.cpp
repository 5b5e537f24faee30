/*
 * Loads one JSON asset into a settings record kept for the boot. Current finds the boot's slot and
 * fills it through Read on the first call; Read fills the record member by member and returns
 * whatever it has gathered when something is wrong. Complaints carry member names and expected
 * types, not the values found.
 */
#include "services/DeploymentSettings.h"

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"

namespace {

struct SettingsSlot {
    bool loaded = false;
    DeploymentSettings settings;
};

void Complain(std::string_view what) {
    Debug::LogError("Deployment settings: " + std::string(DeploymentSettings::kPath) + ".json " +
                    std::string(what));
}

// An absent member is passed over in silence and leaves out as it was; only a wrong type is
// reported. The where prefix gives the path in the message: "ads." with "sdkKey" reads ads.sdkKey.
void ReadText(const nlohmann::json& object, const char* name, std::string_view where,
              std::string& out) {
    const auto it = object.find(name);
    if (it == object.end()) return;
    if (!it->is_string()) {
        Complain(std::string(where) + name + " must be a text; left empty");
        return;
    }
    out = it->get<std::string>();
}

DeploymentSettings Read() {
    DeploymentSettings s;
    if (!Resources::Exists(DeploymentSettings::kPath)) {
        Complain("is missing; attribution and ads run without keys");
        return s;
    }
    // Read as text and parsed here: a parser's message quotes the text near its error, which
    // may be a key.
    const std::optional<std::string> text = Resources::LoadText(DeploymentSettings::kPath);
    nlohmann::json root;
    // The order matters: the text is dereferenced only once it is known to exist, and root is
    // examined only after a successful parse.
    if (!text || !Json::Parse(*text, root) || !root.is_object()) {
        Complain("is damaged (not a JSON object); attribution and ads run without keys");
        return s;
    }
    ReadText(root, "devKey", "", s.devKey);
    ReadText(root, "appID", "", s.appID);
    if (const auto it = root.find("getConversionData"); it != root.end()) {
        if (it->is_boolean()) {
            s.getConversionData = it->get<bool>();
        } else {
            Complain("getConversionData must be true or false; it is off");
        }
    }
    if (const auto ads = root.find("ads"); ads != root.end()) {
        if (!ads->is_object()) {
            Complain("ads must be an object; no ad keys");
            // Leaving early still returns devKey, appID and getConversionData as read above; the
            // ad settings alone stay empty.
            return s;
        }
        ReadText(*ads, "sdkKey", "ads.", s.ads.sdkKey);
        if (const auto units = ads->find("adUnits"); units != ads->end()) {
            if (!units->is_object()) {
                Complain("ads.adUnits must be an object; no ad units");
                return s;
            }
            for (const auto& [name, unit] : units->items()) {
                if (unit.is_string()) {
                    s.ads.adUnits[name] = unit.get<std::string>();
                } else {
                    Complain("ads.adUnits." + name + " must be a text; left out");
                }
            }
        }
    }
    return s;
}

}  // namespace

const DeploymentSettings& DeploymentSettings::Current() {
    static const DeploymentSettings none;
    SettingsSlot* slot = BootService<SettingsSlot>::Get();
    if (slot == nullptr) return none;
    if (!slot->loaded) {
        // Marked before reading and whatever the outcome, so a missing or damaged file is reported
        // once and not tried again at each call.
        slot->loaded = true;
        slot->settings = Read();
    }
    return slot->settings;
}
