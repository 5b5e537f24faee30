#pragma once
// The game's scenes as registered builders, each wiring its references the way a scene file
// would, and the templates the shell and services load by resource path.
void RegisterGameScenes();

class CharacterController;
class InputManager;

// The player's crowd as the play scene holds it: the "Player" object (tag "Player", layer 11) with
// its brain, movement, effects, spline follower (standing still), the main trigger on a kinematic
// body, the lateral and camera targets and the crowd's visual. `input` may be null.
CharacterController* BuildPlayerCrowd(InputManager* input);

// The play scene's layer rules (they live for one engine boot): who passes through whom.
void SetPlaySceneLayerRules();
