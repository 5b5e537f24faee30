#pragma once
// The look of the multiplier stair: steps in bright colours taking turns, each with a white nose
// and its multiplier written big across the tread; the gold platform at the top with the chest
// that opens on it; confetti at the ends of a step, out of the opened chest, and fireworks over
// the stair while the pyramid climbs. Meshes are built once per process, materials once per
// engine boot.
#include <memory>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Material.h"

class TextMesh;

namespace StairArt {

// The chest's platform: this wide and long from its origin (at the last step's far edge), its
// top this high over its origin (level with the last step's top).
constexpr float CHEST_ROAD_WIDTH = 10.0f;
constexpr float CHEST_ROAD_LENGTH = 16.0f;
constexpr float CHEST_ROAD_TOP = 2.0f;
// The chest stands this far along the platform.
constexpr float CHEST_DISTANCE = 9.0f;

// The colours the steps take in turn, and the top step's (and the platform's) gold.
std::vector<std::shared_ptr<Material>> StepColors();
std::shared_ptr<Material> TopStepColor();

// A step's body on `body` (the step's own origin at the tread's front-to-back middle, the tread
// `size.y` above it): the block in slot 0 (the step's colour) and the white nose in slot 1.
void DressStep(GameObject& body, const Vector3& size);
// The multiplier, lying on the tread in front of where a row stands, readable from behind.
TextMesh* AddStepLabel(GameObject& step, const Vector3& size);
// A fountain of confetti, playing each time it is switched on.
GameObject* AddConfetti(GameObject& parent, const char* name);

void DressChestRoad(GameObject& road);
// The chest's box on `chest` and its lid on `lid` (the hinge, at the back of the box's top).
void DressChest(GameObject& chest, GameObject& lid);
// Where the lid's hinge sits on the chest.
Vector3 ChestHinge();
// The golden glow and the burst of confetti out of the open chest.
GameObject* AddChestGlow(GameObject& chest);
GameObject* AddChestConfetti(GameObject& chest);
// Rockets bursting over the stair, for as long as they are on.
GameObject* AddFireworks(GameObject& parent);

}  // namespace StairArt
