// The four animation kinds, their timing (duration, delay, clock) and when they play by themselves.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "shell/SimpleAnimation/SimpleAnimFade.h"
#include "shell/SimpleAnimation/SimpleAnimScale.h"
#include "shell/SimpleAnimation/SimpleAnimSlide.h"
#include "shell/SimpleAnimation/SimpleAnimSlideRelative.h"
#include "tests/shell/SimpleAnimation/SimpleAnimFixture.h"

using namespace Kestrelway::SimpleAnimation;

namespace {

// Adds nothing to the shared fixture. It gives the plain tests a suite of their own, since
// GoogleTest wants one fixture class per suite and the parameterised tests use others.
class SimpleAnimKindsTest : public SimpleAnimFixture {};

// Each kind reads and writes its animated value as a Vector3.
struct KindCase {
    const char* name;
    // Returns the base type, so the test can set trigger, easing and duration in the same way for
    // each kind.
    std::function<SimpleAnimBase*(GameObject*)> add;  // before the element wakes
    std::function<Vector3(GameObject*)> read;
    std::function<void(GameObject*, Vector3)> write;
    // The two resting values. With linear easing, the value halfway through a tween is the average
    // of its two ends.
    Vector3 hidden, shown;
    Vector3 elsewhere;       // where the element is moved before it is hidden
    bool hideStartsAtShown;  // the fade's hide sets opacityEnd first; the others go from where
                             // they are
};

// Puts the opacity in x and leaves y and z at 0, so the same vector arithmetic and comparison work
// for a fade too.
Vector3 Alpha(GameObject* go) {
    return {go->GetComponent<CanvasGroup>()->alpha(), 0.0f, 0.0f};
}
void SetAlpha(GameObject* go, Vector3 v) {
    go->GetComponent<CanvasGroup>()->SetAlpha(v.x);
}
// An anchored position has no z, so 0 is filled in and the cases for rectangles expect 0 there.
Vector3 Anchored(GameObject* go) {
    const Vector2 p = go->GetComponent<RectTransform>()->anchoredPosition();
    return {p.x, p.y, 0.0f};
}
void SetAnchored(GameObject* go, Vector3 v) {
    go->GetComponent<RectTransform>()->SetAnchoredPosition({v.x, v.y});
}
// Reads z as well, which lets the cases without a rectangle check what a slide does to it.
Vector3 Local(GameObject* go) {
    return go->transform()->localPosition();
}
void SetLocal(GameObject* go, Vector3 v) {
    go->transform()->SetLocalPosition(v);
}

// Works for both slide classes and returns the exact type, because the relative cases still have
// to set moveType on the result.
template <class Slide>
Slide* AddSlide(GameObject* go, Vector2 start, Vector2 end) {
    auto* slide = go->AddComponent<Slide>();
    slide->posStart = start;
    slide->posEnd = end;
    return slide;
}

const KindCase kKinds[] = {
    {"Fade",
     [](GameObject* go) -> SimpleAnimBase* {
         // The fade works through the CanvasGroup on its element. Without one it logs a message
         // and plays nothing, as the last test shows.
         go->AddComponent<CanvasGroup>();
         // The hide ignores the 0.5 the test writes first: it starts again from 0.9, so halfway it
         // reads (0.9 + 0.2) / 2 = 0.55.
         auto* fade = go->AddComponent<SimpleAnimFade>();
         fade->opacityStart = 0.2f;
         fade->opacityEnd = 0.9f;
         return fade;
     },
     Alpha,
     SetAlpha,
     {0.2f, 0, 0},
     {0.9f, 0, 0},
     {0.5f, 0, 0},
     true},
    {"Scale",
     [](GameObject* go) -> SimpleAnimBase* {
         // The hide starts from the 3.0 the test has set and not from scaleEnd, so halfway it
         // reads (3.0 + 0.5) / 2 = 1.75.
         auto* scale = go->AddComponent<SimpleAnimScale>();
         scale->scaleStart = 0.5f;
         scale->scaleEnd = 2.0f;
         return scale;
     },
     [](GameObject* go) { return go->transform()->localScale(); },
     [](GameObject* go, Vector3 v) { go->transform()->SetLocalScale(v); }, Vector3(0.5f),
     Vector3(2.0f), Vector3(3.0f), false},
    {"SlideOfARectangle",
     [](GameObject* go) -> SimpleAnimBase* {
         go->AddComponent<RectTransform>();
         return AddSlide<SimpleAnimSlide>(go, {-300, 0}, {40, 50});
     },
     Anchored,
     SetAnchored,
     {-300, 0, 0},
     {40, 50, 0},
     {100, 100, 0},
     false},
    {"SlideWithoutARectangleKeepsZAtZero",
     [](GameObject* go) -> SimpleAnimBase* {
         // Starts with z at 7 to show that the slide moves z to 0 and does not keep it. From (9,
         // 9, 9) the hide is at (5, 5.5, 4.5) halfway.
         go->transform()->SetLocalPosition({5, 6, 7});
         return AddSlide<SimpleAnimSlide>(go, {1, 2}, {3, 4});
     },
     Local,
     SetLocal,
     {1, 2, 0},
     {3, 4, 0},
     {9, 9, 9},
     false},
    {"RelativeSlideFromWhereTheRectangleStood",
     [](GameObject* go) -> SimpleAnimBase* {
         // Set before the element wakes, because this is the place the offsets are added to: 200 -
         // 500 gives the hidden y of -300. The hide still ends there after the test has moved the
         // element to (0, 0), so the base is not read again.
         go->AddComponent<RectTransform>()->SetAnchoredPosition({100, 200});
         auto* slide = AddSlide<SimpleAnimSlideRelative>(go, {0, -500}, {0, 0});
         slide->moveType = SimpleAnimSlideRelative::MoveType::Relative;
         return slide;
     },
     Anchored,
     SetAnchored,
     {100, -300, 0},
     {100, 200, 0},
     {0, 0, 0},
     false},
    {"RelativeSlideOfAnObjectWithoutARectangle",
     [](GameObject* go) -> SimpleAnimBase* {
         go->transform()->SetLocalPosition({10, 20, 5});
         auto* slide = AddSlide<SimpleAnimSlideRelative>(go, {-4, 0}, {0, 0});
         // Both offsets count from (10, 20): hidden is 10 - 4 = 6 in x and shown is the starting
         // place. The z of 5 is not kept, as with the plain slide.
         slide->moveType = SimpleAnimSlideRelative::MoveType::Relative;
         return slide;
     },
     Local,
     SetLocal,
     {6, 20, 0},
     {10, 20, 0},
     {0, 0, 0},
     false},
    {"SlideRelativeByLocalPositionIsAPlainSlide",
     [](GameObject* go) -> SimpleAnimBase* {
         go->AddComponent<RectTransform>()->SetAnchoredPosition({100, 200});
         // With moveType left at its default, the standing position (100, 200) plays no part and
         // the two offsets are used as plain positions.
         return AddSlide<SimpleAnimSlideRelative>(go, {0, -500}, {0, 0});
     },
     Anchored,
     SetAnchored,
     {0, -500, 0},
     {0, 0, 0},
     {7, 7, 0},
     false},
};

class KindTest : public SimpleAnimFixture, public ::testing::WithParamInterface<KindCase> {};

// Takes one element through a tweened show and hide and then an immediate show and hide. The end
// counter runs on through all four, so a callback that is missing or doubled shows up at the next
// check.
TEST_P(KindTest, HiddenAtCreationThenShowsAndHidesByTweenOrAtOnce) {
    const KindCase& c = GetParam();
    SimpleAnimBase* anim = nullptr;
    GameObject* go = Element(c.name, [&](GameObject* g) {
        anim = c.add(g);
        anim->triggerAnim = TimeTriggerAnim::NotSet;
        // Halfway checks against a plain average hold for linear easing alone.
        anim->showEase = anim->hideEase = Ease::Linear;
        anim->timeDuration = 0.2f;
    });
    // No frame has run yet: waking alone puts the element in its hidden state, so it can't flash
    // up before its show begins.
    ExpectNear(c.read(go), c.hidden);
    int ends = 0;
    const auto onEnd = [&] { ++ends; };

    // The last argument chooses the way: false plays the tween over time, true jumps to the end
    // within the call.
    anim->Show(onEnd, false);
    Play(0.1f);
    ExpectNear(c.read(go), (c.hidden + c.shown) * 0.5f);
    EXPECT_EQ(ends, 0);
    Play(0.1f);
    ExpectNear(c.read(go), c.shown);
    EXPECT_EQ(ends, 1);

    // Moves the element away from its shown state, so the next check can tell whether the hide
    // starts from the current value or from a fixed one.
    c.write(go, c.elsewhere);
    anim->Hide(onEnd, false);
    Play(0.1f);
    ExpectNear(c.read(go), ((c.hideStartsAtShown ? c.shown : c.elsewhere) + c.hidden) * 0.5f);
    Play(0.1f);
    ExpectNear(c.read(go), c.hidden);
    EXPECT_EQ(ends, 2);

    anim->Show(onEnd, true);
    ExpectNear(c.read(go), c.shown);
    EXPECT_EQ(ends, 3) << "an immediate show calls back at once";
    anim->Hide(onEnd, true);
    ExpectNear(c.read(go), c.hidden);
    EXPECT_EQ(ends, 4);
    // Longer than the 0.2 s tween, so a tween left over from the immediate calls would have time
    // to move the element or call back again.
    Play(0.3f);
    ExpectNear(c.read(go), c.hidden);
    EXPECT_EQ(ends, 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindTest, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& p) {
                             // GoogleTest builds the test name from this, so the names in the
                             // table have to be unique and free of spaces and punctuation.
                             return std::string(p.param.name);
                         });

TEST_F(SimpleAnimKindsTest, ByDefaultAnElementIsAtScaleZeroAndGrowsToOneWhenItStarts) {
    GameObject* go = Element("Panel", [](GameObject* g) { g->AddComponent<SimpleAnimScale>(); });
    EXPECT_EQ(go->transform()->localScale(), Vector3(0.0f));
    // 38 frames come to 0.38 s, just short of the end. The next frame passes it and the scale
    // lands on exactly 1.
    Play(0.38f);  // the first frame starts it
    EXPECT_LT(go->transform()->localScale().x, 1.0f);
    EXPECT_GT(go->transform()->localScale().x, 0.95f);
    Play(0.01f);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1.0f));
}

// A hide asked for while the show still plays leaves the show's tween running: both end, and
// both call back.
TEST_F(SimpleAnimKindsTest, ANewRequestLeavesTheRunningTweenAlone) {
    SimpleAnimScale* scale = nullptr;
    GameObject* go = Element("Panel", [&](GameObject* g) {
        scale = g->AddComponent<SimpleAnimScale>();
        scale->triggerAnim = TimeTriggerAnim::NotSet;
        scale->timeDuration = 0.2f;
    });
    std::vector<std::string> ends;
    // The show runs from 0 to 0.2 s and the hide from 0.1 s to 0.3 s, so for 0.1 s both tweens
    // work on the same scale. The hide ends last, which is why the element finishes at 0.
    scale->Show([&] { ends.push_back("show"); }, false);
    Play(0.1f);
    scale->Hide([&] { ends.push_back("hide"); }, false);
    Play(0.1f);
    EXPECT_EQ(ends, std::vector<std::string>{"show"});
    Play(0.1f);
    EXPECT_EQ(ends, (std::vector<std::string>{"show", "hide"}));
    EXPECT_EQ(go->transform()->localScale(), Vector3(0.0f));
}

// When a show or hide tween starts moving and when it ends, from the request.
struct TimingCase {
    const char* name;
    float duration, delay;
    bool show;
    // Seconds from the request. movesAfter is when movement becomes possible: the test adds one
    // frame to it, because a change is first visible after a frame has run.
    float movesAfter, endsAfter;
};

class TimingTest : public SimpleAnimFixture, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(TimingTest, DurationAndDelay) {
    const TimingCase& c = GetParam();
    SimpleAnimScale* scale = nullptr;
    GameObject* go = Element("Panel", [&](GameObject* g) {
        scale = g->AddComponent<SimpleAnimScale>();
        scale->triggerAnim = TimeTriggerAnim::NotSet;
        scale->timeDuration = c.duration;
        scale->timeDelay = c.delay;
    });
    // An element wakes hidden, so a hide needs it shown first or there would be no movement to
    // detect.
    if (!c.show) scale->Show(true);
    const float from = go->transform()->localScale().x;
    bool ended = false;
    if (c.show) {
        scale->Show([&] { ended = true; }, false);
    } else {
        scale->Hide([&] { ended = true; }, false);
    }
    // -1 means not seen yet. If the movement or the end does not come within the 100 frames, it
    // stays -1 and fails the comparison below.
    float moved = -1.0f, done = -1.0f;
    for (int frame = 1; frame <= 100 && done < 0.0f; ++frame) {
        h.Step(1, kFrame);
        const float t = static_cast<float>(frame) * kFrame;
        if (moved < 0.0f && std::abs(go->transform()->localScale().x - from) > 1e-3f) moved = t;
        if (ended) done = t;
    }
    // The first frame that moves it is the one after the delay.
    EXPECT_NEAR(moved, c.movesAfter + kFrame, kFrame * 0.5f);
    // Half a frame of tolerance pins the result to one exact frame. In DelayHoldsTheShow the first
    // movement is due at 0.21 s and the end at 0.5 s.
    EXPECT_NEAR(done, c.endsAfter, kFrame * 0.5f);
}

// Ends fall on whole frames, so 0.385 s is seen as done at 0.39 s. A delay adds to the show's
// time, 0.2 + 0.3 = 0.5, but a hide with the same settings ends at 0.3. Durations of 0 and -1 both
// play for 0.1 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimingTest,
    ::testing::Values(TimingCase{"Default", 0.385f, 0.0f, true, 0.0f, 0.39f},
                      TimingCase{"ZeroDurationPlaysATenth", 0.0f, 0.0f, true, 0.0f, 0.1f},
                      TimingCase{"NegativeDurationPlaysATenth", -1.0f, 0.0f, false, 0.0f, 0.1f},
                      TimingCase{"DelayHoldsTheShow", 0.3f, 0.2f, true, 0.2f, 0.5f},
                      TimingCase{"HideHasNoDelay", 0.3f, 0.2f, false, 0.0f, 0.3f},
                      TimingCase{"NegativeDelayIsNone", 0.3f, -1.0f, true, 0.0f, 0.3f}),
    [](const ::testing::TestParamInfo<TimingCase>& p) { return std::string(p.param.name); });

// A popup over a frozen game: only animations on real time move.
TEST_F(SimpleAnimKindsTest, AtTimeScaleZeroOnlyRealTimeAnimationsPlay) {
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(realTime);
        Time::SetTimeScale(0.0f);
        SimpleAnimFade* fade = nullptr;
        SimpleAnimScale* scale = nullptr;
        GameObject* go = Element("Popup", [&](GameObject* g) {
            g->AddComponent<CanvasGroup>();
            fade = g->AddComponent<SimpleAnimFade>();
            scale = g->AddComponent<SimpleAnimScale>();
            // The list needs one common type, hence the casts to the base class.
            for (SimpleAnimBase* anim :
                 {static_cast<SimpleAnimBase*>(fade), static_cast<SimpleAnimBase*>(scale)}) {
                anim->ignoreTimeScale = realTime;
                anim->timeDelay = 0.1f;
            }
        });
        // Leaves room for the 0.1 s delay and the default duration after it, so on real time both
        // shows are finished here.
        Play(0.6f);  // each shows itself at start
        const float shown = realTime ? 1.0f : 0.0f;
        EXPECT_EQ(go->GetComponent<CanvasGroup>()->alpha(), shown);
        EXPECT_EQ(go->transform()->localScale(), Vector3(shown));
        fade->Hide(false);
        scale->Hide(false);
        Play(0.6f);
        // A frozen fade's hide stays where it starts, at opacityEnd.
        EXPECT_EQ(go->GetComponent<CanvasGroup>()->alpha(), realTime ? 0.0f : 1.0f);
        // Zero in both passes for different reasons: on real time the hide has brought the scale
        // back, while the frozen one has not left 0.
        EXPECT_EQ(go->transform()->localScale(), Vector3(0.0f));
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(SimpleAnimKindsTest, TriggersPlayTheShowOnEnableEachTimeOnStartOnceOrNever) {
    const struct {
        TimeTriggerAnim trigger;
        // Running totals and not separate counts: OnEnable goes from 1 to 2, while OnStart stays
        // at 1 because switching the element off and on does not start it a second time.
        int showsAtFirst, showsAfterReenabling;
    } cases[] = {{TimeTriggerAnim::NotSet, 0, 0},
                 {TimeTriggerAnim::OnEnable, 1, 2},
                 {TimeTriggerAnim::OnStart, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.trigger));
        SimpleAnimScale* scale = nullptr;
        GameObject* go = Element("Panel", [&](GameObject* g) {
            scale = g->AddComponent<SimpleAnimScale>();
            scale->triggerAnim = c.trigger;
            scale->timeDuration = 0.1f;
        });
        // Each show starts from scale 0: count the times it is back there and grows again.
        int shows = 0;
        auto watch = [&](float seconds) {
            float last = go->transform()->localScale().x;
            for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
                h.Step(1, kFrame);
                const float now = go->transform()->localScale().x;
                // Counts just the frame in which the scale leaves exactly 0, so a show adds one
                // however many frames it plays.
                if (last == 0.0f && now > 0.0f) ++shows;
                last = now;
            }
        };
        watch(0.2f);
        EXPECT_EQ(shows, c.showsAtFirst);
        go->SetActive(false);
        // Puts the scale back to 0 while the element is switched off. The finished show left it at
        // 1, and the watch counts only a rise from 0.
        scale->Hide(true);
        go->SetActive(true);
        watch(0.2f);
        EXPECT_EQ(shows, c.showsAfterReenabling);
    }
}

TEST_F(SimpleAnimKindsTest, AFadeWithoutAnOpacityGroupSaysSoOnceAndDoesNothing) {
    SimpleAnimFade* fade = nullptr;
    Element("Banner", [&](GameObject* g) { fade = g->AddComponent<SimpleAnimFade>(); });
    // The message comes when the element wakes, before a show is asked for or a frame has run.
    EXPECT_EQ(h.CountLogged("SimpleAnimFade on \"Banner\": field 'canvasGroup' is not set"), 1);
    int ends = 0;
    fade->Show([&] { ++ends; }, false);
    fade->Hide([&] { ++ends; }, true);
    Play(0.5f);
    // Neither request calls back, not even the immediate one, so code that waits for the end of
    // such a fade would go on waiting.
    EXPECT_EQ(ends, 0);
    // Searches for the field name alone, so a second message in other words would be counted as
    // well.
    EXPECT_EQ(h.CountLogged("canvasGroup"), 1);
}

}  // namespace
