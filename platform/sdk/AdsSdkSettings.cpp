#include "platform/sdk/AdsSdkSettings.h"

#include <cmath>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/TextFile.h"
#include "platform/sdk/internal/SdkSettingsFile.h"

namespace {

// 1 MiB, the limit handed to TextFile::Read.
constexpr size_t kMaxFileBytes = 1 << 20;
// Longer than these is a typo, not a slow network; never_answers says never.
constexpr double kMaxDelaySec = 600.0;
// One hour; refresh_sec has a wider range than the delays and durations.
constexpr double kMaxRefreshSec = 3600.0;
// Load recognises just the kinds listed here, so a new kind must be added, and the arrays of four
// settings must grow with it.
constexpr AdsSdkKind kKinds[] = {AdsSdkKind::Interstitial, AdsSdkKind::Rewarded, AdsSdkKind::Banner,
                                 AdsSdkKind::AppOpen};

// Reads the members of one kind's object, each logged by its name when it is damaged.
class KindReader {
public:
    // Keeps references, not copies: both strings must outlive the reader. Load uses it as a
    // temporary within one statement.
    KindReader(const std::string& file, const std::string& kind) : file_(file), kind_(kind) {}

    // Names the member with its kind, as in "rewarded.duration_sec", because the same member names
    // occur under every kind.
    void Complain(const std::string& member, const std::string& what) const {
        Debug::LogError("Ads SDK stand-in: " + file_ + ": " + kind_ + "." + member + " " + what +
                        "; left out");
    }

    // Accepts 0 and max themselves. On anything else `out` is untouched: a load_delay_sec of 700
    // is logged and the 0.5 already there holds.
    void Seconds(const std::string& name, const nlohmann::json& value, double max,
                 double& out) const {
        // The type test comes first because get<double> throws on a value that is no number.
        if (!value.is_number() || !std::isfinite(value.get<double>()) ||
            value.get<double>() < 0.0 || value.get<double>() > max) {
            Complain(name, "must be seconds from 0 to " + std::to_string(static_cast<int>(max)) +
                               ", not " + Json::Describe(value));
            return;
        }
        out = value.get<double>();
    }

    // Strict about the type: 1 or "true" in the file is refused and the old value stays.
    void Bool(const std::string& name, const nlohmann::json& value, bool& out) const {
        if (!value.is_boolean()) {
            Complain(name, "must be true or false, not " + Json::Describe(value));
            return;
        }
        out = value.get<bool>();
    }

    // Writes the members that are present over what `s` already holds. Names are not tied to a
    // kind, so refresh_sec under "rewarded" is read without complaint.
    void Read(const nlohmann::json& object, AdsSdkKindSettings& s) const {
        for (const auto& [name, value] : object.items()) {
            if (name == "fill") {
                Bool(name, value, s.fill);
            } else if (name == "load_delay_sec") {
                Seconds(name, value, kMaxDelaySec, s.loadDelaySec);
            } else if (name == "never_answers") {
                Bool(name, value, s.neverAnswers);
            } else if (name == "show_fails") {
                Bool(name, value, s.showFails);
            } else if (name == "duration_sec") {
                Seconds(name, value, kMaxDelaySec, s.durationSec);
            } else if (name == "refresh_sec") {
                Seconds(name, value, kMaxRefreshSec, s.refreshSec);
            } else if (name == "error_code") {
                // The range is tested as long long before the value is narrowed to int. A value
                // written 204.0 counts as a real and is refused.
                if (value.is_number_integer() && value.get<long long>() >= -1000000 &&
                    value.get<long long>() <= 1000000) {
                    s.errorCode = value.get<int>();
                } else {
                    Complain(name, "must be a whole number, not " + Json::Describe(value));
                }
            } else if (name == "error_message") {
                if (value.is_string()) {
                    s.errorMessage = value.get<std::string>();
                } else {
                    Complain(name, "must be a text, not " + Json::Describe(value));
                }
            } else if (name == "result") {
                // Comparing a JSON value of another type with a text gives false and does not
                // throw, so a number or null lands in the complaint.
                if (value == "finished" || value == "closed_early") {
                    s.rewardEarned = value == "finished";
                } else {
                    Complain(name, "must be \"finished\" or \"closed_early\", not " +
                                       Json::Describe(value));
                }
            } else if (name == "revenue") {
                // No lower bound, since a negative revenue is a meaningful answer.
                if (value.is_number() && std::isfinite(value.get<double>())) {
                    s.revenue = value.get<double>();
                } else {
                    Complain(name, "must be a number, not " + Json::Describe(value));
                }
            } else {
                Complain(name, "is no member of the ad SDK's settings");
            }
        }
    }

private:
    const std::string& file_;
    const std::string& kind_;
};

// Has no failure result: the caller gets usable settings whatever the file is like. `required`
// decides whether a missing file is logged; any other read failure is logged either way.
AdsSdkSettings Load(const std::string& file, bool required) {
    AdsSdkSettings s;
    const TextFileRead read = TextFile::Read(file, kMaxFileBytes);
    if (!read.ok()) {
        if (required || read.status != TextFileRead::Status::Missing)
            Debug::LogError("Ads SDK stand-in: " + file + ": cannot be read (" + read.reason +
                            "); the defaults hold");
        return s;
    }
    nlohmann::json root;
    std::string error;
    // A text such as [1] parses without an error yet is no object, which is why the message below
    // has two forms.
    if (!Json::Parse(read.text, root, &error) || !root.is_object()) {
        Debug::LogError("Ads SDK stand-in: " + file + ": " +
                        (error.empty() ? "not a JSON object" : error) + "; the defaults hold");
        return s;
    }
    // Set once the file is known to hold an object, so a filled source means the file was used,
    // even if some members were left out.
    s.source = file;
    for (const auto& [name, value] : root.items()) {
        bool known = false;
        for (const AdsSdkKind kind : kKinds) {
            if (name != AdsSdk::KindName(kind)) continue;
            // Set before the type check, so a known kind with a wrong value gets one complaint and
            // not also the one about unknown names.
            known = true;
            if (!value.is_object()) {
                Debug::LogError("Ads SDK stand-in: " + file + ": " + name +
                                " must be an object, not " + Json::Describe(value) + "; left out");
                break;
            }
            KindReader(file, name).Read(value, s.kinds[static_cast<size_t>(kind)]);
        }
        if (!known)
            Debug::LogError("Ads SDK stand-in: " + file + ": " + name +
                            " is no ad kind (interstitial, rewarded, banner, app_open); left out");
    }
    return s;
}

}  // namespace

// Sets just what differs between kinds; the rest comes from the initialisers of
// AdsSdkKindSettings. Rewarded ads thus last 3 seconds, the others 2.
std::array<AdsSdkKindSettings, 4> AdsSdkSettings::Defaults() {
    std::array<AdsSdkKindSettings, 4> kinds{};
    kinds[static_cast<size_t>(AdsSdkKind::Interstitial)].revenue = 0.012;
    kinds[static_cast<size_t>(AdsSdkKind::Rewarded)].durationSec = 3.0;
    kinds[static_cast<size_t>(AdsSdkKind::Rewarded)].revenue = 0.025;
    kinds[static_cast<size_t>(AdsSdkKind::Banner)].revenue = 0.0006;
    kinds[static_cast<size_t>(AdsSdkKind::AppOpen)].revenue = 0.009;
    return kinds;
}

const AdsSdkSettings& AdsSdkSettings::Current() {
    return SdkSettingsFile<AdsSdkSettings>::Current(Load, kDefaultFile,
                                                    "Ads SDK stand-in answers from ");
}

// Goes to the same SdkSettingsFile instantiation that Current uses; the analytics settings have
// their own.
void AdsSdkSettings::UseFile(std::string path) {
    SdkSettingsFile<AdsSdkSettings>::UseFile(std::move(path));
}
