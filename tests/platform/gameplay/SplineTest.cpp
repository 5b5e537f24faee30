#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/gameplay/Spline.h"
#include "platform/gameplay/SplineFollower.h"

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Ten units along +z, then ten to the right along +x.
std::shared_ptr<Spline> BentRoad() {
    return std::make_shared<Spline>(std::vector<Vector3>{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
}

TEST(SplineTest, PolylineMeasuresEvaluatesAndTurnsAtItsCorner) {
    const auto road = BentRoad();
    EXPECT_FLOAT_EQ(road->length(), 20.0f);
    struct Case {
        float distance;
        Vector3 position;
        Vector3 direction;
    };
    const Case cases[] = {
        {-3.0f, {0, 0, 0}, {0, 0, 1}},    // clamped to the start
        {5.0f, {0, 0, 5}, {0, 0, 1}},     //
        {10.0f, {0, 0, 10}, {1, 0, 0}},   // the corner belongs to the span after it
        {15.0f, {5, 0, 10}, {1, 0, 0}},   //
        {25.0f, {10, 0, 10}, {1, 0, 0}},  // clamped to the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ExpectNear(road->Evaluate(c.distance), c.position);
        ExpectNear(road->Direction(c.distance), c.direction);
    }
    EXPECT_NEAR(road->Project({3, 5, 12}), 13.0f, 1e-4f);
    EXPECT_NEAR(road->Project({-4, 0, -4}), 0.0f, 1e-4f);
}

TEST(SplineTest, CurveFollowsAnArcWithTrueLengthAndSmoothDirection) {
    // Points every 15 degrees on a quarter circle of radius 10 about (10, 0, 0), from the
    // origin heading +z to (10, 0, 10) heading +x.
    std::vector<Vector3> points;
    for (int a = 0; a <= 90; a += 15) {
        const float r = glm::radians(static_cast<float>(a));
        points.push_back({10.0f - 10.0f * std::cos(r), 0.0f, 10.0f * std::sin(r)});
    }
    const Spline arc(points, Spline::Mode::CatmullRom);
    const float quarter = 10.0f * glm::pi<float>() / 2.0f;
    EXPECT_NEAR(arc.length(), quarter, quarter * 0.003f);
    // Through every point it was given, at its distance along the arc.
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(arc.Evaluate(arc.Project(points[i])), points[i], 1e-3f);
        EXPECT_NEAR(arc.Project(points[i]), quarter * static_cast<float>(i) / 6.0f, 0.05f);
    }
    // Halfway, the tangent of the circle at 45 degrees.
    ExpectNear(arc.Direction(arc.length() / 2.0f), glm::normalize(Vector3(1, 0, 1)), 2e-3f);
    // No kinks: the heading never jumps between close distances.
    float worst = 0.0f;
    for (float d = 0.0f; d + 0.05f <= arc.length(); d += 0.05f) {
        const float cosine = glm::dot(arc.Direction(d), arc.Direction(d + 0.05f));
        worst = std::max(worst, glm::degrees(std::acos(std::min(cosine, 1.0f))));
    }
    EXPECT_LT(worst, 1.0f);
}

TEST(SplineTest, DegeneratePointListsGiveAStillSpline) {
    EngineHarness h;  // for the log
    const Spline empty;
    EXPECT_EQ(empty.length(), 0.0f);
    ExpectNear(empty.Evaluate(3.0f), {0, 0, 0});
    ExpectNear(empty.Direction(3.0f), Math::kForward);

    const float nan = std::nanf("");
    const Spline single({{1, 2, 3}, {1, 2, 3}, {nan, 0, 0}}, Spline::Mode::CatmullRom);
    EXPECT_EQ(single.points().size(), 1u);
    EXPECT_EQ(single.length(), 0.0f);
    ExpectNear(single.Evaluate(1.0f), {1, 2, 3});
    EXPECT_TRUE(h.Logged("dropped 1 points that are not finite"));

    // A repeated point in the middle leaves no span without a direction.
    const Spline repeated({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 9}});
    EXPECT_FLOAT_EQ(repeated.length(), 9.0f);
    ExpectNear(repeated.Direction(5.0f), Math::kForward);
}

class SplineFollowerTest : public ::testing::Test {
protected:
    int ends = 0;
    EngineHarness h;
    SplineFollower* follower = GameObject::Create("Crowd")->AddComponent<SplineFollower>();

    void SetUp() override {
        follower->SetSpline(BentRoad());
        follower->onEndReached += [this] { ++ends; };
    }
};

TEST_F(SplineFollowerTest, MovesAtItsSpeedInGameTimeAndTurnsWithThePath) {
    follower->SetFollowSpeed(4.0f);
    follower->SetOffset({1, 0, 0});  // one unit to the right of the road
    h.Step(10, 0.1f);                // 4 units along +z
    EXPECT_NEAR(follower->distance(), 4.0f, 1e-4f);
    ExpectNear(follower->transform()->position(), {1, 0, 4});
    ExpectNear(follower->transform()->forward(), {0, 0, 1});

    h.Step(20, 0.1f);  // 12: two units past the corner, heading +x; right of +x is -z
    EXPECT_NEAR(follower->distance(), 12.0f, 1e-4f);
    ExpectNear(follower->transform()->position(), {2, 0, 9});
    ExpectNear(follower->transform()->forward(), {1, 0, 0});

    Time::SetTimeScale(0.5f);
    h.Step(10, 0.1f);
    EXPECT_NEAR(follower->distance(), 14.0f, 1e-4f);
    EXPECT_EQ(ends, 0);
}

TEST_F(SplineFollowerTest, SpeedZeroHoldsAndTheEndIsReachedOnceAndClamped) {
    follower->SetDistance(3.0f);
    h.Step(5, 0.1f);  // speed 0 by default: the crowd stands in the menu
    EXPECT_FLOAT_EQ(follower->distance(), 3.0f);
    ExpectNear(follower->transform()->position(), {0, 0, 3});

    follower->SetFollowSpeed(50.0f);
    h.Step(20, 0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(follower->isAtEnd());
    EXPECT_FLOAT_EQ(follower->progress(), 1.0f);
    ExpectNear(follower->transform()->position(), {10, 0, 10});

    follower->SetDistance(15.0f);  // moved back: the next arrival counts again
    h.Step(5, 0.1f);
    EXPECT_EQ(ends, 2);

    follower->SetFollowSpeed(-50.0f);  // backwards stops at the start without wrapping
    h.Step(10, 0.1f);
    EXPECT_FLOAT_EQ(follower->distance(), 0.0f);

    follower->SetFollow(false);
    follower->SetFollowSpeed(50.0f);
    h.Step(5, 0.1f);
    EXPECT_FLOAT_EQ(follower->distance(), 0.0f);
    EXPECT_EQ(ends, 2);
}

}  // namespace
