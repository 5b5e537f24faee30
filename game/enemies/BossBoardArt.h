#pragma once
// The boss segment's screen overlay, built in code: a screen-space canvas holding the bonus board
// (a half-dial of four coloured zones labelled +10, +40, +80, +40 laid out on the arrow's
// angles, the swinging arrow, a pulsing TAP button) and the boss's health bar. Laid out for a
// portrait phone on the 1080 x 1920 reference.
#include "platform/core/GameObject.h"

class BossAddStickmanBoardVisual;
class Button;
class HPBarVisual;

namespace BossBoardArt {

struct Overlay {
    GameObject* canvas = nullptr;
    BossAddStickmanBoardVisual* board = nullptr;
    GameObject* arrow = nullptr;  // turns about the dial's centre; 0 degrees points right
    Button* tapButton = nullptr;
    HPBarVisual* healthBar = nullptr;  // inactive until the fight
};

// Builds the overlay under `parent`.
Overlay BuildOverlay(GameObject& parent);

}  // namespace BossBoardArt
