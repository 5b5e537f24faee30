/*
 * Runs the tween library in a headless engine with fixed frame steps and compares the animated
 * values with ones worked out by hand. A test creates tweens or sequences, steps a known number of
 * frames, and then reads the target, the tween's handle and a journal that the callbacks write to.
 * Values on the way are compared with a tolerance, while end values are mostly compared exactly,
 * because a finished tween must land on its target without rounding error. The rest covers
 * lifetime: killing, destroyed targets, cloned handles, restarts of the engine and calls that must
 * be refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/DOTween.h"

namespace glm {
// Lives in namespace glm because GoogleTest finds PrintTo by the namespace of the argument's type;
// elsewhere a failed comparison would not print the components.
inline void PrintTo(const vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace glm

// At global scope, outside the unnamed namespace below, since that is where Color itself is
// declared.
inline void PrintTo(const Color& c, std::ostream* os) {
    *os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace {

// Stand-ins with the members the colour, fade, anchor and fill shortcuts look for.
class FakeImage : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    float fillAmount() const { return fill_; }
    void SetFillAmount(float f) { fill_ = f; }

private:
    Color color_ = Color::white();
    float fill_ = 1.0f;
};

// Fades through an alpha of its own, where FakeImage has only the alpha inside its colour; DOFade
// has to handle both.
class FakeGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }

private:
    float alpha_ = 1.0f;
};

class FakeRect : public Component {
public:
    Vector2 anchoredPosition() const { return position_; }
    void SetAnchoredPosition(Vector2 p) { position_ = p; }

private:
    Vector2 position_{0.0f};
};

// Holds a tween handle as a component field, so that cloning the component copies a handle.
class Pulser : public Component {
public:
    Tween pulse;
};

// Not a Component: the tests hold it in a shared_ptr, so its life ends with the last owner and not
// through Object::Destroy.
struct FakeMaterial {
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    Color color_ = Color::black();
};

// Checks each axis by itself but prints the whole vector, so one failure shows where the object
// really was.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << testing::PrintToString(actual);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << testing::PrintToString(actual);
}

class TweenTest : public ::testing::Test {
protected:
    // Before the harness: callbacks may still note things while it shuts down.
    std::vector<std::string> journal;
    // Members are destroyed in reverse order, so the engine shuts down while the journal still
    // exists.
    EngineHarness h;
    // Initialised after the harness, in declaration order, because creating an object needs a
    // booted engine. It belongs to that boot, so do not use it after h.Restart().
    Transform* box = GameObject::Create("box")->transform();

    // Returns a callback that adds the text to the journal; the text is captured by value, since
    // the argument is gone when the callback runs.
    Callback<> Note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
    // Like Note, with the frame number read when the callback runs: "callback" in frame 6 becomes
    // "callback@6".
    Callback<> NoteFrame(std::string what) {
        return [this, what] { journal.push_back(what + "@" + std::to_string(Time::frameCount())); };
    }
};

TEST_F(TweenTest, DefaultEaseIsOutQuadUntilChangedAndEveryBootStartsWithItAgain) {
    float v = 0.0f;
    // Runs a one-second tween from 0 to 1 for 10 frames of 0.05 s, so the result is the default
    // ease at 0.5: 0.75 for OutQuad, 0.5 for Linear.
    auto halfway = [&] {
        v = 0.0f;
        DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        h.Step(10, 0.05f);
        return v;
    };
    EXPECT_EQ(DOTween::defaultEase(), Ease::OutQuad);
    EXPECT_NEAR(halfway(), 0.75f, 1e-5f);
    // The first tween is only half done and writes the same variable; left alive, it would disturb
    // the second measurement.
    DOTween::KillAll();
    DOTween::SetDefaultEase(Ease::Linear);
    EXPECT_NEAR(halfway(), 0.5f, 1e-5f);
    h.Restart();
    EXPECT_EQ(DOTween::defaultEase(), Ease::OutQuad);
}

TEST_F(TweenTest, StartsFromTheValueItFindsAfterItsDelayAndLandsExactlyOnTheEnd) {
    const Vector3 end{1.1f, 2.3f, -0.7f};
    int updates = 0;
    box->SetLocalPosition({5.0f, 5.0f, 5.0f});
    Tween t = DOLocalMove(box, end, 0.3f)
                  .SetDelay(0.2f)
                  .SetEase(Ease::Linear)
                  .OnUpdate([&] { ++updates; })
                  .OnComplete(Note("complete"));
    // Frame 1 ends at 0.1 s, inside the 0.2 s delay.
    h.Step(1, 0.1f);
    EXPECT_EQ(updates, 0);  // waiting out the delay writes nothing
    EXPECT_EQ(box->localPosition(), Vector3(5.0f));
    box->SetLocalPosition({0.0f, 0.0f, 0.0f});  // the move starts from here
    // Now at 0.3 s: the delay took 0.2 s and the move has had 0.1 s of its 0.3 s, one third of the
    // way from the new start.
    h.Step(2, 0.1f);
    ExpectNear(box->localPosition(), end * (1.0f / 3.0f));
    EXPECT_TRUE(t.IsPlaying());
    h.Step(1, 0.1f);
    ExpectNear(box->localPosition(), end * (2.0f / 3.0f));
    EXPECT_TRUE(journal.empty());
    h.Step(1, 0.1f);  // 0.1 + 0.1 + 0.1 falls a hair short of 0.3; it is due all the same
    // Exact comparison: the last update has to write the end value itself, not a sum that comes
    // close to it.
    EXPECT_EQ(box->localPosition(), end);
    EXPECT_EQ(journal, std::vector<std::string>{"complete"});
    EXPECT_FALSE(t.IsActive());

    // A dead tween's handle is inert.
    t.Kill(true);
    // None of these calls may revive the tween, move the box or add to the journal.
    t.Restart();
    t.SetEase(Ease::InQuad).SetLoops(3);
    h.Step(3, 0.1f);
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(box->localPosition(), end);
    EXPECT_EQ(t.Elapsed(), 0.0f);
}

// The crowd's flash: a working colour to white and back twice, 0.17 s a leg.
TEST_F(TweenTest, YoyoColourOfFourLegsEndsOnItsStartColourAfterExactlyTheirTime) {
    const Color start{0.2f, 0.4f, 0.9f, 1.0f};
    Color working = start;
    int updates = 0;
    Tween flash =
        DOTween::To([&] { return working; }, [&](Color c) { working = c; }, Color::white(), 0.17f)
            .SetLoops(4, LoopType::Yoyo)
            .OnUpdate([&] { ++updates; })
            .OnComplete(Note("complete"));
    // Four legs of 0.17 s.
    EXPECT_NEAR(flash.Duration(), 0.68f, 1e-6f);
    // One leg: blue has gone from 0.9 to white's 1. The second leg brings it back.
    h.Step(17, 0.01f);
    EXPECT_NEAR(working.b, 1.0f, 1e-4f);
    h.Step(17, 0.01f);
    EXPECT_NEAR(working.b, start.b, 1e-4f);
    h.Step(33, 0.01f);  // 0.67 s: almost home, not yet
    EXPECT_TRUE(flash.IsActive());
    EXPECT_TRUE(journal.empty());
    EXPECT_NE(working, start);
    // Frame 68, 0.68 s: the fourth leg ends, and an even number of yoyo legs ends on the start
    // colour.
    h.Step(1, 0.01f);
    EXPECT_EQ(working, start);
    EXPECT_EQ(journal, std::vector<std::string>{"complete"});
    // One update for each of the 68 frames, the completing one included.
    EXPECT_EQ(updates, 68);
    EXPECT_FALSE(flash.IsActive());
}

// Each case sets a rotation, turns it linearly for some frames and compares the result with a
// known one. Fast takes the short way, so 350 to 10 passes through 0 at half time. FastBeyond360
// keeps the full 720, so a quarter of its second gives 180.
TEST_F(TweenTest, RotationsTurnTheWayTheirModeSays) {
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 to;
        RotateMode mode;
        // -1 repeats without end.
        int loops;
        LoopType loopType;
        float duration;
        int frames;  // of 0.05 s
        Quaternion expected;
    };
    // Worked examples for the looping cases: at 180 a loop, 30 frames are 1.5 loops and give 270,
    // and 65 frames are 3.25 loops and give 585. The yoyo from 175 to 10 takes 0.8 s a leg; 24
    // frames are 1.2 s, half way back, which is 92.5. In the axis cases the added turn is
    // multiplied on the right for local axes and on the left for world axes.
    const Case cases[] = {
        {"the short way through 0",
         {0, 0, 350},
         {0, 0, 10},
         RotateMode::Fast,
         1,
         LoopType::Restart,
         1.0f,
         10,
         Math::Euler(0, 0, 0)},
        {"beyond 360 spins the whole way",
         {0, 0, 0},
         {0, 720, 0},
         RotateMode::FastBeyond360,
         1,
         LoopType::Restart,
         1.0f,
         5,
         Math::Euler(0, 180, 0)},
        {"a half turn keeps its sign",
         {0, 0, 0},
         {0, -180, 0},
         RotateMode::Fast,
         1,
         LoopType::Restart,
         1.0f,
         10,
         Math::Euler(0, -90, 0)},
        {"incremental adds each loop",
         {0, 0, 0},
         {0, 180, 0},
         RotateMode::Fast,
         -1,
         LoopType::Incremental,
         1.0f,
         30,
         Math::Euler(0, 270, 0)},
        {"incremental goes on past a turn",
         {0, 0, 0},
         {0, 180, 0},
         RotateMode::Fast,
         -1,
         LoopType::Incremental,
         1.0f,
         65,
         Math::Euler(0, 585, 0)},
        {"the arrow swings back",
         {0, 0, 175},
         {0, 0, 10},
         RotateMode::Fast,
         -1,
         LoopType::Yoyo,
         0.8f,
         24,
         Math::Euler(0, 0, 92.5f)},
        // Read back, (170, 0, 0) comes out as (10, 180, 180); from those it would tumble.
        {"tipped past upright",
         {170, 0, 0},
         {175, 0, 0},
         RotateMode::Fast,
         1,
         LoopType::Restart,
         1.0f,
         10,
         Math::Euler(172.5f, 0, 0)},
        {"a door swings down from upright",
         {90, 180, 0},
         {0, 180, 0},
         RotateMode::Fast,
         1,
         LoopType::Restart,
         1.0f,
         10,
         Math::Euler(45, 180, 0)},
        {"local axes",
         {0, 90, 0},
         {90, 0, 0},
         RotateMode::LocalAxisAdd,
         1,
         LoopType::Restart,
         1.0f,
         20,
         Math::Euler(0, 90, 0) * Math::AngleAxis(90, Math::kRight)},
        {"world axes",
         {0, 90, 0},
         {90, 0, 0},
         RotateMode::WorldAxisAdd,
         1,
         LoopType::Restart,
         1.0f,
         20,
         Math::AngleAxis(90, Math::kRight) * Math::Euler(0, 90, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->SetLocalRotation(Math::Euler(c.from));
        // Linear, so that the angle reached is simply the share of the time that has passed.
        DOLocalRotate(box, c.to, c.duration, c.mode)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.loopType);
        h.Step(c.frames, 0.05f);
        // Measures the angle between the two rotations, so rounding in single quaternion
        // components does not matter.
        EXPECT_LT(Math::Angle(box->localRotation(), c.expected), 0.05f);
        // The endless cases would otherwise go on turning the box during the next one.
        DOTween::Kill(box);
    }
    // The end is the rotation asked for, exactly.
    box->SetLocalRotation(Math::Euler(0, 0, 350));
    DOLocalRotate(box, {0, 0, 10}, 0.2f);
    h.Step(4, 0.05f);
    EXPECT_EQ(box->localRotation(), Math::Euler(0, 0, 10));
}

TEST_F(TweenTest, PunchesSwingOutAndReturnExactlyToTheirStart) {
    // A stickman's last punch: out once and straight back.
    box->SetLocalScale(Vector3(1.0f));
    // With vibrato and elasticity both 0 the punch is one swing: out for 0.04 s and back for 0.04
    // s. Four frames of 0.01 s reach the peak, 1 + 0.25.
    DOPunchScale(box, Vector3(0.25f), 0.08f, 0, 0.0f).SetEase(Ease::Linear);
    h.Step(4, 0.01f);
    ExpectNear(box->localScale(), Vector3(1.25f));
    h.Step(4, 0.01f);
    EXPECT_EQ(box->localScale(), Vector3(1.0f));
    EXPECT_FALSE(DOTween::IsTweening(box));

    // The boss's hit: vibrato 10, full elasticity swings back past the start on the way.
    float lowest = 1.0f, highest = 1.0f;
    // Records the extremes at every update, since the peaks fall between the points where the test
    // could look. A punch of 2 from scale 1 should come near 3, so 2.5 leaves room for the frame
    // steps.
    DOPunchScale(box, Vector3(2.0f), 0.3f, 10, 1.0f).OnUpdate([&] {
        lowest = std::min(lowest, box->localScale().x);
        highest = std::max(highest, box->localScale().x);
    });
    h.Step(30, 0.01f);
    EXPECT_GT(highest, 2.5f);
    EXPECT_LT(lowest, 1.0f);
    // Exactly the start again, although the swings went to both sides of it.
    EXPECT_EQ(box->localScale(), Vector3(1.0f));
}

TEST_F(TweenTest, JumpsHopAlongTheWayAndLandExactlyOnTheTarget) {
    const Vector3 start{-2.7f, 5.55f, 1.3f};
    const Vector3 end{2.9f, 1.1f, -3.33f};  // start + (end - start) misses end by rounding
    box->SetPosition(start);
    // Two hops of height 3 in one second, so each takes 0.5 s and peaks 0.25 s after it begins.
    DOJump(box, end, 3.0f, 2, 1.0f).SetEase(Ease::Linear);
    h.Step(5, 0.05f);  // top of the first hop
    ExpectNear(box->position(), start + (end - start) * 0.25f + Vector3(0, 3, 0));
    h.Step(5, 0.05f);  // between the hops, on the line
    ExpectNear(box->position(), (start + end) * 0.5f);
    h.Step(10, 0.05f);
    // The target is compared exactly; the comment at its declaration tells why adding the
    // difference to the start would not do.
    EXPECT_EQ(box->position(), end);
}

// The fade curtain: a colour tween on real time over a frozen game, hiding itself when done.
TEST_F(TweenTest, IndependentTweensRunWhileTheGameIsFrozenAndOthersWait) {
    auto* curtain = GameObject::Create("curtain")->AddComponent<FakeImage>();
    curtain->SetColor(Color::clear());
    float scaled = 0.0f;
    // Has no SetUpdate(true), so it follows the game's time scale and serves as the contrast to
    // the curtain.
    DOTween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    DOColor(curtain, Color::black(), 0.5f).SetUpdate(true).OnComplete([&] {
        curtain->gameObject()->SetActive(false);
    });
    Time::SetTimeScale(0.0f);
    // 0.5 s of real time, the curtain's full duration, in which the scaled clock does not move at
    // all.
    h.Step(5, 0.1f);
    EXPECT_EQ(curtain->color(), Color::black());
    EXPECT_FALSE(curtain->gameObject()->activeSelf());
    EXPECT_EQ(scaled, 0.0f);
    Time::SetTimeScale(1.0f);
    // The waiting tween needs its whole 0.5 s now, which shows that no time was added to it during
    // the freeze.
    h.Step(5, 0.1f);
    EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesFirst) {
    Tween move = DOLocalMove(box, {1, 0, 0}, 1.0f)
                     .SetEase(Ease::Linear)
                     .OnComplete(Note("move complete"))
                     .OnKill(Note("move killed"));
    Tween grow =
        DOScale(box, 2.0f, 1.0f).OnComplete(Note("grow complete")).OnKill(Note("grow killed"));
    h.Step(2, 0.1f);
    // A plain kill leaves the box where 0.2 of the linear move took it and calls only the kill
    // callback.
    move.Kill();
    ExpectNear(box->localPosition(), {0.2f, 0, 0});
    // Killing with true first jumps to the end value and completes, then reports the kill, in that
    // order.
    grow.Kill(true);
    EXPECT_EQ(box->localScale(), Vector3(2.0f));
    EXPECT_EQ(journal, (std::vector<std::string>{"move killed", "grow complete", "grow killed"}));
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(grow.IsActive());
    h.Step(3, 0.1f);
    ExpectNear(box->localPosition(), {0.2f, 0, 0});
    EXPECT_EQ(journal.size(), 3u);

    // Complete on an endless yoyo ends the loop it is in: here the way back.
    DOLocalMove(box, {1, 0, 0}, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .OnComplete(Note("yoyo complete"))
        .OnKill(Note("yoyo killed"));
    // Set after the tween was made but before its first update, which is when the tween reads its
    // start. The yoyo therefore runs between 0 and 1 and not from the 0.2 left over above.
    box->SetLocalPosition({0, 0, 0});
    // 1.5 s: one leg out and half a leg back, so x is 0.5.
    h.Step(15, 0.1f);
    ExpectNear(box->localPosition(), {0.5f, 0, 0});
    // Returns the number of tweens killed. The loop under way leads back to the start, so
    // completing it puts the box at 0.
    EXPECT_EQ(DOTween::Kill(box, true), 1);
    EXPECT_EQ(box->localPosition(), Vector3(0.0f));
    EXPECT_EQ(journal, (std::vector<std::string>{"move killed", "grow complete", "grow killed",
                                                 "yoyo complete", "yoyo killed"}));
}

TEST_F(TweenTest, KillByTargetTakesOnlyThatTargetsTweensAndKillAllTakesTheRest) {
    Transform* other = GameObject::Create("other")->transform();
    float free = 0.0f;
    DOLocalMove(box, {1, 0, 0}, 1.0f);
    DOScale(box, 2.0f, 1.0f);
    DOScale(other, 3.0f, 1.0f);
    // Has no target, so killing by target cannot reach it; only KillAll does.
    DOTween::To([&] { return free; }, [&](float v) { free = v; }, 1.0f, 1.0f);
    EXPECT_TRUE(DOTween::IsTweening(box));
    EXPECT_EQ(DOTween::TotalActiveTweens(), 4);
    // Both the move and the scale belong to the box's transform.
    EXPECT_EQ(DOTween::Kill(box), 2);
    EXPECT_FALSE(DOTween::IsTweening(box));
    EXPECT_TRUE(DOTween::IsTweening(other));
    EXPECT_EQ(DOTween::Kill(other, true), 1);
    EXPECT_EQ(other->localScale(), Vector3(3.0f));
    EXPECT_EQ(DOTween::KillAll(), 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    h.Step(3, 0.1f);
    // No frame ran before the kill, so neither the box nor the free value was written at all.
    EXPECT_EQ(box->localPosition(), Vector3(0.0f));
    EXPECT_EQ(free, 0.0f);
}

// Covers three ways to lose a target: its GameObject is destroyed, a component named by SetTarget
// is destroyed, or the last shared_ptr is released. In each the tween ends without its complete or
// kill callback.
TEST_F(TweenTest, ATweenDiesQuietlyWithItsTarget) {
    Tween grow = DOScale(box, 2.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("killed"));
    auto* owner = GameObject::Create("owner")->AddComponent<FakeGroup>();
    float written = 0.0f;
    // Animates a local variable, so only SetTarget ties its life to the component.
    Tween bound = DOTween::To([&] { return written; }, [&](float v) { written = v; }, 1.0f, 1.0f)
                      .SetTarget(owner)
                      .OnKill(Note("bound killed"));
    auto material = std::make_shared<FakeMaterial>();
    Tween tint = DOColor(material, Color::white(), 1.0f).OnKill(Note("tint killed"));
    h.Step(1, 0.1f);
    EXPECT_GT(material->color().r, 0.0f);
    Object::Destroy(box->gameObject());
    Object::Destroy(owner);
    // Leaves no owner in the test; the tween must not keep the material alive by itself.
    material.reset();
    h.Step(1, 0.1f);  // the destroys happen at the end of this frame
    // Read after the frame that carried out the destroys, because the tween may still have written
    // during that frame.
    const float lastWritten = written;
    h.Step(3, 0.1f);
    EXPECT_EQ(written, lastWritten);
    EXPECT_FALSE(grow.IsActive());
    EXPECT_FALSE(bound.IsActive());
    EXPECT_FALSE(tint.IsActive());
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, ASequencePlaysOnWithoutANestedTweenWhoseTargetDied) {
    Transform* other = GameObject::Create("other")->transform();
    Sequence s = DOTween::Sequence()
                     .Append(DOScale(other, 2.0f, 0.2f))
                     .Append(DOLocalMove(box, {1, 0, 0}, 0.2f))
                     .OnComplete(Note("complete"));
    h.Step(1, 0.1f);
    // The first scale is half done at 0.1 s when its target goes.
    Object::Destroy(other->gameObject());
    // Five frames in all, 0.5 s, cover both steps of 0.2 s, so the move has had time to finish.
    h.Step(4, 0.1f);
    EXPECT_EQ(box->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(journal, std::vector<std::string>{"complete"});
    EXPECT_FALSE(s.IsActive());
}

// The times beside each call give its place on the timeline. Join starts together with the last
// Append at 0.6, and its own delay of 0.1 moves it to 0.7; Insert uses an absolute time and does
// not move what follows.
TEST_F(TweenTest, SequencePlacesAppendsIntervalsCallbacksInsertsAndJoins) {
    Transform* other = GameObject::Create("other")->transform();
    float inserted = 0.0f;
    Sequence s =
        DOTween::Sequence()
            .Append(DOLocalMove(box, {1, 0, 0}, 0.4f).SetEase(Ease::Linear))        // 0.0 - 0.4
            .AppendInterval(0.2f)                                                   // 0.4 - 0.6
            .AppendCallback(NoteFrame("callback"))                                  // 0.6
            .Append(DOScale(box, 2.0f, 0.2f).SetEase(Ease::Linear))                 // 0.6 - 0.8
            .Join(DOScale(other, 3.0f, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f))  // 0.7 - 0.8
            .Insert(0.1f, DOTween::To([&] { return inserted; }, [&](float v) { inserted = v; },
                                      1.0f, 0.1f)
                              .SetEase(Ease::Linear))  // 0.1 - 0.2
            .OnComplete(NoteFrame("complete"));
    EXPECT_NEAR(s.Duration(), 0.8f, 1e-6f);
    h.Step(1, 0.1f);
    // 0.1 s of the 0.4 s move.
    EXPECT_NEAR(box->localPosition().x, 0.25f, 1e-5f);
    // The inserted tween starts at just this moment, so it has made no progress yet.
    EXPECT_EQ(inserted, 0.0f);
    h.Step(1, 0.1f);
    EXPECT_EQ(inserted, 1.0f);
    h.Step(2, 0.1f);
    EXPECT_EQ(box->localPosition().x, 1.0f);
    EXPECT_EQ(box->localScale(), Vector3(1.0f));
    h.Step(3, 0.1f);  // frame 7: 0.7 s
    EXPECT_EQ(journal, std::vector<std::string>{"callback@6"});
    // The scale began at 0.6 and is 0.1 s into its 0.2 s: half way from 1 to 2.
    ExpectNear(box->localScale(), Vector3(1.5f));
    EXPECT_EQ(other->localScale(), Vector3(1.0f));
    h.Step(1, 0.1f);
    EXPECT_EQ(box->localScale(), Vector3(2.0f));
    EXPECT_EQ(other->localScale(), Vector3(3.0f));
    EXPECT_EQ(journal, (std::vector<std::string>{"callback@6", "complete@8"}));

    // Prepending moves the rest later.
    box->SetLocalPosition({0, 0, 0});
    Sequence later = DOTween::Sequence()
                         .Append(DOLocalMove(box, {1, 0, 0}, 0.2f).SetEase(Ease::Linear))
                         .PrependInterval(0.3f);
    EXPECT_NEAR(later.Duration(), 0.5f, 1e-6f);
    h.Step(3, 0.1f);
    EXPECT_EQ(box->localPosition().x, 0.0f);
    h.Step(1, 0.1f);
    // 0.4 s: the 0.3 s pause is over and half of the 0.2 s move is done.
    EXPECT_NEAR(box->localPosition().x, 0.5f, 1e-5f);

    // A sequence nests like a tween; its callbacks run on the outer clock.
    journal.clear();
    // Its callback sits at the very end of its 0.2 s, which in the outer sequence is 0.1 + 0.2 =
    // 0.3 s.
    Sequence inner = DOTween::Sequence().AppendInterval(0.2f).AppendCallback(NoteFrame("inner"));
    DOTween::Sequence().AppendInterval(0.1f).Append(inner).OnComplete(NoteFrame("outer"));
    // Earlier parts of the test used up frames, so the expected number is counted from here. Both
    // notes fall in the third frame, the inner one first.
    const int now = Time::frameCount();
    h.Step(3, 0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner@" + std::to_string(now + 3),
                                                 "outer@" + std::to_string(now + 3)}));
}

// An obstacle's slide: a pause, a move, a pause, for ever, every other loop backwards.
TEST_F(TweenTest, YoyoSequencePlaysItsTimelineBackwardsEveryOtherLoop) {
    // Counts the crossings of the callback at 0.75 s, the middle of the 1.5 s timeline, in both
    // directions.
    int crossings = 0;
    DOTween::Sequence()
        .AppendInterval(0.25f)
        .Append(DOLocalMove(box, {4, 0, 0}, 1.0f).SetEase(Ease::Linear))
        .AppendInterval(0.25f)
        .InsertCallback(0.75f, [&] { ++crossings; })
        .SetLoops(-1, LoopType::Yoyo);
    struct Probe {
        int frames;  // of 0.05 s, since the last probe
        float x;
        int crossings;
    };
    // The frames add up from probe to probe. At 2.00 s the second loop has run back 0.5 s, to 1.0
    // s on the timeline; less the pause of 0.25 s, that is three quarters of the move, so x is 3.
    const Probe probes[] = {
        {5, 0.0f, 0},   // 0.25 s: the pause is over
        {10, 2.0f, 1},  // 0.75 s: half way, crossing the callback
        {15, 4.0f, 1},  // 1.50 s: end of the first loop
        {10, 3.0f, 1},  // 2.00 s: on the way back
        {20, 0.0f, 2},  // 3.00 s: home, the callback crossed again backwards
        {10, 1.0f, 2},  // 3.50 s: forwards again
    };
    for (const Probe& p : probes) {
        h.Step(p.frames, 0.05f);
        SCOPED_TRACE(Time::time());
        EXPECT_NEAR(box->localPosition().x, p.x, 1e-4f);
        EXPECT_EQ(crossings, p.crossings);
    }
}

TEST_F(TweenTest, RestartingSequenceStartsEachLoopFromItsStartStateAndCompletesOnce) {
    int starts = 0;
    Sequence s = DOTween::Sequence()
                     .AppendCallback([&] { ++starts; })
                     .Append(DOLocalMove(box, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
                     .Append(DOScale(box, 2.0f, 0.5f))
                     .SetLoops(3)
                     .OnComplete(Note("complete"));
    // One loop lasts 1 s. After 1.1 s the second loop's move is at 0.1 / 0.5 of the way to 4,
    // which is 0.8.
    h.Step(11, 0.1f);  // 0.1 s into the second loop: the scale, reached late, is back at 1 too
    EXPECT_NEAR(box->localPosition().x, 0.8f, 1e-4f);
    EXPECT_EQ(box->localScale(), Vector3(1.0f));
    // The callback at time 0 runs again as each loop begins; two have begun by now.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(s.CompletedLoops(), 1);
    // Frame 30, 3.0 s: the third loop ends here, and the completion is noted once for all three.
    h.Step(19, 0.1f);
    EXPECT_EQ(box->localPosition().x, 4.0f);
    EXPECT_EQ(box->localScale(), Vector3(2.0f));
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(journal, std::vector<std::string>{"complete"});
}

TEST_F(TweenTest, TweensMadeInCallbacksStartOnTheNextUpdate) {
    float a = 0.0f, b = 0.0f;
    // Declared outside the callback so that the handle can be examined after the callback has
    // returned.
    Tween second;
    DOTween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 0.1f).OnComplete([&] {
        second = DOTween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 0.2f)
                     .SetEase(Ease::Linear);
    });
    h.Step(1, 0.1f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(second.IsActive());
    // Made while frame 1 was being updated, the new tween gets no share of that frame's time.
    EXPECT_EQ(b, 0.0f);
    h.Step(1, 0.1f);
    // Its first own frame: 0.1 s of 0.2 s.
    EXPECT_NEAR(b, 0.5f, 1e-5f);
}

TEST_F(TweenTest, FromSetsTheStartAtOnceAndMustMatchTheTweensType) {
    // The win screen's title: from nothing to full size with OutBack.
    DOScale(box, 1.0f, 0.4f).From(Vector3(0.0f)).SetEase(Ease::OutBack);
    // No frame has been stepped: From itself writes the start value, so the object does not show
    // its old scale for a frame.
    EXPECT_EQ(box->localScale(), Vector3(0.0f));
    h.Step(2, 0.1f);
    ExpectNear(box->localScale(), Vector3(1.0876975f));
    h.Step(2, 0.1f);
    EXPECT_EQ(box->localScale(), Vector3(1.0f));

    // A single float does not fit a tween of vectors, so the start is refused with a log line and
    // the box stays where it was.
    DOLocalMove(box, {1, 0, 0}, 0.2f).From(0.5f);
    EXPECT_TRUE(h.Logged("not of the type this tween animates"));
    EXPECT_EQ(box->localPosition(), Vector3(0.0f));
}

TEST_F(TweenTest, ATweenInsideASequenceIsDrivenOnlyByIt) {
    Tween move = DOLocalMove(box, {1, 0, 0}, 1.0f);
    // From here on the sequence owns the tween: Kill and Pause through the tween's own handle are
    // logged and ignored.
    Sequence s = DOTween::Sequence().Append(move);
    move.Kill();
    move.Pause();
    EXPECT_TRUE(h.Logged("inside a Sequence"));
    EXPECT_TRUE(move.IsActive());

    Tween running = DOScale(box, 2.0f, 1.0f);
    // Starts both the loose scale and the sequence, which the two refusals below depend on.
    h.Step(1, 0.1f);
    Sequence late = DOTween::Sequence().Append(running);
    EXPECT_TRUE(h.Logged("already started"));
    // The running tween was not taken in, so the sequence stays empty; the tween itself plays on
    // undisturbed.
    EXPECT_EQ(late.Duration(), 0.0f);
    EXPECT_TRUE(running.IsPlaying());
    s.Append(DOScale(box, 3.0f, 1.0f));
    EXPECT_TRUE(h.Logged("can't change once it has started"));
    // Still the length of the first move; the late append added nothing.
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-6f);

    // Killing the sequence is what ends the tween inside it.
    s.Kill();
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweenTest, PauseHoldsAndATweenKeptAfterCompletingCanRestart) {
    // Without SetAutoKill(false) the tween would die on completing, and Restart would have nothing
    // to act on.
    Tween grow = DOScale(box, 2.0f, 0.2f).SetEase(Ease::Linear).SetAutoKill(false);
    h.Step(1, 0.1f);
    grow.Pause();
    EXPECT_FALSE(grow.IsPlaying());
    h.Step(3, 0.1f);
    // The value from before the pause, half of the 0.2 s; the three paused frames did not move it.
    ExpectNear(box->localScale(), Vector3(1.5f));
    grow.Play();
    h.Step(2, 0.1f);
    EXPECT_EQ(box->localScale(), Vector3(2.0f));
    // Complete yet still active, which is the state that makes Restart possible.
    EXPECT_TRUE(grow.IsActive());
    EXPECT_TRUE(grow.IsComplete());
    grow.Restart();
    // Restart puts the start value back at once, before the next frame.
    EXPECT_EQ(box->localScale(), Vector3(1.0f));
    h.Step(1, 0.1f);
    ExpectNear(box->localScale(), Vector3(1.5f));
}

TEST_F(TweenTest, MemberShortcutsReachAnyTargetWithTheMembers) {
    auto* image = GameObject::Create("image")->AddComponent<FakeImage>();
    auto* group = GameObject::Create("group")->AddComponent<FakeGroup>();
    auto* rect = GameObject::Create("rect")->AddComponent<FakeRect>();
    auto material = std::make_shared<FakeMaterial>();
    image->SetColor(Color::red());
    group->SetAlpha(0.0f);

    DOFade(image, 0.0f, 0.2f).SetEase(Ease::Linear);
    // The target may also be given as a Ref, not just as a raw pointer.
    DOFade(Ref<FakeGroup>(group), 1.0f, 0.2f);
    DOAnchorPos(rect, Vector2(0.0f), 0.2f).From(Vector2(-400.0f, 0.0f));
    EXPECT_EQ(rect->anchoredPosition(), Vector2(-400.0f, 0.0f));
    DOFillAmount(image, 0.25f, 0.2f);
    DOColor(material, Color::white(), 0.2f);
    h.Step(1, 0.1f);
    // Half of the linear fade from 1 to 0; the red is untouched.
    EXPECT_EQ(image->color(), Color(1, 0, 0, 0.5f));
    image->SetColor(Color::green().WithAlpha(0.5f));  // a fade only writes the alpha
    h.Step(1, 0.1f);
    EXPECT_EQ(image->color(), Color::green().WithAlpha(0.0f));
    EXPECT_EQ(group->alpha(), 1.0f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0.0f));
    EXPECT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(material->color(), Color::white());

    // The tween to white has finished and is gone, so the kill by shared_ptr finds just this one.
    DOColor(material, Color::black(), 0.2f);
    EXPECT_EQ(DOTween::Kill(material), 1);
}

TEST_F(TweenTest, ACloneDoesNotShareItsOriginalsTweenHandles) {
    auto* original = GameObject::Create("pulser")->AddComponent<Pulser>();
    original->pulse = DOScale(original->transform(), 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo);
    Pulser* copy = Object::Instantiate(original);
    // Id 0 is the empty handle. A clone gets that instead of the original's id, so the kill below
    // cannot stop the original's tween.
    EXPECT_EQ(copy->pulse.id(), 0u);
    copy->pulse.Kill();
    EXPECT_TRUE(original->pulse.IsActive());
    EXPECT_EQ(original->pulse, Tween(original->pulse));  // outside a clone, copies keep the id
}

TEST_F(TweenTest, BadCallsLogAndMakeNothingOrFallBack) {
    Tween none = DOMove(nullptr, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(h.Logged("DOMove needs a target"));
    EXPECT_EQ(none.id(), 0u);
    EXPECT_FALSE(none.IsActive());
    // Chained calls on an empty handle must do nothing and still return something to chain on.
    none.SetEase(Ease::InQuad).Kill();

    // A negative duration is logged and the tween finishes on its first update, writing its end
    // value and completing as usual.
    DOLocalMove(box, {1, 0, 0}, -1.0f).OnComplete(Note("at once"));
    EXPECT_TRUE(h.Logged("duration must be"));
    h.Step(1, 0.1f);
    EXPECT_EQ(box->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(journal, std::vector<std::string>{"at once"});

    // A handle from an earlier boot never reaches a tween of this one.
    Tween old = DOScale(box, 2.0f, 1.0f);
    h.Restart();
    EXPECT_FALSE(old.IsActive());
    // Must not reach anything in the new boot, even though it is told to complete.
    old.Kill(true);
    Transform* fresh = GameObject::Create("fresh")->transform();
    Tween now = DOScale(fresh, 2.0f, 1.0f);
    // Ids do not start over with a new boot; if they did, the old handle could name the new tween.
    EXPECT_NE(now.id(), old.id());
    EXPECT_TRUE(now.IsActive());

    Engine::Shutdown();
    EXPECT_FALSE(now.IsActive());
    float v = 0.0f;
    // With the engine down, creating a tween gives the empty handle.
    EXPECT_EQ(DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).id(), 0u);
}

}  // namespace
