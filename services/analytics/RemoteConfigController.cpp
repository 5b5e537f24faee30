/*
 * Holds the boot's remote settings and answers questions about them. AssignRemoteConfigParameters
 * copies fetched values into the RemoteValues of the boot, or leaves them alone when the fetch
 * failed, and hands the ad settings to AdsManager and MAXAdsWrapper; the getters read the same
 * struct through Values(). The two GameHooks functions come from the game through the setters, and
 * their users check that they are set before calling them.
 */
#include "services/analytics/RemoteConfigController.h"

#include <charconv>
#include <string>
#include <utility>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/PlayerPrefs.h"
#include "services/ads/AdsManager.h"
#include "services/ads/MAXAdsWrapper.h"
#include "services/analytics/FirebaseRemoteConfigHelper.h"
#include "services/analytics/RemoteConfigKey.h"

namespace {

// The initialisers are the built-in defaults and, until a fetch replaces them, the fallbacks for
// missing keys. isPolicyOn has no remote key: it records that the popup was asked for.
struct RemoteValues {
    int levelBeforeShowInter = 2;
    bool isRequiredInternet = true;
    bool isTogglePolicy = false;
    float adTimeOut = 7.0f;
    int obstacleSetIndex = 1;
    bool isPolicyOn = false;
};

// How the game is reached: set when it registers its scenes, kept across boots as the scenes are.
struct GameHooks {
    std::function<int()> unlockedLevel;
    std::function<void()> openPolicy;
};

GameHooks& Hooks() {
    static GameHooks hooks;
    return hooks;
}

// Returns a reference because callers write through it as well as read.
RemoteValues& Values() {
    static RemoteValues none;  // only while no engine runs
    RemoteValues* live = BootService<RemoteValues>::Get();
    return live != nullptr ? *live : none;
}

// Without a precision to_chars gives the shortest text that reads back as the same float, whatever
// the locale: 7.0f becomes "7". It writes no terminator, hence the string built from the two
// pointers.
std::string Shortest(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
    return std::string(text, end);
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void RemoteConfigController::AssignRemoteConfigParameters(bool success) {
    RemoteValues& v = Values();
    if (success) {
        // The fallback is a constant here, not the current value as in the lookups below, so a
        // later successful call without the key goes back to 23 instead of keeping a number
        // fetched earlier.
        AdsManager::TIME_BETWEEN_ADS = FirebaseRemoteConfigHelper::GetFloat(
            RemoteConfigKey::time_between_inter_sec, timeBetweenInterSec);
        v.levelBeforeShowInter = FirebaseRemoteConfigHelper::GetInt(
            RemoteConfigKey::level_before_inter_sec, v.levelBeforeShowInter);
        v.isRequiredInternet = FirebaseRemoteConfigHelper::GetBool(
            RemoteConfigKey::is_required_internet, v.isRequiredInternet);
        v.isTogglePolicy = FirebaseRemoteConfigHelper::GetBool(RemoteConfigKey::is_toggle_policy,
                                                               v.isTogglePolicy);
        v.adTimeOut =
            FirebaseRemoteConfigHelper::GetFloat(RemoteConfigKey::ad_time_out, v.adTimeOut);
        v.obstacleSetIndex = FirebaseRemoteConfigHelper::GetInt(RemoteConfigKey::obstacle_model_set,
                                                                v.obstacleSetIndex);
    }
    // Outside the success branch, so the adapter gets its time-outs after a failed fetch too: 7 s,
    // unless an earlier call stored another value.
    Kestrelway::AdsMediation::MAXWrapper::MAXAdsWrapper::TIMEOUT_LOADINTERAD_SEC = v.adTimeOut;
    Kestrelway::AdsMediation::MAXWrapper::MAXAdsWrapper::TIMEOUT_LOADREWARDAD = v.adTimeOut;
    Debug::Log(std::string("FIREBASE INITED ") + TrueFalse(success));
    Debug::Log(std::string("IS POLICY ON ") + TrueFalse(v.isTogglePolicy));
    // What the game now runs on, for whoever reads the log of a run.
    Debug::Log("Remote values: " + std::string(RemoteConfigKey::time_between_inter_sec) + " " +
               Shortest(AdsManager::TIME_BETWEEN_ADS) + ", " +
               RemoteConfigKey::level_before_inter_sec + " " +
               std::to_string(v.levelBeforeShowInter) + ", " +
               RemoteConfigKey::is_required_internet + " " + TrueFalse(v.isRequiredInternet) +
               ", " + RemoteConfigKey::is_toggle_policy + " " + TrueFalse(v.isTogglePolicy) + ", " +
               RemoteConfigKey::ad_time_out + " " + Shortest(v.adTimeOut) + ", " +
               RemoteConfigKey::obstacle_model_set + " " + std::to_string(v.obstacleSetIndex));
}

bool RemoteConfigController::CanShowInterstial() {
    const GameHooks& hooks = Hooks();
    const int unlocked = hooks.unlockedLevel ? hooks.unlockedLevel() : 0;
    // The comparison is strict: with the default of 2, an unlocked stage of 2 gives false and 3
    // gives true. Without a source the stage is 0, and 2 < 0 is false.
    return Values().levelBeforeShowInter < unlocked;
}

bool RemoteConfigController::CanShowPolicy() {
    return Values().isTogglePolicy && PlayerPrefs::GetInt(PREF_ACCEPT_POLICY, 0) == 0;
}

void RemoteConfigController::ShowPolicy() {
    RemoteValues& v = Values();
    if (v.isPolicyOn) return;
    // Raised before the opener runs, so a ShowPolicy call made from inside it returns at once.
    // Within a boot only TurnOffPolicty or ResetToDefaults lowers it, so closing the popup has to
    // call the former before it can open again.
    v.isPolicyOn = true;
    if (const GameHooks& hooks = Hooks(); hooks.openPolicy) {
        hooks.openPolicy();
    } else {
        Debug::LogWarning("RemoteConfigController: nobody opens the policy popup");
    }
}

void RemoteConfigController::TurnOffPolicty() {
    Values().isPolicyOn = false;
}

int RemoteConfigController::GetObstacleModelSet() {
    return Values().obstacleSetIndex;
}
int RemoteConfigController::GetLevelBeforeInter() {
    return Values().levelBeforeShowInter;
}
bool RemoteConfigController::GetIsRequiredInternet() {
    return Values().isRequiredInternet;
}
bool RemoteConfigController::GetIsTogglePolicy() {
    return Values().isTogglePolicy;
}
bool RemoteConfigController::GetIsPolicyOn() {
    return Values().isPolicyOn;
}
float RemoteConfigController::GetAdTimeOut() {
    return Values().adTimeOut;
}

void RemoteConfigController::SetUnlockedLevelSource(std::function<int()> source) {
    Hooks().unlockedLevel = std::move(source);
}

void RemoteConfigController::SetPolicyOpener(std::function<void()> open) {
    Hooks().openPolicy = std::move(open);
}

void RemoteConfigController::SetObstacleModelSetForTesting(int value) {
    Values().obstacleSetIndex = value;
}

void RemoteConfigController::ResetToDefaults() {
    // Replaces only the struct: the game's hooks, the interval in AdsManager and the adapter's
    // time-outs keep what they were last given.
    Values() = RemoteValues();
}
