#pragma once
// The look of the shell's popups, built in code with the interface kit: settings, privacy
// policy, notice and no internet, and the two template scenes. Each builder makes its scene's
// objects and wires the scene's controller the way a scene file would.
//
// A popup is a light card in the middle of the 1080 x 1920 reference, drawn above the scene it is
// added over (the play scene's interface, the boss board, a result screen) with the scene stack's
// dim backdrop behind it.
//
// Objects scripts click: "SettingController/Canvas/Card/CloseButton",
// ".../Card/Switches/MusicButton", ".../Switches/SoundButton", ".../Switches/VibrationButton",
// ".../Card/PolicyLink"; "PolicyController/Canvas/Card/AcceptButton";
// "NoticeController/Canvas/Card/OkButton".

namespace PopupArt {

// Above every canvas of the scenes a popup may be added over; each popup over another adds the
// scene stack's step.
inline constexpr int kPopupSortingOrder = 200;

// Registers the scenes "Setting", "Policy", "Notice", "NoInternet", "Template" and
// "PopupTemplate".
void RegisterPopupScenes();

}  // namespace PopupArt
