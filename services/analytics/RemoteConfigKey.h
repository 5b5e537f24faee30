#pragma once
// The game's remote-configuration keys; each constant is named as its text.
class RemoteConfigKey {
public:
    static constexpr const char* time_between_inter_sec = "time_between_inter_sec";
    static constexpr const char* level_before_inter_sec = "level_before_inter_sec";
    static constexpr const char* is_required_internet = "is_required_internet";
    static constexpr const char* is_toggle_policy = "is_toggle_policy";
    static constexpr const char* ad_time_out = "ad_time_out";
    static constexpr const char* obstacle_model_set = "obstacle_model_set";
    // An older spelling of the first key; nothing reads it.
    static constexpr const char* TIME_BETWEEN_INTER_SEC = "Time_Between_Inter_Sec";
};
