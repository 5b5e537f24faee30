/*
 * Turns trigger contacts of player-layer objects into a call to the stickman's Fall, and builds
 * the trigger boxes that produce them. AddFallZone puts box and detector on one object, which
 * Start then moves to its layer. Player objects without a stickman controller are ignored.
 */
#include "game/stage_objects/FallDetector.h"

#include "game/crowd/SingleStickmanController.h"
#include "game/session/GameConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace {

constexpr int DEFAULT_LAYER = 0;

}  // namespace

void FallDetector::Start() {
    gameObject()->SetLayer(DEFAULT_LAYER);
}

void FallDetector::OnTriggerEnter(Collider* other) {
    GameObject* go = other != nullptr ? other->gameObject() : nullptr;
    if (go == nullptr || go->layer() != GameConstants::PLAYER_LAYER) return;
    if (auto* stickman = go->GetComponent<SingleStickmanController>()) stickman->Fall();
}

FallDetector* FallDetector::AddFallZone(Transform* parent, float xMin, float xMax, float zMin,
                                        float zMax) {
    GameObject* zone = GameObject::Create("FallZone");
    zone->transform()->SetParent(parent, false);
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    // The box is centred between its bounds: x from -3 to 3 and z from 10 to 14 give centre (0,
    // -1.1, 12) and size (6, 2, 4).
    box->SetCenter({(xMin + xMax) * 0.5f, ZONE_TOP - ZONE_DEPTH * 0.5f, (zMin + zMax) * 0.5f});
    box->SetSize({xMax - xMin, ZONE_DEPTH, zMax - zMin});
    return zone->AddComponent<FallDetector>();
}
