/*
 * Steps whole scenes through the headless harness and checks where bodies end up, how fast they
 * move and which events fire. A typical test makes balls and a ground with the fixture's helpers,
 * sets forces or velocities, calls h.Step, and reads the bodies afterwards. Crowd tests add a
 * component whose FixedUpdate pulls the bodies inwards, then measure overlap, speed and spread.
 * The last tests run one scripted road scene several times with different solver settings and
 * demand identical results, with h.Restart between runs so that each starts from a fresh boot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

class PhysicsTest : public ::testing::Test {
protected:
    EngineHarness h;

    // The object gets its collider before its body and sits on the default layer. Callers receive
    // only the body and reach the rest through gameObject() or GetComponent.
    static Rigidbody* Ball(const Vector3& position, float radius = 0.5f) {
        GameObject* go = GameObject::Create("Ball");
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go->AddComponent<Rigidbody>();
    }
    // The box is 1 thick and placed by its centre, so it is lowered by half of that to bring its
    // upper face to top.
    static BoxCollider* Ground(float top = 0.0f) {
        GameObject* go = GameObject::Create("Ground");
        go->transform()->SetPosition({0.0f, top - 0.5f, 0.0f});
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({40.0f, 1.0f, 40.0f});
        return box;
    }
};

// Pulls bodies towards a point every step, the way the crowd visual packs its stickmen.
class Pull : public Component {
public:
    // Plain pointers that are followed on every fixed update, so a body must be taken out of the
    // list when it is destroyed.
    std::vector<Rigidbody*> bodies;
    // Acceleration per unit of distance: a body 10 from the centre is pulled with 40 * 10 = 400,
    // about forty times gravity.
    float strength = 40.0f;
    void FixedUpdate() override {
        for (Rigidbody* b : bodies) {
            // The target is the world origin, so the negated position is the way there. Height is
            // cleared so that the pull stays horizontal and gravity alone holds bodies down.
            Vector3 towards = -b->position();
            towards.y = 0.0f;
            // A force lasts for one step, so it has to be added anew in each. Acceleration mode
            // makes the pull independent of mass.
            b->AddForce(strength * towards, ForceMode::Acceleration);
        }
    }
};

TEST_F(PhysicsTest, FallsUnderGravity) {
    Rigidbody* body = Ball({0.0f, 100.0f, 0.0f});
    h.Step(50, kStep);  // one second
    // The tolerance for the position is tight enough to tell the difference: one Euler step per
    // frame would fall 9.81 * 0.02 * 0.02 * 1275 = 5.003 instead of 4.905, off by 0.098, and fail
    // the 0.05 allowed.
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
    // Substeps integrate a little closer to the exact fall than one Euler step would.
    EXPECT_NEAR(body->position().y, 100.0f - 0.5f * 9.81f, 0.05f);

    // With gravity at zero the speed must stay as it was. Then the body's own switch goes off
    // before gravity returns, so the second step shows that the switch alone is enough.
    Physics::SetGravity({0.0f, 0.0f, 0.0f});
    h.Step(1, kStep);
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
    body->SetUseGravity(false);
    Physics::SetGravity({0.0f, -9.81f, 0.0f});
    h.Step(1, kStep);
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsTest, ForceModesChangeTheVelocityByTheirRules) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of (10, 0, 0) on a body of mass 2
    };
    // With mass 2 and a step of 0.02 the speeds are 0.1, 0.2, 5 and 10: Force and Impulse divide
    // by the mass, Force and Acceleration multiply by the step.
    const Case cases[] = {{ForceMode::Force, 10.0f / 2.0f * kStep},
                          {ForceMode::Acceleration, 10.0f * kStep},
                          {ForceMode::Impulse, 10.0f / 2.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    for (const Case& c : cases) {
        Rigidbody* body = Ball({0.0f, 0.0f, 0.0f});
        body->SetUseGravity(false);
        body->SetMass(2.0f);
        body->AddForce({10.0f, 0.0f, 0.0f}, c.mode);
        h.Step(1, kStep);
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        h.Step(1, kStep);  // forces are applied once
        EXPECT_NEAR(body->velocity().x, c.expected, 1e-5f) << static_cast<int>(c.mode);
        // The next case puts its ball at the same origin, where a leftover ball would push it; the
        // extra step comes between the removal and the new ball.
        Object::Destroy(body->gameObject());
        h.Step(1, kStep);
    }
}

TEST_F(PhysicsTest, DragDampsAndConstraintsFreeze) {
    Rigidbody* body = Ball({0.0f, 0.0f, 0.0f});
    body->SetUseGravity(false);
    body->SetDrag(1.0f);
    body->SetVelocity({10.0f, 0.0f, 0.0f});
    h.Step(50, kStep);
    // Drag 1 over one second leaves 10 / e, about 3.68. The tolerance leaves room for damping in
    // steps, since 0.98 to the power of 50 gives 3.64.
    EXPECT_NEAR(body->velocity().x, 10.0f * std::exp(-1.0f), 0.05f);

    // The first ball has coasted to about x 6.3 by now and moves away, so the new one at x 5, with
    // both radii 0.5, doesn't touch it.
    Rigidbody* frozen = Ball({5.0f, 0.0f, 0.0f});
    frozen->SetConstraints(RigidbodyConstraints::FreezePositionY |
                           RigidbodyConstraints::FreezePositionX);
    // Gravity is still on for this body, so the frozen y is tested against a real pull. The x part
    // of the push must vanish, and the z part carries it 4 * 10 * 0.02 = 0.8.
    frozen->AddForce({3.0f, 0.0f, 4.0f}, ForceMode::VelocityChange);
    h.Step(10, kStep);
    EXPECT_FLOAT_EQ(frozen->position().x, 5.0f);
    EXPECT_FLOAT_EQ(frozen->position().y, 0.0f);
    EXPECT_NEAR(frozen->position().z, 4.0f * 10 * kStep, 1e-4f);

    // Rotation freezing only stops the angular velocity about its axes.
    frozen->SetConstraints(RigidbodyConstraints::FreezeRotationX);
    frozen->SetAngularVelocity({90.0f, 90.0f, 0.0f});
    h.Step(1, kStep);
    EXPECT_FLOAT_EQ(frozen->angularVelocity().x, 0.0f);
    // Only the sign is checked: the free axis keeps turning, whatever its exact rate.
    EXPECT_GT(frozen->angularVelocity().y, 0.0f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
    Rigidbody* body = Ball({0.0f, 0.0f, 0.0f});
    body->SetUseGravity(false);
    body->SetVelocity({1.0f, 0.0f, 0.0f});
    h.Step(1, kStep);
    body->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    h.Step(1, kStep);
    // The step starts from the new place, not from the old one, and adds one step of the kept
    // velocity: 10 + 1 * 0.02.
    EXPECT_NEAR(body->position().x, 10.0f + kStep, 1e-5f);
    EXPECT_FLOAT_EQ(body->velocity().x, 1.0f);
}

TEST_F(PhysicsTest, BallComesToRestOnABox) {
    Ground();
    Rigidbody* body = Ball({0.0f, 3.0f, 0.0f});
    h.Step(150, kStep);
    // At rest the centre is one radius above the ground's top at y 0. Three seconds are ample for
    // a drop of 2.5 and for settling.
    EXPECT_NEAR(body->position().y, 0.5f, 0.01f);
    EXPECT_LT(glm::length(body->velocity()), 0.01f);

    // A capsule standing on end rests on its cap the same way.
    GameObject* go = GameObject::Create("Capsule");
    go->transform()->SetPosition({3.0f, 2.0f, 0.0f});
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.3f);
    capsule->SetHeight(1.8f);
    auto* standing = go->AddComponent<Rigidbody>();
    h.Step(150, kStep);
    // The height of 1.8 includes the caps, so the centre of an upright capsule rests at half of
    // it.
    EXPECT_NEAR(standing->position().y, 0.9f, 0.01f);
}

TEST_F(PhysicsTest, KinematicBodiesPushAndAreNotPushed) {
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* kinematic = wall->AddComponent<Rigidbody>();
    // Kinematic bodies ignore gravity as well as pushes, so the wall can hang at the origin with
    // nothing under it.
    kinematic->SetIsKinematic(true);

    Rigidbody* ball = Ball({-3.0f, 0.0f, 0.0f});
    ball->SetUseGravity(false);
    ball->SetVelocity({10.0f, 0.0f, 0.0f});
    h.Step(30, kStep);
    // Exact equality is meant: a contact must not move a kinematic body even slightly.
    EXPECT_EQ(kinematic->position(), Vector3(0.0f));
    // The two radii add up to 1, so the ball is stopped at x -1. It covers the 2 units in about 10
    // of the 30 steps and spends the others at rest.
    EXPECT_NEAR(ball->position().x, -1.0f, 0.02f);  // stopped against it, no bounce
    EXPECT_NEAR(ball->velocity().x, 0.0f, 0.05f);

    // Moved, the kinematic body shoves the ball along.
    for (int i = 1; i <= 20; ++i) {
        // MovePosition takes an absolute target, so it grows with i, by 0.05 per step up to -1.
        // Perfect contact would then leave the ball at -2, and the check allows a little overlap.
        kinematic->MovePosition({-0.05f * static_cast<float>(i), 0.0f, 0.0f});
        h.Step(1, kStep);
    }
    EXPECT_NEAR(kinematic->position().x, -1.0f, 1e-5f);
    EXPECT_LT(ball->position().x, -1.9f);
}

// Stickmen pulled to the centre with 40 x their distance: a pile under a hundred times gravity
// at its rim, which must neither sink into itself nor boil.
void ExpectATightStillDisc(EngineHarness& h, int count) {
    auto* pull = GameObject::Create("Crowd")->AddComponent<Pull>();
    // The same slab as the fixture's Ground(), built here because a free function can't reach that
    // protected helper.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({40.0f, 1.0f, 40.0f});
    // The smallest square grid that holds count bodies: 400 gives a side of 20 and 1225 a side of
    // 35. Corner is half the grid's width, 0.3 * 19 = 5.7 for a side of 20, which centres it on
    // the origin. The spacing of 0.6 exceeds the diameter of 0.5, so no two stickmen overlap at
    // the start.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    const float corner = 0.3f * static_cast<float>(side - 1);
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("Stickman");
        go->transform()->SetPosition({0.6f * static_cast<float>(i % side) - corner, 0.25f,
                                      0.6f * static_cast<float>(i / side) - corner});
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetFreezeRotation(true);
        pull->bodies.push_back(body);
    }
    h.Step(300, kStep);

    // Overlap is the sum of two radii, 0.5, minus the distance of the centres. Starting from zero
    // means that pairs standing apart count as no overlap rather than a negative one.
    float deepest = 0.0f, fastest = 0.0f;
    for (size_t i = 0; i < pull->bodies.size(); ++i) {
        const Vector3 a = pull->bodies[i]->position();
        fastest = std::max(fastest, glm::length(pull->bodies[i]->velocity()));
        for (size_t j = i + 1; j < pull->bodies.size(); ++j)
            deepest = std::max(deepest, 0.5f - glm::distance(a, pull->bodies[j]->position()));
    }
    // A quarter of the radius, 0.0625, is the deepest overlap accepted between any two stickmen.
    EXPECT_LT(deepest, 0.25f * 0.25f);
    EXPECT_LT(fastest, 0.1f) << deepest;
    // Packed, not just piled up: the disc is about as small as discs of that size allow.
    float reach = 0.0f;
    for (Rigidbody* b : pull->bodies)
        reach = std::max(reach, glm::length(Vector2(b->position().x, b->position().z)));
    // Discs that fill 0.85 of a circle need a radius of 0.25 * sqrt(count / 0.85). For 400 that is
    // 5.4, and 5.9 with the slack, while the grid's corners began at 8.1, so this fails unless the
    // crowd was really drawn in.
    EXPECT_LT(reach, 0.25f * std::sqrt(static_cast<float>(count) / 0.85f) + 0.5f);
}

TEST_F(PhysicsTest, CrowdPullsIntoATightStillDisc) {
    ExpectATightStillDisc(h, 20 * 20);
}

TEST_F(PhysicsTest, ALargerCrowdsChainsOfForceHoldItAsTightAndStill) {
    // The contacts on the chains of force through its middle carry several times what the
    // others do, more than the substeps' stiffness holds.
    ExpectATightStillDisc(h, 35 * 35);
}

TEST_F(PhysicsTest, AHeapOfNewStickmenSpreadsWithoutFlyingApart) {
    // Stickmen join a crowd at random points within a radius of one, on top of each other, and
    // the crowd pulls them in slices of 70 per step.
    class SlicedPull : public Component {
    public:
        std::vector<Rigidbody*> bodies;
        // Kept between steps, so that each slice goes on where the last one ended.
        size_t cursor = 0;
        void FixedUpdate() override {
            for (int k = 0; k < 70; ++k, ++cursor) {
                // Reaching the end cuts the slice short instead of wrapping round within the step.
                // With 200 bodies the slices are 70, 70 and 60, so a body is pulled once in three
                // steps. The break skips the loop's increment, which leaves the cursor at 0 for
                // the next step.
                if (cursor >= bodies.size()) {
                    cursor = 0;
                    break;
                }
                Vector3 towards = -bodies[cursor]->position();
                towards.y = 0.0f;
                bodies[cursor]->AddForce(40.0f * towards, ForceMode::Acceleration);
            }
        }
    };
    Ground();
    auto* pull = GameObject::Create("Crowd")->AddComponent<SlicedPull>();
    for (int i = 0; i < 200; ++i) {
        const float angle = 2.39996f * static_cast<float>(i);  // a sunflower: evenly filled
        // The square root gives every ring of the disc its fair share by area. The 200 discs
        // together have 12.5 times the area of the circle they start in, so deep overlaps are
        // certain.
        const float r = std::sqrt(static_cast<float>(i) / 200.0f);
        Rigidbody* body = Ball({r * std::cos(angle), 0.25f, r * std::sin(angle)}, 0.25f);
        body->SetFreezeRotation(true);
        pull->bodies.push_back(body);
    }
    float fastest = 0.0f;
    // The speed is sampled after every single step, because a burst at the start would have died
    // down by the end.
    for (int step = 0; step < 75; ++step) {
        h.Step(1, kStep);
        for (Rigidbody* b : pull->bodies)
            fastest = std::max(fastest, glm::length(b->velocity()));
    }
    float deepest = 0.0f, reach = 0.0f, highest = 0.0f;
    for (size_t i = 0; i < pull->bodies.size(); ++i) {
        const Vector3 a = pull->bodies[i]->position();
        reach = std::max(reach, glm::length(Vector2(a.x, a.z)));
        highest = std::max(highest, a.y);
        for (size_t j = i + 1; j < pull->bodies.size(); ++j)
            deepest = std::max(deepest, 0.5f - glm::distance(a, pull->bodies[j]->position()));
    }
    EXPECT_LT(deepest, 0.25f * 0.25f);  // spread out within a second and a half
    EXPECT_LT(fastest, 15.0f);          // gently: overlaps part at a bounded speed
    EXPECT_LT(highest, 0.3f);           // nobody is squeezed up or thrown off the ground
    // The packed radius for 200 discs is about 3.8; 0.7 of slack makes the limit about 4.5.
    EXPECT_LT(reach, 0.25f * std::sqrt(200.0f / 0.85f) + 0.7f);  // and nobody flies away
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughAndTheMatrixResetsAtBoot) {
    Ground();
    Rigidbody* kept = Ball({0.0f, 1.0f, 0.0f});
    Rigidbody* ghost = Ball({3.0f, 1.0f, 0.0f});
    ghost->gameObject()->SetLayer(9);
    // Set as (9, 0) and read back as (0, 9): the matrix is symmetric. The ball on layer 0 still
    // lands, while the one on layer 9 falls through the same slab.
    Physics::IgnoreLayerCollision(9, 0);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 9));
    h.Step(60, kStep);
    EXPECT_NEAR(kept->position().y, 0.5f, 0.01f);
    EXPECT_LT(ghost->position().y, -2.0f);

    Physics::IgnoreLayerCollision(9, 0, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 0));
    // This pair and the weaker gravity are left changed on purpose, so that the restart has
    // something to reset.
    Physics::IgnoreLayerCollision(3, 7);
    Physics::SetGravity({0.0f, -1.0f, 0.0f});
    h.Restart();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
    EXPECT_EQ(Physics::gravity(), Vector3(0.0f, -9.81f, 0.0f));

    // A layer out of range is answered with false and a warning.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(40, 0));
    EXPECT_TRUE(h.Logged("layer 40 is outside 0..31"));
}

TEST_F(PhysicsTest, CollidersBelongToTheNearestBodyAbove) {
    GameObject* crowd = GameObject::Create("Crowd");
    GameObject* part = GameObject::Create("Part");
    part->transform()->SetParent(crowd->transform(), false);
    auto* collider = part->AddComponent<SphereCollider>();
    h.Step(1, kStep);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);

    auto* body = crowd->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    // No step runs between these changes, so the answer has to follow bodies being added, disabled
    // or cut off at once.
    EXPECT_EQ(collider->attachedRigidbody(), body);
    auto* own = part->AddComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), own);
    own->SetEnabled(false);
    // A disabled body is passed over and the search goes on upwards. Once the part has no parent,
    // its own disabled body is all that is left, and the answer is null.
    EXPECT_EQ(collider->attachedRigidbody(), body);
    part->transform()->SetParent(nullptr);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, ClonesSimulateOnTheirOwn) {
    Ground();
    Rigidbody* original = Ball({0.0f, 4.0f, 0.0f});
    // The clone starts 2 beside the original, further than their two radii, so neither disturbs
    // the other.
    Rigidbody* clone = Object::Instantiate(original, Vector3(2.0f, 4.0f, 0.0f), Math::Identity());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, original);
    h.Step(5, kStep);
    Object::Destroy(original->gameObject());
    h.Step(120, kStep);
    EXPECT_NEAR(clone->position().y, 0.5f, 0.01f);
    EXPECT_NEAR(clone->position().x, 2.0f, 1e-4f);
    // The ground has no Rigidbody, so with the original destroyed the clone is the only body
    // counted.
    EXPECT_EQ(detail::PhysicsWorld::Current()->stats().bodies, 1u);
}

TEST_F(PhysicsTest, BadValuesAreRefusedWithAWarning) {
    Rigidbody* body = Ball({0.0f, 0.0f, 0.0f});
    body->SetMass(0.0f);
    body->SetMass(NAN);
    // Refused values leave the old ones in place, here the default mass of 1 and below the default
    // radius of 0.5.
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    body->AddForce({NAN, 0.0f, 0.0f});
    body->SetVelocity({INFINITY, 0.0f, 0.0f});
    body->SetDrag(-1.0f);
    auto* sphere = body->GetComponent<SphereCollider>();
    // A negative radius is refused outright, unlike a negative box size, which is taken as
    // positive.
    sphere->SetRadius(-2.0f);
    EXPECT_FLOAT_EQ(sphere->radius(), 0.5f);
    EXPECT_EQ(h.CountLogged("ignoring"), 3);
    EXPECT_TRUE(h.Logged("a mass must be positive"));
    EXPECT_TRUE(h.Logged("a drag must be zero or more"));
    h.Step(1, kStep);
    // One NaN that got into the body's state would spread to its position in this step and stay
    // there.
    EXPECT_TRUE(std::isfinite(body->position().y));
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
}

}  // namespace

namespace {

// Runs a crowd along a road, past a wall, through a trigger and across a kinematic sweeper,
// and records where every body ends and what the trigger and the wall heard.
class RoadRun : public Component {
public:
    // Both the object that carries this component and the moving point the members chase.
    GameObject* leader = nullptr;
    std::vector<Rigidbody*> bodies;
    void FixedUpdate() override {
        // The crowd's centre runs along z; the members are pulled towards it.
        leader->transform()->SetPosition(leader->transform()->position() + Vector3(0, 0, 0.2f));
        // Read after the move, so the pull aims at this step's centre. At 0.2 per step the leader
        // runs 10 units a second and ends at z 50, well within the road.
        const Vector3 centre = leader->transform()->position();
        for (Rigidbody* b : bodies) {
            Vector3 towards = centre - b->position();
            towards.y = 0.0f;
            b->AddForce(40.0f * towards, ForceMode::Acceleration);
        }
    }
};

// Counts the events its object receives. The totals let two runs be compared by what was reported
// as well as by where bodies ended.
class Ear : public Component {
public:
    int enters = 0, exits = 0, hits = 0;
    void OnTriggerEnter(Collider*) override { ++enters; }
    void OnTriggerExit(Collider*) override { ++exits; }
    void OnCollisionEnter(const Collision&) override { ++hits; }
};

struct RoadRunResult {
    std::vector<Vector3> positions;
    // The first four are event totals from the gate, the wall and the sweeper; reused and kept
    // count the frames in which the world's stats showed pairs or contacts carried over.
    int enters = 0, exits = 0, hits = 0, swept = 0, reused = 0, kept = 0;
};

// Callers name the one option they vary and leave the other at its default, so a difference
// between two runs has a single cause.
struct RoadRunOptions {
    bool reusePairs = true;
    detail::LanesForm lanes = detail::BestLanesForm();
};

// Plays the same script on every call, with no random input, so results may be compared exactly.
// Callers restart the harness between runs; otherwise the objects of the previous run would still
// be on the road.
RoadRunResult RunRoad(EngineHarness& h, RoadRunOptions options) {
    GameObject* road = GameObject::Create("Road");
    road->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    road->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 400.0f});
    GameObject* wall = GameObject::Create("Wall");
    // The wall covers x 2.5 to 4.5 and z 17 to 23, in the way of the crowd's right flank, whose
    // members start as far out as x 4.2.
    wall->transform()->SetPosition({3.5f, 0.5f, 20.0f});
    wall->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 6.0f});
    Ear* wallEar = wall->AddComponent<Ear>();
    GameObject* gate = GameObject::Create("Gate");
    // The gate spans x -3 to 1 around z 30, and the leader passes it after 150 steps.
    gate->transform()->SetPosition({-1.0f, 0.5f, 30.0f});
    auto* gateBox = gate->AddComponent<BoxCollider>();
    gateBox->SetSize({4.0f, 1.0f, 1.0f});
    gateBox->SetIsTrigger(true);
    Ear* gateEar = gate->AddComponent<Ear>();
    GameObject* sweeper = GameObject::Create("Sweeper");
    // It crosses the road just as the crowd runs by.
    sweeper->transform()->SetPosition({-20.0f, 0.5f, 40.0f});
    sweeper->AddComponent<SphereCollider>()->SetRadius(0.6f);
    // At 0.1 per step from x -20 the sweeper reaches the middle of the road at step 200, just when
    // the leader, at 0.2 per step, reaches z 40. Changing either speed or the frame count can make
    // them miss each other.
    auto* sweep = sweeper->AddComponent<Rigidbody>();
    sweep->SetIsKinematic(true);
    Ear* sweeperEar = sweeper->AddComponent<Ear>();

    GameObject* leader = GameObject::Create("Crowd");
    auto* run = leader->AddComponent<RoadRun>();
    run->leader = leader;
    // Rows of 15 and 20 rows deep: x runs from -4.2 to 4.2 and z from -6 to 5.4, again 0.6 apart
    // so that nobody overlaps at the start.
    for (int i = 0; i < 300; ++i) {
        GameObject* go = GameObject::Create("Member");
        go->transform()->SetPosition(
            {0.6f * static_cast<float>(i % 15 - 7), 0.25f, 0.6f * static_cast<float>(i / 15 - 10)});
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* body = go->AddComponent<Rigidbody>();
        // A few kept at their height: the solver mends frozen axes lane by lane.
        if (i % 7 == 3) body->SetConstraints(RigidbodyConstraints::FreezePositionY);
        run->bodies.push_back(body);
    }
    // Set before the first step, so the whole run uses one setting.
    detail::PhysicsWorld::Get()->SetReusePairs(options.reusePairs);
    detail::PhysicsWorld::Get()->SetLanes(options.lanes);
    RoadRunResult out;
    for (int frame = 0; frame < 250; ++frame) {
        if (frame == 120) {
            // Members leave and one joins half-way.
            for (int k = 0; k < 5; ++k) {
                // Destroyed members leave the list in the same breath, since RoadRun follows every
                // pointer in it. The change also forces the reusing run to cope with pairs whose
                // colliders come and go. In the end 300 - 5 + 1 = 296 positions are recorded.
                Object::Destroy(run->bodies.back()->gameObject());
                run->bodies.pop_back();
            }
            GameObject* late = GameObject::Create("Late");
            late->transform()->SetPosition(leader->transform()->position() + Vector3(0, 0.25f, -4));
            late->AddComponent<SphereCollider>()->SetRadius(0.25f);
            run->bodies.push_back(late->AddComponent<Rigidbody>());
        }
        // The target is asked for before the step that carries it out, and is measured from where
        // the sweeper now stands.
        sweep->MovePosition(sweeper->transform()->position() + Vector3(0.1f, 0.0f, 0.0f));
        h.Step(1, kStep);
        // Read after every frame, because the results need the number of frames with reuse, not
        // just the state after the last one.
        if (detail::PhysicsWorld::Current()->stats().pairsReused) ++out.reused;
        if (detail::PhysicsWorld::Current()->stats().contactsKept) ++out.kept;
    }
    for (Rigidbody* b : run->bodies)
        out.positions.push_back(b->position());
    out.enters = gateEar->enters;
    out.exits = gateEar->exits;
    out.hits = wallEar->hits;
    out.swept = sweeperEar->hits;
    return out;
}

}  // namespace

TEST_F(PhysicsTest, StepsThatReuseEarlierPairsSimulateExactlyTheSame) {
    const RoadRunResult fresh = RunRoad(h, {.reusePairs = false});
    h.Restart();
    const RoadRunResult reused = RunRoad(h, {.reusePairs = true});
    EXPECT_EQ(fresh.reused, 0);
    // More than half of the 250 frames; without this the comparison could pass while the cache was
    // hardly used.
    EXPECT_GT(reused.reused, 125);  // most steps found their pairs in the cache
    EXPECT_GT(reused.kept, 0);      // and some kept the last step's contacts
    ASSERT_EQ(fresh.positions.size(), reused.positions.size());
    // Compared without tolerance, because reuse must not change even the last bit. The assertion
    // stops at the first member that differs.
    for (size_t i = 0; i < fresh.positions.size(); ++i)
        ASSERT_EQ(fresh.positions[i], reused.positions[i]) << "member " << i;
    // Equal counts would prove nothing if they were zero, so the plain run must have gone through
    // the gate, into the wall and against the sweeper.
    EXPECT_GT(fresh.enters, 0);
    EXPECT_GT(fresh.hits, 0);
    EXPECT_EQ(reused.enters, fresh.enters);
    EXPECT_EQ(reused.exits, fresh.exits);
    EXPECT_EQ(reused.hits, fresh.hits);
    EXPECT_GT(fresh.swept, 0);
    EXPECT_EQ(reused.swept, fresh.swept);
}

// The solver takes one, four or eight contacts at a time, as the processor can; the numbers
// must not depend on it. Every form this machine runs steps the road exactly as the scalar one.
TEST_F(PhysicsTest, EveryFormOfTheContactPassSimulatesExactlyLikeTheScalarOne) {
    using detail::LanesForm;
    // The scalar run is the yardstick, and pair reuse keeps its default in all runs, so only the
    // lanes differ.
    const RoadRunResult scalar = RunRoad(h, {.lanes = LanesForm::Scalar});
    for (const LanesForm form : {LanesForm::Sse2, LanesForm::Neon, LanesForm::Avx2}) {
        // The list names forms for different kinds of processor, so those that can't run on this
        // one are skipped rather than failed.
        if (!detail::LanesFormRuns(form)) continue;
        // Adds the form's name to any failure in this round of the loop, as the messages below
        // give only the member.
        SCOPED_TRACE(detail::LanesFormName(form));
        h.Restart();
        const RoadRunResult wide = RunRoad(h, {.lanes = form});
        ASSERT_EQ(scalar.positions.size(), wide.positions.size());
        for (size_t i = 0; i < scalar.positions.size(); ++i)
            ASSERT_EQ(scalar.positions[i], wide.positions[i]) << "member " << i;
        EXPECT_EQ(wide.enters, scalar.enters);
        EXPECT_EQ(wide.exits, scalar.exits);
        EXPECT_EQ(wide.hits, scalar.hits);
        EXPECT_EQ(wide.swept, scalar.swept);
    }
}
