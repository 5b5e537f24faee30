/*
 * Builds small scenes through the headless harness and checks what rays, sphere overlaps, bounds
 * and layer masks report about them. BuildTargets places three shapes and CheckTargets shoots at
 * them from the kTargets table, so the layers and positions in those two places have to change
 * together. Queries are asked both before and after h.Step, since they must see colliders that no
 * step has handled yet. Settings such as the trigger switch and the layer names are global; the
 * layer test uses h.Restart to show that names go back to the built-in ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {

constexpr float kStep = 0.02f;

class PhysicsQueryTest : public ::testing::Test {
protected:
    EngineHarness h;
};

// One collider of each kind, each on its own layer, with the ray straight down onto it.
struct Target {
    const char* name;
    int layer;
    Vector3 rayFrom;
    float distance;
    Vector3 normal;
};

// The expected values in kTargets follow from these sizes. The ball's top is at y 1, so a ray from
// y 10 travels 9. The crate is 1 high times a scale of 2, so its top is at y 1 as well. The log's
// height of 3 includes both caps of radius 0.5, which puts the cap centres at x 9 and 11 and its
// top at y 0.5, 9.5 below the ray's start.
void BuildTargets() {
    GameObject* ball = GameObject::Create("Ball");
    ball->SetLayer(3);
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);

    GameObject* crate = GameObject::Create("Crate");  // turned 45 degrees, scaled
    crate->SetLayer(6);
    crate->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    crate->transform()->SetEulerAngles({0.0f, 45.0f, 0.0f});
    crate->transform()->SetLocalScale({1.0f, 2.0f, 1.0f});
    crate->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});

    GameObject* log = GameObject::Create("Log");  // lying along x
    log->SetLayer(8);
    log->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    auto* capsule = log->AddComponent<CapsuleCollider>();
    capsule->SetDirection(0);
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);
}

// The last row is a 3-4-5 triangle: x 11.3 is 0.3 beside the cap centre, so with radius 0.5 the
// surface there is 0.4 high. That gives the distance 10 - 0.4 and the normal (0.3, 0.4) / 0.5 =
// (0.6, 0.8).
const Target kTargets[] = {
    {"Ball", 3, {0.0f, 10.0f, 0.0f}, 9.0f, {0.0f, 1.0f, 0.0f}},
    {"Crate", 6, {5.3f, 10.0f, 0.3f}, 9.0f, {0.0f, 1.0f, 0.0f}},
    {"Log", 8, {10.8f, 10.0f, 0.0f}, 9.5f, {0.0f, 1.0f, 0.0f}},
    // Onto the capsule's rounded end (its cap centre at x 11), slanting outwards.
    {"Log", 8, {11.3f, 10.0f, 0.0f}, 10.0f - 0.4f, {0.6f, 0.8f, 0.0f}},
};

// A failed ASSERT in here leaves only this function, not the test that called it; the text in when
// tells the two calls of a test apart.
void CheckTargets(const char* when) {
    for (const Target& t : kTargets) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(t.rayFrom, {0.0f, -1.0f, 0.0f}, hit)) << t.name << when;
        EXPECT_EQ(hit.collider->name(), t.name) << when;
        EXPECT_NEAR(hit.distance, t.distance, 1e-4f) << t.name << when;
        EXPECT_NEAR(glm::distance(hit.normal, t.normal), 0.0f, 1e-4f) << t.name << when;
        EXPECT_NEAR(hit.point.y, t.rayFrom.y - t.distance, 1e-4f) << t.name << when;
        // Masked out, the same ray finds nothing; masked in alone, it still hits.
        EXPECT_FALSE(Physics::Raycast(t.rayFrom, {0.0f, -1.0f, 0.0f}, 100.0f, ~(1 << t.layer)))
            << t.name << when;
        EXPECT_TRUE(Physics::Raycast(t.rayFrom, {0.0f, -1.0f, 0.0f}, 100.0f, 1 << t.layer))
            << t.name << when;
        // A ray that ends 0.01 short of the surface must miss, which pins the maximum distance to
        // the same scale as hit.distance.
        EXPECT_FALSE(Physics::Raycast(t.rayFrom, {0.0f, -1.0f, 0.0f}, t.distance - 0.01f))
            << t.name << when;
    }
}

TEST_F(PhysicsQueryTest, RaysHitEachShapeThroughTheLayerMask) {
    BuildTargets();
    CheckTargets(" before a step");  // colliders enabled since the last step are seen too
    h.Step(1, kStep);
    CheckTargets(" after a step");
}

TEST_F(PhysicsQueryTest, RaysSkipWhatTheyStartInTriggersAndIgnoreRaycast) {
    BuildTargets();
    h.Step(1, kStep);
    // The ray starts inside the ball, whose far side must not count as a hit. The crate and the
    // log stand well aside, so nothing else can be found.
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.5f, 0.0f}, {0.0f, -1.0f, 0.0f}, 5.0f));

    GameObject* ball = GameObject::Find("Ball");
    ball->GetComponent<SphereCollider>()->SetIsTrigger(true);
    // Triggers are hit by default. An explicit QueryTriggerInteraction overrides the global switch
    // both ways: Ignore while the switch is on, Collide once it is off.
    EXPECT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f,
                                  Physics::AllLayers, QueryTriggerInteraction::Ignore));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
    EXPECT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f,
                                 Physics::AllLayers, QueryTriggerInteraction::Collide));

    // The ball is made solid again first, because the global switch is still off and would hide a
    // trigger; the miss below is then due to the layer alone.
    ball->GetComponent<SphereCollider>()->SetIsTrigger(false);
    ball->SetLayer(2);  // Ignore Raycast
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
    // The default mask leaves layer 2 out, while passing AllLayers explicitly brings it back.
    EXPECT_TRUE(
        Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, Physics::AllLayers));

    // A direction of zero length is a plain miss, and a NaN in the origin is a miss that also logs
    // a warning.
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(Physics::Raycast({NAN, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}));
    EXPECT_TRUE(h.Logged("Physics.Raycast: ignoring a ray with non-finite values"));
}

// The ground slab reaches 50 to either side, so it lies under the ray at x 20 too and the ball
// must win by being nearer. After 30 steps, 0.6 seconds, the ball has fallen roughly 1.8.
TEST_F(PhysicsQueryTest, RaysFindTheNearestAndSeeMovedBodies) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
    GameObject* ball = GameObject::Create("Falling");
    ball->transform()->SetPosition({20.0f, 5.0f, 0.0f});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    h.Step(30, kStep);  // it fell some way within the last step's index

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({20.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider->name(), "Falling");
    // The hit is compared with the transform's present height plus the default radius of 0.5, so a
    // query that used the ball's earlier place would fail.
    EXPECT_NEAR(hit.point.y, ball->transform()->position().y + 0.5f, 1e-4f);
    EXPECT_EQ(hit.rigidbody(), ball->GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({30.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider->name(), "Ground");
    EXPECT_NEAR(hit.distance, 20.0f, 1e-4f);
    // The ground has a collider but no body, hence the null.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // A long ray far from everything ends quietly.
    EXPECT_FALSE(Physics::Raycast({500.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));
}

TEST_F(PhysicsQueryTest, OverlapSphereFindsWhatItTouches) {
    BuildTargets();
    h.Step(1, kStep);
    // Names are sorted so that the checks don't depend on the order in which the query returns
    // colliders.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found)
            out.push_back(c->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // From x 2.5 the ball's surface is 1.5 away, and the crate's corner, turned towards the
    // sphere, is at 5 - 1.41, about 1.1 away. The log begins at x 8.5, far outside 1.7.
    EXPECT_EQ(names(Physics::OverlapSphere({2.5f, 0.0f, 0.0f}, 1.7f)),
              (std::vector<std::string>{"Ball", "Crate"}));
    EXPECT_EQ(names(Physics::OverlapSphere({2.5f, 0.0f, 0.0f}, 1.7f, 1 << 6)),
              (std::vector<std::string>{"Crate"}));
    // The log's top is at y 0.5, so a sphere of 0.2 centred 0.1 above it touches, and one 0.8
    // above it doesn't.
    EXPECT_TRUE(Physics::CheckSphere({10.5f, 0.6f, 0.0f}, 0.2f));
    EXPECT_FALSE(Physics::CheckSphere({10.5f, 1.3f, 0.0f}, 0.2f));
}

TEST_F(PhysicsQueryTest, BoundsFollowTheScaleAndTheLargestAxisForSpheres) {
    GameObject* go = GameObject::Create("Scaled");
    go->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    go->transform()->SetLocalScale({1.0f, 3.0f, 2.0f});
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetCenter({0.0f, 1.0f, 0.0f});
    // No step has run, so bounds must come from the current transform. The centre offset is scaled
    // per axis, 2 + 1 * 3 = 5, while the radius takes the largest scale, 0.5 * 3 = 1.5, to stay a
    // sphere.
    const Bounds b = sphere->bounds();
    EXPECT_EQ(b.center, Vector3(1.0f, 5.0f, 3.0f));
    EXPECT_EQ(b.extents, Vector3(1.5f));

    auto* box = GameObject::Create("Box")->AddComponent<BoxCollider>();
    box->transform()->SetLocalScale({2.0f, 1.0f, 1.0f});
    box->SetSize({1.0f, -4.0f, 1.0f});
    EXPECT_TRUE(h.Logged("negative sizes are taken as positive"));
    // Half of 1 * 2, 4 * 1 and 1 * 1, with the size of -4 counted as 4.
    EXPECT_EQ(box->bounds().extents, Vector3(1.0f, 2.0f, 0.5f));
}

TEST_F(PhysicsQueryTest, LayerNamesAndMasksLastForOneBoot) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    EXPECT_TRUE(LayerMask::SetLayerName(3, "Ground"));
    EXPECT_TRUE(LayerMask::SetLayerName(6, "Player"));
    EXPECT_EQ(LayerMask::LayerToName(3), "Ground");
    EXPECT_EQ(LayerMask::GetMask("Ground", "Player"), (1 << 3) | (1 << 6));
    // An unknown name adds no bit and logs a warning, and the known names still count.
    EXPECT_EQ(LayerMask::GetMask("Ground", "Nowhere"), 1 << 3);
    EXPECT_TRUE(h.Logged("no layer is named 'Nowhere'"));

    EXPECT_FALSE(LayerMask::SetLayerName(4, "Sea"));     // built in
    EXPECT_FALSE(LayerMask::SetLayerName(7, "Ground"));  // taken
    // Layers run from 0 to 31, so 32 can't be named and reads back as an empty name.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    h.Restart();
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
}

TEST_F(PhysicsQueryTest, BroadPhaseWorkGrowsLinearly) {
    // Resting spheres all but touching, sixteen times as many the second time: the box tests
    // and the candidate pairs per collider stay the same.
    auto measure = [&](int side) {
        for (int i = 0; i < side * side; ++i) {
            GameObject* go = GameObject::Create("Ball");
            go->transform()->SetPosition(
                {0.51f * static_cast<float>(i % side), 0.0f, 0.51f * static_cast<float>(i / side)});
            go->AddComponent<SphereCollider>()->SetRadius(0.25f);
            go->AddComponent<Rigidbody>()->SetUseGravity(false);
        }
        // Gravity is off and the spheres are 0.01 apart, so they stay on their grid while the work
        // is counted.
        h.Step(2, kStep);
        const auto& stats = detail::PhysicsWorld::Current()->stats();
        const float per = static_cast<float>(stats.colliders);
        // The ratios are copied out as plain numbers before the restart, so nothing reads the old
        // world's stats afterwards.
        const std::pair<float, float> out{static_cast<float>(stats.boxTests) / per,
                                          static_cast<float>(stats.candidates) / per};
        h.Restart();
        return out;
    };
    const auto small = measure(20);
    const auto large = measure(80);
    // Side neighbours alone give a 20 by 20 grid 760 pairs, 1.9 per collider, and an 80 by 80 grid
    // 1.975. The 25 percent allowed below covers that smaller share of edge spheres, whereas
    // testing every pair would grow the figure sixteenfold.
    EXPECT_GT(small.second, 1.5f);  // neighbours are found
    EXPECT_LT(large.first, small.first * 1.25f);
    EXPECT_LT(large.second, small.second * 1.25f);
}

}  // namespace
