/*
 * Keeps the text of the game's analytics events in one place as compile-time constants, so that
 * call sites share one spelling. Most are sent as they stand. The four that contain "{0}" are
 * patterns: the caller must put a value in place of the braces first, because braces break the
 * rule in EventNameRules.
 */
#pragma once
// Every analytics event name of the game ("{0}" is a stage or placement number).
class FirebaseEventNames {
public:
    static constexpr const char* Splash_Show = "Splash_Show";
    static constexpr const char* Home_Show = "Home_Show";
    static constexpr const char* Home_Btn_TapToPlay_Tap = "Home_Btn_TapToPlay_Tap";
    static constexpr const char* Home_Btn_ColorSpin_Tap = "Home_Btn_ColorSpin_Tap";
    static constexpr const char* Home_MoreUnit_Upgrade = "Home_MoreUnit_Upgrade";
    static constexpr const char* Home_MoreIncome_Upgrade = "Home_MoreIncome_Upgrade";
    // Filled in with 12 this becomes "Gameplay_Lose_Stage_12", 22 characters. The fixed part takes
    // 20 of the 40 allowed.
    static constexpr const char* Gameplay_Lose_Stage_ID = "Gameplay_Lose_Stage_{0}";
    static constexpr const char* Gameplay_Win_Stage_ID = "Gameplay_Win_Stage_{0}";
    static constexpr const char* Home_Btn_Setting_Tap = "Home_Btn_Setting_Tap";
    static constexpr const char* GameSetting_Sound_On = "GameSetting_Sound_On";
    static constexpr const char* GameSetting_Sound_Off = "GameSetting_Sound_Off";
    static constexpr const char* GameSetting_Vibe_On = "GameSetting_Vibe_On";
    static constexpr const char* GameSetting_Vibe_Off = "GameSetting_Vibe_Off";
    static constexpr const char* Home_View = "Home_View";
    // Spelled with a capital P, unlike the "Gameplay_" names. Event names are case-sensitive, so
    // changing it would start a separate event.
    static constexpr const char* GamePlay_View = "GamePlay_View";
    static constexpr const char* Gameplay_PopupRevive_Show = "Gameplay_PopupRevive_Show";
    static constexpr const char* PopupRevive_Btn_Revive_Tap = "PopupRevive_Btn_Revive_Tap";
    static constexpr const char* PopupRevive_AdsReward_Show = "PopupRevive_AdsReward_Show";
    static constexpr const char* PopupRevive_AdsReward_Success = "PopupRevive_AdsReward_Success";
    static constexpr const char* PopupRevive_Btn_NotNow_Tap = "PopupRevive_Btn_NotNow_Tap";
    // Whatever replaces "{0}" must itself be letters, digits or underscores: "AdsError_3" keeps
    // the rule, "AdsError_-1" does not.
    static constexpr const char* AdsError_ID = "AdsError_{0}";
    // In the `Camp_` names the number is part of the fixed text, so each is an event of its own.
    // The steps differ: 5, 10, 15, 20 here, but 3, 6, 10, 20 for `Camp_RewardedComplete`.
    static constexpr const char* Camp_InterClose_5 = "Camp_InterClose_5";
    static constexpr const char* Camp_InterClose_10 = "Camp_InterClose_10";
    static constexpr const char* Camp_InterClose_15 = "Camp_InterClose_15";
    static constexpr const char* Camp_InterClose_20 = "Camp_InterClose_20";
    static constexpr const char* Camp_RewardedComplete_3 = "Camp_RewardedComplete_3";
    static constexpr const char* Camp_RewardedComplete_6 = "Camp_RewardedComplete_6";
    static constexpr const char* Camp_RewardedComplete_10 = "Camp_RewardedComplete_10";
    static constexpr const char* Camp_RewardedComplete_20 = "Camp_RewardedComplete_20";
    static constexpr const char* InterClose = "InterClose";
    static constexpr const char* Ads_invalid_click = "Ads_invalid_click";
    static constexpr const char* Ads_load_fail = "Ads_load_fail";
    static constexpr const char* Ads_impression_Placement = "Ads_impression_{0}";
    static constexpr const char* RewardedComplete = "RewardedComplete";
};
