#pragma once
// The look of the boss fight, built in code: the eight boss models (two per theme), the castles
// and the effects. Each boss model is rigged the same way (BossPoseClip moves its limbs from its
// animator's state) so that every weapon reaches the crowd in front of the boss alike; the
// silhouettes, colours and weapons tell them apart.
#include "platform/core/GameObject.h"

namespace BossArt {

enum class Theme { Meadow = 0, Desert = 1, Snow = 2, Candy = 3 };

// The boss model: facing +z, feet at the origin, about 6.5 units tall, with its Animator,
// AnimationEventTrigger and BossPoseClip on the root and one EnemyBossWeapon (trigger collider on
// the enemy-weapon layer, hit effect, effect point) in its right hand.
GameObject* BuildBoss(Theme theme, bool second);
// The theme's castle, its gate facing +z, about 18 units wide. `second` only changes its flags.
GameObject* BuildCastle(Theme theme, bool second);

// Pooled effects: the sparks flying around the boss while the crowd hits it, and the burst of
// its death.
GameObject* BuildHitSparks();
GameObject* BuildDeathBurst();

}  // namespace BossArt
