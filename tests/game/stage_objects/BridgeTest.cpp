#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/crowd/SingleStickmanController.h"
#include "game/level/LevelMaker.h"
#include "game/level/StageObjectLimits.h"
#include "game/level/ThemeData.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/Bridge.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/crowd/CrowdTestSupport.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const Color kGrey(0.5f, 0.5f, 0.5f, 1.0f);

std::string Record(const std::string& members) {
    return R"({"Postion":{"x":0.0,"y":0.0,"z":20.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0})" +
           (members.empty() ? "" : "," + members) + "}";
}

Bridge* MakeBridge() {
    RegisterBridgeTemplates();
    GameObject* bridge = Object::Instantiate(Resources::Load("LevelObjects/MovingBridge"));
    return bridge != nullptr ? bridge->GetComponent<Bridge>() : nullptr;
}

GameObject* Segment(const Bridge& bridge, size_t i) {
    return bridge.existingBridgeSegments().at(i).Get();
}

float LocalX(const Bridge& bridge, size_t i) {
    return Segment(bridge, i)->transform()->localPosition().x;
}

Color ColorOf(const Bridge& bridge, size_t i) {
    return Segment(bridge, i)->GetComponentInChildren<MeshRenderer>(true)->DrawnColor("_Color");
}

int ActiveCount(const Bridge& bridge) {
    int active = 0;
    for (const Ref<GameObject>& segment : bridge.existingBridgeSegments())
        active += segment && segment->activeSelf() ? 1 : 0;
    return active;
}

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
}

class BridgeTest : public ::testing::Test {
protected:
    EngineHarness h;
};

TEST_F(BridgeTest, TheDefaultRecordLaysThreeTouchingPlatformsAcrossTheGapInAlternatingColours) {
    Bridge* bridge = MakeBridge();
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(Record(""));
    ExpectNear(bridge->transform()->position(), {0.0f, 0.0f, 20.0f});

    ASSERT_EQ(bridge->existingBridgeSegments().size(), 3u);
    const float z[] = {1.5f, 4.5f, 7.5f};
    const Color colors[] = {kWhite, kGrey, kWhite};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("platform " + std::to_string(i));
        GameObject* segment = Segment(*bridge, i);
        EXPECT_TRUE(segment->activeInHierarchy());
        EXPECT_EQ(segment->transform()->parent(), bridge->transform());
        EXPECT_EQ(segment->layer(), GameConstants::GROUND_LAYER);
        ExpectNear(segment->transform()->localPosition(), {-4.0f, 0.0f, z[i]});
        ExpectNear(segment->transform()->localScale(), {7.0f, 1.0f, 3.0f});
        ExpectColor(ColorOf(*bridge, i), colors[i]);
        // Coloured through a block: all platforms keep the one shared material and batch.
        auto* model = segment->GetComponentInChildren<MeshRenderer>(true);
        EXPECT_EQ(
            model->sharedMaterial(),
            Segment(*bridge, 0)->GetComponentInChildren<MeshRenderer>(true)->sharedMaterial());
        const Rigidbody* body = segment->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic());
        EXPECT_NE(segment->GetComponent<BoxCollider>(), nullptr);
    }
    EXPECT_EQ(bridge->colorIndex(), 1) << "the next platform made would be grey";
    EXPECT_FALSE(bridge->_bridgeTemplate->activeSelf());

    // Moved in the editor, it writes where it now stands.
    bridge->transform()->SetPosition({1.0f, 0.0f, 33.0f});
    std::string id, data;
    bridge->ExportData(id, data);
    EXPECT_EQ(id, "MovingBridge");
    EXPECT_EQ(data, Json::ToJson([] {
                  Bridge::BridgeData expected;
                  expected.Postion = {1.0f, 0.0f, 33.0f};
                  return expected;
              }()));
}

// Each platform slides from -4 to +4 in 2 s and back, with the default ease (out-quad), the second
// starting 0.5 s after the first and the third 1 s after it.
TEST_F(BridgeTest, TheDefaultRecordSlidesEachPlatformInTurn) {
    Bridge* bridge = MakeBridge();
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(Record(""));

    struct Sample {
        float time;
        float x[3];
    };
    const Sample table[] = {
        {0.0f, {-4.0f, -4.0f, -4.0f}}, {0.5f, {-0.5f, -4.0f, -4.0f}}, {1.0f, {2.0f, -0.5f, -4.0f}},
        {1.5f, {3.5f, 2.0f, -0.5f}},   {2.0f, {4.0f, 3.5f, 2.0f}},    {2.5f, {3.5f, 4.0f, 3.5f}},
        {3.0f, {2.0f, 3.5f, 4.0f}},    {4.0f, {-4.0f, -0.5f, 2.0f}},  {4.5f, {-0.5f, -4.0f, -0.5f}},
        {6.0f, {4.0f, 3.5f, 2.0f}},
    };
    constexpr float kStep = 0.05f;
    // The first frame starts the bridge (its set-up runs again) and plays its first step.
    float elapsed = 0.0f;
    for (const Sample& sample : table) {
        const int frames = static_cast<int>(std::lround((sample.time - elapsed) / kStep));
        if (frames > 0) h.Step(frames, kStep);
        elapsed = sample.time;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(LocalX(*bridge, i), sample.x[i], 1e-3f)
                << "platform " << i << " at " << sample.time << " s";
            EXPECT_NEAR(Segment(*bridge, i)->transform()->localPosition().z,
                        1.5f + 3.0f * static_cast<float>(i), 1e-5f);
        }
    }
}

TEST_F(BridgeTest, ReimportHidesSparePlatformsAndMakesMoreOnlyWhenAsked) {
    Bridge* bridge = MakeBridge();
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(Record(""));
    h.Step(30, 0.05f);  // started, and moving
    const std::vector<Ref<GameObject>> first = bridge->existingBridgeSegments();

    bridge->ImportData(Record(R"("NumberOfBridge":2,"BridgeSize":{"x":6.0,"y":2.0})"));
    ASSERT_EQ(bridge->existingBridgeSegments().size(), 3u);
    EXPECT_EQ(ActiveCount(*bridge), 2);
    ASSERT_NE(Segment(*bridge, 2), nullptr) << "deactivated, not destroyed";
    EXPECT_FALSE(Segment(*bridge, 2)->activeSelf());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Segment(*bridge, i), first[i].Get()) << "reused";
        // Back at the start of their slide, the old tweens gone.
        ExpectNear(Segment(*bridge, i)->transform()->localPosition(),
                   {-4.0f, 0.0f, 1.0f + 2.0f * static_cast<float>(i)});
        ExpectNear(Segment(*bridge, i)->transform()->localScale(), {6.0f, 1.0f, 2.0f});
    }
    h.Step(10, 0.05f);
    EXPECT_NEAR(LocalX(*bridge, 0), -0.5f, 1e-3f) << "the movement started over";
    // Set up between frames, the second platform's wait and the first one's tween both count
    // the next frame: it may be a frame ahead.
    EXPECT_LT(LocalX(*bridge, 1), -3.5f) << "just starting";

    bridge->ImportData(Record(R"("NumberOfBridge":5,"BridgeSize":{"x":7.0,"y":3.0})"));
    ASSERT_EQ(bridge->existingBridgeSegments().size(), 5u);
    EXPECT_EQ(ActiveCount(*bridge), 5);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Segment(*bridge, i), first[i].Get());
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(Segment(*bridge, i)->transform()->localPosition().z,
                    1.5f + 3.0f * static_cast<float>(i), 1e-5f);

    bridge->ImportData(Record(R"("NumberOfBridge":0)"));
    EXPECT_EQ(bridge->existingBridgeSegments().size(), 5u);
    EXPECT_EQ(ActiveCount(*bridge), 0) << "a record of no platforms shows none";
}

// The next colour carries over from one set-up to the next, so colours keep alternating along
// the row only within one set-up.
TEST_F(BridgeTest, TheNextColourCarriesOverBetweenSetUps) {
    Bridge* bridge = MakeBridge();
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(Record(""));  // white, grey, white
    bridge->ImportData(Record(R"("NumberOfBridge":2)"));
    ExpectColor(ColorOf(*bridge, 0), kGrey);
    ExpectColor(ColorOf(*bridge, 1), kWhite);
    EXPECT_EQ(bridge->colorIndex(), 1);
}

TEST_F(BridgeTest, PlatformsStayStillWithoutADistanceOrATime) {
    struct Case {
        const char* members;
        float x;
    };
    const Case cases[] = {
        {R"("MoveDistance":0.0)", 0.0f},
        {R"("MoveDistance":-2.0)", 2.0f},
        {R"("TimePerLoop":0.0)", -4.0f},
        {R"("TimePerLoop":-1.0)", -4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.members);
        Bridge* bridge = MakeBridge();
        ASSERT_NE(bridge, nullptr);
        bridge->ImportData(Record(c.members));
        h.Step(25, 0.05f);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(LocalX(*bridge, i), c.x, 1e-5f) << "platform " << i;
        Object::Destroy(bridge->gameObject());
        h.Step();
    }
}

TEST_F(BridgeTest, ABadRecordIsLoggedWithItsFieldAndTheBridgeFallsBackSafely) {
    struct Case {
        std::string data;
        const char* field;  // named in the error line
        size_t platforms;
        Vector2 size;
    };
    const Case cases[] = {
        {Record(R"("NumberOfBridge":-3)"), "NumberOfBridge", 3, {7.0f, 3.0f}},
        {Record(R"("NumberOfBridge":2000000000)"),
         "NumberOfBridge",
         static_cast<size_t>(StageObjectLimits::kMaxBridgePlatforms),
         {7.0f, 3.0f}},
        // Not a number: the writer writes NaN as null, which no reader takes; the whole record
        // is refused and the bridge keeps its template's values.
        {Record(R"("NumberOfBridge":5,"MoveDistance":null)"), "MoveDistance", 3, {7.0f, 3.0f}},
        {Record(R"("NumberOfBridge":"three")"), "NumberOfBridge", 3, {7.0f, 3.0f}},
        {Record(R"("BridgeSize":{"x":-7.0,"y":3.0})"), "BridgeSize.x", 3, {7.0f, 3.0f}},
        {Record(R"("BridgeSize":{"x":7.0,"y":3.0e38})"), "BridgeSize.y", 3, {7.0f, 3.0f}},
        {Record(R"("MoveDistance":3.0e38)"), "MoveDistance", 3, {7.0f, 3.0f}},
        {R"({"Postion":{"x":0.0,"y":0.0,"z":2.0e38}})", "Postion", 3, {7.0f, 3.0f}},
        {R"({"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":0.0}})", "Rotation", 3, {7.0f, 3.0f}},
        {"not a record", "does not read", 3, {7.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        h.ClearLog();
        Bridge* bridge = MakeBridge();
        ASSERT_NE(bridge, nullptr);
        bridge->ImportData(c.data);
        h.Step(3, 0.05f);

        int errors = 0;
        std::string lines;
        for (const EngineHarness::LogLine& line : h.log()) {
            if (line.type != LogType::Error) continue;
            ++errors;
            lines += line.message + "\n";
            EXPECT_NE(line.message.find("MovingBridge"), std::string::npos) << line.message;
            EXPECT_NE(line.message.find(c.field), std::string::npos) << line.message;
        }
        EXPECT_EQ(errors, 1) << lines << "once when imported; a good record by the time it starts";

        EXPECT_EQ(ActiveCount(*bridge), static_cast<int>(c.platforms));
        for (const Ref<GameObject>& segment : bridge->existingBridgeSegments()) {
            const Transform* t = segment->transform();
            EXPECT_TRUE(Math::Finite(t->position())) << "a platform off at infinity";
            EXPECT_NEAR(t->localScale().x, c.size.x, 1e-5f);
            EXPECT_NEAR(t->localScale().z, c.size.y, 1e-5f);
        }
        EXPECT_TRUE(Math::Finite(bridge->transform()->position()));
        EXPECT_NEAR(glm::length(bridge->transform()->rotation()), 1.0f, 1e-4f);
        Object::Destroy(bridge->gameObject());
        h.Step();
    }
}

// --------------------------------------------------------------------------------------------
// In the play scene

class BridgeInPlayTest : public PlaySceneTestBase {
protected:
    EngineHarness h;
};

// Stage 2 puts a moving bridge over its 9-unit gap at z 110. The bridge takes the theme's object
// colours.
TEST_F(BridgeInPlayTest, StageTwoSpansItsGapInTheThemesColours) {
    PlayerPrefs::SetString(
        "PlayerProgress",
        R"({"SaveName":"PlayerProgress","UnlockedLevel":2,"TimePlayedPerLevel":1})");
    h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
    PlaySceneController* session = PlaySceneController::Instance();
    ASSERT_NE(session, nullptr);
    h.Step(2);
    GameObject* found = GameObject::Find("MovingBridge(Clone)");
    ASSERT_NE(found, nullptr);
    const Bridge* bridge = found->GetComponent<Bridge>();
    ASSERT_NE(bridge, nullptr);
    const ThemeData& theme = session->GetThemeController()->GetThemeData();
    ASSERT_EQ(bridge->_bridgeColors.size(), 2u);
    ExpectColor(bridge->_bridgeColors[0], theme.GetObjectLight().ToColor());
    ExpectColor(bridge->_bridgeColors[1], theme.GetObjectDarkColor().ToColor());
    EXPECT_NE(theme.GetObjectLight(), theme.GetObjectDarkColor());

    for (const EngineHarness::LogLine& line : h.log())
        EXPECT_EQ(line.type, LogType::Log) << line.message;
    ASSERT_EQ(bridge->existingBridgeSegments().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("platform " + std::to_string(i));
        const Vector3 at = Segment(*bridge, i)->transform()->position();
        EXPECT_NEAR(at.z, 111.5f + 3.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(at.y, 0.0f, 1e-5f) << "flush with the road";
        // Alternating: neighbours differ, and each is one of the theme's two.
        const Color c = ColorOf(*bridge, i);
        EXPECT_TRUE(c == bridge->_bridgeColors[0] || c == bridge->_bridgeColors[1]);
        if (i < 2) {
            EXPECT_NE(c, ColorOf(*bridge, i + 1));
        }
    }
}

// --------------------------------------------------------------------------------------------
// Physics: the platforms are the ground the crowd stands on while they slide.

class BridgePhysicsTest : public ::testing::Test {
protected:
    EngineHarness h;

    static void Road(float zFrom, float zTo) {
        GameObject* road = GameObject::Create("Road");
        road->SetLayer(GameConstants::GROUND_LAYER);
        road->transform()->SetPosition({0.0f, -0.25f, (zFrom + zTo) * 0.5f});
        road->AddComponent<BoxCollider>()->SetSize({10.0f, 0.5f, zTo - zFrom});
    }
};

// A crowd runs at the game's speed over a bridge whose platforms always cover the middle of the
// road: every stickman stays on the platforms' tops as they slide under it (none sinks through
// or is pushed off), and none is held back at the seams between road and platforms.
TEST_F(BridgePhysicsTest, ACrowdRunsAcrossSlidingPlatformsOnTheirTops) {
    Road(-20.0f, 0.0f);
    Road(9.0f, 40.0f);
    Bridge* bridge = MakeBridge();
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(
        R"({"Postion":{"x":0.0,"y":0.0,"z":0.0},"NumberOfBridge":3,"MoveDistance":1.0,"TimePerLoop":0.6})");

    TestCrowd crowd = MakeCrowd(24, false, {0.0f, 0.0f, -12.0f}, true);
    h.Step(60, 1.0f / 60.0f);  // spawned and packed, standing
    ASSERT_EQ(crowd.visual->GetVisibleStickmanCount(), 24);

    constexpr float kSpeed = 13.0f;
    float lowest = 0.0f;
    float widest = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {  // 2.5 s: from z -12 to about 20
        Transform* root = crowd.root->transform();
        root->SetPosition(root->position() + Vector3(0.0f, 0.0f, kSpeed / 60.0f));
        h.Step(1, 1.0f / 60.0f);
        for (const Ref<GameObject>& s : crowd.visual->_stickmans) {
            const Vector3 p = s->transform()->position();
            lowest = std::min(lowest, p.y);
            widest = std::max(widest, std::abs(p.x));
        }
    }
    EXPECT_GT(lowest, -0.1f) << "a stickman sank into a platform or dropped between them";
    EXPECT_LT(widest, 2.5f) << "a stickman was carried off sideways";
    const float centre = crowd.root->transform()->position().z;
    for (const Ref<GameObject>& s : crowd.visual->_stickmans) {
        EXPECT_NEAR(s->transform()->position().z, centre, 2.0f) << "left behind";
        EXPECT_TRUE(s->GetComponent<SingleStickmanController>()->CheckIfGrounded());
    }
}

// Contacts have no friction: a platform slides from under a stickman standing on it instead of
// carrying it, and the stickman it left is no longer on ground (a fall detector drops it).
TEST_F(BridgePhysicsTest, AStickmanLeftBehindByAPlatformLosesItsGround) {
    Bridge* bridge = MakeBridge();
    ASSERT_NE(bridge, nullptr);
    bridge->ImportData(R"({"Postion":{"x":0.0,"y":0.0,"z":0.0},"NumberOfBridge":1})");
    // On the platform's left half as it starts from the left end of its slide.
    TestCrowd crowd = MakeCrowd(1, false, {-5.0f, 0.0f, 1.5f}, true);
    SingleStickmanController* stickman = crowd.Stickman(0);
    h.Step(2, 1.0f / 60.0f);
    EXPECT_TRUE(stickman->CheckIfGrounded());
    h.Step(60, 1.0f / 60.0f);  // the platform is at +4: its left end at 0.5
    EXPECT_NEAR(stickman->transform()->position().x, -5.0f, 0.3f) << "not carried";
    EXPECT_FALSE(stickman->CheckIfGrounded());
    EXPECT_LT(stickman->transform()->position().y, -0.1f);
}

}  // namespace
