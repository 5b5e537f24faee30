#pragma once
// A crowd for the crowd tests: a small brain that counts the deaths reported to it, with the
// real visual, indicator and stickman templates under it.
#include <gtest/gtest.h>

#include <functional>

#include "game/crowd/AbstractStickmansBrain.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

class TestBrain : public AbstractStickmansBrain {
public:
    int removedCount = 0;
    void RemoveSingleStickman(GameObject* stickman) override {
        ++removedCount;
        AbstractStickmansBrain::RemoveSingleStickman(stickman);
    }
};

struct TestCrowd {
    GameObject* root = nullptr;
    TestBrain* brain = nullptr;
    StickmanGroupVisual* visual = nullptr;

    SingleStickmanController* Stickman(size_t index) const {
        return visual->_stickmans.at(index)->GetComponent<SingleStickmanController>();
    }
};

// A player crowd is a physics crowd on layer 6, an enemy one a formation crowd on layer 8.
// `beforeSetUp` can add components to the crowd's object before the first stickmen spawn.
inline TestCrowd MakeCrowd(int count, bool enemy, const Vector3& position = Vector3(0.0f),
                           bool physics = false,
                           const std::function<void(GameObject&)>& beforeSetUp = nullptr) {
    CrowdTemplates::RegisterCrowdTemplates();
    GameObject* root = GameObject::Create(enemy ? "EnemyCrowd" : "PlayerCrowd");
    root->transform()->SetPosition(position);
    auto* brain = root->AddComponent<TestBrain>();
    auto* visual =
        static_cast<StickmanGroupVisual*>(CrowdTemplates::AddCrowdVisual(*root, physics, enemy));
    if (beforeSetUp) beforeSetUp(*root);
    brain->_numberOfStickman = count;
    brain->SetUp(count);
    return {root, brain, visual};
}

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
