// A whole run of the player's crowd in the play scene, headless: the scene opened the way the
// game opens it, the run started with a touch, 500 members added, and the crowd left to run a
// plain road to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/level/LevelMaker.h"
#include "game/level/LevelTemplates.h"
#include "game/session/GameEventsManager.h"
#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/Pool.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/gameplay/Spline.h"
#include "platform/input/Input.h"
#include "tests/game/PlainRoad.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

class CrowdRunTest : public PlaySceneTestBase {
protected:
    CrowdRunTest() : h(PlainRoadOptions()) {}

    EngineHarness h;
};

// Where the live stickmen of the crowd stand, as one sample of the run.
struct CrowdSample {
    int live = 0;
    Vector3 centre{0.0f};
    float farthestFromCentre = 0.0f;  // on the ground plane
    float widest = 0.0f;              // |x|: the road runs along z from x = 0
    float lowest = 0.0f;              // feet; the road's top is y = 0
};

CrowdSample Sample(const StickmanGroupVisual& visual) {
    std::vector<Vector3> at;
    for (const Ref<GameObject>& ref : visual._stickmans) {
        const GameObject* go = ref.Get();
        if (go != nullptr && go->activeInHierarchy()) at.push_back(go->transform()->position());
    }
    CrowdSample s;
    s.live = static_cast<int>(at.size());
    if (at.empty()) return s;
    for (const Vector3& p : at)
        s.centre += p;
    s.centre /= static_cast<float>(at.size());
    s.lowest = at.front().y;
    for (const Vector3& p : at) {
        s.farthestFromCentre = std::max(s.farthestFromCentre,
                                        glm::length(Vector2(p.x - s.centre.x, p.z - s.centre.z)));
        s.widest = std::max(s.widest, std::fabs(p.x));
        s.lowest = std::min(s.lowest, p.y);
    }
    return s;
}

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerSample = 15;  // 0.25 s

void Tap(EngineHarness& h) {
    Input::InjectPointerDown(0, {540.0f, 500.0f});
    h.Step(2, kFrame);
    Input::InjectPointerUp(0);
    h.Step(1, kFrame);
}

std::string Problems(const EngineHarness& h) {
    std::string out;
    for (const EngineHarness::LogLine& line : h.log()) {
        if (line.type != LogType::Log)
            out += std::string(LogTypeName(line.type)) + ": " + line.message + "\n";
    }
    return out;
}

StickmanGroupVisual* VisualOf(CharacterController& crowd) {
    GameObject* group = crowd.GetStickmanGroup();
    return group != nullptr ? group->GetComponent<StickmanGroupVisual>() : nullptr;
}

TEST_F(CrowdRunTest, FiveHundredMoreRunThePlainRoadPackedAndComplete) {
    h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
    PlaySceneController* session = PlaySceneController::Instance();
    ASSERT_NE(session, nullptr);
    CharacterController* crowd = session->GetCharacterController();
    ASSERT_NE(crowd, nullptr);
    h.Step(10, kFrame);  // the crowd stands in the menu; the pools fill
    StickmanGroupVisual* visual = VisualOf(*crowd);
    ASSERT_NE(visual, nullptr);
    ASSERT_EQ(visual->GetVisibleStickmanCount(), 1);
    const std::shared_ptr<Spline> road = session->GetLevelMakerController()->GetRoadSpline();
    ASSERT_NE(road, nullptr);
    ASSERT_NEAR(road->length(), 120.0f, 1e-3f);

    Tap(h);
    ASSERT_EQ(crowd->GetBrainState(), AbstractStickmansBrain::BrainState::Run);
    crowd->UpdateStickmanNumber(500, true);
    ASSERT_EQ(crowd->GetNumberOfStickman(), 501);

    // 120 units at 13 a second: about 9 s to the stair.
    const int maxFrames = 12 * 60;
    const float radius = crowd->GetColliderSize();
    const float halfRoad = LevelTemplates::ROAD_WIDTH * 0.5f;
    int frames = 0;
    int samples = 0;
    float worstTrace = 0.0f;
    float lastAlong = 0.0f;
    while (!session->GetIfReachedEndLevel() && frames < maxFrames) {
        h.Step(1, kFrame);
        if (++frames % kFramesPerSample != 0 || session->GetIfReachedEndLevel()) continue;
        const CrowdSample s = Sample(*visual);
        const float along = road->Project(s.centre);
        const float trace = glm::distance(s.centre, road->Evaluate(along));
        worstTrace = std::max(worstTrace, trace);
        SCOPED_TRACE("at " + std::to_string(static_cast<float>(frames) * kFrame) + " s, " +
                     std::to_string(along) + " along the road");
        ++samples;
        EXPECT_EQ(crowd->GetNumberOfStickman(), 501);
        EXPECT_EQ(s.live, 501);
        EXPECT_LE(s.widest, halfRoad) << "a stickman off the road's side";
        EXPECT_GE(s.lowest, -0.5f) << "a stickman sunk under the road";
        EXPECT_LE(s.farthestFromCentre, radius + 0.5f) << "a stickman strayed from the crowd";
        EXPECT_LE(trace, 0.25f) << "the crowd's centre left the road's line";
        EXPECT_GE(along, lastAlong) << "the crowd went backwards";
        lastAlong = along;
        if (::testing::Test::HasFailure()) return;  // one sample tells the story
    }
    EXPECT_TRUE(session->GetIfReachedEndLevel()) << "the crowd never reached the stair";
    EXPECT_GE(samples, 30);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 501);
    EXPECT_EQ(Problems(h), "");
    RecordProperty("worst_trace_distance", std::to_string(worstTrace));
}

TEST_F(CrowdRunTest, ThePlaySceneBringsTheSoundManagerAndFillsThePoolsOnceAcrossLevels) {
    struct Expected {
        const char* path;
        int amount;
    };
    const Expected pools[] = {{CrowdTemplates::STICKMAN, 300},
                              {CrowdTemplates::ARROW, 100},
                              {CrowdTemplates::UNIT_DEATH_EFFECT, 50}};
    SoundVibrationManager* firstManager = nullptr;
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE("play scene opened " + std::to_string(level + 1) + " times");
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        SoundVibrationManager* manager = SoundVibrationManager::Instance();
        ASSERT_NE(manager, nullptr);
        if (level == 0) firstManager = manager;
        EXPECT_EQ(manager, firstManager) << "one manager for the whole process";
        h.Step(3, kFrame);
        // 100 stickmen a frame from the second frame on: not all at once.
        const Pool* stickmen = PoolManager::FindPool(Resources::Load(CrowdTemplates::STICKMAN));
        ASSERT_NE(stickmen, nullptr);
        if (level == 0) {
            EXPECT_LT(stickmen->totalCount(), 300);
        }
        h.Step(10, kFrame);
        for (const Expected& expected : pools) {
            const Pool* pool = PoolManager::FindPool(Resources::Load(expected.path));
            ASSERT_NE(pool, nullptr) << expected.path;
            // Each level's stickmen and effects go back to the same pools; a new level tops
            // them up rather than adding its own on top.
            EXPECT_EQ(pool->totalCount(), expected.amount) << expected.path;
        }
    }
    EXPECT_EQ(Problems(h), "");
}

}  // namespace
