/*
 * Tests theme data and the controller that dresses a level with it, from the choice of asset by
 * stage number to the rows of scenery beside the road. The fixture writes JSON themes into a
 * temporary folder that the headless engine uses as its asset root, then calls SetUpTheme and
 * steps frames, because scenery is placed over several frames after the set-up. Results are read
 * back from the camera, fog, overlay, road material, log and root objects. Further tests check the
 * field validator, the project's own themes, the winding of generated meshes, and the same path
 * run from a play session.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/level/LevelMaker.h"
#include "game/level/SceneryMeshes.h"
#include "game/level/ThemeData.h"
#include "game/level/ThemeSetUpController.h"
#include "game/level/ThemeTemplates.h"
#include "game/session/GameEventsManager.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"

namespace {

// A folder of data assets for one test: made before the engine boots, removed after it stops.
struct TempAssets {
    std::filesystem::path root;
    TempAssets() {
        // The process id keeps parallel test runs apart, and the counter keeps folders within one
        // process apart.
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("stickfolk-theme-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can come round again, so a folder left by an interrupted run is cleared
        // first.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "LevelThemeData");
    }
    ~TempAssets() {
        // The overload taking an error code does not throw for file system errors, which matters
        // inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Engine::Options WithAssets(const TempAssets& assets) {
    Engine::Options options;
    options.assetRoot = assets.root.string();
    return options;
}

GameObject* Named(const char* name) {
    return GameObject::Create(name);
}

// Gives the test themes something to build. Each template object is named after the last part of
// its path, so ThemeTest/Piece makes "Piece", and its copies are later found as "Piece(Clone)".
void RegisterTestTemplates() {
    for (const char* path : {"ThemeTest/Piece", "ThemeTest/Ground", "ThemeTest/FirstBoss",
                             "ThemeTest/SecondBoss", "ThemeTest/Castle"}) {
        const std::string name = std::string(path).substr(std::string("ThemeTest/").size());
        // The name is captured by value because the template function outlives this loop step.
        Resources::RegisterTemplate(path, [name] { return GameObject::Create(name); });
    }
}

// A complete theme whose scenery falls on exact rows: no jitter along the road or in height.
nlohmann::json TestTheme() {
    // An _xOffsetDistance of 20 puts the pieces at about 10 on either side of the road. The
    // sideways jitter stays at 0.5 because a zero there switches the scenery off altogether.
    return nlohmann::json::parse(R"({
        "_themeIcon": "Icons/This", "_nextThemeIcon": "Icons/Next", "_roadTexture": "Road/Test",
        "_roadColor": [1, 2, 3, 255], "_themeMainColor": [10, 20, 30, 40],
        "_themeSubColor": [51, 102, 153, 255], "_objectDarkColor": [5, 6, 7, 255],
        "_objectLightColor": [250, 251, 252, 255],
        "_themeObjects": ["ThemeTest/Piece"], "_underRoadObject": "ThemeTest/Ground",
        "_xOffsetDistance": 20, "_xOffsetRandomDistance": 0.5, "_yStartPos": -5,
        "_yRandomPos": 0, "_zDistance": 10, "_zRandomDistance": 0,
        "_randomScaleX": 0.2, "_randomScaleY": 0.3,
        "_firstBoss": "ThemeTest/FirstBoss", "_firstBossCastle": "ThemeTest/Castle",
        "_secondBoss": "ThemeTest/SecondBoss", "_secondBossCastle": ""
    })");
}

const Color kUntouched(0.9f, 0.1f, 0.8f, 1.0f);

// Holds the engine, the temporary assets and a hand-wired controller. Tests write their themes
// first and then call SetUpTheme, which reads the files at that moment.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTemplates();
        GameObject* cameraObject = Named("Main Camera");
        cameraObject->SetTag(Camera::kMainCameraTag);
        camera = cameraObject->AddComponent<Camera>();
        overlay = Named("Fog")->AddComponent<Image>();
        theme = Named("ThemeSetUp")->AddComponent<ThemeSetUpController>();
        theme->_mainRoadMaterial = road;
        theme->_cameraFogEffect = overlay;
        // A look the themes never use, to see what a set-up changed.
        RenderSettings::SetFogColor(kUntouched);
        camera->SetBackgroundColor(kUntouched);
        overlay->SetColor(kUntouched);
        road->SetMainTexture("Road/Default");
    }

    // Replaces an earlier file of the same index. The stream is a temporary, so the file is
    // flushed and closed by the end of the statement and a following SetUpTheme sees the whole
    // text.
    void WriteTheme(int index, const nlohmann::json& asset) {
        std::ofstream(assets.root / "LevelThemeData" /
                      ("Theme_data_" + std::to_string(index) + ".json"))
            << asset.dump(2);
    }
    void WriteAllThemes(const nlohmann::json& asset) {
        for (int i = 0; i < 4; ++i)
            WriteTheme(i, asset);
    }

    // Root objects of every scene with this name.
    static std::vector<GameObject*> Roots(const std::string& name) {
        std::vector<GameObject*> found;
        for (int s = 0; s < SceneManager::sceneCount(); ++s) {
            for (GameObject* root : SceneManager::GetSceneAt(s).GetRootGameObjects())
                if (root->name() == name) found.push_back(root);
        }
        return found;
    }
    static std::vector<GameObject*> Pieces() { return Roots("Piece(Clone)"); }

    // Steps one frame at a time until the scenery has stopped growing for a while; the pieces
    // that each frame added (the set-up itself counts as frame 0).
    std::vector<std::vector<Vector3>> PiecesPerFrame() {
        // Pieces are told apart by instance id, so a frame's list holds just those not seen
        // before. Positions are copied at that point.
        std::vector<std::vector<Vector3>> frames;
        std::set<int> seen;
        auto collect = [&] {
            std::vector<Vector3> added;
            for (GameObject* piece : Pieces()) {
                if (seen.insert(piece->GetInstanceID()).second)
                    added.push_back(piece->transform()->position());
            }
            frames.push_back(added);
        };
        // Taken before the first step, so that index 0 shows what SetUpTheme placed by itself.
        collect();
        // Stops after five frames in a row without a new piece, since a single empty frame may
        // come before the placing starts. The limit of 400 frames ends the loop even if the
        // scenery kept growing.
        for (int quiet = 0; quiet < 5 && frames.size() < 400;) {
            h.Step(1, 0.02f);
            collect();
            quiet = frames.back().empty() ? quiet + 1 : 0;
        }
        // Drops the quiet frames at the end, so the last entry is one that added pieces. With no
        // scenery at all the result is empty.
        while (!frames.empty() && frames.back().empty())
            frames.pop_back();
        return frames;
    }

    // The order of these two members matters: the engine's options are built from the folder, and
    // members are destroyed in reverse, so the engine stops before its assets are deleted.
    TempAssets assets;
    EngineHarness h{WithAssets(assets)};
    std::shared_ptr<Material> road = std::make_shared<Material>();
    // Filled in by this fixture's SetUp. A derived fixture that replaces SetUp without calling it
    // leaves these three null.
    Camera* camera = nullptr;
    Image* overlay = nullptr;
    ThemeSetUpController* theme = nullptr;
};

TEST(ThemeIndexTest, BlocksOfEightStagesCycleThroughTheFourThemes) {
    // The pairs fit (stage - 1) / 8, then the remainder by 4: stage 17 gives 16 / 8 = 2, and stage
    // 33 gives 4, which wraps to 0. Stage 0 and negative stages must give 0 rather than a negative
    // index.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 0},  {8, 0},  {9, 1},  {16, 1}, {17, 2},
                                         {24, 2}, {25, 3}, {32, 3}, {33, 0}, {40, 0}, {41, 1},
                                         {48, 1}, {57, 3}, {65, 0}, {-1, 0}, {-9, 0}, {-100, 0}};
    for (auto [stage, index] : cases)
        EXPECT_EQ(ThemeSetUpController::GetThemeIndex(stage), index) << "stage " << stage;
}

TEST_F(ThemeTest, EachStageLoadsTheAssetOfItsThemeAndDressesTheScene) {
    // Every theme its own sky, so that the one applied tells which asset was read.
    for (int i = 0; i < 4; ++i) {
        nlohmann::json asset = TestTheme();
        asset["_themeSubColor"] = {10 * i, 20 * i, 30 * i, 255};
        asset["_themeIcon"] = "Icons/Theme" + std::to_string(i);
        WriteTheme(i, asset);
    }
    // The order jumps between themes and returns to earlier ones, so a look left over from the
    // previous set-up would be noticed.
    const std::pair<int, int> cases[] = {{9, 1}, {33, 0}, {41, 1}, {0, 0}, {25, 3}};
    for (auto [stage, index] : cases) {
        SCOPED_TRACE(stage);
        // Without this, a path logged in an earlier round could satisfy the check below.
        h.ClearLog();
        theme->SetUpTheme(stage);
        const std::string path = "LevelThemeData/Theme_data_" + std::to_string(index);
        EXPECT_TRUE(h.Logged(path)) << "the set-up names the asset it read";
        EXPECT_EQ(theme->themeIndex(), index);
        EXPECT_EQ(theme->currentLevel(), stage);
        const Color sky =
            Color::FromBytes(static_cast<uint8_t>(10 * index), static_cast<uint8_t>(20 * index),
                             static_cast<uint8_t>(30 * index), 255);
        EXPECT_EQ(camera->backgroundColor(), sky);
        EXPECT_EQ(RenderSettings::fogColor(), sky);
        EXPECT_EQ(theme->GetCurrentThemeTexture(), "Icons/Theme" + std::to_string(index));
        EXPECT_EQ(theme->GetNextThemeTexture(), "Icons/Next");
    }
    EXPECT_EQ(road->mainTexture(), "Road/Test");
    EXPECT_EQ(overlay->color(), Color::FromBytes(10, 20, 30, 40));
    const ThemeData& data = theme->GetThemeData();
    EXPECT_EQ(data.GetObjectDarkColor(), (ThemeData::Color32{5, 6, 7, 255}));
    EXPECT_EQ(Color(data.GetObjectLight()), Color::FromBytes(250, 251, 252, 255));

    // Several set-ups have run by now, so the test asks for at least one ground and looks at the
    // first. Its height of -5 comes from _yStartPos.
    const std::vector<GameObject*> grounds = Roots("Ground(Clone)");
    ASSERT_FALSE(grounds.empty());
    EXPECT_EQ(grounds.front()->transform()->position(), Vector3(0.0f, -5.0f, 0.0f));
}

TEST_F(ThemeTest, RoadSideRowsRunToAHundredPastTheRoadAndFarRowsThreeHundredMore) {
    WriteTheme(0, TestTheme());
    // Fixes the road length at 90 without building a level. Road-side rows then stay below 90 +
    // 100 = 190, and far rows go up to 90 + 300 = 390.
    theme->SetLevelLengthOverride(90.0f);
    theme->SetUpTheme(1);
    // Grouping by exact float is sound here: there is no jitter along z and the spacings are whole
    // numbers, so pieces of one row share the same value.
    std::map<float, std::vector<Vector3>> rows;
    for (const auto& frame : PiecesPerFrame())
        for (const Vector3& at : frame)
            rows[at.z].push_back(at);

    std::vector<float> roadSide, far;
    for (const auto& [z, pieces] : rows) {
        // Road-side pieces reach at most 10.5 * 1.2 = 12.6 from the middle, so 20 separates them
        // clearly from the far ones. A road-side row has two pieces and a far row four.
        const bool wide = std::fabs(pieces.front().x) > 20.0f;
        (wide ? far : roadSide).push_back(z);
        ASSERT_EQ(pieces.size(), wide ? 4u : 2u) << "row at z = " << z;
        for (const Vector3& at : pieces) {
            EXPECT_EQ(at.y, -5.0f);
            if (wide) continue;
            // Rows at +-10 with 0.5 of jitter, opened up by 1.2 from the road's end on.
            const float open = z >= 90.0f ? 1.2f : 1.0f;
            EXPECT_GE(std::fabs(at.x), 9.5f * open - 1e-4f) << z;
            EXPECT_LE(std::fabs(at.x), 10.5f * open + 1e-4f) << z;
        }
    }
    std::vector<float> expectedRoadSide, expectedFar;
    // Far rows carry on from the distance where the road-side loop stopped, at twice the spacing:
    // 0 to 180 by tens, then 190 to 390 by twenties.
    for (float z = 0.0f; z < 190.0f; z += 10.0f)
        expectedRoadSide.push_back(z);
    for (float z = 190.0f; z <= 390.0f; z += 20.0f)
        expectedFar.push_back(z);
    EXPECT_EQ(roadSide, expectedRoadSide);
    EXPECT_EQ(far, expectedFar);
    // The distance has already moved one step past the last row: 390 + 20 = 410, which is beyond
    // the limit and ends the routine.
    EXPECT_EQ(theme->currentDistance(), 410.0f);

    // Near pieces keep about their own size and far ones are about four times it; every one is
    // turned a whole number of degrees within -40 .. 39 about the vertical only.
    for (GameObject* piece : Pieces()) {
        const Transform* t = piece->transform();
        const bool wide = std::fabs(t->position().x) > 20.0f;
        const Vector3 s = t->localScale();
        EXPECT_FLOAT_EQ(s.x, s.z);
        // Near bounds are the theme's 0.2 for width and 0.3 for height, and far bounds are three
        // times that, 0.6 and 0.9. Each has 0.01 added for rounding.
        EXPECT_NEAR(s.x, wide ? 4.0f : 1.0f, wide ? 0.61f : 0.21f);
        EXPECT_NEAR(s.y, wide ? 4.0f : 1.0f, wide ? 0.91f : 0.31f);
        // Brings angles from 180 up to 360 down to negative ones, so 330 reads as -30 and a tiny
        // tilt just below 360 reads as nearly zero.
        auto signedAngle = [](float a) { return a >= 180.0f ? a - 360.0f : a; };
        const Vector3 euler = t->eulerAngles();
        const float yaw = signedAngle(euler.y);
        EXPECT_NEAR(yaw, std::round(yaw), 1e-3f);
        EXPECT_GE(std::round(yaw), -40.0f);
        EXPECT_LE(std::round(yaw), 39.0f);
        EXPECT_NEAR(signedAngle(euler.x), 0.0f, 1e-3f);
        EXPECT_NEAR(signedAngle(euler.z), 0.0f, 1e-3f);
    }
}

TEST_F(ThemeTest, TheRoutineNeverPlacesMoreThanItsShareOfAFrame) {
    // Spacing 3: the rest comes after 34 rows (102 units), so at most 68 road-side pieces a
    // frame; the far rows come four pieces a frame.
    nlohmann::json asset = TestTheme();
    asset["_zDistance"] = 3;
    WriteTheme(0, asset);
    // The road side now ends below 500, which at a spacing of 3 takes more than one full share of
    // 34 rows and so spreads over several frames.
    theme->SetLevelLengthOverride(400.0f);
    theme->SetUpTheme(1);
    const auto frames = PiecesPerFrame();
    ASSERT_GT(frames.size(), 3u);
    EXPECT_TRUE(frames[0].empty()) << "nothing before the level builder has laid the road";
    size_t total = 0;
    bool farRows = false;
    for (size_t f = 1; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        total += frames[f].size();
        // A frame is judged by its first piece. An empty frame counts as road side, so a pause
        // once the far rows have begun would also fail the order check below.
        const bool wide = !frames[f].empty() && std::fabs(frames[f].front().x) > 20.0f;
        EXPECT_FALSE(farRows && !wide) << "road-side rows come first";
        farRows = farRows || wide;
        EXPECT_LE(frames[f].size(), wide ? 4u : 68u);
    }
    EXPECT_TRUE(farRows);
    // 167 road-side rows (z 0 .. 498) and 34 far rows (z 501 .. 699).
    EXPECT_EQ(total, 167u * 2u + 34u * 4u);
    // The upper limit alone would also pass for a routine that placed too little, so the first
    // working frame must use its full share.
    EXPECT_EQ(frames[1].size(), 68u);
}

TEST_F(ThemeTest, NoSpreadMeansNoSceneryButTheSkyRoadAndOverlayAreStillColoured) {
    // Each field is set to zero alone in a fresh copy of the theme, because either one must be
    // enough to stop the scenery.
    for (const char* zeroField : {"_xOffsetDistance", "_xOffsetRandomDistance"}) {
        SCOPED_TRACE(zeroField);
        nlohmann::json asset = TestTheme();
        asset[zeroField] = 0;
        WriteTheme(0, asset);
        theme->SetLevelLengthOverride(90.0f);
        theme->SetUpTheme(1);
        h.Step(20);
        EXPECT_TRUE(Pieces().empty());
        EXPECT_EQ(camera->backgroundColor(), Color::FromBytes(51, 102, 153, 255));
        EXPECT_EQ(RenderSettings::fogColor(), Color::FromBytes(51, 102, 153, 255));
        EXPECT_EQ(road->mainTexture(), "Road/Test");
        EXPECT_EQ(overlay->color(), Color::FromBytes(10, 20, 30, 40));
        EXPECT_FALSE(Roots("Ground(Clone)").empty());
    }
}

TEST_F(ThemeTest, AMissingThemeAssetLeavesTheLookUntouched) {
    WriteTheme(0, TestTheme());  // the others are missing
    theme->SetLevelLengthOverride(90.0f);
    // Stage 17 belongs to theme 2, whose file does not exist. The index is still reported although
    // nothing was loaded.
    theme->SetUpTheme(17);
    h.Step(30);
    EXPECT_TRUE(h.Logged("LevelThemeData/Theme_data_2"));
    EXPECT_FALSE(theme->isThemeLoaded());
    EXPECT_EQ(theme->themeIndex(), 2);
    EXPECT_TRUE(Pieces().empty());
    EXPECT_TRUE(Roots("Ground(Clone)").empty());
    EXPECT_EQ(camera->backgroundColor(), kUntouched);
    EXPECT_EQ(RenderSettings::fogColor(), kUntouched);
    EXPECT_EQ(overlay->color(), kUntouched);
    EXPECT_EQ(road->mainTexture(), "Road/Default");

    // The queries answer empty rather than fail.
    EXPECT_EQ(theme->GetCurrentThemeTexture(), "");
    EXPECT_EQ(theme->GetBossTemplate(), nullptr);
    EXPECT_EQ(theme->GetCastleTemplate(), nullptr);
    EXPECT_EQ(theme->GetThemeData().GetBackGroundObject(), nullptr);
}

TEST_F(ThemeTest, FourthStagesOfABlockFightTheFirstBossAndEighthStagesTheSecond) {
    // Stages 12 and 16 read theme 1 while the others read theme 0, so the same content goes into
    // all four files.
    WriteAllThemes(TestTheme());
    // These pointers can be compared with the controller's answers because loading a path again
    // gives the same template object.
    GameObject* first = Resources::Load("ThemeTest/FirstBoss");
    GameObject* second = Resources::Load("ThemeTest/SecondBoss");
    GameObject* castle = Resources::Load("ThemeTest/Castle");
    // The place within the block of eight decides: 12 is the fourth stage of 9 to 16 and 36 the
    // fourth of 33 to 40, while 16 and 40 are eighths.
    const std::pair<int, GameObject*> cases[] = {{4, first},  {12, first},  {36, first},
                                                 {8, second}, {16, second}, {40, second}};
    for (auto [stage, boss] : cases) {
        SCOPED_TRACE(stage);
        theme->SetUpTheme(stage);
        // Cleared after the set-up, so the messages checked below must come from the two template
        // queries.
        h.ClearLog();
        EXPECT_EQ(theme->GetBossTemplate(), boss);
        EXPECT_TRUE(h.Logged(boss == first ? "first boss" : "second boss"));
        EXPECT_EQ(theme->GetCastleTemplate(), castle) << "always the first castle";
        EXPECT_TRUE(h.Logged("ThemeTest/Castle"));
    }

    nlohmann::json asset = TestTheme();
    // The name is well formed but no template is registered under it. The failure therefore shows
    // when the boss is asked for, as null and a log line with the path.
    asset["_firstBoss"] = "ThemeTest/NobodyMadeThis";
    WriteTheme(0, asset);
    theme->SetUpTheme(4);
    h.ClearLog();
    EXPECT_EQ(theme->GetBossTemplate(), nullptr);
    EXPECT_TRUE(h.Logged("ThemeTest/NobodyMadeThis"));
}

TEST_F(ThemeTest, ABadFieldCostsOnlyThatFieldAndTooTightASpacingPlacesNothing) {
    nlohmann::json asset = TestTheme();
    // 300 does not fit a colour byte. The whole colour falls back to its default, while the
    // overlay colour from the same asset still applies.
    asset["_themeSubColor"] = {300, 0, 0, 255};
    // A spacing of zero would leave the row distance standing still, so a loop waiting for the end
    // of the road could not finish.
    asset["_zDistance"] = 0;
    WriteTheme(0, asset);
    theme->SetLevelLengthOverride(90.0f);
    theme->SetUpTheme(1);
    h.Step(10);
    EXPECT_TRUE(h.Logged("_themeSubColor"));
    EXPECT_TRUE(h.Logged("_zDistance"));
    EXPECT_EQ(camera->backgroundColor(), Color::FromBytes(49, 77, 121, 255)) << "the default sky";
    EXPECT_EQ(overlay->color(), Color::FromBytes(10, 20, 30, 40));
    EXPECT_TRUE(Pieces().empty());
    EXPECT_FALSE(theme->currentDistance() > 0.0f) << "the routine gave up instead of spinning";
}

TEST(ThemeDataCheckTest, EveryProblemNamesItsField) {
    nlohmann::json asset = TestTheme();
    // Confirms that the sample theme is complete, so the changes below start from an asset with
    // nothing missing.
    EXPECT_EQ(asset.size(), 22u);
    std::vector<std::string> problems;
    EXPECT_TRUE(ThemeData::Check(asset, problems));
    EXPECT_TRUE(problems.empty());

    // Each change breaks a different rule: too few channels, a channel that is not whole, a path
    // that climbs out of its folder, list entries of the wrong type or empty, a spacing that is
    // positive but too small, a negative range, and text in place of a number.
    asset["_themeSubColor"] = {255, 0, 0};
    asset["_objectDarkColor"] = {1.5, 0, 0, 255};
    asset["_roadTexture"] = "Road/../../etc/passwd";
    asset["_themeObjects"] = {"ThemeTest/Piece", 5, ""};
    asset["_zDistance"] = 0.1;
    asset["_yRandomPos"] = -1;
    asset["_xOffsetDistance"] = "wide";
    // A misspelt key is reported as a problem of its own, so a typing slip does not pass as a
    // default value.
    asset["_zDistanse"] = 3;
    asset.erase("_firstBoss");
    asset["_secondBossCastle"] = nullptr;  // allowed: the game never builds it
    EXPECT_FALSE(ThemeData::Check(asset, problems));
    const char* fields[] = {"_themeSubColor",   "_objectDarkColor", "_roadTexture",
                            "_themeObjects[1]", "_themeObjects[2]", "_zDistance",
                            "_yRandomPos",      "_xOffsetDistance", "_zDistanse",
                            "_firstBoss"};
    // Two bad list entries count separately, which makes ten. The exact count also proves that the
    // null castle adds no problem.
    EXPECT_EQ(problems.size(), std::size(fields));
    for (const char* field : fields) {
        const bool named = std::any_of(problems.begin(), problems.end(), [&](const std::string& p) {
            // Matches only at the start of the message, and the colon stops a field from matching
            // a longer name that begins the same way.
            return p.rfind(std::string(field) + ":", 0) == 0;
        });
        EXPECT_TRUE(named) << field;
    }

    problems.clear();
    // A root that is not an object gives one problem, not one for each missing field.
    EXPECT_FALSE(ThemeData::Check(nlohmann::json::array(), problems));
    EXPECT_EQ(problems.size(), 1u);
}

TEST(ThemeAssetsTest, TheShippedThemesAreValidDistinctAndBuiltFromRegisteredPieces) {
    EngineHarness h;  // the project's own assets
    RegisterThemeTemplates();
    // Sky colours are collected in a set, so two themes sharing one would leave fewer than four
    // entries.
    std::set<std::vector<int>> skies;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string path = "LevelThemeData/Theme_data_" + std::to_string(i);
        nlohmann::json asset;
        ASSERT_TRUE(Resources::LoadJson(path, asset));
        std::vector<std::string> problems;
        // The raw JSON is checked as well as loaded, because loading replaces a bad field with its
        // default and could hide the mistake.
        EXPECT_TRUE(ThemeData::Check(asset, problems)) << testing::PrintToString(problems);
        skies.insert(asset["_themeSubColor"].get<std::vector<int>>());

        const auto theme = ThemeData::Load(path);
        ASSERT_NE(theme, nullptr);
        // The set removes repeats, so the minimum of four counts different pieces. The ground is
        // added afterwards and goes through the same checks.
        std::set<std::string> pieces(theme->themeObjects().begin(), theme->themeObjects().end());
        EXPECT_GE(pieces.size(), 4u);
        pieces.insert(theme->underRoadObject());
        for (const std::string& piece : pieces) {
            SCOPED_TRACE(piece);
            GameObject* built = Resources::Load(piece);
            ASSERT_NE(built, nullptr);
            const auto renderers = built->GetComponentsInChildren<MeshRenderer>(true);
            EXPECT_FALSE(renderers.empty());
            for (const MeshRenderer* r : renderers) {
                ASSERT_NE(r->drawnMesh(), nullptr);
                EXPECT_GT(r->drawnMesh()->triangleCount(), 0);
                for (const char* colour : {"_Color", "_HColor", "_SColor"})
                    EXPECT_TRUE(r->sharedMaterial()->HasColor(colour)) << colour;
            }
        }
    }
    EXPECT_EQ(skies.size(), 4u) << "four settings, four skies";
}

TEST(SceneryMeshesTest, EveryFaceIsWoundOutwards) {
    const struct {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        // A point within the solid, used to tell which way is outwards.
        Vector3 inside;
    } cases[] = {{"cylinder", SceneryMeshes::Frustum(1.0f, 1.0f, 2.0f, 6), {0, 1, 0}},
                 {"cone", SceneryMeshes::Frustum(1.5f, 0.0f, 3.0f, 7), {0, 1, 0}},
                 {"frustum", SceneryMeshes::Frustum(0.5f, 1.2f, 1.0f, 12), {0, 0.5f, 0}},
                 {"blob", SceneryMeshes::Blob(2.0f, 8, 0.1f, 3), {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& v = c.mesh->vertices();
        const auto& t = c.mesh->triangles();
        ASSERT_GT(t.size(), 0u);
        EXPECT_EQ(c.mesh->normals().size(), v.size());
        // Three indices make one triangle, so i / 3 in the message is the triangle's number.
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = v[t[i]], b = v[t[i + 1]], cc = v[t[i + 2]];
            const Vector3 centre = (a + b + cc) / 3.0f;
            // The cross product gives the side a triangle faces, and the dot product is positive
            // when that side points away from the inside point. For (1,0,0), (0,1,0), (0,0,1)
            // around the origin it is 1, and swapping two corners makes it -1. A triangle without
            // area gives 0 and fails too, which matters at the tip of the cone.
            EXPECT_GT(glm::dot(glm::cross(b - a, cc - a), centre - c.inside), 0.0f) << i / 3;
        }
    }
}

// The production path: the play session sets the theme up, and the scenery measures the road
// that the session's level builder laid.
class ThemeInPlaySceneTest : public ThemeTest {
protected:
    // Replaces the base set-up without calling it, since the scene makes its own camera and
    // controller. The base pointers stay null here, but PiecesPerFrame needs just the engine.
    void SetUp() override {
        RegisterTestTemplates();
        SaveManager::ResetToDefaults();
        // This only registers the builder. The objects are made when the test loads the scene,
        // after it has written the themes and the saved progress.
        SceneManager::RegisterScene("ThemeTestPlayScene", [](Scene) {
            GameObject* root = GameObject::Create("PlaySceneController");
            auto* session = root->AddComponent<PlaySceneController>();
            GameObject* cameraObject = GameObject::Create("Main Camera");
            cameraObject->SetTag(Camera::kMainCameraTag);
            session->m_Camera = cameraObject->AddComponent<Camera>();
            GameObject* maker = GameObject::Create("LevelMaker");
            maker->transform()->SetParent(root->transform(), false);
            GameObject* dresser = GameObject::Create("ThemeSetUp");
            dresser->transform()->SetParent(root->transform(), false);
            session->_levelMaker = maker->AddComponent<LevelMaker>();
            session->_themeMaker = dresser->AddComponent<ThemeSetUpController>();
        });
    }
    // The test stores its own progress, which must not carry over into later tests.
    void TearDown() override { SaveManager::ResetToDefaults(); }
};

TEST_F(ThemeInPlaySceneTest, TheSessionsStageChoosesTheThemeAndItsRoadBoundsTheScenery) {
    for (int i = 0; i < 4; ++i) {
        nlohmann::json asset = TestTheme();
        asset["_themeIcon"] = "Icons/Theme" + std::to_string(i);
        WriteTheme(i, asset);
    }
    // Has to be stored before the scene loads, because the session picks its stage from it. Level
    // 9 is the first stage of the second block, hence theme 1.
    PlayerPrefs::SetString("PlayerProgress", R"({"SaveName":"PlayerProgress","UnlockedLevel":9})");
    h.LoadScene("ThemeTestPlayScene");
    PlaySceneController* session = PlaySceneController::Instance();
    ASSERT_NE(session, nullptr);
    ThemeSetUpController* dresser = session->GetThemeController();
    EXPECT_EQ(dresser->themeIndex(), 1);
    EXPECT_EQ(dresser->GetCurrentThemeTexture(), "Icons/Theme1");

    // The length comes from the level that was really built, so the expected rows are worked out
    // from it instead of being written down.
    const float length = session->GetLevelMakerController()->GetLevelLength();
    const auto frames = PiecesPerFrame();
    // Asked while the scene was still waking up, the theme coloured the camera once it could.
    EXPECT_EQ(Camera::main()->backgroundColor(), Color::FromBytes(51, 102, 153, 255));
    // -1 marks "none seen yet", which works because rows start at z = 0. The first far piece met
    // gives the start of the far rows, as frames are kept in order of placing.
    float lastRoadSide = -1.0f, firstFar = -1.0f, lastFar = -1.0f;
    for (const auto& frame : frames) {
        for (const Vector3& at : frame) {
            if (std::fabs(at.x) > 20.0f) {
                if (firstFar < 0.0f) firstFar = at.z;
                lastFar = std::max(lastFar, at.z);
            } else {
                lastRoadSide = std::max(lastRoadSide, at.z);
            }
        }
    }
    // Rows every 10 from 0 while below L + 100, then every 20 while within L .. L + 300.
    float d = 0.0f, expectedLastRoadSide = -1.0f;
    for (; d < length + 100.0f; d += 10.0f)
        expectedLastRoadSide = d;
    // The first far row takes the distance at which the road-side loop stopped. With a length of
    // 90 that is 190, after a last road-side row at 180.
    const float expectedFirstFar = d;
    float expectedLastFar = -1.0f;
    for (; d <= length + 300.0f; d += 20.0f)
        expectedLastFar = d;
    EXPECT_EQ(lastRoadSide, expectedLastRoadSide) << "level length " << length;
    EXPECT_EQ(firstFar, expectedFirstFar);
    EXPECT_EQ(lastFar, expectedLastFar);
}

}  // namespace
