/*
 * Fits one cloned road piece into its place in the level: it moves the piece, stretches its body
 * to the wanted length and chooses which end caps show. The choice depends on the pieces before
 * and after, where null stands for no road. SetUpSegment decides all caps anew, so the TurnOff
 * calls only last if they come after it.
 */
#include "game/level/RoadSegmentController.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "utils/SceneRefs.h"

void RoadSegmentController::Awake() {
    // The empty-road caps belong to hole pieces only.
    const bool hole = _segmentType != SegmentType::straight;
    CheckSceneRefs(*this, "RoadSegmentController",
                   {SCENE_REF(_middleSegment),
                    SCENE_REF(_frontCover),
                    SCENE_REF(_backCover),
                    {"_emptyRoadFrontCover", !hole || _emptyRoadFrontCover},
                    {"_emptyRoadBackCover", !hole || _emptyRoadBackCover}});
}

void RoadSegmentController::SetUpSegment(const Vector3& startPos, int segmentLength,
                                         const RoadSegmentController* beforeSegment,
                                         const RoadSegmentController* afterSegment) {
    transform()->SetPosition(startPos);
    const float length = static_cast<float>(segmentLength);

    // Only the body is scaled, so the caps keep their depth. A base length of 10 and a wanted
    // length of 30 give a stretch of 3 and a body centred at z = 15.
    float stretch = 1.0f;
    if (_segmentLength > 0.0f) {
        stretch = length / _segmentLength;
    } else {
        Debug::LogError("RoadSegmentController '" + name() + "': its base length is " +
                        std::to_string(_segmentLength) + "; the body keeps its model's length");
    }
    Transform* body = _middleSegment->transform();
    body->SetLocalScale({1.0f, 1.0f, stretch});
    // The body's pivot is its centre, so this makes it span z = 0 .. length.
    body->SetLocalPosition({0.0f, 0.0f, length * 0.5f});
    _frontCover->transform()->SetLocalPosition({0.0f, 0.0f, length});

    // A straight piece fills the full width, so it needs a cap only where no road follows or
    // precedes it.
    if (_segmentType == SegmentType::straight) {
        _frontCover->SetActive(afterSegment == nullptr);
        _backCover->SetActive(beforeSegment == nullptr);
    } else {
        _emptyRoadFrontCover->transform()->SetLocalPosition({0.0f, 0.0f, length});
        SetUpHoleSide(*_frontCover, *_emptyRoadFrontCover, afterSegment);
        SetUpHoleSide(*_backCover, *_emptyRoadBackCover, beforeSegment);
    }
}

void RoadSegmentController::SetUpHoleSide(GameObject& cover, GameObject& emptyRoadCover,
                                          const RoadSegmentController* neighbour) const {
    if (neighbour == nullptr) {
        emptyRoadCover.SetActive(true);
        cover.SetActive(false);
        return;
    }
    emptyRoadCover.SetActive(false);
    // Two neighbours with the same hole type leave the cap off, so that the hole runs on through
    // both; a straight piece or the opposite hole turns it on.
    cover.SetActive(neighbour->GetSegmentType() != _segmentType);
}

void RoadSegmentController::TurnOffFrontCover() {
    _frontCover->SetActive(false);
}

void RoadSegmentController::TurnOffBackCover() {
    _backCover->SetActive(false);
}
