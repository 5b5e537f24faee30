#pragma once
// The look of the result screens, built in code with the interface kit:
// each builder makes its scene's objects and wires the scene's controller the way a scene file
// would. Laid out on the 1080 x 1920 reference around the screen's centre, so that every portrait
// phone from 9:16 to 9:21 and a 3:4 tablet show all of it. The result screens fade in when added
// and out when closed (their scene animation, on real time).
//
// Objects scripts click: "WinSceneController/Canvas/Buttons/NormalWinButtons/NextLevelButton",
// ".../Buttons/BossWinButtons/ClaimRewardWithAdButton", ".../BossWinButtons/LoseRewardButton",
// "LoseSceneController/Canvas/Buttons/TryAgainButton".

class LoseSceneController;
class WinSceneController;

namespace ResultScreensArt {

// The result screens draw over every canvas of the play scene (its interface, the boss board).
inline constexpr int kResultSortingOrder = 100;

// Each builds its scene's objects in the scene being built and answers its controller.
WinSceneController* BuildWinScene();
LoseSceneController* BuildLoseScene();

}  // namespace ResultScreensArt
