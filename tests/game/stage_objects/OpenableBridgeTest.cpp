/*
 * Tests a drawbridge in two halves and the button that lowers it, first apart, then joined, then
 * in the loaded play scene. The bridge tests clone the template, set its start flag, import a JSON
 * record and then step frames, since the doors swing over time while the colliders switch at once.
 * The button tests walk crowds of stickmen into the button's trigger and count the calls or sounds
 * that follow. The expected numbers rest on one layout: two doors hinged at the gap's edges, the
 * back one turned half round, each carrying half the length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/audio/SoundTemplates.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/IOpenableWithButton.h"
#include "game/stage_objects/OpenableBridge.h"
#include "game/stage_objects/PlatformButton.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/audio/AudioMixer.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/crowd/CrowdTestSupport.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The bridge stands at z 20, so the default button at local z -6 ends up at world z 14.
std::string Record(float length, const Vector3& button = {3.0f, 0.0f, -6.0f}) {
    OpenableBridge::OpenableBridgeData record;
    record.Postion = {0.0f, 0.0f, 20.0f};
    record.ButtonLocalPostion = button;
    record.BridgeLength = length;
    return Json::ToJson(record);
}

// The flag is set on the clone, before the caller's ImportData, because the set-up reads it to
// choose the starting pose. Gives null if the template does not load, so callers assert on the
// result first.
OpenableBridge* MakeBridge(bool startsShut = false) {
    RegisterBridgeTemplates();
    GameObject* original = Resources::Load("LevelObjects/OpenableBridge");
    if (original == nullptr) return nullptr;
    GameObject* go = Object::Instantiate(original);
    auto* bridge = go->GetComponent<OpenableBridge>();
    bridge->_isActivated = startsShut;
    return bridge;
}

std::vector<Collider*> ModelColliders(const OpenableBridge& bridge) {
    std::vector<Collider*> out;
    for (const Ref<GameObject>* model : {&bridge._frontBridgeModel, &bridge._backBridgeModel}) {
        for (Collider* c : (*model)->GetComponentsInChildren<Collider>(true))
            out.push_back(c);
    }
    return out;
}

// An empty list fails either way, since all_of is true on an empty range and a bridge without
// colliders would pass. A mix of on and off fails both ways too, so asking for false is not the
// opposite of asking for true.
bool CollidersEnabled(const OpenableBridge& bridge, bool enabled) {
    const std::vector<Collider*> colliders = ModelColliders(bridge);
    return !colliders.empty() && std::all_of(colliders.begin(), colliders.end(),
                                             [&](Collider* c) { return c->enabled() == enabled; });
}

// Compares rotations rather than Euler triples, because different triples can describe the same
// pose.
float AngleTo(const Ref<GameObject>& door, const Vector3& euler) {
    return Math::Angle(door->transform()->localRotation(), Math::Euler(euler));
}

class OpenableBridgeTest : public ::testing::Test {
protected:
    EngineHarness h;
};

// Each half covers half the length, with its centre a quarter of the length from its hinge. For
// length 10 the scale is 5 and the centre 2.5, so the front deck runs from z 20 to 25. The back
// door sits at local z 10 and faces the other way, so its deck runs from 30 back to 25.
TEST_F(OpenableBridgeTest, SetUpStretchesBothHalvesToMeetInTheMiddle) {
    struct Case {
        float length;
        float modelZ;
        float modelScale;
    };
    for (const Case& c : {Case{10.0f, 2.5f, 5.0f}, Case{6.0f, 1.5f, 3.0f}}) {
        SCOPED_TRACE("length " + std::to_string(c.length));
        // Starts shut so that the decks lie flat and their bounds can be measured along z.
        OpenableBridge* bridge = MakeBridge(true);
        ASSERT_NE(bridge, nullptr);
        bridge->ImportData(Record(c.length));
        EXPECT_FLOAT_EQ(bridge->_bridgeLength, c.length);
        ExpectNear(bridge->transform()->position(), {0.0f, 0.0f, 20.0f});
        ExpectNear(bridge->_button->transform()->localPosition(), {3.0f, 0.0f, -6.0f});
        for (const Ref<GameObject>* model :
             {&bridge->_frontBridgeModel, &bridge->_backBridgeModel}) {
            ExpectNear((*model)->transform()->localPosition(), {0.0f, 0.0f, c.modelZ});
            ExpectNear((*model)->transform()->localScale(), {1.0f, 1.0f, c.modelScale});
        }
        ExpectNear(bridge->_frontBridgeDoor->transform()->localPosition(), Vector3(0.0f));
        ExpectNear(bridge->_backBridgeDoor->transform()->localPosition(), {0.0f, 0.0f, c.length});

        // Shut, the two decks cover the gap from edge to edge, tops level with the road.
        h.Step(60, kFrame);
        for (const Ref<GameObject>* model :
             {&bridge->_frontBridgeModel, &bridge->_backBridgeModel}) {
            const Bounds b = (*model)->GetComponent<Collider>()->bounds();
            EXPECT_NEAR(b.max().y, 0.0f, 1e-3f);
            EXPECT_GE(b.size().x, 10.0f - 1e-3f);
        }
        const Bounds front = bridge->_frontBridgeModel->GetComponent<Collider>()->bounds();
        const Bounds back = bridge->_backBridgeModel->GetComponent<Collider>()->bounds();
        EXPECT_NEAR(front.min().z, 20.0f, 1e-3f);
        // The seam is at z 25 for length 10 and at 23 for length 6; a gap or an overlap would fail
        // here.
        EXPECT_NEAR(front.max().z, back.min().z, 1e-3f);
        EXPECT_NEAR(back.max().z, 20.0f + c.length, 1e-3f);
        Object::Destroy(bridge->gameObject());
        h.Step();
    }
}

// Follows one bridge from open to shut and back to open. Each swing is given 48 frames, 0.8 s, and
// must be at rest by then.
TEST_F(OpenableBridgeTest, ItHangsOpenUntilActivatedThenSwingsShutWithABounce) {
    OpenableBridge* bridge = MakeBridge();
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(Record(10.0f));
    EXPECT_FALSE(bridge->currentIsActivated());
    h.Step(60, kFrame);
    // The back door keeps its half turn of 180 in both poses; the pitch alone tells open (90) from
    // shut (0).
    EXPECT_LT(AngleTo(bridge->_frontBridgeDoor, {90.0f, 0.0f, 0.0f}), 0.01f);
    EXPECT_LT(AngleTo(bridge->_backBridgeDoor, {90.0f, 180.0f, 0.0f}), 0.01f);
    EXPECT_TRUE(CollidersEnabled(*bridge, false));
    // Open, each half hangs into the gap below its hinge.
    EXPECT_LT(bridge->_frontBridgeModel->transform()->position().y, -2.0f);
    // With length 10 a half's centre is 2.5 from its hinge, so hanging straight down puts it near
    // y -2.5.
    EXPECT_LT(bridge->_backBridgeModel->transform()->position().y, -2.0f);

    bridge->Activate();
    // Checked before any frame is stepped, so the colliders must come on in Activate itself and
    // not at the end of the swing.
    EXPECT_TRUE(CollidersEnabled(*bridge, true)) << "walkable at once";
    EXPECT_FALSE(bridge->_isActivated) << "activating leaves the flag alone";
    // Starts below the lowest tip possible here: a half 5 long hangs to about y -5.
    float highestTip = -10.0f;
    for (int frame = 0; frame < 48; ++frame) {  // 0.8 s
        h.Step(1, kFrame);
        // Each half turns about its hinge only: the back one never twists about the road.
        const Transform* back = bridge->_backBridgeDoor->transform();
        // A turn about the hinge leaves the door's right axis still, at world -x because of the
        // half turn. Yaw or roll creeping in between the two poses would move it.
        ExpectNear(back->rotation() * Math::kRight, {-1.0f, 0.0f, 0.0f}, 1e-3f);
        const Transform* front = bridge->_frontBridgeDoor->transform();
        // Local z 5 is the far end of the front half, so a height above 0 means the deck has swung
        // past level.
        highestTip = std::max(highestTip, front->TransformPoint({0.0f, 0.0f, 5.0f}).y);
    }
    // On a half 5 long, a tip between 0.2 and 1.5 high means an overshoot of roughly 2 to 17
    // degrees.
    EXPECT_GT(highestTip, 0.2f) << "swings a little past level";
    EXPECT_LT(highestTip, 1.5f);
    EXPECT_LT(AngleTo(bridge->_frontBridgeDoor, {0.0f, 0.0f, 0.0f}), 0.01f);
    EXPECT_LT(AngleTo(bridge->_backBridgeDoor, {0.0f, 180.0f, 0.0f}), 0.01f);

    // Raised by hand because Activate left it false; otherwise the check that Deactivate clears it
    // would prove nothing.
    bridge->_isActivated = true;
    bridge->Deactivate();
    EXPECT_FALSE(bridge->_isActivated);
    EXPECT_TRUE(CollidersEnabled(*bridge, false));
    h.Step(48, kFrame);
    EXPECT_LT(AngleTo(bridge->_frontBridgeDoor, {90.0f, 0.0f, 0.0f}), 0.01f);
    EXPECT_LT(AngleTo(bridge->_backBridgeDoor, {90.0f, 180.0f, 0.0f}), 0.01f);
}

// The flag, set before the import, must count at once: state and colliders are checked before the
// first frame, and the door is still level a second later.
TEST_F(OpenableBridgeTest, ATemplateThatStartsShutIsShutFromItsSetUp) {
    OpenableBridge* bridge = MakeBridge(true);
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(Record(10.0f));
    EXPECT_TRUE(bridge->currentIsActivated());
    EXPECT_TRUE(CollidersEnabled(*bridge, true));
    h.Step(60, kFrame);
    EXPECT_LT(AngleTo(bridge->_frontBridgeDoor, {0.0f, 0.0f, 0.0f}), 0.01f);
}

// The bridge and its button are moved after the import, so an export that echoed the imported
// record would fail. The length is not touched and must come back as 12. Both sides go through the
// same serializer, so the strings can be compared directly.
TEST_F(OpenableBridgeTest, ExportWritesWhereTheBridgeAndItsButtonNowStand) {
    OpenableBridge* bridge = MakeBridge();
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(Record(12.0f));
    bridge->transform()->SetPosition({0.0f, 0.0f, 50.0f});
    bridge->_button->transform()->SetLocalPosition({-2.0f, 0.0f, -4.0f});
    std::string id, data;
    bridge->ExportData(id, data);
    EXPECT_EQ(id, "OpenableBridge");
    OpenableBridge::OpenableBridgeData expected;
    expected.Postion = {0.0f, 0.0f, 50.0f};
    expected.ButtonLocalPostion = {-2.0f, 0.0f, -4.0f};
    expected.BridgeLength = 12.0f;
    EXPECT_EQ(data, Json::ToJson(expected));
}

// Each record has one bad field and must cause exactly one error, naming both the bridge and that
// field. 3.0e38 and 1.0e30 still fit in a float, so a check for infinity alone would let them
// through. The last record gives no length at all and still ends with 10.
TEST_F(OpenableBridgeTest, ABadRecordIsLoggedWithItsFieldAndTheBridgeFallsBackSafely) {
    struct Case {
        std::string data;
        const char* field;
        float length;
    };
    const Case cases[] = {
        {R"({"BridgeLength":-5.0})", "BridgeLength", 10.0f},
        {R"({"BridgeLength":0.0})", "BridgeLength", 10.0f},
        {R"({"BridgeLength":3.0e38})", "BridgeLength", 10.0f},
        {R"({"BridgeLength":null})", "BridgeLength", 10.0f},
        {R"({"BridgeLength":"long"})", "BridgeLength", 10.0f},
        {R"({"ButtonLocalPostion":{"x":1.0e30,"y":0.0,"z":0.0}})", "ButtonLocalPostion", 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // Cleared for each case, so the count below belongs to this record alone.
        h.ClearLog();
        OpenableBridge* bridge = MakeBridge();
        ASSERT_NE(bridge, nullptr);
        bridge->ImportData(c.data);
        // A few frames run before counting, so an error raised after the import, while stepping,
        // would also show up.
        h.Step(3, kFrame);
        int errors = 0;
        for (const EngineHarness::LogLine& line : h.log()) {
            if (line.type != LogType::Error) continue;
            ++errors;
            EXPECT_NE(line.message.find("OpenableBridge"), std::string::npos) << line.message;
            EXPECT_NE(line.message.find(c.field), std::string::npos) << line.message;
        }
        EXPECT_EQ(errors, 1);
        EXPECT_FLOAT_EQ(bridge->_bridgeLength, c.length);
        EXPECT_TRUE(Math::Finite(bridge->_button->transform()->position()));
        Object::Destroy(bridge->gameObject());
        h.Step();
    }
}

// --------------------------------------------------------------------------------------------
// The button

// Counts what its button asks of it.
class OpenableSpy : public Component, public IOpenableWithButton {
public:
    // Counters rather than flags, so that a second press shows as 2.
    int activations = 0;
    int deactivations = 0;
    void Activate() override { ++activations; }
    void Deactivate() override { ++deactivations; }
};

// Supplies a road, the sound manager and a way to walk a crowd over a button.
class PlatformButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* ground = GameObject::Create("Road");
        ground->SetLayer(GameConstants::GROUND_LAYER);
        // Half the box's height of 0.5 puts its top at y 0, where the crowds stand. It reaches
        // from z -30 to 30, which bounds how far a test can walk.
        ground->transform()->SetPosition({0.0f, -0.25f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({10.0f, 0.5f, 60.0f});
        sound = EnsureSoundVibrationManager();
    }

    // Moves the crowd's centre to `z`, over a second so that its stickmen follow.
    void WalkTo(TestCrowd& crowd, float z) {
        Transform* root = crowd.root->transform();
        const Vector3 from = root->position();
        // Counts from 1 to 60 so that the last frame lands exactly on z. The start is read once,
        // which keeps the steps even: from -10 to 10 the crowd moves a third of a unit each frame.
        for (int frame = 1; frame <= 60; ++frame) {
            root->SetPosition(
                glm::mix(from, Vector3(from.x, from.y, z), static_cast<float>(frame) / 60.0f));
            h.Step(1, kFrame);
        }
    }

    // Counts starts since the audio log was last cleared, whichever of the two play calls made
    // them. The sound manager and its clip must exist, as both are dereferenced here.
    int ButtonSounds() const {
        int plays = 0;
        const std::string clip = sound->_obstacleButtonActivate->name();
        for (const AudioEvent& e : AudioMixer::log().events())
            plays +=
                (e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::PlayOneShot) &&
                        e.clip == clip
                    ? 1
                    : 0;
        return plays;
    }

    EngineHarness h;
    SoundVibrationManager* sound = nullptr;
};

// Only a player stickman presses it, and only the first contact counts.
TEST_F(PlatformButtonTest, TheFirstPlayerStickmanPressesItOnce) {
    GameObject* target = GameObject::Create("Target");
    auto* spy = target->AddComponent<OpenableSpy>();
    GameObject* buttonObject = GameObject::Create("Button");
    buttonObject->SetActive(false);  // wired before it wakes
    buttonObject->transform()->SetPosition({0.0f, 0.0f, 10.0f});
    auto* trigger = buttonObject->AddComponent<BoxCollider>();
    trigger->SetIsTrigger(true);
    // The box rises from the ground to y 1.6 and, with the button at z 10, spans z 8.5 to 11.5.
    trigger->SetCenter({0.0f, 0.8f, 0.0f});
    trigger->SetSize({3.0f, 1.6f, 3.0f});
    auto* button = buttonObject->AddComponent<PlatformButton>();
    // Must be set before the object is activated: a button that wakes without a target disables
    // itself.
    button->_ObjectToOpen = target;
    buttonObject->SetActive(true);

    // The enemies walk first while the players wait at z -10, well short of the trigger, so a
    // press during that walk could come only from an enemy.
    TestCrowd enemies = MakeCrowd(3, true, {0.0f, 0.0f, 0.0f}, true);
    TestCrowd players = MakeCrowd(6, false, {0.0f, 0.0f, -10.0f}, true);
    h.Step(30, kFrame);
    WalkTo(enemies, 10.0f);
    EXPECT_FALSE(button->isActivated()) << "an enemy stickman does not press it";
    // Removed before the players set off, since they stand on the spot the players walk to.
    Object::Destroy(enemies.root);
    h.Step();

    WalkTo(players, 10.0f);
    EXPECT_TRUE(button->isActivated());
    EXPECT_EQ(spy->activations, 1) << "six stickmen on it, one press";
    // z 20 is well beyond the trigger's far edge at 11.5, so the walk back is a fresh entry and
    // not a contact that never ended.
    WalkTo(players, 20.0f);
    WalkTo(players, 10.0f);
    EXPECT_EQ(spy->activations, 1) << "coming back does not press it again";
    EXPECT_EQ(spy->deactivations, 0);
}

// Two ways to be wired wrongly: no target at all, and a target with nothing on it that a button
// can open. The button must turn itself off as it wakes, as no frame is stepped before the checks.
TEST_F(PlatformButtonTest, AButtonWithNothingToOpenSaysSoAndStaysOff) {
    h.ClearLog();
    GameObject* buttonObject = GameObject::Create("LoneButton");
    auto* button = buttonObject->AddComponent<PlatformButton>();
    EXPECT_FALSE(button->enabled());
    EXPECT_EQ(h.CountLogged("field '_ObjectToOpen' is not set"), 1);

    GameObject* plain = GameObject::Create("NotABridge");
    GameObject* other = GameObject::Create("Inactive");
    // Kept inactive until its target is set, so that it wakes with a target and fails for the
    // second reason, not the first.
    other->SetActive(false);
    auto* wrong = other->AddComponent<PlatformButton>();
    wrong->_ObjectToOpen = plain;
    other->SetActive(true);
    EXPECT_FALSE(wrong->enabled()) << "its target opens with no button";
}

// The real drawbridge and its button: a crowd running over the button lowers the bridge, with
// one button sound however many stickmen step on it.
TEST_F(PlatformButtonTest, ACrowdOnTheButtonLowersTheDrawbridgeWithOneSound) {
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->_obstacleButtonActivate, nullptr);
    OpenableBridge* bridge = MakeBridge();
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(Record(10.0f, {0.0f, 0.0f, -6.0f}));  // button at z 14
    TestCrowd crowd = MakeCrowd(12, false, {0.0f, 0.0f, 4.0f}, true);
    h.Step(30, kFrame);
    // Cleared after the crowd has settled, so the counts below start with the walk.
    AudioMixer::log().Clear();
    EXPECT_TRUE(CollidersEnabled(*bridge, false));

    WalkTo(crowd, 14.0f);
    auto* button = bridge->_button->GetComponent<PlatformButton>();
    EXPECT_TRUE(button->isActivated());
    EXPECT_EQ(ButtonSounds(), 1);
    EXPECT_TRUE(CollidersEnabled(*bridge, true));
    // One second, longer than the 0.8 s that a swing is given above.
    h.Step(60, kFrame);
    EXPECT_LT(AngleTo(bridge->_frontBridgeDoor, {0.0f, 0.0f, 0.0f}), 0.01f);
    // Pressed: its top sank and took the pressed colour.
    const GameObject* top = button->_buttonTop.Get();
    // The top rests at 0.05 until pressed and sinks by the press depth from there.
    EXPECT_NEAR(top->transform()->localPosition().y, 0.05f - PlatformButton::PRESS_DEPTH, 1e-4f);
    EXPECT_EQ(top->GetComponent<MeshRenderer>()->DrawnColor("_Color"), button->_pressedColor);

    WalkTo(crowd, 4.0f);
    // The audio log is not cleared between the walks, so a replay on this second crossing would
    // make the count 2.
    WalkTo(crowd, 14.0f);
    EXPECT_EQ(ButtonSounds(), 1) << "later stickmen do not replay it";
}

// --------------------------------------------------------------------------------------------

class OpenableBridgeInPlayTest : public PlaySceneTestBase {
protected:
    EngineHarness h;
};

// Stage 3's drawbridge spans its 10-unit gap at z 120 and its button waits on the road before
// it, in the crowd's way.
TEST_F(OpenableBridgeInPlayTest, StageThreeHasItsBridgeOverTheGapAndItsButtonOnTheRoad) {
    // Saved before the scene loads, because the unlocked level in it decides which stage is built.
    PlayerPrefs::SetString(
        "PlayerProgress",
        R"({"SaveName":"PlayerProgress","UnlockedLevel":3,"TimePlayedPerLevel":1})");
    h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
    h.Step(2);
    GameObject* found = GameObject::Find("OpenableBridge(Clone)");
    ASSERT_NE(found, nullptr);
    const auto* bridge = found->GetComponent<OpenableBridge>();
    ASSERT_NE(bridge, nullptr);
    // A warning or an error while the stage loads fails the test, with its text shown.
    for (const EngineHarness::LogLine& line : h.log())
        EXPECT_EQ(line.type, LogType::Log) << line.message;
    ExpectNear(bridge->transform()->position(), {0.0f, 0.0f, 120.0f});
    // The far hinge is the bridge's z 120 plus its length of 10; the button below is at 120 - 6 =
    // 114.
    ExpectNear(bridge->_backBridgeDoor->transform()->position(), {0.0f, 0.0f, 130.0f});
    const Vector3 button = bridge->_button->transform()->position();
    ExpectNear(button, {0.0f, 0.0f, 114.0f});
    // The ray starts 1 above the button and is 1.5 long, so it finds ground no more than 0.5 below
    // it. The shift turns the layer number into a mask for that layer alone.
    EXPECT_TRUE(Physics::Raycast(button + Vector3(0.0f, 1.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 1.5f,
                                 1 << GameConstants::GROUND_LAYER))
        << "the button stands on the road";
    // z 125 is the middle of the gap. The open bridge has its colliders off, so a ray from y 1
    // down to -2 must meet no ground.
    EXPECT_FALSE(Physics::Raycast({0.0f, 1.0f, 125.0f}, {0.0f, -1.0f, 0.0f}, 3.0f,
                                  1 << GameConstants::GROUND_LAYER))
        << "nothing to stand on over the gap before the button is pressed";
}

}  // namespace
