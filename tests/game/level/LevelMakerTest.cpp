/*
 * Writes stage files into a temporary asset folder, lets a LevelMaker build from them and checks
 * what then stands in the scene: road pieces, caps, the end of the level, stage objects and the
 * road spline. The fixture starts an engine on that folder and registers the real templates plus a
 * few for testing, among them a probe that records how it was handed its data. Broken input has
 * its own tests, which expect a logged message and a playable replacement. A stage has to be
 * written before Build is called for it, since SetUp reads the asset and builds in one go.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/crowd/CharacterController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/EndLevelStair.h"
#include "game/level/IStageObject.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "game/level/RoadSegmentController.h"
#include "game/session/GameEventsManager.h"
#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/SplineFollower.h"

namespace {

// Short names for the template paths, so that a road fits on one row of the tables below; an empty
// path in a row stands for a gap.
constexpr const char* S = LevelTemplates::STRAIGHT_SEGMENT;
constexpr const char* L = LevelTemplates::LEFT_HOLE_SEGMENT;
constexpr const char* R = LevelTemplates::RIGHT_HOLE_SEGMENT;

// The default of 7 differs from the 12 used in the test's record, which shows whether a record was
// read. Position is listed before Value, and WriteRecord's output is compared with a text in that
// order.
struct ProbeRecord {
    Vector3 Position{0.0f};
    int Value = 7;
    JSON_RECORD(Position, Value)
};

// A stage object that notes where it stood and what it was given when the builder handed it
// its record.
class Probe : public Component, public IStageObject {
public:
    // The place and parent are noted before the record is read, so they show the state the builder
    // left. The record's Position is not applied to the transform here. Each call adds to the
    // list, so a second import would show up as a second element.
    void ImportData(std::string data) override {
        imported.push_back(data);
        positionAtImport = transform()->position();
        parentAtImport = transform()->parent();
        ReadRecord("Probe", data, record);
    }
    void ExportData(std::string& ID, std::string& data) override {
        ID = "Probe";
        data = WriteRecord(record);
    }

    ProbeRecord record;
    std::vector<std::string> imported;
    Vector3 positionAtImport{0.0f};
    Transform* parentAtImport = nullptr;
};

// Differs both from the origin and from the Position in the test's record, so a wrong source for
// the probe's place would be noticed.
const Vector3 kProbeAt{3.0f, 0.0f, 7.0f};

// Runs for each test. The probe's template sets a place and a turn of its own, so a test can check
// that the builder leaves both alone.
void RegisterTestTemplates() {
    RegisterLevelTemplates();
    Resources::RegisterTemplate("LevelObjects/Probe", [] {
        GameObject* go = GameObject::Create("Probe");
        go->AddComponent<Probe>();
        go->transform()->SetPosition(kProbeAt);
        go->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
        return go;
    });
    // Neither a road piece, nor an end, nor a stage object.
    Resources::RegisterTemplate("LevelObjects/Plain", [] { return GameObject::Create("Plain"); });
    // Road pieces and ends are named by their full path, while a stage object's identifier is
    // looked up under LevelObjects/. The same plain object is therefore registered under two
    // names, to reach all three lookups.
    Resources::RegisterTemplate("Test/Plain", [] { return GameObject::Create("Plain"); });
}

// Has to be called while a test is running, because gtest gives no current test otherwise. The
// test's name and the process id together keep the folders of parallel runs apart, and anything
// left under the same name is deleted first.
std::filesystem::path FreshAssetRoot() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto root =
        std::filesystem::temp_directory_path() /
        ("stickfolk-level-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "LevelData");
    return root;
}

Engine::Options WithAssets(const std::filesystem::path& root) {
    Engine::Options options;
    options.assetRoot = root.string();
    return options;
}

// Builds a stage with a valid end by default, so a test that is about the road alone gets no
// messages about the end.
StageData Road(std::vector<RoadSegment> road, std::string end = LevelTemplates::STAIR_END) {
    StageData stage;
    stage._roadSegments = std::move(road);
    stage.EndSegment.Segment = std::move(end);
    return stage;
}

// Compares each component on its own with a small tolerance, since positions and scales come out
// of float arithmetic.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Each cap as '1' (shown), '0' (hidden) or '-' (absent), in the order front, back, empty-road
// front, empty-road back.
std::string Caps(const RoadSegmentController* segment) {
    // For example, \"10--\" is a plain piece that shows its front cap, hides its back cap and has
    // no empty-road caps.
    std::string caps;
    for (const Ref<GameObject>* cap :
         {&segment->_frontCover, &segment->_backCover, &segment->_emptyRoadFrontCover,
          &segment->_emptyRoadBackCover}) {
        caps += cap->Get() == nullptr ? '-' : (cap->Get()->activeSelf() ? '1' : '0');
    }
    return caps;
}

class LevelMakerTest : public ::testing::Test {
protected:
    // gtest calls this after the fixture's members are constructed, so the engine already exists
    // when the templates are registered.
    void SetUp() override { RegisterTestTemplates(); }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Takes raw text so that a test can also write files that do not parse.
    void WriteStage(int number, const std::string& text) {
        std::ofstream(root / "LevelData" / ("StageData_Lv_" + std::to_string(number) + ".json"))
            << text;
    }
    // Goes through the stage's own writer, so a test that builds from it covers writing and
    // reading back together.
    void WriteStage(int number, const StageData& stage) { WriteStage(number, stage.ToJsonText()); }

    // Makes a new builder on each call, because a builder that has already built refuses a second
    // SetUp.
    LevelMaker* Build(int stage) {
        auto* maker = GameObject::Create("LevelMaker")->AddComponent<LevelMaker>();
        maker->SetUp(stage);
        return maker;
    }

    // The asset folder outlives the engine that reads it.
    std::filesystem::path root = FreshAssetRoot();
    // Initialised from root, so it has to stay declared after it: members are constructed in the
    // order of declaration.
    EngineHarness h{WithAssets(root)};
};

TEST_F(LevelMakerTest, LaysPiecesEndToEndAndPlacesTheEndAfterTheLast) {
    StageData stage = Road({{S, 30}, {S, 20}, {S, 50}}, LevelTemplates::BOSS_END);
    stage.EndSegment.BossSurviveTime = 10.0f;
    stage.EndSegment.BossTimeBetweenAttack = 2.0f;
    WriteStage(4, stage);

    LevelMaker* maker = Build(4);
    EXPECT_EQ(maker->loadedStage(), 4);
    EXPECT_EQ(maker->GetCurrentStageData(), stage);
    // The road is 30 + 20 + 50 = 100 long, and the level's length comes out 10 shorter than the
    // road.
    EXPECT_FLOAT_EQ(maker->GetLevelLength(), 90.0f);

    const auto& segments = maker->roadSegments();
    ASSERT_EQ(segments.size(), 3u);
    // Each start is the sum of the lengths before it: 0, then 30, then 30 + 20 = 50.
    const float starts[] = {0.0f, 30.0f, 50.0f};
    const float lengths[] = {30.0f, 20.0f, 50.0f};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        RoadSegmentController* segment = segments[i].Get();
        EXPECT_EQ(segment->transform()->parent(), maker->transform());
        ExpectNear(segment->transform()->position(), {0.0f, 0.0f, starts[i]});
        // The body, modelled 10 long with its pivot at its centre, spans the piece exactly.
        Transform* body = segment->_middleSegment->transform();
        // A piece of length 30 needs a scale of 30 / 10 = 3, and its centre then lies 15 from the
        // start of the piece. The front cap sits at the far end, at 30.
        ExpectNear(body->localScale(), {1.0f, 1.0f, lengths[i] / 10.0f});
        ExpectNear(body->localPosition(), {0.0f, 0.0f, lengths[i] * 0.5f});
        ExpectNear(segment->_frontCover->transform()->localPosition(), {0.0f, 0.0f, lengths[i]});
    }

    auto* boss = dynamic_cast<EndLevelBoss*>(maker->endLevelController());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->transform()->parent(), maker->transform());
    // The end stands where the road stops, at 100, not at the level's length of 90.
    ExpectNear(boss->transform()->localPosition(), {0.0f, 0.0f, 100.0f});
    EXPECT_EQ(boss->stageData(), stage);
    EXPECT_FLOAT_EQ(boss->bossSurviveTime(), 10.0f);
    EXPECT_FLOAT_EQ(boss->timeBetweenAttackOfBoss(), 2.0f);

    ASSERT_NE(maker->GetRoadSpline(), nullptr);
    EXPECT_FLOAT_EQ(maker->GetRoadSpline()->length(), 100.0f);
    ExpectNear(maker->GetRoadSpline()->Evaluate(100.0f), {0.0f, 0.0f, 100.0f});

    // A second SetUp on the same builder must log a message and leave the level as it is;
    // otherwise the pieces would be laid twice and the count would be 6.
    maker->SetUp(4);
    EXPECT_TRUE(h.Logged("is built already"));
    EXPECT_EQ(maker->roadSegments().size(), 3u);
    EXPECT_FLOAT_EQ(maker->GetLevelLength(), 90.0f);
}

TEST_F(LevelMakerTest, CapsShowOnlyWhereTheRoadIsCut) {
    // caps and starts have one element per piece that is laid. A gap lays none but still takes up
    // length, so in the second case the piece after a gap of 8 starts at 10 + 8 = 18.
    struct Case {
        const char* label;
        std::vector<RoadSegment> road;
        std::vector<std::string> caps;  // per laid piece
        std::vector<float> starts;
    };
    // Front is the far end of a piece and back the near end. In the pair of left holes, the first
    // shows its empty-road back cap at the start of the road, the second its empty-road front cap
    // at the end, and nothing shows where they meet. Where a hole piece meets a plain one, the
    // hole piece shows the cap and the plain one does not. The outer ends of plain pieces stay
    // bare.
    const Case cases[] = {
        {"a single piece has no caps", {{S, 10}}, {"00--"}, {0}},
        {"a gap shows the caps on both sides",
         {{S, 10}, {"", 8}, {S, 10}},
         {"10--", "01--"},
         {0, 18}},
        {"two holes on the same side join without a cap",
         {{L, 10}, {L, 10}},
         {"0001", "0010"},
         {0, 10}},
        {"holes on different sides, and holes next to plain road, show their caps",
         {{S, 10}, {L, 10}, {R, 10}, {S, 10}},
         {"00--", "1100", "1100", "00--"},
         {0, 10, 20, 30}},
        {"a hole piece between gaps shows its empty-road caps",
         {{S, 10}, {"", 5}, {L, 10}, {"", 5}, {S, 10}},
         {"10--", "0011", "01--"},
         {0, 15, 30}},
    };
    // Each case gets a stage number of its own, starting at 1, so no case overwrites another's
    // file.
    int stage = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteStage(stage, Road(c.road));
        LevelMaker* maker = Build(stage++);
        const auto& segments = maker->roadSegments();
        // Stops the test here on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(segments.size(), c.caps.size());
        for (size_t i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(Caps(segments[i].Get()), c.caps[i]) << "piece " << i;
            EXPECT_FLOAT_EQ(segments[i]->transform()->position().z, c.starts[i]) << "piece " << i;
        }
    }
}

// Stage 7 has no file, stage 5 is not JSON, and stage 6 is valid JSON with text where a number
// belongs. All three end up with stage 0, whose length of 44 gives a level length of 34.
TEST_F(LevelMakerTest, AMissingOrBrokenStageBuildsStageZero) {
    WriteStage(0, Road({{S, 44}}));
    WriteStage(5, "{not json");
    WriteStage(6, R"({"_roadSegments": [{"Segment": "RoadSegments/Straight", "Length": "long"}]})");
    struct Case {
        int stage;
        const char* logged;  // empty: no error at all
    };
    for (const Case& c :
         {Case{7, ""}, Case{5, "LevelData/StageData_Lv_5"}, Case{6, "_roadSegments[0].Length"}}) {
        SCOPED_TRACE(c.stage);
        h.ClearLog();
        LevelMaker* maker = Build(c.stage);
        // The builder keeps the number it was asked for apart from the number it loaded, so a
        // caller can tell that a replacement was built.
        EXPECT_EQ(maker->BuiltStageAsset(), c.stage);
        EXPECT_EQ(maker->loadedStage(), 0);
        EXPECT_FLOAT_EQ(maker->GetLevelLength(), 34.0f);
        EXPECT_EQ(maker->roadSegments().size(), 1u);
        if (*c.logged != '\0') {
            EXPECT_TRUE(h.Logged(c.logged));
            EXPECT_TRUE(h.Logged("building stage 0 instead"));
        } else {
            // A stage without an asset is an ordinary thing to ask for (the level editor does).
            for (const auto& line : h.log())
                EXPECT_NE(line.type, LogType::Error) << line.message;
        }
    }
}

TEST_F(LevelMakerTest, WithoutAUsableStageZeroItBuildsAStraightRoadOfAHundred) {
    // The first pass writes no file and so covers a missing stage 0; the second writes one that is
    // cut short. The order matters, because the folder is not emptied between the passes.
    for (const char* stageZero : {"", "[1, 2"}) {
        SCOPED_TRACE(stageZero);
        if (*stageZero != '\0') WriteStage(0, stageZero);
        // Stage 0 is asked for directly, while stage 3 has no file and has to fail over twice:
        // first to stage 0, then to the built-in road.
        for (int stage : {0, 3}) {
            h.ClearLog();
            LevelMaker* maker = Build(stage);
            EXPECT_EQ(maker->loadedStage(), LevelMaker::BUILT_IN_STAGE);
            EXPECT_TRUE(h.Logged("building a straight road of 100 units with a stair"));
            ASSERT_EQ(maker->roadSegments().size(), 1u);
            EXPECT_EQ(maker->roadSegments()[0]->GetSegmentType(), SegmentType::straight);
            EXPECT_EQ(Caps(maker->roadSegments()[0].Get()), "00--");
            EXPECT_FLOAT_EQ(maker->GetLevelLength(), 90.0f);
            ASSERT_NE(dynamic_cast<EndLevelStair*>(maker->endLevelController()), nullptr);
            EXPECT_FLOAT_EQ(maker->endLevelController()->transform()->localPosition().z, 100.0f);
        }
    }
}

TEST_F(LevelMakerTest, BadEntriesAreLoggedAndBuiltSafely) {
    struct Case {
        const char* label;
        StageData stage;
        std::vector<float> starts;
        float levelLength;
        std::vector<const char*> logged;
    };
    // The first two roads add up to 10 + 5 + 10 = 25, giving a level length of 15, because a piece
    // that cannot be made still takes up its length. With the length of -4 counted as 0, the
    // second and third pieces both start at 10 and the road is 20 long.
    const Case cases[] = {
        {"an unknown road template is a gap",
         Road({{S, 10}, {"RoadSegments/Nope", 5}, {S, 10}}),
         {0, 15},
         15,
         {"RoadSegments/Nope", "left as a gap"}},
        {"a template without a road controller is a gap",
         Road({{S, 10}, {"Test/Plain", 5}, {S, 10}}),
         {0, 15},
         15,
         {"without a RoadSegmentController"}},
        {"a negative length counts as 0",
         Road({{S, 10}, {S, -4}, {S, 10}}),
         {0, 10, 10},
         10,
         {"negative length -4"}},
        {"an unknown end becomes the stair",
         Road({{S, 20}}, "EndSegments/Nope"),
         {0},
         10,
         {"EndSegments/Nope", "the stair ends the level instead"}},
        {"an end without an end controller becomes the stair",
         Road({{S, 20}}, "Test/Plain"),
         {0},
         10,
         {"has no AbstractEndLevelController"}},
        {"no end at all becomes the stair",
         Road({{S, 20}}, ""),
         {0},
         10,
         {"the stage names no end segment"}},
    };
    int stage = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        h.ClearLog();
        WriteStage(stage, c.stage);
        LevelMaker* maker = Build(stage++);
        ASSERT_EQ(maker->roadSegments().size(), c.starts.size());
        for (size_t i = 0; i < c.starts.size(); ++i)
            EXPECT_FLOAT_EQ(maker->roadSegments()[i]->transform()->position().z, c.starts[i]);
        EXPECT_FLOAT_EQ(maker->GetLevelLength(), c.levelLength);
        // Holds for all the cases: the first three name the stair through Road's default, and the
        // last three get it as the replacement.
        EXPECT_NE(dynamic_cast<EndLevelStair*>(maker->endLevelController()), nullptr);
        for (const char* fragment : c.logged)
            EXPECT_TRUE(h.Logged(fragment)) << fragment;
    }
    // The gap left by the unknown template shows the caps on both of its sides.
    WriteStage(stage, cases[0].stage);
    LevelMaker* gap = Build(stage);
    EXPECT_EQ(Caps(gap->roadSegments()[0].Get()), "10--");
    EXPECT_EQ(Caps(gap->roadSegments()[1].Get()), "01--");
}

TEST_F(LevelMakerTest, StageObjectsStandWhereTheirTemplatesStandAndTakeTheirRecords) {
    StageData stage = Road({{S, 50}});
    const std::string record = R"({"Position":{"x":1.0,"y":0.0,"z":2.0},"Value":12})";
    // Of the five entries, 0, 2 and 3 are built and become objects 0, 1 and 2. The fourth has a
    // record that does not parse, yet its object is still made. The last tries to leave the
    // template folder and is turned down by its name.
    stage.stageObjectsDataList = {
        {"Probe", record},  {"NotMadeYet", "{}"}, {"Plain", "{}"},
        {"Probe", "{oops"}, {"../Probe", "{}"},
    };
    WriteStage(2, stage);
    LevelMaker* maker = Build(2);

    const auto& objects = maker->stageObjects();
    ASSERT_EQ(objects.size(), 3u) << "the unregistered and the unsafe identifiers are skipped";
    Probe* first = objects[0]->GetComponent<Probe>();
    Probe* broken = objects[2]->GetComponent<Probe>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(objects[1]->GetComponent<Probe>(), nullptr);

    // The record arrives once and character for character as it stood in the asset.
    EXPECT_EQ(first->imported, std::vector<std::string>{record});
    ExpectNear(first->positionAtImport, kProbeAt);
    EXPECT_EQ(first->parentAtImport, nullptr) << "stage objects stand at the scene's root";
    EXPECT_NEAR(first->transform()->eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(first->gameObject()->scene(), maker->gameObject()->scene());
    EXPECT_EQ(first->record.Value, 12);

    EXPECT_EQ(broken->record.Value, 7) << "a record that does not read leaves the defaults";
    EXPECT_TRUE(h.Logged("Stage object 'Probe': its record '{oops' does not read"));
    EXPECT_TRUE(h.Logged("no template 'LevelObjects/NotMadeYet' is registered; skipped entry 1"));
    EXPECT_TRUE(h.Logged("'LevelObjects/Plain' has no IStageObject"));
    EXPECT_TRUE(h.Logged("'../Probe', which is no template name"));
    // Skipped entries stay in the stage data, so the data still lists all five although three
    // objects stand in the scene.
    EXPECT_EQ(maker->GetCurrentStageData().stageObjectsDataList.size(), 5u);

    std::string id, data;
    first->ExportData(id, data);
    EXPECT_EQ(id, "Probe");
    EXPECT_EQ(data, record) << "what ExportData writes is what the asset holds";
}

TEST_F(LevelMakerTest, TheRoadSplineGoesToTheFollowerSetOnTheBuilder) {
    WriteStage(1, Road({{S, 30}, {"", 10}, {S, 20}}));
    auto* follower = GameObject::Create("Runner")->AddComponent<SplineFollower>();
    auto* maker = GameObject::Create("LevelMaker")->AddComponent<LevelMaker>();
    // Set before SetUp, since the spline is handed over while the level is being built.
    maker->_roadFollower = follower;
    maker->SetUp(1);
    EXPECT_EQ(follower->spline(), maker->GetRoadSpline());
    // The gap counts towards the spline: 30 + 10 + 20 = 60.
    EXPECT_FLOAT_EQ(follower->spline()->length(), 60.0f);
}

// Adds what a play session needs: default save data and the registered scenes. The save data is
// reset through static calls and not through a member of the fixture, so it is put back after the
// test as well as before it.
class LevelMakerPlaySceneTest : public LevelMakerTest {
protected:
    void SetUp() override {
        LevelMakerTest::SetUp();
        SaveManager::ResetToDefaults();
        RegisterGameScenes();
    }
    void TearDown() override {
        SaveManager::ResetToDefaults();
        LevelMakerTest::TearDown();
    }
};

TEST_F(LevelMakerPlaySceneTest, TheRoadSplineGoesToThePlaySessionsCrowd) {
    WriteStage(0, Road({{S, 40}}));
    h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
    PlaySceneController* session = PlaySceneController::Instance();
    ASSERT_NE(session, nullptr);
    GameObject* crowd = session->GetCharacterController()->gameObject();
    SplineFollower* follower = crowd->GetComponent<SplineFollower>();
    // The crowd needs a follower before Build runs, or there would be nothing to take the spline.
    // No follower is set on the builder here, so it has to find this one through the play session.
    if (follower == nullptr) follower = crowd->AddComponent<SplineFollower>();

    LevelMaker* maker = Build(0);
    EXPECT_EQ(follower->spline(), maker->GetRoadSpline());
    EXPECT_FLOAT_EQ(follower->spline()->length(), 40.0f);
}

}  // namespace
