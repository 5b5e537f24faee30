#pragma once
// The crowd's templates: stickmen (player and enemy), the arrow and the effects, and the visual
// object that a crowd's brain drives.
#include "platform/core/GameObject.h"

class AbstractStickmanGroupVisual;

namespace CrowdTemplates {

inline constexpr const char* STICKMAN = "Crowd/Stickman";             // layer 6
inline constexpr const char* ENEMY_STICKMAN = "Crowd/EnemyStickman";  // layer 8
inline constexpr const char* ARROW = "Crowd/Arrow";                   // layer 7
inline constexpr const char* ENEMY_ARROW = "Crowd/EnemyArrow";        // layer 9
inline constexpr const char* GROWTH_EFFECT = "Effects/Growth";
inline constexpr const char* NUMBER_EFFECT = "Effects/Number";
inline constexpr const char* UNIT_DEATH_EFFECT = "Effects/UnitDeath";
inline constexpr const char* BLOOD_POOL_EFFECT = "Effects/BloodPool";
// An enemy's death leaves the enemies' colours, not the player's.
inline constexpr const char* ENEMY_UNIT_DEATH_EFFECT = "Effects/EnemyUnitDeath";
inline constexpr const char* ENEMY_BLOOD_POOL_EFFECT = "Effects/EnemyBloodPool";

// Registers the templates above; safe to call more than once.
void RegisterCrowdTemplates();

// Adds the crowd visual as a child "StickmanGroup" of `crowd` (a physics crowd for the player, a
// formation crowd for enemy groups), with its stickman and arrow templates set (the enemy's on
// the enemy layers), and a count indicator (AddNumberIndicator). Answers the visual.
AbstractStickmanGroupVisual* AddCrowdVisual(GameObject& crowd, bool usePhysics, bool enemy);

// The floating count: a child "NumberIndicator" of `crowd`, `height` over its origin (over a
// group's heads by default).
inline constexpr float INDICATOR_HEIGHT = 3.5f;
void AddNumberIndicator(GameObject& crowd, float height = INDICATOR_HEIGHT);

}  // namespace CrowdTemplates
