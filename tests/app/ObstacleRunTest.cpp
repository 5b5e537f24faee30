// Whole runs of the game binary over a stage of our own (tests/fixtures/obstacles): a spinning
// obstacle across the road at z = 30, then a hole on the left from z = 80 to 110. The crowd of 30
// runs through the spinner; once it steers into the hole and back out, once it keeps to the
// middle. The frame trace's member count tells what each cost.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"

namespace {

struct Frame {
    int members;
    float x;
    float z;
};

class ObstacleRunTest : public ::testing::Test {
protected:
    // Runs 13 s (the crowd reaches the stair at z = 150 after about 12) with a crowd of 30 and
    // answers the frames in which the crowd runs.
    static std::vector<Frame> Run(const std::string& events) {
        GameRun game("obstaclerun");
        game.SavePlayer(29);
        const ProgramRun run = game.Play(GameRun::Fixture("obstacles"), 780, events, "", 3);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("building stage asset 1"), std::string::npos) << run.output;
        std::vector<Frame> frames;
        for (const nlohmann::json& record : game.Trace()) {
            if (!record.contains("position")) continue;
            const int members = record.value("members", 0);
            const auto& p = record["position"];
            if (members > 0) frames.push_back({members, p[0].get<float>(), p[2].get<float>()});
        }
        return frames;
    }

    // The counts seen while the crowd's centre was between z0 and z1.
    static std::vector<int> CountsBetween(const std::vector<Frame>& frames, float z0, float z1) {
        std::vector<int> counts;
        for (const Frame& f : frames)
            if (f.z >= z0 && f.z <= z1) counts.push_back(f.members);
        return counts;
    }

    // The one count of a stretch where nothing may cost members; -1 when it changed there.
    static int SteadyCount(const std::vector<Frame>& frames, float z0, float z1) {
        const std::vector<int> counts = CountsBetween(frames, z0, z1);
        EXPECT_GT(counts.size(), 10u) << "the crowd ran from " << z0 << " to " << z1;
        for (const int c : counts)
            if (c != counts.front()) return -1;
        return counts.empty() ? -1 : counts.front();
    }
};

// A tap about a second after the play scene opened starts the run; the crowd meets the spinner's
// sweep as it did when the counts below were read off.
const std::string kStart = GameRun::TapAt(0.983f);

TEST_F(ObstacleRunTest, TheSpinnerCostsMembersAndAHoleOnlyWhenTheCrowdSteersIntoIt) {
    // Left to x = -0.8 before the hole (its edge is at x = -1), back to the right halfway along.
    const std::vector<Frame> steered = Run(kStart + R"(,
        {"time": 5.8, "type": "down", "fx": 0.5, "fy": 0.4},
        {"time": 5.9, "type": "move", "fx": 0.45, "fy": 0.4},
        {"time": 6.0, "type": "up"},
        {"time": 8.3, "type": "down", "fx": 0.5, "fy": 0.4},
        {"time": 8.4, "type": "move", "fx": 0.62, "fy": 0.4},
        {"time": 8.5, "type": "up"})");
    const int before = SteadyCount(steered, 1.0f, 20.0f);
    const int afterSpinner = SteadyCount(steered, 38.0f, 78.0f);
    const int afterHole = SteadyCount(steered, 112.0f, 145.0f);
    EXPECT_EQ(before, 30);
    EXPECT_GT(afterSpinner, 0);
    EXPECT_LT(afterSpinner, before);
    EXPECT_GT(afterHole, 0);
    EXPECT_LT(afterHole, afterSpinner);
    for (const Frame& f : steered) {
        if (f.z > 82.0f && f.z < 90.0f) {
            EXPECT_LT(f.x, -0.5f) << "over the hole's edge";
        }
    }

    const std::vector<Frame> straight = Run(kStart);
    const int keptSpinner = SteadyCount(straight, 38.0f, 78.0f);
    EXPECT_LT(keptSpinner, 30);
    EXPECT_EQ(SteadyCount(straight, 38.0f, 145.0f), keptSpinner) << "the hole is passed by";
}

}  // namespace
