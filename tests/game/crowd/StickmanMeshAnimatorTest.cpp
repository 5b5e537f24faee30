/*
 * Plays mesh animations frame by frame and checks which mesh the body and the bow show. Each test
 * fills the animator's body and bow lists, calls `SetAnimation` with a name and a start frame,
 * steps the harness, and compares the meshes in the two filters with the frames it made. Choosing
 * and playing are separate: the choice sets state, frames, speed and index, and stepping then
 * moves the index on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/crowd/StickmanMeshAnimator.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

namespace {

using Frames = std::vector<std::shared_ptr<Mesh>>;

// Each frame is a separate mesh object and `Shown` compares pointers, so even two sets made with
// equal names would not be confused.
Frames MakeFrames(const std::string& tag, int count) {
    Frames frames;
    for (int i = 0; i < count; ++i)
        frames.push_back(std::make_shared<Mesh>(tag + std::to_string(i)));
    return frames;
}

// Which of `frames` the filter shows, or -1.
int Shown(const MeshFilter* filter, const Frames& frames) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (filter->sharedMesh() == frames[i]) return static_cast<int>(i);
    return -1;
}

class StickmanMeshAnimatorTest : public ::testing::Test {
protected:
    EngineHarness h;
    StickmanMeshAnimator* animator = nullptr;
    MeshFilter* body = nullptr;
    MeshFilter* bow = nullptr;
    GameObject* bowObject = nullptr;

    void SetUp() override {
        GameObject* go = GameObject::Create("Body");
        go->SetActive(false);  // wired before it wakes, as the stickman's template is
        body = go->AddComponent<MeshFilter>();
        animator = go->AddComponent<StickmanMeshAnimator>();
        bowObject = GameObject::Create("Bow");
        bowObject->transform()->SetParent(go->transform(), false);
        bow = bowObject->AddComponent<MeshFilter>();
        bowObject->SetActive(false);
        animator->_meshFilter = body;
        animator->_bowMesh = bow;
        go->SetActive(true);
    }

    void AddBody(AnimationList name, const Frames& frames, float speed = 1.0f) {
        animator->_animations.push_back({name, frames, speed});
    }
    void AddBow(AnimationList name, const Frames& frames) {
        // The bow entry's speed can stay at 1, because the body entry's speed drives both.
        animator->_bowAnimations.push_back({name, frames, 1.0f});
    }
};

// Time accumulates frame time times speed; a step needs 0.03, drops the remainder and happens
// at most once per rendered frame.
TEST_F(StickmanMeshAnimatorTest, StepsEveryThreeHundredthsOfASecondTimesSpeed) {
    struct Case {
        float speed;
        float dt;
        int frames;
        int expectedIndex;
    };
    // A dt of 1/64 is exact in binary, so these sums carry no rounding: 0.015625 after one frame
    // is below 0.03 and 0.03125 after two is a step, which makes 3 steps in 6 frames at speed 1.
    const Case cases[] = {
        {1.0f, 1.0f / 64.0f, 6, 3},  // 0.03125 every second frame
        {0.5f, 1.0f / 64.0f, 8, 2},  // every fourth frame
        {2.0f, 1.0f / 64.0f, 5, 5},  // every frame
        {1.0f, 0.02f, 6, 3},         // 0.04 then reset: a kept remainder would give 4
        {4.0f, 1.0f / 64.0f, 3, 3},  // 0.0625 a frame is still one step
        {1.0f, 0.1f, 4, 4},          // a long frame is one step, not three
        {0.0f, 0.1f, 5, 0},
    };
    // More frames than the 5 steps of the longest case, so no index wraps.
    const Frames run = MakeFrames("run", 16);
    AddBody(AnimationList::Running, run);
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " dt " + std::to_string(c.dt));
        animator->_animations[0].Speed = c.speed;
        animator->SetAnimation(AnimationList::Running, 0);
        // Zeroed by hand, since time left from the case before would bring the first step early.
        animator->_animationTime = 0.0f;
        h.Step(c.frames, c.dt);
        EXPECT_EQ(animator->_animationIndex, c.expectedIndex);
        if (c.expectedIndex > 0) {
            EXPECT_EQ(Shown(body, run), c.expectedIndex);
        }
    }
}

TEST_F(StickmanMeshAnimatorTest, LastBodyEntryAndFirstBowEntryOfANameAreUsed) {
    const Frames early = MakeFrames("early", 4), late = MakeFrames("late", 4);
    const Frames bowFirst = MakeFrames("bowFirst", 4), bowSecond = MakeFrames("bowSecond", 4);
    AddBody(AnimationList::RunningBow, early, 1.0f);
    // An entry of another name, with its own speed of 3, sits between the two, so a lookup that
    // mixed up entries would show in `_currentSpeed`.
    AddBody(AnimationList::Idle, MakeFrames("idle", 4), 3.0f);
    AddBody(AnimationList::RunningBow, late, 2.0f);
    AddBow(AnimationList::RunningBow, bowFirst);
    AddBow(AnimationList::RunningBow, bowSecond);

    animator->SetAnimation(AnimationList::RunningBow, 1);
    EXPECT_EQ(animator->_currentState, AnimationList::RunningBow);
    EXPECT_EQ(animator->_currentAnimationMeshes, late);
    EXPECT_FLOAT_EQ(animator->_currentSpeed, 2.0f);
    EXPECT_EQ(animator->_bowAnimationMeshes, bowFirst);
    EXPECT_EQ(animator->_animationIndex, 1);

    h.Step(1, 1.0f / 60.0f);  // 2/60 of a second of animation: one step
    EXPECT_EQ(Shown(body, late), 2);
    EXPECT_EQ(Shown(bow, bowFirst), 2);
}

TEST_F(StickmanMeshAnimatorTest, BowShowsForABowEntryOrABowName) {
    AddBody(AnimationList::Idle, MakeFrames("idle", 2));
    AddBody(AnimationList::AttackPunch, MakeFrames("punch", 2));
    AddBow(AnimationList::AttackPunch, MakeFrames("punchBow", 2));
    struct Case {
        AnimationList name;
        bool shown;
    };
    const Case cases[] = {
        {AnimationList::IdleBow, true},  // no frames at all, shown by name
        {AnimationList::Idle, false},
        {AnimationList::RunningBow, true},
        {AnimationList::Running, false},
        {AnimationList::AttackPunch, true},  // shown because it has a bow entry
        {AnimationList::BossHit, false},
    };
    // One animator takes all the cases in turn, and the expected values alternate between shown
    // and hidden, so each call has to switch the bow from what the previous one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.name));
        animator->SetAnimation(c.name, 0);
        EXPECT_EQ(bowObject->activeSelf(), c.shown);
    }
}

TEST_F(StickmanMeshAnimatorTest, ANameWithoutFramesKeepsThePreviousFrames) {
    const Frames run = MakeFrames("run", 5), runBow = MakeFrames("runBow", 5);
    AddBody(AnimationList::RunningBow, run, 2.0f);
    AddBow(AnimationList::RunningBow, runBow);
    animator->SetAnimation(AnimationList::RunningBow, 0);

    // Only the state and the index follow the new name; frames and speed stay as they were. The
    // step below then adds 0.02 * 2 = 0.04, past the 0.03 needed, and moves index 3 to 4, the last
    // of five frames.
    animator->SetAnimation(AnimationList::IdleBow, 3);
    EXPECT_EQ(animator->_currentState, AnimationList::IdleBow);
    EXPECT_EQ(animator->_currentAnimationMeshes, run);
    EXPECT_EQ(animator->_bowAnimationMeshes, runBow);
    EXPECT_FLOAT_EQ(animator->_currentSpeed, 2.0f);
    EXPECT_EQ(animator->_animationIndex, 3);

    h.Step(1, 0.02f);
    EXPECT_EQ(Shown(body, run), 4);
    EXPECT_EQ(Shown(bow, runBow), 4);
}

TEST_F(StickmanMeshAnimatorTest, WrapsAtTheEndOfTheBodyFramesWithTheBowInStep) {
    const Frames body3 = MakeFrames("b", 3), bow3 = MakeFrames("w", 3);
    AddBody(AnimationList::IdleBow, body3, 2.0f);
    AddBow(AnimationList::IdleBow, bow3);
    animator->SetAnimation(AnimationList::IdleBow, 1);

    // Each frame adds 0.02 * 2 = 0.04, one step, so a start at 1 gives 2 and then 0 again, as
    // there are three meshes.
    const int expected[] = {2, 0, 1, 2, 0};
    for (int index : expected) {
        h.Step(1, 0.02f);
        EXPECT_EQ(Shown(body, body3), index);
        EXPECT_EQ(Shown(bow, bow3), index);
    }
}

TEST_F(StickmanMeshAnimatorTest, HiddenBowOrMismatchedOrMissingFramesNeverBreakTheBody) {
    const Frames run = MakeFrames("run", 4), shortBow = MakeFrames("bow", 2);
    const std::shared_ptr<Mesh> resting = std::make_shared<Mesh>("resting");
    bow->SetSharedMesh(resting);
    AddBody(AnimationList::Running, run, 2.0f);
    AddBody(AnimationList::RunningBow, run, 2.0f);
    AddBow(AnimationList::RunningBow, shortBow);

    // A hidden bow keeps its mesh while the body plays.
    animator->SetAnimation(AnimationList::Running, 0);
    h.Step(1, 0.02f);
    EXPECT_EQ(Shown(body, run), 1);
    EXPECT_EQ(bow->sharedMesh(), resting);

    // Bad data: fewer bow frames than body frames. The bow stops at its last frame.
    animator->SetAnimation(AnimationList::RunningBow, 0);
    // Three steps take the body to index 3 while the bow has only indices 0 and 1, so reading the
    // bow's list with the body's index would run past its end.
    h.Step(3, 0.02f);
    EXPECT_EQ(Shown(body, run), 3);
    EXPECT_EQ(Shown(bow, shortBow), 1);

    // A start frame past the end wraps on the first step; a negative one starts at 0.
    animator->SetAnimation(AnimationList::Running, 9);
    // Going past the end means back to 0, not a remainder: 9 + 1 = 10 lies beyond the four frames
    // and shows frame 0, where 10 % 4 would give 2.
    h.Step(1, 0.02f);
    EXPECT_EQ(Shown(body, run), 0);
    animator->SetAnimation(AnimationList::Running, -2);
    EXPECT_EQ(animator->_animationIndex, 0);
    EXPECT_TRUE(h.Logged("negative start frame"));

    // No frames at all: time passes, nothing to show, nothing breaks.
    animator->_animations.clear();
    // The playing frames are a list of their own, so emptying the entries alone would leave the
    // body running.
    animator->_currentAnimationMeshes.clear();
    animator->_currentSpeed = 1.0f;
    body->SetSharedMesh(resting);
    // At speed 1 a frame of 0.05 s makes a step due each time, so the empty list is really met.
    h.Step(3, 0.05f);
    EXPECT_EQ(body->sharedMesh(), resting);
}

}  // namespace
