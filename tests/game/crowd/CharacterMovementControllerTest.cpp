/*
 * Drives the crowd's sideways steering, its lateral limit and its camera point with injected
 * touches, one fixed frame at a time. A drag becomes input in InputManager, the movement component
 * shifts the move target by it within the limit, and the stickmen's root chases the target at a
 * capped speed. The camera point follows with a smaller shift and moves ahead in a fight. Each
 * test reads the local positions of these three children after a known number of frames, so speeds
 * turn into exact distances. The movement's references are wired before the player is activated.
 */
#include "game/crowd/CharacterMovementController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/crowd/InputManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/SplineFollower.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

// At this step a speed of 45 units a second is 0.75 units a frame, the figure behind the chase
// distances below.
constexpr float kFrame = 1.0f / 60.0f;

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The crowd object's movement with a real input manager; the crowd's visual root is a plain
// object. The screen is 1080 pixels wide, so a drag of 108 pixels in a frame is 1 unit of input.
class CharacterMovementControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = GameObject::Create("InputManager")->AddComponent<InputManager>();
        GameObject* player = GameObject::Create("Player");
        player->SetActive(false);  // wired before it wakes, as the scene's builder does
        movement = player->AddComponent<CharacterMovementController>();
        follower = player->AddComponent<SplineFollower>();
        target = Child(player, "StickmanMoveTarget")->transform();
        stickmen = Child(player, "StickmanGroup")->transform();
        camera = Child(player, "CameraTarget")->transform();
        movement->_stickmanMoveTarget = target->gameObject();
        movement->_stickmanParent = stickmen->gameObject();
        movement->_cameraTarget = camera->gameObject();
        movement->_inputManager = input;
        // A speed of 1 makes one unit of input move the target one local unit, so 108 pixels equal
        // one unit of position.
        movement->_moveHorizontalSpeed = 1.0f;
        movement->_moveForwardSpeed = 13.0f;
        player->SetActive(true);
        h.Step();
    }

    // A finger goes down at `startX` and moves `pixelsPerFrame` sideways each frame.
    void Drag(float pixelsPerFrame, int frames, bool lift = true, float startX = 540.0f) {
        Vector2 at{startX, 600.0f};
        Input::InjectPointerDown(0, at);
        h.Step(1, kFrame);
        for (int i = 0; i < frames; ++i) {
            at.x += pixelsPerFrame;
            Input::InjectPointerMove(0, at);
            h.Step(1, kFrame);
        }
        if (lift) {
            // It still moves in the frame it lifts.
            Input::InjectPointerUp(0, at + Vector2(pixelsPerFrame, 0.0f));
            h.Step(1, kFrame);
        }
    }

    EngineHarness h;
    InputManager* input = nullptr;
    CharacterMovementController* movement = nullptr;
    SplineFollower* follower = nullptr;
    Transform* target = nullptr;
    Transform* stickmen = nullptr;
    Transform* camera = nullptr;
};

TEST_F(CharacterMovementControllerTest, AFarDragHoldsTheTargetAtTheLimitAndTheCrowdFollowsAt45) {
    Drag(540.0f, 1, false);  // 5 units of input in one frame, then more
    EXPECT_FLOAT_EQ(target->localPosition().x, 5.0f);
    EXPECT_NEAR(stickmen->localPosition().x, 45.0f * kFrame, 1e-4f);
    // From 1080 to 2000 is 920 pixels, about 8.5 more units of input, all of it beyond the limit.
    Input::InjectPointerMove(0, {2000.0f, 600.0f});
    h.Step(1, kFrame);
    EXPECT_EQ(target->localPosition(), Vector3(5.0f, 0.0f, 0.0f)) << "held at the limit";
    EXPECT_NEAR(stickmen->localPosition().x, 2.0f * 45.0f * kFrame, 1e-4f);
    // The crowd stands at 1.5 with 3.5 units left. At 0.75 a frame that takes four full steps and
    // a shorter fifth, which must land on the target without passing it.
    h.Step(5, kFrame);
    EXPECT_EQ(stickmen->localPosition(), Vector3(5.0f, 0.0f, 0.0f)) << "stops exactly on it";

    // The camera point shifts only by what lies beyond one unit inside the limit.
    h.Step(30, kFrame);
    // The shift is 5 - (5 - 1) = 1: the first four units of the crowd's offset leave the camera
    // point centred.
    EXPECT_EQ(camera->localPosition(), Vector3(1.0f, 0.0f, 0.0f));
}

// Positions from outside that are not finite, or so far apart that their difference is not, never
// make the crowd's place NaN: the lateral limit holds whatever comes in.
TEST_F(CharacterMovementControllerTest, NoPositionFromOutsideMakesTheCrowdLeaveTheRoad) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Going from this value to its negative overflows float, so two finite positions can still
    // give an infinite difference.
    constexpr float kBig = std::numeric_limits<float>::max();
    Input::InjectPointerDown(0, {540.0f, 600.0f});
    h.Step(1, kFrame);
    for (const Vector2 at :
         {Vector2(kInf, 600.0f), Vector2(std::nanf(""), 600.0f), Vector2(kBig, 600.0f),
          Vector2(-kBig, 600.0f), Vector2(kBig, kBig), Vector2(600.0f, -kInf)}) {
        Input::InjectPointerMove(0, at);
        h.Step(1, kFrame);
        const float x = target->localPosition().x;
        // The range check runs on a finite value, and the message prints the pointer's x next to
        // the resulting place.
        EXPECT_TRUE(std::isfinite(x) && std::fabs(x) <= 5.0f) << at.x << " gives " << x;
        EXPECT_TRUE(std::isfinite(stickmen->localPosition().x));
        EXPECT_TRUE(std::isfinite(input->GetHorizontalInputValue()));
    }
    // The release also carries infinite coordinates and must still end the touch.
    Input::InjectPointerUp(0, {kInf, kInf});
    h.Step(2, kFrame);
    EXPECT_FALSE(input->GetIfFingerTouching()) << "lifted where it was";
}

TEST_F(CharacterMovementControllerTest, LiftingTheFingerLeavesTheCrowdWhereItIs) {
    // Four frames of 0.5 give 2.0. The lifting frame moves another 54 pixels, which would make it
    // 2.5 if it steered.
    Drag(54.0f, 4);  // 0.5 units a frame
    const float x = target->localPosition().x;
    EXPECT_NEAR(x, 2.0f, 1e-4f) << "the lifting frame's movement does not steer";
    // The crowd needs about three frames to cover two units. The rest of the second shows that
    // nothing drifts afterwards.
    h.Step(60, kFrame);
    EXPECT_EQ(target->localPosition().x, x);
    EXPECT_NEAR(stickmen->localPosition().x, x, 1e-5f);
    EXPECT_FALSE(input->GetIfFingerTouching());
}

TEST_F(CharacterMovementControllerTest, ADragStartingOnAButtonDoesNotSteer) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    // A button over the left half of the screen.
    GameObject* button = GameObject::Create("Button");
    button->AddComponent<RectTransform>()->SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f});
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    button->transform()->SetParent(canvas->transform(), false);
    h.Step();

    // From the button out over the road.
    Drag(108.0f, 5, false, 300.0f);
    EXPECT_FALSE(input->GetIfFingerTouching());
    EXPECT_EQ(target->localPosition().x, 0.0f);
    EXPECT_EQ(stickmen->localPosition().x, 0.0f);
}

TEST_F(CharacterMovementControllerTest, TheLimitEasesWithinItsRangeAndPullsTheCrowdIn) {
    struct Case {
        float asked, limit;
    };
    // The limit is held between 1.5 and 5: 9 becomes 5 and 0.2 becomes 1.5. The order matters,
    // because the last case leaves the limit at 4.5 for the easing below.
    for (const Case c : {Case{9.0f, 5.0f}, Case{3.0f, 3.0f}, Case{0.2f, 1.5f}, Case{4.5f, 4.5f}}) {
        SCOPED_TRACE(c.asked);
        movement->SetHorizontalMoveLimit(c.asked);
        h.Step(19, kFrame);
        EXPECT_FLOAT_EQ(movement->GetHorizontalMoveLimit(), c.limit);
    }

    Drag(540.0f, 2, false);
    h.Step(10, kFrame);
    ASSERT_FLOAT_EQ(stickmen->localPosition().x, 4.5f);
    // With the finger up, only the shrinking limit can move the target from here on.
    Input::InjectPointerUp(0);
    h.Step(1, kFrame);

    // Easing from 4.5 to 1.5 with the default ease (out-quad): three quarters of the way at the
    // halfway time, every step written as it goes.
    movement->SetHorizontalMoveLimit(1.5f);
    // Nine frames are 0.15 seconds, half of the ease. The expected value is 4.5 - 2.25 = 2.25, and
    // the tolerance allows for a frame's difference in timing.
    h.Step(9, kFrame);
    const float halfway = movement->GetHorizontalMoveLimit();
    EXPECT_NEAR(halfway, 4.5f - 0.75f * 3.0f, 0.25f);
    // The target trails the limit by a frame: after this step it equals the limit read before the
    // step, not the newer one.
    h.Step(1, kFrame);
    EXPECT_FLOAT_EQ(target->localPosition().x, halfway)
        << "the next frame pulls the target in, without a finger";
    h.Step(9, kFrame);
    EXPECT_FLOAT_EQ(movement->GetHorizontalMoveLimit(), 1.5f);
    EXPECT_FLOAT_EQ(target->localPosition().x, 1.5f);
    h.Step(30, kFrame);
    EXPECT_FLOAT_EQ(stickmen->localPosition().x, 1.5f);
    EXPECT_NEAR(camera->localPosition().x, 1.0f, 1e-5f) << "1.5 - (1.5 - 1)";
}

TEST_F(CharacterMovementControllerTest, FightingHoldsTheCrowdAndMovesTheCameraPointAhead) {
    Drag(540.0f, 1);
    h.Step(40, kFrame);
    ASSERT_FLOAT_EQ(stickmen->localPosition().x, 5.0f);

    movement->MoveGroupToEnemyTarget(nullptr);
    movement->MoveCameraToFightPos(true);
    // This drag is worth 15 units to the left, enough to reach the opposite limit if steering were
    // still on.
    Drag(-540.0f, 3);  // steering is off
    // The camera point has five units to go at 13 a second, about 23 frames, so 40 leave it at
    // rest.
    h.Step(40, kFrame);
    EXPECT_EQ(target->localPosition().x, 5.0f);
    EXPECT_EQ(stickmen->localPosition().x, 5.0f);
    EXPECT_NEAR(glm::length(camera->localPosition() - Vector3(1.0f, 0.0f, 5.0f)), 0.0f, 1e-5f);

    movement->StartMoveForward();
    movement->MoveCameraToFightPos(false);
    h.Step(40, kFrame);
    EXPECT_NEAR(glm::length(camera->localPosition() - Vector3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(CharacterMovementControllerTest, TheCameraPointEasesAt13UnitsASecond) {
    movement->MoveCameraToFightPos(true);
    // Six steps of 0.05 cover 3.9 units. Six more would reach 7.8, but the point stops at 5, the
    // fight distance.
    h.Step(6, 0.05f);
    EXPECT_NEAR(camera->localPosition().z, 6 * 13.0f * 0.05f, 1e-4f);
    h.Step(6, 0.05f);
    EXPECT_FLOAT_EQ(camera->localPosition().z, 5.0f);
}

TEST_F(CharacterMovementControllerTest, EachMovementStateSetsSteeringAndFollowSpeed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, since none of the lambdas captures anything and the
        // movement is passed in.
        void (*enter)(CharacterMovementController&);
        bool movable;
        float speed;
    };
    const Case cases[] = {
        {"running", [](CharacterMovementController& m) { m.StartMoveForward(); }, true, 13.0f},
        {"fighting", [](CharacterMovementController& m) { m.MoveGroupToEnemyTarget(nullptr); },
         false, 0.5f},
        {"stopped", [](CharacterMovementController& m) { m.StopMoveForward(); }, false, 0.0f},
        {"slowed", [](CharacterMovementController& m) { m.ChangeGroupSpeed(5.0f); }, false, 5.0f},
    };
    EXPECT_TRUE(movement->GetIsMovable()) << "steerable from the start";
    EXPECT_EQ(follower->followSpeed(), 0.0f) << "standing in the menu";
    // The cases share one movement object, so each state is entered from the one before and must
    // set both values itself. Running takes 13 from the configured forward speed, while slowed
    // takes the 5 it is given.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter(*movement);
        EXPECT_EQ(movement->GetIsMovable(), c.movable);
        EXPECT_EQ(follower->followSpeed(), c.speed);
    }
}

}  // namespace
