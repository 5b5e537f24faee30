#pragma once
// The play scene's overlay, built in code: the main menu (level title, coins, progress map,
// settings, colour wheel, the two upgrades, the hints) and the run's progress bar, with the
// components that drive them wired as a scene file would wire them.
class Canvas;
class PlayerData;

// Builds the overlay under `canvas` (the play scene's canvas, switched to the Expand fit of the
// 1080 x 1920 reference) and wires it; the colour wheel takes its segments from `playerData`'s
// stickman colours, in their order.
void BuildPlaySceneUi(Canvas& canvas, const PlayerData& playerData);
