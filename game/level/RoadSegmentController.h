#pragma once
// One road piece: a body stretched along z to the length the stage asks for, and the caps that
// close it where the road is cut.
//
// The builder lays pieces end to end and names each one's neighbours by their templates (none for
// a gap or the end of the list). Caps show only where the road is cut. A plain piece shows its cap
// towards a gap. A hole piece has two kinds of cap: towards a gap it shows its empty-road cap,
// which follows the profile of its narrower body; towards a neighbouring piece it shows its normal
// cap, which closes the hole's side, and only when that neighbour is of another type, because two
// holes on the same side run into each other. The builder then switches the normal caps off at the
// very start and end of the road.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

enum class SegmentType { straight = 0, leftHole = 1, rightHole = 2 };

class RoadSegmentController : public Component {
public:
    // Set on the template.
    SegmentType _segmentType = SegmentType::straight;
    Ref<GameObject> _frontCover;           // at the far end, z = length
    Ref<GameObject> _backCover;            // at the near end, z = 0
    Ref<GameObject> _emptyRoadFrontCover;  // hole pieces only: towards a gap ahead
    Ref<GameObject> _emptyRoadBackCover;   // hole pieces only: towards a gap behind
    Ref<GameObject> _middleSegment;        // the body, modelled _segmentLength long, pivot centred
    float _segmentLength = 10.0f;

    void Awake() override;
    // Places the piece at `startPos` (world), stretches its body to `segmentLength` and sets its
    // caps for the neighbours' templates (null: a gap or no neighbour).
    void SetUpSegment(const Vector3& startPos, int segmentLength,
                      const RoadSegmentController* beforeSegment,
                      const RoadSegmentController* afterSegment);
    void TurnOffFrontCover();
    void TurnOffBackCover();

    float GetSegmentLength() const { return _segmentLength; }
    SegmentType GetSegmentType() const { return _segmentType; }

private:
    void SetUpHoleSide(GameObject& cover, GameObject& emptyRoadCover,
                       const RoadSegmentController* neighbour) const;
};
