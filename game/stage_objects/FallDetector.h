#pragma once
// A trigger volume where the road has no floor (a hole, a gap): a player stickman that enters it
// drops off the road, unless it is jumping, already dead, or still has ground under it (see
// SingleStickmanController::Fall). The detector moves itself to the default layer when it
// starts, so that whatever layer its template was given, the stickmen meet it.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

class Collider;
class Transform;

class FallDetector : public Component {
public:
    void Start() override;
    void OnTriggerEnter(Collider* other) override;

    // Fall zones lie under the road's surface: their top a little below it, so that a stickman
    // standing at the edge of the ground never touches one, and this deep.
    static constexpr float ZONE_TOP = -0.1f;
    static constexpr float ZONE_DEPTH = 2.0f;
    // How far past the road's edge a zone reaches, for the stickmen at the crowd's rim.
    static constexpr float ZONE_OVERHANG = 2.0f;

    // A new detector under `parent`, a zone over x from xMin to xMax and z from zMin to zMax in
    // the parent's space.
    static FallDetector* AddFallZone(Transform* parent, float xMin, float xMax, float zMin,
                                     float zMax);
};
