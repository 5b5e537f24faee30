#pragma once
// The level editor's scene built in code: the stage's road and objects in its theme under a
// free camera high behind the start looking down the road, and a top bar with the stage field,
// LOAD and PLAY, and a key hint.
class LevelEditorController;

namespace LevelEditorArt {

// Builds the scene's objects in the scene being built and answers its controller.
LevelEditorController* BuildLevelEditorScene();

// Opens the editor on `stage` as the first scene of a run, in place of the start-up: the run's
// persistent service objects are made first, as the start-up's scene makes them.
void OpenAtStart(int stage);

}  // namespace LevelEditorArt
