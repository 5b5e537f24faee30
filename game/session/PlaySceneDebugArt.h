#pragma once
// The play scene's debug strip, built in code: the run's time and the EDIT and RELOAD buttons in
// a small column on the safe area's left edge, clear of the menu's top row, its title and map,
// the run's bar and the upgrades. Only development builds show it (a DebugObject).
class GameObject;

// Builds the strip under `safeArea` (the play scene's safe-area panel) and wires it.
void BuildPlaySceneDebugStrip(GameObject* safeArea);
