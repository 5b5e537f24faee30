/*
 * Places obstacles from named templates with a record, steps the headless engine and compares the
 * model's local position, its yaw and the animator's trigger counts with values worked out for
 * given moments. A Data struct is filled in, turned into text by Record and handed over by Place;
 * the bad records are written as raw text instead. Sample times count from the placing, and each
 * loop steps only the difference to the last one, so samples must stand in rising order. Later
 * tests import a second record over a running obstacle, export one, and check what is kept of a
 * record that is partly or wholly unusable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/stage_objects/ObstacleController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Debug.h"
#include "platform/render/Animator.h"
#include "platform/tween/DOTween.h"
#include "tests/game/stage_objects/ObstacleTestSupport.h"

namespace {

using namespace obstacle_test;
using Data = ObstacleController::ObstacleSaveData;

class ObstacleControllerTest : public ::testing::Test {
protected:
    EngineHarness h;
};

TEST_F(ObstacleControllerTest, ASlideWaitsHalfItsStopAtEachEndAndTakesTwiceMoveAndStopToGoRound) {
    Data data;
    data.StartMoveTarget = {-4.0f, 0.0f, 0.0f};
    data.EndMoveTarget = {0.0f, 0.0f, 0.0f};
    data.MoveTime = 2.0f;
    data.StopTime = 1.0f;
    ObstacleController* slider = Place("SlidingObstacle", Record(data));
    ASSERT_NE(slider, nullptr);
    // Between the pauses the model eases out along the 4 units (OutQuad, the default ease): at
    // half the slide it has gone three quarters of the way, on the way back as well.
    struct Sample {
        float time;
        float x;
    };
    // A round lasts 2 * (2 + 1) = 6 s: wait to 0.5, slide to 2.5, wait to 3.5, slide back to 5.5,
    // wait to 6. At 1.5 s the model is at -4 + 0.75 * 4 = -1. The way back retraces the way out,
    // so at 4.5 s it is at -1 again. The samples from 6.5 s on repeat the first round 6 s later.
    const std::vector<Sample> samples = {
        {0.2f, -4.0f}, {0.5f, -4.0f}, {1.5f, -1.0f}, {2.5f, 0.0f},   {3.0f, 0.0f},
        {3.5f, 0.0f},  {4.5f, -1.0f}, {5.5f, -4.0f}, {6.0f, -4.0f},  {6.5f, -4.0f},
        {7.5f, -1.0f}, {8.5f, 0.0f},  {9.5f, 0.0f},  {11.5f, -4.0f},
    };
    float now = 0.0f;
    for (const Sample& s : samples) {
        StepSeconds(h, s.time - now);
        now = s.time;
        SCOPED_TRACE("at " + std::to_string(s.time) + " s");
        const Vector3 at = Model(slider)->localPosition();
        EXPECT_NEAR(at.x, s.x, 2e-3f);
        EXPECT_NEAR(at.y, 0.0f, 1e-6f);
        EXPECT_NEAR(at.z, 0.0f, 1e-6f);
    }
}

TEST_F(ObstacleControllerTest, AModelWithNowhereToGoOrNoTimeToGetThereStandsAtItsStart) {
    struct Case {
        const char* name;
        Vector3 end;
        float moveTime;
    };
    // The second case has targets 0.000005 apart, which counts as no distance. In the third they
    // are nearly 5 units apart, so only the zero time keeps the model from sliding, and it has to
    // stay at the start, not jump to the end.
    for (const Case c : {Case{"equal targets", {1.5f, 0.0f, 2.0f}, 2.0f},
                         Case{"targets a hair apart", {1.5f, 0.0f, 2.000005f}, 2.0f},
                         Case{"no move time", {-3.0f, 0.0f, 0.0f}, 0.0f}}) {
        SCOPED_TRACE(c.name);
        Data data;
        data.StartMoveTarget = {1.5f, 0.0f, 2.0f};
        data.EndMoveTarget = c.end;
        data.MoveTime = c.moveTime;
        data.StopTime = 1.0f;
        ObstacleController* slider = Place("SlidingObstacle", Record(data));
        StepSeconds(h, 3.0f);
        EXPECT_FALSE(slider->moveSequence().IsActive());
        const Vector3 at = Model(slider)->localPosition();
        // The tolerance is smaller than the gap in the second case, so even a model that had crept
        // to its end target would fail.
        EXPECT_NEAR(glm::distance(at, data.StartMoveTarget), 0.0f, 1e-6f);
        Object::Destroy(slider->gameObject());
        h.Step(1, kStep);
    }
}

TEST_F(ObstacleControllerTest, ASpinTurnsHalfARoundEveryTwoOverItsSpeedSecondsTheWayItsSignSays) {
    // Each half turn eases out: three quarters of it in the first half of its time.
    struct Sample {
        float speed;
        float time;
        float yaw;
    };
    // At speed 2 a half turn takes 1 s: 0.75 * 180 = 135 degrees at 0.5 s, 180 at 1 s, then 180 +
    // 135 = 315, written as -45, at 1.5 s. A negative speed mirrors the angles, speed 1 takes
    // twice as long and speed 0 stays put.
    const std::vector<Sample> samples = {
        {2.0f, 0.5f, 135.0f}, {2.0f, 1.0f, 180.0f},   {2.0f, 1.5f, -45.0f}, {2.0f, 2.0f, 0.0f},
        {2.0f, 3.0f, 180.0f}, {-2.0f, 0.5f, -135.0f}, {-2.0f, 1.5f, 45.0f}, {-2.0f, 2.0f, 0.0f},
        {1.0f, 1.0f, 135.0f}, {1.0f, 2.0f, 180.0f},   {0.0f, 1.0f, 0.0f},
    };
    // No sample has this speed, so the first one always places a spinner.
    float speed = 99.0f;
    ObstacleController* spinner = nullptr;
    float now = 0.0f;
    for (const Sample& s : samples) {
        // A new speed gets a fresh spinner and a clock back at 0, so the samples of one speed have
        // to stand together.
        if (s.speed != speed) {
            if (spinner != nullptr) Object::Destroy(spinner->gameObject());
            Data data;
            data.RotationSpeed = s.speed;
            spinner = Place("SpinningObstacle", Record(data));
            speed = s.speed;
            now = 0.0f;
        }
        StepSeconds(h, s.time - now);
        now = s.time;
        SCOPED_TRACE("speed " + std::to_string(s.speed) + " at " + std::to_string(s.time) + " s");
        // Angles a full turn apart are the same pose: a yaw of 315 against the expected -45
        // differs by 360, which the remainder folds to 0.
        const float off = std::remainder(Yaw(spinner) - s.yaw, 360.0f);
        EXPECT_NEAR(off, 0.0f, 0.2f) << "yaw " << Yaw(spinner);
    }
}

TEST_F(ObstacleControllerTest, AnAnimatedObstacleNeverSpinsAndLoopsStartAndStopWithItsPauses) {
    Data data;
    data.RotationSpeed = 2.0f;
    data.TimeWaitAfterAction = 0.5f;  // "stop" 1 s after "start"
    data.TimeBetweenAction = 1.0f;    // the next "start" 1.5 s after "stop"
    ObstacleController* hammer = Place("HammerObstacle", Record(data));
    ASSERT_NE(hammer->_obstacleAnimator.Get(), nullptr);
    const Animator& animator = *hammer->_obstacleAnimator;
    using Kind = Animator::Call::Kind;
    // The counts are totals since the placing. Most times lie 0.04 s before or after a trigger, to
    // pin its moment. By 7.54 s "start" has come at 0, 2.5, 5 and 7.5 s, which makes 4, and "stop"
    // at 1, 3.5 and 6 s, which makes 3.
    struct Sample {
        float time;
        int starts;
        int stops;
    };
    // One loop is 2.5 s, "start" at its beginning and "stop" 1 s in.
    const std::vector<Sample> samples = {{0.02f, 1, 0}, {0.96f, 1, 0}, {1.04f, 1, 1},
                                         {2.46f, 1, 1}, {2.54f, 2, 1}, {3.54f, 2, 2},
                                         {5.04f, 3, 2}, {7.54f, 4, 3}};
    float now = 0.0f;
    for (const Sample& s : samples) {
        StepSeconds(h, s.time - now);
        now = s.time;
        SCOPED_TRACE("at " + std::to_string(s.time) + " s");
        EXPECT_EQ(animator.CountCalls(Kind::SetTrigger, "start"), s.starts);
        EXPECT_EQ(animator.CountCalls(Kind::SetTrigger, "stop"), s.stops);
        // The record does ask for a spin; at speed 2 the yaw would already be about 7 degrees at
        // the first sample.
        EXPECT_NEAR(Yaw(hammer), 0.0f, 1e-4f);
    }
    EXPECT_FALSE(DOTween::IsTweening(Model(hammer)));
}

TEST_F(ObstacleControllerTest, ImportingAgainStopsTheRunningLoopsAndResetsTheSpin) {
    Data sliding;
    sliding.StartMoveTarget = {-3.0f, 0.0f, 0.0f};
    sliding.EndMoveTarget = {3.0f, 0.0f, 0.0f};
    sliding.MoveTime = 1.0f;
    sliding.RotationSpeed = 1.0f;
    ObstacleController* spinner = Place("SpinningObstacle", Record(sliding));
    // By now the spin has eased through about 151 degrees of its first half turn, so both loops
    // are visibly under way when the new record arrives.
    StepSeconds(h, 1.2f);
    // Kept from before the import, because moveSequence() afterwards answers for the new record
    // and could not tell whether the old loop was stopped.
    const Sequence oldSlide = spinner->moveSequence();
    ASSERT_TRUE(oldSlide.IsActive());
    ASSERT_GT(std::abs(Yaw(spinner)), 10.0f);

    Data still;
    still.StartMoveTarget = {0.0f, 0.0f, 1.0f};
    spinner->ImportData(Record(still));
    // Checked before any step: the import itself has to stop the loops and turn the model back,
    // not the next frame.
    EXPECT_FALSE(oldSlide.IsActive());
    EXPECT_FALSE(DOTween::IsTweening(Model(spinner)));
    EXPECT_NEAR(Yaw(spinner), 0.0f, 1e-4f);
    StepSeconds(h, 2.0f);
    EXPECT_NEAR(glm::distance(Model(spinner)->localPosition(), still.StartMoveTarget), 0.0f, 1e-6f);
    EXPECT_NEAR(Yaw(spinner), 0.0f, 1e-4f);

    // The animation loop is replaced, not doubled.
    Data animated;
    animated.TimeWaitAfterAction = 0.5f;
    animated.TimeBetweenAction = 0.5f;
    ObstacleController* hammer = Place("HammerObstacle", Record(animated));
    StepSeconds(h, 0.5f);
    const Sequence oldLoop = hammer->animationSequence();
    ASSERT_TRUE(oldLoop.IsActive());
    hammer->ImportData(Record(animated));
    EXPECT_FALSE(oldLoop.IsActive());
    EXPECT_TRUE(hammer->animationSequence().IsActive());
    const Animator& animator = *hammer->_obstacleAnimator;
    // Counted after the import, so the "start" of the first loop is left out. The old loop, 0.5 s
    // old, would fire again 1.5 s from here and make the count 2 higher. Stopping one step short
    // of 2 s keeps out the new loop's second "start".
    const int before = animator.CountCalls(Animator::Call::Kind::SetTrigger, "start");
    StepSeconds(h, 2.0f - kStep);  // one 2 s loop: its "start" only, not the old loop's too
    EXPECT_EQ(animator.CountCalls(Animator::Call::Kind::SetTrigger, "start"), before + 1);
}

TEST_F(ObstacleControllerTest, TheRecordPlacesTheObstacleAndExportRefreshesOnlyItsPose) {
    Data data;
    data.Postion = {2.0f, 0.0f, 40.0f};
    data.Rotation = Math::Euler(0.0f, 180.0f, 0.0f);
    data.Scale = {1.5f, 1.0f, 1.5f};
    data.StartMoveTarget = {-2.0f, 0.0f, 0.0f};
    data.EndMoveTarget = {2.0f, 0.0f, 0.0f};
    data.DelayTime = 3.0f;
    data.MoveTime = 1.0f;
    ObstacleController* slider = Place("SlidingObstacle", Record(data));
    Transform* t = slider->transform();
    EXPECT_NEAR(glm::distance(t->position(), data.Postion), 0.0f, 1e-5f);
    EXPECT_LT(Math::Angle(t->rotation(), data.Rotation), 0.01f);
    StepSeconds(h, 1.0f);  // the model is mid-slide; the record keeps its targets

    // Moved after the import, so the export has to read the transform: the record still says z =
    // 40.
    t->SetPosition({-1.0f, 0.0f, 44.0f});
    std::string id, text;
    slider->ExportData(id, text);
    EXPECT_EQ(id, "SlidingObstacle");
    Data exported;
    ASSERT_TRUE(Json::FromJson(text, exported));
    EXPECT_NEAR(glm::distance(exported.Postion, Vector3(-1.0f, 0.0f, 44.0f)), 0.0f, 1e-5f);
    // Compared exactly, since these members should pass from the record to the text and back
    // without being recalculated.
    EXPECT_EQ(exported.Scale, data.Scale);
    EXPECT_EQ(exported.StartMoveTarget, data.StartMoveTarget);
    EXPECT_EQ(exported.EndMoveTarget, data.EndMoveTarget);
    EXPECT_EQ(exported.DelayTime, 3.0f) << "stored, though the template's delay is what is used";
    EXPECT_EQ(exported.MoveTime, 1.0f);
}

TEST_F(ObstacleControllerTest, ABadRecordIsLoggedWithTheObstacleAndMemberAndLeavesSafeValues) {
    // This setting is static and outlasts the test, so the last line turns it back on. The loop
    // uses EXPECT only; a failing ASSERT would return early and leave the console off. The lines
    // still reach the harness log, which the checks read.
    Debug::SetConsoleOutput(false);
    // Left without its braces so that each case can add its one bad member. StopTime 3 is the
    // marker that tells whether the rest of the record was taken.
    const std::string good = R"("StartMoveTarget":{"x":-1.0,"y":0.0,"z":0.0},)"
                             R"("EndMoveTarget":{"x":1.0,"y":0.0,"z":0.0},"StopTime":3.0)";
    struct Case {
        const char* name;
        std::string record;
        const char* member;
        float moveTime;  // what the obstacle slides with afterwards
        float stopTime;  // 1 from the template, 3 when the rest of the record was taken
        float rotationSpeed;
    };
    // A record that cannot be read (wrong type, null, not an object) is dropped whole, so StopTime
    // stays 1. One that reads but holds an unusable number loses that member alone: a move time of
    // -2 becomes 2 while StopTime 3 is kept. The spin of 1e9 becomes 0 and is not cut down to some
    // limit. The negative stop time case shows the same through its MoveTime of 1.5.
    const std::vector<Case> cases = {
        {"a wrong type", "{" + good + R"(,"MoveTime":"slow"})", "MoveTime", 2.0f, 1.0f, 0.0f},
        {"null for a number", "{" + good + R"(,"RotationSpeed":null})", "RotationSpeed", 2.0f, 1.0f,
         0.0f},
        {"not an object", "[1,2]", "", 2.0f, 1.0f, 0.0f},
        {"a negative move time", "{" + good + R"(,"MoveTime":-2.0})", "MoveTime", 2.0f, 3.0f, 0.0f},
        {"a negative stop time", R"({"MoveTime":1.5,"StopTime":-1.0})", "StopTime", 1.5f, 1.0f,
         0.0f},
        {"an absurd spin", "{" + good + R"(,"RotationSpeed":1e9})", "RotationSpeed", 2.0f, 3.0f,
         0.0f},
        {"a rotation of no length",
         "{" + good + R"(,"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":0.0}})", "Rotation", 2.0f, 3.0f,
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.ClearLog();
        ObstacleController* slider = Place("SlidingObstacle", c.record);
        // The log is cleared for each case, so this demands exactly one line naming the obstacle,
        // not one for every member.
        EXPECT_EQ(h.CountLogged("'SlidingObstacle'"), 1);
        EXPECT_TRUE(h.Logged(c.member));
        const Data& kept = slider->_customParameters;
        EXPECT_EQ(kept.MoveTime, c.moveTime);
        EXPECT_EQ(kept.StopTime, c.stopTime);
        EXPECT_EQ(kept.RotationSpeed, c.rotationSpeed);
        EXPECT_TRUE(std::isfinite(glm::length(kept.Rotation)));
        // A quaternion of length 0 describes no rotation and normalising it would divide by zero,
        // so a unit one must have taken its place.
        EXPECT_NEAR(glm::length(kept.Rotation), 1.0f, 1e-5f);
        StepSeconds(h, 1.0f);  // and it runs on them
        const Vector3 at = Model(slider)->localPosition();
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
        // Holds for the dropped records too, where the obstacle slides on the values it had before
        // the import.
        EXPECT_TRUE(slider->moveSequence().IsActive());
        Object::Destroy(slider->gameObject());
        h.Step(1, kStep);
    }
    Debug::SetConsoleOutput(true);
}

}  // namespace
