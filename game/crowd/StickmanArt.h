#pragma once
// The look of the crowd, built in code: the stickman model with its animation frames, the arrow,
// and the growth, number, death and blood effects. Each function dresses an empty object that a
// template factory made; the factories add the behaviour.
#include "platform/core/GameObject.h"

namespace StickmanArt {

// Under `root`: a "Body" child (MeshFilter, MeshRenderer with the stickman toon material,
// StickmanMeshAnimator with a body animation for every AnimationList entry, its _meshFilter set)
// and a "Bow" child under the body (MeshFilter, MeshRenderer, inactive; the animator's _bowMesh),
// bow frames for IdleBow and RunningBow. `enemy` picks the enemy crowd's colours.
void AddStickmanModel(GameObject& root, bool enemy);

// Under `root`: the arrow's visible model, pointing along +z, about 1.2 units long; an enemy's
// is fletched in the enemies' red and drawn a little larger.
void AddArrowModel(GameObject& root, bool enemy = false);

// Particle effects and decals: each adds its ParticleSystem / renderer children under `root`.
void AddGrowthEffectModel(GameObject& root);
// The player's death puff is tinted with the crowd's colour in play; an enemy's is the enemies'.
void AddDeathEffectModel(GameObject& root, bool enemy = false);
void AddBloodPoolModel(GameObject& root);
// Under `root`: a world-space TextMesh child named "Text" that shows the floating "+N".
void AddNumberEffectModel(GameObject& root);

}  // namespace StickmanArt
