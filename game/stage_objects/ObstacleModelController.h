#pragma once
// Shows one of an obstacle's model variants, chosen by the remote value obstacle_model_set: every
// variant whose index matches it is shown, every other one hidden (with no match, none is shown).
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ObstacleModelController : public Component {
public:
    struct ObstacleSet {
        int32_t SetIndex = 0;
        Ref<GameObject> SetModel;
    };

    // Set by the template.
    std::vector<ObstacleSet> _obstacleSets;

    void Awake() override;
    void SetUpModel();
};
