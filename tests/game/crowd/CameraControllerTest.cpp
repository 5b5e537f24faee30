/*
 * Checks the camera switch twice: on a small hand-built rig, and in the real play scene. The
 * controller activates one virtual camera object and deactivates the other, and the camera brain
 * then blends to the one left active. The switch is immediate, but the brain follows on a later
 * frame, so tests step the harness before they read its output. In the play scene a touch starts
 * the level, and views are measured relative to the crowd.
 */
#include "game/crowd/CameraController.h"

#include <gtest/gtest.h>

#include "game/crowd/CharacterController.h"
#include "game/session/GameEventsManager.h"
#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

class CameraControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* main = GameObject::Create("Main Camera");
        main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        // The one-second blend is what the tests wait out; reading the output any earlier would
        // give a place between the two cameras.
        brain->SetDefaultBlend({CameraBlendStyle::EaseInOut, 1.0f});
        menu = MakeCamera("MenuCamera", {0.0f, 3.0f, 8.0f});
        gameplay = MakeCamera("GameplayCamera", {0.0f, 13.0f, -13.0f});
        // Just one of the two cameras may be active at the start, or the brain would have two to
        // choose from and the first check would not be certain.
        gameplay->gameObject()->SetActive(false);
        GameObject* rig = GameObject::Create("CameraRig");
        rig->SetActive(false);  // wired before it wakes, as the scene's builder does
        controller = rig->AddComponent<CameraController>();
        controller->_menuCamera = menu->gameObject();
        controller->_gameplayCamera = gameplay->gameObject();
        rig->SetActive(true);
        // The brain needs a frame to pick up the menu camera as its active one.
        h.Step();
    }

    VirtualCamera* MakeCamera(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<VirtualCamera>();
    }

    EngineHarness h;
    CameraBrain* brain = nullptr;
    VirtualCamera* menu = nullptr;
    VirtualCamera* gameplay = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, TheLevelStartBlendsToTheGameplayCameraAndBackOnRequest) {
    EXPECT_EQ(brain->activeVirtualCamera(), menu);
    GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted, 42);
    // The handler runs inside the trigger call, so the objects have changed before any frame
    // passes. The brain's choice is checked after the step.
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(gameplay->gameObject()->activeSelf());
    h.Step();
    EXPECT_EQ(brain->activeVirtualCamera(), gameplay);
    EXPECT_TRUE(brain->IsBlending());
    h.Step(61);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->output().position, Vector3(0.0f, 13.0f, -13.0f));

    // Called directly, as going back is a request from other code and not an answer to an event.
    controller->TransitionToMainMenuCam();
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_FALSE(gameplay->gameObject()->activeSelf());
}

TEST_F(CameraControllerTest, ItStopsListeningWhenDestroyed) {
    // What the controller does when destroyed, done while it lives so a stale handler would show.
    controller->OnDestroy();
    GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_FALSE(gameplay->gameObject()->activeSelf());
}

class PlaySceneCameraTest : public PlaySceneTestBase {
protected:
    // Being a member of the derived class, the harness doesn't exist yet in the base's
    // constructor, but it is up by the time SetUp runs.
    EngineHarness h;
};

TEST_F(PlaySceneCameraTest, TheMenuViewStandsCloseBehindTheCrowdAndTheRunViewHigherAndFurther) {
    h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
    h.Step(40);  // the scene's input shield is down by then
    const Transform* crowd = PlaySceneController::Instance()->GetCharacterController()->transform();
    const CameraBrain* brain = GameObject::Find("Main Camera")->GetComponent<CameraBrain>();
    ASSERT_NE(brain, nullptr);
    // Taken relative to the crowd, because the crowd will have moved on by the time the run view
    // is measured.
    const Vector3 menuView = brain->output().position - crowd->position();
    EXPECT_LT(menuView.z, 0.0f) << "behind the crowd";
    EXPECT_GT(menuView.y, 1.0f);
    // The forward direction has length 1, so a z above 0.8 keeps the view within about 37 degrees
    // of the road.
    EXPECT_GT((brain->output().rotation * Math::kForward).z, 0.8f) << "looking down the road";

    // Pressing and letting go starts the level, which the check below confirms before any camera
    // is judged.
    Input::InjectPointerDown(0, {540.0f, 500.0f});
    h.Step(2);
    Input::InjectPointerUp(0);
    h.Step(90);  // past the blend
    ASSERT_TRUE(PlaySceneController::Instance()->IsLevelStarted());
    EXPECT_EQ(brain->activeVirtualCamera()->name(), "GameplayCamera");
    EXPECT_FALSE(brain->IsBlending());
    const Vector3 runView = brain->output().position - crowd->position();
    EXPECT_LT(runView.z, -5.0f) << "behind the crowd";
    EXPECT_GT(runView.y, 8.0f) << "and above it";
    EXPECT_GT(runView.y, menuView.y);
    EXPECT_LT(runView.z, menuView.z) << "further back than the menu view";
    const Vector3 looking = brain->output().rotation * Math::kForward;
    EXPECT_GT(looking.z, 0.6f) << "down the road";
    // A y below -0.3 means the view is tilted down by more than about 17 degrees.
    EXPECT_LT(looking.y, -0.3f) << "and down at the crowd";
}

}  // namespace
