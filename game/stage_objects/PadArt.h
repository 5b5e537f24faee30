#pragma once
// The look of the pads: a jump pad (a bright spring board with a big arrow painted on it), the
// ranger pad's strip with its bow marks, and the planks of a wooden crate. Meshes are built once
// per process, materials once per engine boot (a renderer may change a shared one in play).
#include "platform/core/GameObject.h"
#include "platform/math/MathTypes.h"

namespace PadArt {

// One jump pad fills a slot this wide and this deep; the board stands this high.
constexpr float JUMP_PAD_WIDTH = 2.5f;
constexpr float JUMP_PAD_DEPTH = 3.0f;
constexpr float JUMP_PAD_HEIGHT = 0.7f;

// The crate, standing on its origin, and the sign over it that carries its hit points: its
// centre this high over the crate's top, its face towards the crowd.
constexpr Vector3 CRATE_SIZE{4.6f, 2.6f, 2.2f};
constexpr Vector3 SIGN_SIZE{3.8f, 2.3f, 0.16f};
constexpr float SIGN_LIFT = 1.8f;

// The board, its springs and the arrow, on `pad` (centred on its origin, on the ground).
void DressJumpPad(GameObject& pad);
// The ranger pad's strip, one unit long from z = 0, as wide as the road.
void DressRangerStrip(GameObject& strip);
// A bow with an arrow nocked, pointing along +z, painted on the strip.
void DressBowMark(GameObject& mark);
// The crate's posts and planks as children of `model`, each its own renderer, so that they
// burst apart.
void AddCratePieces(GameObject& model);
// The sign the hit points are written on, below `label` (the text's object, at the sign's
// centre): it goes with the number when the crate bursts.
void AddCrateSign(GameObject& label);

}  // namespace PadArt
