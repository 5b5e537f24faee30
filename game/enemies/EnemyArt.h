#pragma once
// The look of the enemies' own objects: the tower (a stone keep with battlements, red banners and
// a flag, read as an enemy fort from the run camera) and the ground aura under an enemy group.
// Meshes are built once per process, materials once per engine boot.
#include "platform/core/GameObject.h"
#include "platform/math/MathTypes.h"

namespace EnemyArt {

// The keep's footprint and the height of its walls (as much as it sinks from full hit points to
// none); the archers stand on its walk, this high.
constexpr float TOWER_WIDTH = 3.6f;
constexpr float TOWER_WALL_HEIGHT = 4.0f;
constexpr float TOWER_WALK_HEIGHT = 4.3f;
// The aura disc's radius at scale 1: a little beyond the outer ring of a formation of that scale.
constexpr float AURA_RADIUS = 1.25f;

// The keep, standing on `body`'s origin, its front (door, banner) towards +z.
void DressTowerBody(GameObject& body);
// The aura's disc and its rim on the ground, below `sprite`, in the enemies' red.
void DressAura(GameObject& sprite);

}  // namespace EnemyArt
