#pragma once
// The templates of the level ends, registered under the paths stage assets name them with
// (LevelTemplates::STAIR_END, STAIR_X10_END, BOSS_END), and the pieces every end shares: the
// trigger at its near edge that starts the end, and a floor for the crowd to run onto.
#include "platform/core/GameObject.h"

// Registers every end below; registering again is harmless.
void RegisterEndSegmentTemplates();
void RegisterStairTemplates();  // EndSegments/Stair (x5), EndSegments/StairX10
void RegisterBossTemplates();   // EndSegments/Boss, the theme's bosses and castles

namespace EndSegmentTemplates {

// A trigger across the segment's near edge, `width` wide, which a collider tagged "Player" enters
// first; on `root`, which carries the segment's AbstractEndLevelController.
void AddEntrance(GameObject& root, float width);
// A slab of road `width` wide from z = 0 to z = `length` in `root`'s space, top at y = 0, with
// its ground collider, in the road's material. Answers the slab's object ("Floor").
GameObject* AddFloor(GameObject& root, float width, float length);

}  // namespace EndSegmentTemplates
