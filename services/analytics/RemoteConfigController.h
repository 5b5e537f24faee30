#pragma once
// The game's remote values, each under its key with the built-in default, read by the game
// through the getters. Until values are fetched (or when a fetch fails) the defaults hold.
#include <functional>
#include <utility>

class RemoteConfigController {
public:
    static constexpr const char* obstacle_model_set = "obstacle_model_set";
    static constexpr const char* level_before_inter_sec = "level_before_inter_sec";

    // Which model variant of an obstacle is shown (ObstacleModelController).
    static int GetObstacleModelSet() { return _obstacleSetIndex; }
    // Interstitials on the result screens start once the player has unlocked a stage past this.
    static int GetLevelBeforeInter() { return _levelBeforeInter; }

    // Whether the player is far enough into the game for interstitials.
    static bool CanShowInterstial() { return UnlockedLevel() > _levelBeforeInter; }

    // The saved progress belongs to the game; it tells this holder how to read the unlocked
    // stage (until then no stage counts as unlocked).
    static void SetUnlockedLevelSource(std::function<int()> source) {
        _unlockedLevel = std::move(source);
    }

    // For tests and, once fetching exists, for the fetch's completion.
    static void SetObstacleModelSetForTesting(int value) { _obstacleSetIndex = value; }
    static void ResetToDefaults() {
        _obstacleSetIndex = kDefaultObstacleSet;
        _levelBeforeInter = kDefaultLevelBeforeInter;
    }

private:
    static int UnlockedLevel() { return _unlockedLevel ? _unlockedLevel() : 0; }

    static constexpr int kDefaultObstacleSet = 1;
    static constexpr int kDefaultLevelBeforeInter = 2;
    static inline int _obstacleSetIndex = kDefaultObstacleSet;
    static inline int _levelBeforeInter = kDefaultLevelBeforeInter;
    static inline std::function<int()> _unlockedLevel;
};
