#pragma once
// The game's remote values, each with its built-in default, copied from the remote configuration
// once its fetch has completed (AssignRemoteConfigParameters, called by the start-up) into the
// holders the game and the ads classes read. Until then, and for the rest of a run whose fetch
// failed, the defaults hold. The values live for one boot.
#include <functional>

class RemoteConfigController {
public:
    // The default of "time_between_inter_sec" when a fetch succeeded without it. Before a fetch,
    // or after a failed one, the ads manager keeps its own 18 s.
    static constexpr float timeBetweenInterSec = 23.0f;
    // Preference set to 1 once the player accepted the privacy policy.
    static constexpr const char* PREF_ACCEPT_POLICY = "AcceptPolicy";
    // The popup the privacy policy is shown in.
    static constexpr const char* POLICY_SCENE = "Policy";

    // Reads the game's keys (each with its current value as the default) when `success`, then sets
    // the ad adapter's load time-outs in every case.
    static void AssignRemoteConfigParameters(bool success);

    // Interstitials on the result screens start once the player has unlocked a stage past this.
    static bool CanShowInterstial();
    // The remote flag asks for the policy popup and the player never accepted it.
    static bool CanShowPolicy();
    // Opens the policy popup unless it is open.
    static void ShowPolicy();
    static void TurnOffPolicty();

    static int GetObstacleModelSet();
    static int GetLevelBeforeInter();
    static bool GetIsRequiredInternet();
    static bool GetIsTogglePolicy();
    static bool GetIsPolicyOn();
    static float GetAdTimeOut();

    // Services cannot read the game's saved progress or open its scenes: the game hands over a
    // reader of the unlocked stage (until then no stage counts as unlocked) and the way to open
    // the policy popup.
    static void SetUnlockedLevelSource(std::function<int()> source);
    static void SetPolicyOpener(std::function<void()> open);

    // For tests.
    static void SetObstacleModelSetForTesting(int value);
    static void ResetToDefaults();
};
