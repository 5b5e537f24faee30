#include "game/level/RoadSegmentController.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

void SetActive(GameObject* go, bool active) {
    if (go != nullptr) go->SetActive(active);
}

}  // namespace

void RoadSegmentController::SetUpSegment(const Vector3& startPos, int segmentLength,
                                         const RoadSegmentController* beforeSegment,
                                         const RoadSegmentController* afterSegment) {
    transform()->SetPosition(startPos);
    const float length = static_cast<float>(segmentLength);

    if (GameObject* body = _middleSegment.Get()) {
        float stretch = 1.0f;
        if (_segmentLength > 0.0f) {
            stretch = length / _segmentLength;
        } else {
            Debug::LogError("RoadSegmentController '" + name() + "': its base length is " +
                            std::to_string(_segmentLength) + "; the body keeps its model's length");
        }
        body->transform()->SetLocalScale({1.0f, 1.0f, stretch});
        // The body's pivot is its centre, so this makes it span z = 0 .. length.
        body->transform()->SetLocalPosition({0.0f, 0.0f, length * 0.5f});
    }
    for (GameObject* farCap : {_frontCover.Get(), _emptyRoadFrontCover.Get()}) {
        if (farCap != nullptr) farCap->transform()->SetLocalPosition({0.0f, 0.0f, length});
    }

    if (_segmentType == SegmentType::straight) {
        SetActive(_frontCover.Get(), afterSegment == nullptr);
        SetActive(_backCover.Get(), beforeSegment == nullptr);
    } else {
        SetUpHoleSide(_frontCover.Get(), _emptyRoadFrontCover.Get(), afterSegment);
        SetUpHoleSide(_backCover.Get(), _emptyRoadBackCover.Get(), beforeSegment);
    }
}

void RoadSegmentController::SetUpHoleSide(GameObject* cover, GameObject* emptyRoadCover,
                                          const RoadSegmentController* neighbour) const {
    if (neighbour == nullptr) {
        SetActive(emptyRoadCover, true);
        SetActive(cover, false);
        return;
    }
    SetActive(emptyRoadCover, false);
    SetActive(cover, neighbour->GetSegmentType() != _segmentType);
}

void RoadSegmentController::TurnOffFrontCover() {
    SetActive(_frontCover.Get(), false);
}

void RoadSegmentController::TurnOffBackCover() {
    SetActive(_backCover.Get(), false);
}
