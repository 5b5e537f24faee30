/*
 * Lays itself once, at start, along the level part of its obstacle's slide, or hides when the
 * obstacle does not slide along the road.
 */
#include "game/stage_objects/ObstacleSlideTrack.h"

#include <cmath>

#include "game/stage_objects/ObstacleController.h"
#include "platform/core/Transform.h"
#include "utils/SceneRefs.h"

void ObstacleSlideTrack::Awake() {
    CheckSceneRefs(*this, "ObstacleSlideTrack", {SCENE_REF(_obstacle)});
}

void ObstacleSlideTrack::Start() {
    const ObstacleController::ObstacleSaveData& record = _obstacle->_customParameters;
    Vector3 along = record.EndMoveTarget - record.StartMoveTarget;
    along.y = 0.0f;
    const float length = glm::length(along);
    if (record.MoveTime <= 0.0f || length * length < ObstacleController::SAME_TARGET_SQUARED) {
        gameObject()->SetActive(false);
        return;
    }
    Transform* t = transform();
    const Vector3 middle = (record.StartMoveTarget + record.EndMoveTarget) * 0.5f;
    t->SetLocalPosition({middle.x, 0.0f, middle.z});
    // A positive turn about up takes +x towards -z, hence the negated z: a slide along +z gives
    // -90 degrees.
    t->SetLocalRotation(Math::AngleAxis(glm::degrees(std::atan2(-along.z, along.x)), Math::kUp));
    // The block's width adds half a block beyond each end: a slide of 4 with a width of 2.6 gives
    // 6.6.
    t->SetLocalScale({length + _blockWidth, 1.0f, 1.0f});
}
