#pragma once
// Preference keys of the ad counters.
class PlayerPrefSaveConstant {
public:
    static constexpr const char* INTER_SHOWN_SAVE_NAME = "inter_shown";
    static constexpr const char* REWARD_SHOWN_SAVE_NAME = "reward_shown";
};
