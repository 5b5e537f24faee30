// The shell's small components: the toggle that swaps two objects (and taps), the spinning object
// and the camera's depth switch.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "shell/Audio/AudioManager.h"
#include "shell/Components/DepthTexture.h"
#include "shell/Components/Rotate.h"
#include "shell/Components/ToggleActiveObject.h"

using Kestrelway::Audio::AudioManager;

namespace {

class SmallComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioManager::SetButtonTapSfx([this] { ++taps; });
    }
    // The hook is static and its lambda holds `this`, so it is emptied before the fixture goes; a
    // later tap would otherwise write to a destroyed object.
    void TearDown() override { AudioManager::SetButtonTapSfx({}); }

    EngineHarness h;
    int taps = 0;
};

TEST_F(SmallComponentsTest, TheToggleShowsOneOfItsObjectsAndTapsOnEachChange) {
    for (const bool startsOn : {true, false}) {
        SCOPED_TRACE(startsOn);
        // One fixture serves both passes, so the count from the pass before must not carry over.
        taps = 0;
        // Built inactive and wired, as a scene file would be, then woken.
        GameObject* go = GameObject::Create("Switch");
        go->SetActive(false);
        go->AddComponent<RectTransform>();
        auto* toggle = go->AddComponent<Toggle>();
        toggle->SetIsOnWithoutNotify(startsOn);
        GameObject* on = GameObject::Create("On");
        GameObject* off = GameObject::Create("Off");
        auto* swap = go->AddComponent<ToggleActiveObject>();
        swap->onObject = on;
        swap->offObject = off;
        go->SetActive(true);
        EXPECT_EQ(on->activeSelf(), startsOn);
        EXPECT_EQ(off->activeSelf(), !startsOn);
        h.Step(1);
        EXPECT_EQ(taps, 0) << "showing the first state is silent";

        // With startsOn true this turns the toggle off: On hides, Off shows and the tap count goes
        // from 0 to 1. The second pass runs the mirror image.
        toggle->SetIsOn(!startsOn);
        EXPECT_EQ(on->activeSelf(), !startsOn);
        EXPECT_EQ(off->activeSelf(), startsOn);
        EXPECT_EQ(taps, 1);
        swap->SetInteractable(false);
        EXPECT_FALSE(toggle->interactable());
    }
}

TEST_F(SmallComponentsTest, ATogglesSwitchCanBeLockedBeforeItWakes) {
    GameObject* go = GameObject::Create("Switch");
    go->SetActive(false);
    go->AddComponent<RectTransform>();
    auto* toggle = go->AddComponent<Toggle>();
    auto* swap = go->AddComponent<ToggleActiveObject>();
    swap->onObject = GameObject::Create("On");
    swap->offObject = GameObject::Create("Off");
    // The object has not been active since the component was added, so this call itself has to do
    // the set-up and reach the toggle before it can lock it; isInit records that.
    swap->SetInteractable(false);
    EXPECT_FALSE(toggle->interactable());
    EXPECT_TRUE(swap->isInit);
    go->SetActive(true);
    toggle->SetIsOn(false);
    EXPECT_FALSE(swap->onObject->activeSelf()) << "initialised once, still listening";
}

TEST_F(SmallComponentsTest, ASpinTurnsAboutTheObjectsOwnAxesByGameTime) {
    GameObject* go = GameObject::Create("Spinner");
    go->transform()->SetEulerAngles({90.0f, 0.0f, 0.0f});  // its own z now points down
    auto* spin = go->AddComponent<Rotate>();
    spin->speed = 2.0f;
    spin->eulerAngles = {0.0f, 0.0f, 45.0f};
    // 30 frames of 1/60 s make 0.5 s, and 45 degrees times speed 2 times 0.5 s gives 45 degrees,
    // whose sine and cosine are both 0.7071.
    h.Step(30, 1.0f / 60.0f);  // half a second: 45 degrees about its own z
    // The pitch about x left right at (1, 0, 0). A turn about the object's own z swings it in the
    // x-z plane, while one about the world's z would bring y to 0.7071.
    const Vector3 right = go->transform()->right();
    EXPECT_NEAR(right.x, 0.7071f, 1e-3f);
    EXPECT_NEAR(right.y, 0.0f, 1e-3f) << "turned about its own axis, not the world's";
    EXPECT_NEAR(std::abs(right.z), 0.7071f, 1e-3f);
    Time::SetTimeScale(0.0f);
    h.Step(10);
    EXPECT_EQ(go->transform()->right(), right) << "no game time, no turn";
    // The time scale is static, so it is put back to 1 and not left at 0 for code that runs later.
    Time::SetTimeScale(1.0f);
}

TEST_F(SmallComponentsTest, TheDepthSwitchAsksTheCameraOnItsObjectForADepthTexture) {
    GameObject* go = GameObject::Create("Camera");
    auto* camera = go->AddComponent<Camera>();
    // Starting with a flag already set shows that the component adds its own to the mode and does
    // not replace it.
    camera->SetDepthTextureMode(DepthTextureMode::DepthNormals);
    go->AddComponent<DepthTexture>();
    h.Step(1);
    EXPECT_EQ(camera->depthTextureMode(), DepthTextureMode::DepthNormals | DepthTextureMode::Depth);

    h.ClearLog();
    GameObject::Create("NoCamera")->AddComponent<DepthTexture>();
    h.Step(1);
    EXPECT_TRUE(h.Logged("DepthTexture on \"NoCamera\": there is no camera on the object"));
}

}  // namespace
