/*
 * Holds the parameter names sent with analytics events, as fixed text shared by call sites. A
 * constant's name usually equals its text, with two exceptions marked below; the text is what the
 * service receives.
 */
#pragma once
// Every analytics parameter name of the game.
class FirebaseParaNames {
public:
    static constexpr const char* session_id = "session_id";
    static constexpr const char* stage_id = "stage_id";
    static constexpr const char* count = "count";
    static constexpr const char* first_win_rate = "first_win_rate";
    static constexpr const char* highest_fps = "highest_fps";
    static constexpr const char* lowest_fps = "lowest_fps";
    static constexpr const char* avg_fps = "avg_fps";
    static constexpr const char* play_time_sec = "play_time_sec";
    static constexpr const char* revive_used_total = "revive_used_total";
    static constexpr const char* screen_view_time = "screen_view_time";
    // Sends the same text as `screen_view_time`, so only the event tells the two apart. Putting
    // both into one event would give it two parameters of the same name.
    static constexpr const char* gameplay_screen_view_time = "screen_view_time";
    static constexpr const char* score = "score";
    static constexpr const char* level_upgrade = "level_upgrade";
    static constexpr const char* unit_score = "unit_score";
    static constexpr const char* progress = "progress";
    // The text sent is "status", not the constant's name.
    static constexpr const char* level_status = "status";
    static constexpr const char* bonus_unit = "bonus_unit";
    static constexpr const char* unit_left = "unit_left";
};
