/*
 * Steps small scenes and checks which contact calls arrive, at which objects and in what order.
 * Listeners attached to the objects write a line for each call into one journal owned by the
 * fixture, and comparing it whole makes a missing, doubled or misplaced call fail. Most scenes
 * move kinematic bodies with MovePosition, which needs a following step to take effect and to
 * deliver the calls. Where a test cares only about a later change, it steps once to settle the
 * scene and clears the journal first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

// The tests count on a frame of this length running one fixed step, as the single FixedUpdate line
// in the delivery test shows.
constexpr float kStep = 0.02f;

// Notes every contact call as "<label> <enter|exit|hit> <other object>".
class ContactLog : public Component {
public:
    // Must be set before the first contact arrives, since Note writes through it unchecked; the
    // fixture's Log does so right after adding the component.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    std::function<void()> then;  // runs after each call, to change the world mid-delivery
    // A copy, so that a test can look at the collision after stepping is over.
    Collision last;
    // Taken during the call, because once h.Step has returned the question can no longer be asked.
    bool inFixedStep = false;

    void OnTriggerEnter(Collider* other) override { Note("enter", other->gameObject()); }
    void OnTriggerExit(Collider* other) override { Note("exit", other->gameObject()); }
    void OnCollisionEnter(const Collision& collision) override {
        last = collision;
        Note("hit", collision.gameObject());
    }

private:
    // The line is written before the callback runs, so a listener that switches its own object off
    // is still on record.
    void Note(const char* what, const GameObject* other) {
        inFixedStep = Time::inFixedTimeStep();
        journal->push_back(label + " " + what + " " + other->name());
        if (then) then();
    }
};

// Marks in the journal where FixedUpdate ran, so that contact calls can be placed before or after
// it.
class FixedLog : public Component {
public:
    std::vector<std::string>* journal = nullptr;
    void FixedUpdate() override { journal->push_back("FixedUpdate"); }
};

class PhysicsEventsTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // before the harness: it outlives the shutdown
    EngineHarness h;

    ContactLog* Log(GameObject* go, std::string label) {
        auto* log = go->AddComponent<ContactLog>();
        log->journal = &journal;
        log->label = std::move(label);
        return log;
    }
    // The size is the full edge: the default box reaches 1 unit to each side of its centre. It
    // gets no Rigidbody, so something with a body has to enter it.
    GameObject* Trigger(const std::string& name, const Vector3& at, float size = 2.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(Vector3(size));
        box->SetIsTrigger(true);
        return go;
    }
    // A kinematic ball, moved by the test.
    Rigidbody* Mover(const std::string& name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* body = go->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        return body;
    }
    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }
};

TEST_F(PhysicsEventsTest, TriggerEnterAndExitOncePerPair) {
    Log(Trigger("Gate", {0.0f, 0.0f, 0.0f}), "Gate");
    Rigidbody* ball = Mover("Ball", {-3.0f, 0.0f, 0.0f});
    Log(ball->gameObject(), "Ball");
    // Goes from x = -3 to 3 in 24 steps of 0.25. Half the gate plus the ball's radius is 1 + 0.25,
    // so they overlap between about -1.25 and 1.25, and the many steps spent inside must add no
    // lines.
    for (int i = 1; i <= 24; ++i) {
        ball->MovePosition({-3.0f + 0.25f * static_cast<float>(i), 0.0f, 0.0f});
        h.Step(1, kStep);
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate enter Ball", "Ball enter Gate",
                                                 "Gate exit Ball", "Ball exit Gate"}));
}

TEST_F(PhysicsEventsTest, DeliveredAfterTheStepToBothObjectsAndTheBodysObject) {
    GameObject* gate = Trigger("Gate", {0.0f, 0.0f, 0.0f});
    Log(gate, "Gate");
    GameObject* crowd = GameObject::Create("Crowd");
    crowd->transform()->SetPosition({-5.0f, 0.0f, 0.0f});
    auto* body = crowd->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    crowd->AddComponent<FixedLog>()->journal = &journal;
    ContactLog* crowdLog = Log(crowd, "Crowd");
    GameObject* main = GameObject::Create("Main");
    // Main has to sit with its parent, 5 units from the gate. Left at the world origin it would
    // start inside the gate, and its enter would be lost in the clearing below.
    main->transform()->SetParent(crowd->transform(), false);
    main->AddComponent<SphereCollider>();
    Log(main, "Main");
    h.Step(1, kStep);
    journal.clear();

    Vector3 seen(0.0f);
    crowdLog->then = [&] { seen = crowd->transform()->position(); };
    body->MovePosition({0.0f, 0.0f, 0.0f});
    h.Step(1, kStep);
    // The body is on Crowd and the collider on its child Main. The gate hears once and is told of
    // the collider's object, while on the other side both the collider's object and the body's
    // object get a call.
    EXPECT_EQ(journal, (std::vector<std::string>{"FixedUpdate", "Gate enter Main",
                                                 "Main enter Gate", "Crowd enter Gate"}));
    EXPECT_EQ(seen, Vector3(0.0f));  // the step had already moved the body
    EXPECT_TRUE(crowdLog->inFixedStep);
}

TEST_F(PhysicsEventsTest, CollisionEnterOnceWhenTouchingBegins) {
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({10.0f, 1.0f, 10.0f});
    ContactLog* groundLog = Log(ground, "Ground");
    GameObject* ball = GameObject::Create("Ball");
    // Off centre on purpose, so that the contact point's x and z cannot be mistaken for the
    // ground's own centre. The ground's top is at y = 0, which leaves the ball 1.5 units to fall.
    ball->transform()->SetPosition({1.0f, 2.0f, -2.0f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = ball->AddComponent<Rigidbody>();
    ContactLog* ballLog = Log(ball, "Ball");
    h.Step(100, kStep);  // falls, lands, rests

    EXPECT_EQ(journal, (std::vector<std::string>{"Ball hit Ground", "Ground hit Ball"}));
    const Collision& hit = ballLog->last;
    // Each side's record describes the other one: the ball is told of the ground's collider, and
    // the body is null because the ground has none.
    EXPECT_EQ(hit.collider(), ground->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    EXPECT_EQ(hit.transform(), ground->transform());
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-4f);  // towards the receiver
    // Where the ball met the ground: below it, between the two surfaces.
    EXPECT_NEAR(hit.GetContact(0).point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.GetContact(0).point.z, -2.0f, 1e-4f);
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.1f);
    EXPECT_LT(hit.relativeVelocity().y, -3.0f);  // the ball's fall
    EXPECT_GT(hit.impulse().y, 0.0f);
    // The ground's record mirrors the ball's, with the normal and the relative velocity turned
    // round.
    EXPECT_EQ(groundLog->last.rigidbody(), body);
    EXPECT_NEAR(groundLog->last.GetContact(0).normal.y, -1.0f, 1e-4f);
    EXPECT_GT(groundLog->last.relativeVelocity().y, 3.0f);

    // Immovable against immovable never touches.
    journal.clear();
    body->SetIsKinematic(true);
    // At the origin the ball's lower half is inside the ground, so the silence is not for want of
    // overlap.
    body->MovePosition({0.0f, 0.0f, 0.0f});
    h.Step(3, kStep);
    EXPECT_TRUE(journal.empty());
}

TEST_F(PhysicsEventsTest, ObjectsSwitchedOffDuringDeliveryHearNoMore) {
    // The ball enters two gates in one step; its first listener switches it off at once.
    struct Case {
        const char* name;
        std::function<void(GameObject*)> switchOff;
    };
    const Case cases[] = {
        {"deactivated", [](GameObject* go) { go->SetActive(false); }},
        {"destroyed", [](GameObject* go) { Object::Destroy(go); }},
    };
    for (const Case& c : cases) {
        journal.clear();
        GameObject* a = Trigger("A", {0.0f, 0.0f, 0.0f});
        GameObject* b = Trigger("B", {0.5f, 0.0f, 0.0f});
        Log(a, "A");
        Log(b, "B");
        Rigidbody* ball = Mover("Ball", {-5.0f, 0.0f, 0.0f});
        ContactLog* first = Log(ball->gameObject(), "Ball");
        // A second listener on the same object, which must hear nothing once the first has
        // switched the object off.
        Log(ball->gameObject(), "Ball2");
        first->then = [&, go = ball->gameObject()] { c.switchOff(go); };
        h.Step(1, kStep);
        // The ball now covers x from 0 to 0.5, inside both A (-1 to 1) and B (-0.5 to 1.5), so
        // both pairs begin in the same step.
        ball->MovePosition({0.25f, 0.0f, 0.0f});
        h.Step(3, kStep);
        // Neither Ball2 nor gate B gets a call, and the two further steps bring no exit either.
        EXPECT_EQ(journal, (std::vector<std::string>{"A enter Ball", "Ball enter A"})) << c.name;
        // Gates left standing would meet the next case's ball and add lines. The ball itself needs
        // destroying only where the case merely deactivated it.
        Object::Destroy(a);
        Object::Destroy(b);
        if (std::string(c.name) == "deactivated") Object::Destroy(ball->gameObject());
        h.Step(1, kStep);
    }
}

TEST_F(PhysicsEventsTest, ColliderSwitchedOffInsideATriggerLeavesWithoutACall) {
    Log(Trigger("Gate", {0.0f, 0.0f, 0.0f}), "Gate");
    Rigidbody* ball = Mover("Ball", {0.0f, 0.0f, 0.0f});
    Log(ball->gameObject(), "Ball");
    auto* collider = ball->GetComponent<SphereCollider>();
    h.Step(1, kStep);
    ASSERT_EQ(journal.size(), 2u);

    journal.clear();
    collider->SetEnabled(false);  // like the common engines: no exit for a collider switched off
    h.Step(2, kStep);
    // Leaving while the collider is off must not bring a late exit. It returns before being
    // switched on again, so the enter below comes from the switch and not from a move.
    ball->MovePosition({5.0f, 0.0f, 0.0f});
    h.Step(2, kStep);
    EXPECT_TRUE(journal.empty());

    ball->MovePosition({0.0f, 0.0f, 0.0f});
    h.Step(2, kStep);
    collider->SetEnabled(true);  // back on inside: it enters afresh
    h.Step(2, kStep);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate enter Ball", "Ball enter Gate"}));

    journal.clear();
    // Switching the whole object off behaves the same way. The journal spans both the off and the
    // on steps, so an exit would show up here.
    ball->gameObject()->SetActive(false);
    h.Step(2, kStep);
    ball->gameObject()->SetActive(true);
    h.Step(1, kStep);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate enter Ball", "Ball enter Gate"}));
}

TEST_F(PhysicsEventsTest, TriggersNeedABodyAndFollowTheLayerMatrix) {
    GameObject* gate = Trigger("Gate", {0.0f, 0.0f, 0.0f});
    Log(gate, "Gate");
    // Neither the post nor the gate has a body, so their overlap stays silent throughout the test.
    GameObject* post = GameObject::Create("Post");  // a static collider inside the gate
    post->AddComponent<SphereCollider>();
    Rigidbody* ball = Mover("Ball", {0.0f, 0.0f, 3.0f});
    ball->gameObject()->SetLayer(9);
    Physics::IgnoreLayerCollision(9, 0);
    h.Step(1, kStep);
    ball->MovePosition({0.0f, 0.0f, 0.0f});
    h.Step(2, kStep);
    EXPECT_TRUE(journal.empty());

    // The ball is already inside and does not move again: lifting the ban is enough for the next
    // step to report the enter.
    Physics::IgnoreLayerCollision(9, 0, false);
    h.Step(1, kStep);
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate enter Ball"}));
}

}  // namespace
