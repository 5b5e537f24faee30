#pragma once
// The player's crowd as the play scene builds it, outside a play session, on a straight road of
// its own: what the frame benchmarks run.
#include <memory>
#include <vector>

#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/session/GameConstants.h"
#include "game/session/GameScenes.h"
#include "platform/core/GameObject.h"
#include "platform/gameplay/Spline.h"
#include "platform/gameplay/SplineFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

namespace BenchCrowd {

inline constexpr float kForwardSpeed = 13.0f;  // the play scene's

// A ground box `width` wide from z = 0 to a little past `length`, and the crowd running along it.
inline CharacterController* BuildOnRoad(float length, float width) {
    Physics::IgnoreLayerCollision(GameConstants::PLAYER_LAYER, GameConstants::PLAYER_MAIN_LAYER);
    Physics::IgnoreLayerCollision(GameConstants::PLAYER_WEAPON_LAYER, GameConstants::PLAYER_LAYER);

    GameObject* road = GameObject::Create("Road");
    road->SetLayer(GameConstants::GROUND_LAYER);
    auto* ground = road->AddComponent<BoxCollider>();
    ground->SetSize({width, 1.0f, length + 100.0f});
    ground->SetCenter({0.0f, -0.5f, length * 0.5f});

    CharacterController* crowd = BuildPlayerCrowd(nullptr);
    crowd->GetComponent<SplineFollower>()->SetSpline(
        std::make_shared<Spline>(std::vector<Vector3>{Vector3(0.0f), Vector3(0.0f, 0.0f, length)}));
    crowd->_movementController->_moveForwardSpeed = kForwardSpeed;
    return crowd;
}

}  // namespace BenchCrowd
