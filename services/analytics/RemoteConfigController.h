#pragma once
// The game's remote values, each under its key with the built-in default, read by the game
// through the getters. Until values are fetched (or when a fetch fails) the defaults hold.
class RemoteConfigController {
public:
    static constexpr const char* obstacle_model_set = "obstacle_model_set";

    // Which model variant of an obstacle is shown (ObstacleModelController).
    static int GetObstacleModelSet() { return _obstacleSetIndex; }

    // For tests and, once fetching exists, for the fetch's completion.
    static void SetObstacleModelSetForTesting(int value) { _obstacleSetIndex = value; }
    static void ResetToDefaults() { _obstacleSetIndex = kDefaultObstacleSet; }

private:
    static constexpr int kDefaultObstacleSet = 1;
    static inline int _obstacleSetIndex = kDefaultObstacleSet;
};
