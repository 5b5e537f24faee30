/*
 * Checks when a fall zone drops player stickmen and when it leaves them in their crowd. One
 * fixture puts a single zone over the origin with gravity off and varies the ground under it or
 * the bodies inside it. The other writes a small stage file, has LevelMaker build the road from
 * it, and stands crowds on and off the floor. Both read the outcome from the crowd's brain, which
 * counts removals, after enough simulated time for the drop to end.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "game/stage_objects/FallDetector.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "tests/game/crowd/CrowdTestSupport.h"

namespace {

constexpr float kStep = 0.02f;

// Rounds to whole frames because the float quotient may land just under an integer: 0.3 s must
// give 15 frames, not 14.
void StepSeconds(EngineHarness& h, float seconds) {
    h.Step(static_cast<int>(std::lround(seconds / kStep)), kStep);
}

// The one-unit-high box is centred half a unit under its upper face, so a top of -3.9 puts the
// centre at -4.4.
GameObject* Ground(float top, int layer) {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(layer);
    ground->transform()->SetPosition({0.0f, top - 0.5f, 0.0f});
    ground->AddComponent<BoxCollider>()->SetSize({20.0f, 1.0f, 20.0f});
    return ground;
}

// A zone around the origin from the feet up, so that whatever stands there is inside it at once.
FallDetector* ZoneAroundOrigin() {
    GameObject* holder = GameObject::Create("Holder");
    holder->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    return FallDetector::AddFallZone(holder->transform(), -1.5f, 1.5f, -1.5f, 1.5f);
}

class FallDetectorTest : public ::testing::Test {
protected:
    EngineHarness h;
    // Without gravity a stickman over nothing keeps its height, so its loss comes from the zone
    // and not from physics.
    void SetUp() override { Physics::SetGravity(Vector3(0.0f)); }
};

TEST_F(FallDetectorTest, AStickmanFallsUnlessGroundLiesWithinFiveUnitsBelowAPointAboveIt) {
    struct Case {
        const char* name;
        bool ground;
        float top;  // of the ground, against the stickman's feet at 0
        int layer;
        bool falls;
    };
    // Layer 3 counts as ground, layer 0 does not. The tops at -3.9 and -4.1 bracket the limit: a
    // five-unit reach starting one unit above the feet ends at -4.
    const std::vector<Case> cases = {
        {"no ground", false, 0.0f, 3, true},
        {"ground underfoot", true, 0.0f, 3, false},
        {"ground 3.9 below", true, -3.9f, 3, false},
        {"ground 4.1 below", true, -4.1f, 3, true},
        {"something underfoot that is no ground", true, 0.0f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* ground = c.ground ? Ground(c.top, c.layer) : nullptr;
        FallDetector* zone = ZoneAroundOrigin();
        // A zone on the ground layer would be ground itself; it moves to the default layer.
        zone->gameObject()->SetLayer(3);
        TestCrowd crowd = MakeCrowd(1, false, Vector3(0.0f), true);
        SingleStickmanController* s = crowd.Stickman(0);
        h.Step(1, kStep);
        EXPECT_EQ(zone->gameObject()->layer(), 0);
        // Looks mid-drop: at 0.22 s a faller has lost its parent, but its removal is counted only
        // after the next wait, at 0.52 s.
        StepSeconds(h, 0.2f);
        EXPECT_EQ(s->transform()->parent() == nullptr, c.falls) << "a faller leaves its crowd";
        StepSeconds(h, 0.3f);  // the 0.4 s drop
        EXPECT_EQ(crowd.brain->removedCount, c.falls ? 1 : 0);
        EXPECT_EQ(crowd.brain->GetNumberOfStickman(), c.falls ? 0 : 1);
        // The next case needs the origin empty, or this ground would decide its result. Destroying
        // the holder takes the zone, its child, along.
        Object::Destroy(crowd.root);
        Object::Destroy(zone->transform()->parent()->gameObject());
        if (ground != nullptr) Object::Destroy(ground);
        h.Step(1, kStep);
    }
}

// There is no ground here, which makes a player stickman fall in the test above, and one second
// outlasts the drop. Enemies and crate therefore stay for what they are, not for where they stand.
TEST_F(FallDetectorTest, OnlyPlayerStickmenFall) {
    ZoneAroundOrigin();
    TestCrowd enemies = MakeCrowd(3, true, Vector3(0.0f));
    GameObject* crate = GameObject::Create("Crate");
    crate->SetLayer(6);
    crate->AddComponent<BoxCollider>()->SetSize(Vector3(0.5f));
    crate->AddComponent<Rigidbody>()->SetUseGravity(false);
    StepSeconds(h, 1.0f);
    EXPECT_EQ(enemies.brain->removedCount, 0);
    EXPECT_EQ(enemies.visual->GetVisibleStickmanCount(), 3);
    EXPECT_TRUE(crate->activeInHierarchy());
}

// The builder's road with every way of having no floor under the crowd.
class FallZonesOnTheRoadTest : public ::testing::Test {
protected:
    void TearDown() override { std::filesystem::remove_all(root); }

    static std::filesystem::path StageFolder() {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("stickfolk-falls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "LevelData");
        // 0-20 road, 20-30 a gap, 30-50 a hole on the left (x from -5 to -1), 50-70 road.
        std::ofstream(folder / "LevelData" / "StageData_Lv_0.json") << R"({
            "_roadSegments": [
                {"Segment": "RoadSegments/Straight", "Length": 20},
                {"Segment": null, "Length": 10},
                {"Segment": "RoadSegments/LeftHole", "Length": 20},
                {"Segment": "RoadSegments/Straight", "Length": 20}
            ],
            "EndSegment": {"Segment": "EndSegments/Stair"}
        })";
        // The temporary stream closes at the end of its statement, so the file is complete before
        // the engine looks for it.
        return folder;
    }
    static Engine::Options WithAssets(const std::filesystem::path& folder) {
        Engine::Options options;
        options.assetRoot = folder.string();
        return options;
    }

    // Must stay declared before h: members are initialised in declaration order, and h takes its
    // asset root from this path.
    std::filesystem::path root = StageFolder();
    EngineHarness h{WithAssets(root)};
};

TEST_F(FallZonesOnTheRoadTest, CrowdsOverAHoleOrAGapDropOutAndThoseOnTheRoadStay) {
    RegisterLevelTemplates();
    GameObject::Create("LevelMaker")->AddComponent<LevelMaker>()->SetUp(0);
    struct Case {
        const char* name;
        Vector3 at;
        bool fall;
    };
    const std::vector<Case> cases = {
        {"on the road before the gap", {0.0f, 0.0f, 10.0f}, false},
        {"in the gap", {0.0f, 0.0f, 25.0f}, true},
        {"over the hole", {-3.0f, 0.0f, 40.0f}, true},
        {"beside the hole", {2.5f, 0.0f, 40.0f}, false},
        {"on the road after the hole", {-3.0f, 0.0f, 60.0f}, false},
    };
    std::vector<TestCrowd> crowds;
    for (const Case& c : cases)
        crowds.push_back(MakeCrowd(8, false, c.at, true));
    StepSeconds(h, 3.0f);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(crowds[i].brain->removedCount, cases[i].fall ? 8 : 0);
        // Applies to the falling crowds too: a dropped stickman still in the list would fail the
        // height check.
        for (const Ref<GameObject>& s : crowds[i].visual->_stickmans)
            EXPECT_NEAR(s->transform()->position().y, 0.0f, 0.05f) << "standing on the road";
    }
}

}  // namespace
