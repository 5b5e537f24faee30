#pragma once
// What the animation package's tests share: an engine, elements set up before they wake (as a
// scene's builder sets them), and frames of a hundredth of a second.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/MathTypes.h"

namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

class SimpleAnimFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.01f;

    void TearDown() override { Time::SetTimeScale(1.0f); }

    // A new element: `setUp` adds and sets its components before any of them wakes.
    template <class SetUp>
    GameObject* Element(const char* name, SetUp setUp) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        setUp(go);
        go->SetActive(true);
        return go;
    }

    // Steps `seconds` of frames.
    void Play(float seconds) { h.Step(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    EngineHarness h;
};

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}
