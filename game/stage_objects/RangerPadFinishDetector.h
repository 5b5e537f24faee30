#pragma once
// Just past a ranger pad's crates: the player's crowd reaching it puts its bows away and runs on
// at its normal speed, whether or not it left the pad's zone cleanly.
#include "platform/core/Component.h"

class RangerPadFinishDetector : public Component {
public:
    void OnTriggerEnter(Collider* other) override;
};
