/*
 * Checks how cameras are chosen and how they convert points, then how a brain drives the main
 * camera from virtual cameras. On each step the brain picks a live virtual camera by priority and
 * recency and writes its position, rotation and field of view to the real camera, mixing the old
 * and new views while a blend runs. Activating an object or changing a priority takes effect at
 * the next step, so tests change the scene, step, and then read the real camera. The step that
 * notices a change shows the blend at time zero, so blend times count from the step after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"

namespace {

// Compares each component within an absolute tolerance. The default is tight for pixels too: near
// 1920, neighbouring floats are already about 0.00012 apart.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    // The tag is set before the component is added, so the camera has its final tag from the
    // moment it exists.
    go->SetTag(tag);
    return go->AddComponent<Camera>();
}

class CameraTest : public ::testing::Test {
protected:
    EngineHarness h;
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // An enabled camera without the tag, created first, must not be picked even though it is the
    // oldest.
    MakeCamera("Overlay");
    Camera* first = MakeCamera("First", "MainCamera");
    Camera* second = MakeCamera("Second", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->SetEnabled(true);  // enabled again, it now comes after the second
    EXPECT_EQ(Camera::main(), second);
    // Switching off the whole object takes the camera out of the choice just as disabling the
    // component did, which leaves the first one.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first);
}

TEST_F(CameraTest, WorldToScreenPointOfKnownPoints) {
    Camera* cam = MakeCamera("Main Camera", "MainCamera");  // at the origin, looking along +z
    ASSERT_EQ(cam->pixelWidth(), 1080);
    ASSERT_EQ(cam->pixelHeight(), 1920);
    // The default vertical field of view is 60 degrees, so half of it is 30 and the top edge at
    // distance 10 lies 5.77 units up. The side follows from the aspect ratio: 5.77 times 1080 /
    // 1920 is 3.25.
    const float up = 10.0f * std::tan(glm::radians(30.0f));  // the top edge at distance 10
    const float side = up * 1080.0f / 1920.0f;
    struct Case {
        const char* what;
        Vector3 world, screen;
    };
    // Screen x and y are pixels from the bottom-left corner, and z is the distance along the view
    // direction, negative behind the camera. Dividing by that negative depth is what flips the
    // last point from the top right to the bottom left.
    for (const Case& c : {
             Case{"centre", {0, 0, 10}, {540, 960, 10}},
             Case{"top edge", {0, up, 10}, {540, 1920, 10}},
             Case{"right edge", {side, 0, 10}, {1080, 960, 10}},
             Case{"bottom-left corner", {-side, -up, 10}, {0, 0, 10}},
             Case{"straight behind", {0, 0, -10}, {540, 960, -10}},
             // Behind the camera x and y come out mirrored, as in the common engines.
             Case{"behind, up and right", {side, up, -10}, {0, 0, -10}},
         }) {
        SCOPED_TRACE(c.what);
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        // The way back is checked only for points in front of the camera.
        if (c.screen.z > 0) ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world);
    }
    // The depth here is zero, so a plain perspective divide would give infinity.
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint(Vector3(1, 1, 0)).x))
        << "a point on the camera plane stays finite";
}

TEST_F(CameraTest, ConversionsFollowTheCameraPoseAndProjection) {
    Camera* cam = MakeCamera("Main Camera", "MainCamera");
    cam->transform()->SetPosition(Vector3(0, 2, 0));
    cam->transform()->SetEulerAngles(Vector3(0, 90, 0));  // looking along +x; its right is -z
    ExpectNear(cam->WorldToScreenPoint(Vector3(10, 2, 0)), Vector3(540, 960, 10));
    // With the camera's right along -z, a point at z = -1 has to appear to the right of the centre
    // column at 540.
    EXPECT_GT(cam->WorldToScreenPoint(Vector3(10, 2, -1)).x, 540.0f);

    const Ray ray = cam->ScreenPointToRay(Vector3(540, 960, 0));
    // The ray starts on the near plane, 0.3 in front of the camera, and not at the camera itself.
    ExpectNear(ray.origin, Vector3(0.3f, 2, 0));
    ExpectNear(ray.direction, Vector3(1, 0, 0));

    cam->SetOrthographic(true);
    cam->SetOrthographicSize(5.0f);
    // The orthographic size is half the height of the view. From y = 2 a size of 5 reaches y = 7,
    // so the point lies on the top edge at viewport height 1, and its depth is its distance of 3
    // along x.
    ExpectNear(cam->WorldToViewportPoint(Vector3(3, 7, 0)), Vector3(0.5f, 1.0f, 3.0f));
    ExpectNear(cam->ScreenPointToRay(Vector3(540, 0, 0)).direction, Vector3(1, 0, 0));
    // Orthographic rays are parallel, so the screen position moves the origin and leaves the
    // direction alone: the bottom row starts at 2 - 5 = -3.
    ExpectNear(cam->ScreenPointToRay(Vector3(540, 0, 0)).origin, Vector3(0.3f, -3, 0));

    // The backend's matrices agree with the conversions: the centre point lands mid-clip.
    cam->SetOrthographic(false);
    // The matrices are multiplied right to left, world to camera and then to clip space. Dividing
    // by w gives coordinates in which 0 is the middle of the screen.
    const glm::vec4 clip =
        cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(10, 2, 0, 1);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-5f);
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-5f);
    EXPECT_TRUE(cam->IsVisible(Bounds(Vector3(10, 2, 0), Vector3(1))));
    EXPECT_FALSE(cam->IsVisible(Bounds(Vector3(-10, 2, 0), Vector3(1))));
    EXPECT_FALSE(cam->IsVisible(Bounds(Vector3(2000, 2, 0), Vector3(1)))) << "past the far plane";
}

// The rig: a brain on the main camera and virtual cameras on their own objects.
class CameraRigTest : public CameraTest {
protected:
    std::vector<std::string> activations;  // "incoming<-outgoing"
    // The base class and its harness are constructed before these members, so the engine is
    // already running when the camera is created. The brain needs the camera's object and so must
    // be declared after it.
    Camera* cam = MakeCamera("Main Camera", "MainCamera");
    CameraBrain* brain = cam->gameObject()->AddComponent<CameraBrain>();

    // The listener is attached before the test body runs, so the very first activation is recorded
    // too. That one has no outgoing camera, which is why the null check is needed.
    void SetUp() override {
        brain->cameraActivated.AddListener([this](VirtualCamera* in, VirtualCamera* out) {
            activations.push_back(in->name() + "<-" + (out != nullptr ? out->name() : "none"));
        });
    }

    VirtualCamera* Vcam(const char* name, const Vector3& at, int priority = 10,
                        bool active = true) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        // The object gets its active state before the component is added, so a camera asked to
        // start inactive is at no point a candidate for the brain.
        go->SetActive(active);
        VirtualCamera* v = go->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        return v;
    }
};

TEST_F(CameraRigTest, LiveCameraIsTheHighestPriorityAndTheLatestActivatedAmongEquals) {
    VirtualCamera* menu = Vcam("Menu", {0, 5, -10});
    VirtualCamera* play = Vcam("Play", {0, 8, -6});
    // Both have priority 10, so the camera activated last wins.
    h.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), play);
    EXPECT_FALSE(brain->IsBlending()) << "the first camera takes over at once";
    ExpectNear(cam->transform()->position(), Vector3(0, 8, -6));

    // Priority outranks recency: 20 beats 10 although the other camera was activated later.
    menu->SetPriority(20);
    h.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), menu);
    EXPECT_TRUE(menu->isLive());
    EXPECT_TRUE(play->isLive()) << "blended from";

    // Off and on again between two steps: the brain compares only at the step and sees the same
    // winner, so no activation is reported. The list at the end would show an extra entry
    // otherwise.
    menu->gameObject()->SetActive(false);
    menu->gameObject()->SetActive(true);  // re-activated: still highest, nothing changes
    h.Step();
    play->gameObject()->SetActive(false);
    play->gameObject()->SetActive(true);  // now the latest, but of lower priority
    h.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), menu);
    menu->gameObject()->SetActive(false);
    h.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), play);
    EXPECT_EQ(activations, (std::vector<std::string>{"Play<-none", "Menu<-Play", "Play<-Menu"}));
}

// The menu-to-gameplay switch: one camera object off, the other on, while time runs.
TEST_F(CameraRigTest, BlendStartsOnTheOldViewAndEndsOnTheNewOneAfterTheBlendTime) {
    brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 1.0f});
    VirtualCamera* menu = Vcam("Menu", {0, 0, 0});
    VirtualCamera* play = Vcam("Play", {10, 0, 0}, 10, false);
    play->transform()->SetEulerAngles(Vector3(0, 90, 0));
    play->SetFieldOfView(40.0f);
    h.Step(1, 0.1f);
    ASSERT_EQ(brain->activeVirtualCamera(), menu);

    // The two switches happen between steps, so the brain sees one change from the old camera to
    // the new one and no moment without a camera.
    menu->gameObject()->SetActive(false);
    play->gameObject()->SetActive(true);
    h.Step(1, 0.1f);  // the frame of the change still shows the old view
    EXPECT_EQ(brain->activeVirtualCamera(), play);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(cam->transform()->position(), Vector3(0, 0, 0));
    // The old view still has the default field of view of 60 degrees.
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 60.0f);

    h.Step(5, 0.1f);  // halfway: the ease in-out is at one half
    ExpectNear(cam->transform()->position(), Vector3(5, 0, 0));
    // Position, field of view and rotation share one blend weight: at one half, 60 and 40 degrees
    // give 50, and a yaw from 0 to 90 gives 45.
    EXPECT_NEAR(cam->fieldOfView(), 50.0f, 1e-3f);
    EXPECT_NEAR(cam->transform()->eulerAngles().y, 45.0f, 1e-2f);
    h.Step(1, 0.1f);  // 0.6 s: past the middle the ease is ahead of linear
    // The ease is 3t² - 2t³: at t = 0.6 that is 1.08 - 0.432 = 0.648, so x is 6.48 of 10, where a
    // linear blend would be at 6.
    EXPECT_NEAR(cam->transform()->position().x, 6.48f, 1e-3f);

    h.Step(3, 0.1f);  // 0.9 s
    EXPECT_TRUE(brain->IsBlending());
    h.Step(1, 0.1f);  // 1.0 s
    EXPECT_FALSE(brain->IsBlending());
    // Compared with plain equality: a finished blend must show the new camera's position itself,
    // with no rounding left over from the mixing.
    EXPECT_EQ(cam->transform()->position(), Vector3(10, 0, 0));
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 40.0f);
    EXPECT_EQ(activations, (std::vector<std::string>{"Menu<-none", "Play<-Menu"}));
}

TEST_F(CameraRigTest, BlendsRunOnGameTimeUnlessTheBrainIgnoresTheTimeScale) {
    brain->SetDefaultBlend({CameraBlendStyle::Linear, 1.0f});
    Vcam("Menu", {0, 0, 0});
    h.Step(1, 0.1f);
    Vcam("Play", {10, 0, 0});
    h.Step(1, 0.1f);
    // The scale drops to zero right after the step that started the blend, so the blend is held at
    // its very start.
    Time::SetTimeScale(0.0f);
    h.Step(5, 0.1f);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(cam->transform()->position().x, 0.0f, 1e-5f);

    brain->SetIgnoreTimeScale(true);
    // The frozen time is not made up for. Five unscaled steps of 0.1 s bring the linear blend from
    // 0 to one half, x = 5.
    h.Step(5, 0.1f);
    EXPECT_NEAR(cam->transform()->position().x, 5.0f, 1e-4f);
    h.Step(5, 0.1f);
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(CameraRigTest, ACameraActivatedMidBlendTakesOverWithoutAJump) {
    brain->SetDefaultBlend({CameraBlendStyle::Linear, 1.0f});
    Vcam("A", {0, 0, 0});
    h.Step(1, 0.1f);
    Vcam("B", {10, 0, 0});
    h.Step(6, 0.1f);  // the change, then half the blend
    const Vector3 midway = cam->transform()->position();
    ASSERT_NEAR(midway.x, 5.0f, 1e-4f);

    Vcam("C", {0, 10, 0});
    h.Step(1, 0.1f);
    // The new blend starts from the view on screen, (5, 0, 0), and not from the position of either
    // earlier camera.
    ExpectNear(cam->transform()->position(), midway);
    h.Step(5, 0.1f);
    // Half of the second blend lies between (5, 0, 0) and (0, 10, 0), at (2.5, 5, 0).
    ExpectNear(cam->transform()->position(), (midway + Vector3(0, 10, 0)) * 0.5f);
    h.Step(5, 0.1f);
    ExpectNear(cam->transform()->position(), Vector3(0, 10, 0));
}

TEST_F(CameraRigTest, FollowTurnsTheOffsetWithTheTargetsHeadingAndLooksAtIt) {
    GameObject* crowd = GameObject::Create("CameraTarget");
    crowd->transform()->SetPosition(Vector3(3, 0, 20));
    crowd->transform()->SetEulerAngles(Vector3(0, 90, 0));  // the road turned towards +x
    VirtualCamera* play = Vcam("Play", {0, 0, 0});
    play->SetFollow(crowd->transform());
    play->SetLookAt(crowd->transform());
    play->SetFollowOffset(Vector3(0, 5, -10));
    h.Step();
    // The target's yaw of 90 degrees turns the offset (0, 5, -10) into (-10, 5, 0). Added to the
    // target at (3, 0, 20), that gives (-7, 5, 20), still behind it along its heading.
    ExpectNear(cam->transform()->position(), Vector3(-7, 5, 20));
    ExpectNear(cam->transform()->forward(), glm::normalize(Vector3(10, -5, 0)));
    // Following moves the virtual camera's own transform as well, not just the real camera.
    ExpectNear(play->transform()->position(), Vector3(-7, 5, 20));

    // With damping, a sudden move of the target is 99 % covered in the damping time.
    play->SetPositionDamping(1.0f);
    crowd->transform()->SetPosition(Vector3(3, 0, 30));
    h.Step(1, 0.1f);
    const float firstStep = cam->transform()->position().z - 20.0f;
    // The exponent is ln(100) times 0.1 s over the damping time of 1 s. The first step therefore
    // covers about 37 % of the 10 units, close to 3.69.
    EXPECT_NEAR(firstStep, 10.0f * (1.0f - std::exp(-0.46051702f)), 1e-3f);
    h.Step(9, 0.1f);
    // After ten steps, the whole damping time, one percent of the 10 units is left, which is 0.1.
    EXPECT_NEAR(cam->transform()->position().z, 30.0f - 0.1f, 1e-3f);
}

}  // namespace
