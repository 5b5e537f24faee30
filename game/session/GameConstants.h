/*
 * Holds compile-time values only, as static members of a class without state, so they can be used
 * without an instance and in constant expressions.
 */
#pragma once
// Game-wide constants: campaign size and cadence, physics layers, tags and resource paths.
#include "services/analytics/RemoteConfigController.h"

class GameConstants {
public:
    static constexpr const char* BUILD_VERSION_CODE = "1.0.1";
    static constexpr const char* GAME_OPEN_COUNT_NAME = "OpenTime";
    // An alias of the key RemoteConfigController defines, so both classes keep using the same
    // string if it changes.
    static constexpr const char* PREF_ACCEPT_POLICY = RemoteConfigController::PREF_ACCEPT_POLICY;

    static constexpr int MAX_LEVEL = 40;
    static constexpr int MAX_THEME_DATA = 4;
    static constexpr int START_LOOP_LEVEL = 1;
    static constexpr int LEVELS_PER_THEME = 8;
    // Tested as a remainder by GamePlayUIState: levels 4, 8, 12 and so on up to 40 count as boss
    // stages.
    static constexpr int LEVELS_PER_BOSS = 4;
    static constexpr float INCOME_MULTIPLIER_FACTOR = 0.1f;

    static constexpr const char* PLAYER_TAG = "Player";
    // Each layer needs a number of its own; two sharing one could not be told apart in collision
    // rules.
    static constexpr int GROUND_LAYER = 3;
    static constexpr int PLAYER_LAYER = 6;
    static constexpr int PLAYER_WEAPON_LAYER = 7;
    static constexpr int ENEMYLAYER = 8;
    static constexpr int ENEMYWEAPON = 9;
    static constexpr int Range_PAD_LAYER = 10;
    static constexpr int PLAYER_MAIN_LAYER = 11;
    // Enemy detection spheres: they meet the player crowd's main collider and nothing else.
    static constexpr int ENEMY_DETECTION_LAYER = 12;

    static constexpr float CROWD_ATTACK_TIME = 4.0f;

    static constexpr const char* STAGEDATA_PATH = "LevelData/StageData_Lv_";
    static constexpr const char* STAGEOBJECT_PATH = "LevelObjects/";
    static constexpr const char* THEME_DATA_PATH = "LevelThemeData/Theme_data_";
};
