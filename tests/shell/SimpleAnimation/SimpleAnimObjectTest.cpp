// An element's animations played together, and the sequence runner that plays other elements'.
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "shell/SimpleAnimation/SimpleAnimFade.h"
#include "shell/SimpleAnimation/SimpleAnimObject.h"
#include "shell/SimpleAnimation/SimpleAnimScale.h"
#include "shell/SimpleAnimation/SimpleAnimSequenceRunner.h"
#include "tests/shell/SimpleAnimation/SimpleAnimFixture.h"

using namespace Kestrelway::SimpleAnimation;

namespace {

// Popup leaves the two animations it made in fade and scale, and Alpha and Scale read through
// those fields. They answer for the popup made last and can't be called before Popup has run,
// since both pointers start out null.
class SimpleAnimObjectTest : public SimpleAnimFixture {
protected:
    // A popup with a fade and a scale that wait for the scene stack, and its animation object.
    SimpleAnimObject* Popup(const char* name, float duration = 0.2f) {
        SimpleAnimObject* object = nullptr;
        // The lambda writes object, fade and scale by reference, so Element has to run it before
        // returning; otherwise a null object would be handed back.
        Element(name, [&](GameObject* g) {
            g->AddComponent<CanvasGroup>();
            object = g->AddComponent<SimpleAnimObject>();
            // The fade goes on before the scale, which makes it the first in component order:
            // GetAnimBase and TimeDuration answer from it.
            fade = g->AddComponent<SimpleAnimFade>();
            scale = g->AddComponent<SimpleAnimScale>();
            // A braced list needs one element type and the two pointers have different ones, hence
            // the casts to the base.
            for (SimpleAnimBase* anim :
                 {static_cast<SimpleAnimBase*>(fade), static_cast<SimpleAnimBase*>(scale)}) {
                anim->triggerAnim = TimeTriggerAnim::NotSet;
                anim->timeDuration = duration;
            }
        });
        return object;
    }
    float Alpha() const { return fade->canvasGroup.Get()->alpha(); }
    float Scale() const { return scale->transform()->localScale().x; }

    SimpleAnimFade* fade = nullptr;
    SimpleAnimScale* scale = nullptr;
};

TEST_F(SimpleAnimObjectTest, TheCallbackRunsOnceForEveryComponentThatPlays) {
    SimpleAnimObject* popup = Popup("Popup");
    ASSERT_EQ(popup->simpleAnim.size(), 2u);
    EXPECT_EQ(popup->GetAnimBase(), fade) << "the first in component order";
    int ends = 0;
    // With false the animations play over the 0.2 s set by Popup, so nothing has called back at
    // 0.1 s and both components have at 0.1 + 0.1.
    popup->Show([&] { ++ends; }, false);
    EXPECT_TRUE(popup->HasShown()) << "at the request, not at the end";
    Play(0.1f);
    EXPECT_EQ(ends, 0);
    Play(0.1f);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Scale(), 1.0f);

    // With true both callbacks run inside the call, without a Play in between: 2 + 2 = 4.
    popup->Hide([&] { ++ends; }, true);
    EXPECT_EQ(ends, 4);
    EXPECT_FALSE(popup->HasShown());

    // A disabled component neither plays nor calls back.
    scale->SetEnabled(false);
    // The fade alone answers, so ends goes from 4 to 5, and the scale stays at the 0 that the last
    // Hide left.
    popup->Show([&] { ++ends; }, true);
    EXPECT_EQ(ends, 5);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Scale(), 0.0f);
    popup->Hide([&] { ++ends; }, true);
    EXPECT_EQ(ends, 6);
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(SimpleAnimObjectTest, HidingAnInactiveElementPlaysNothing) {
    SimpleAnimObject* popup = Popup("Popup");
    popup->Show(true);
    // The popup is fully shown first, so an alpha still at 1 proves that Hide played nothing. The
    // callback is dropped with the animation, yet HasShown turns false: the request counts even
    // when nothing plays.
    popup->gameObject()->SetActive(false);
    int ends = 0;
    popup->Hide([&] { ++ends; }, true);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(popup->HasShown());
}

TEST_F(SimpleAnimObjectTest, TimeDurationReadsTheFirstAndSetsEvery) {
    SimpleAnimObject* popup = Popup("Popup", 0.3f);
    // The two durations are made to differ, so that a reading of 0.3 must have come from the fade.
    scale->timeDuration = 0.7f;
    EXPECT_EQ(popup->TimeDuration(), 0.3f);
    popup->SetTimeDuration(0.5f);
    EXPECT_EQ(fade->TimeDuration(), 0.5f);
    EXPECT_EQ(scale->TimeDuration(), 0.5f);
}

TEST_F(SimpleAnimObjectTest, AnElementWithoutAnimationsDoesNothingAndSaysSoWhenAsked) {
    SimpleAnimObject* empty = nullptr;
    Element("Empty", [&](GameObject* g) { empty = g->AddComponent<SimpleAnimObject>(); });
    int ends = 0;
    empty->Show([&] { ++ends; }, true);
    empty->Hide([&] { ++ends; }, false);
    Play(0.5f);
    EXPECT_EQ(ends, 0);
    // Checked before GetAnimBase is called, because the message logged by that call contains the
    // same word.
    EXPECT_FALSE(h.Logged("SimpleAnimBase"));
    EXPECT_EQ(empty->GetAnimBase(), nullptr);
    EXPECT_TRUE(h.Logged("This SimpleAnimObject does not have any SimpleAnimBase component"));
}

class SequenceRunnerTest : public SimpleAnimFixture {
protected:
    // A target that waits to be shown: scale 0 until then, 1 a tenth of a second after.
    SimpleAnimObject* Target(const char* name) {
        SimpleAnimObject* object = nullptr;
        Element(name, [&](GameObject* g) {
            object = g->AddComponent<SimpleAnimObject>();
            auto* anim = g->AddComponent<SimpleAnimScale>();
            anim->triggerAnim = TimeTriggerAnim::NotSet;
            anim->timeDuration = 0.1f;
        });
        return object;
    }
    static float ScaleOf(const SimpleAnimObject* o) { return o->transform()->localScale().x; }
};

TEST_F(SequenceRunnerTest, ShowsTheListInOrderWaitingOnScaledTime) {
    SimpleAnimObject* a = Target("A");
    SimpleAnimObject* b = Target("B");
    SimpleAnimObject* c = Target("C");
    SimpleAnimSequenceRunner* runner = nullptr;
    Element("Runner", [&](GameObject* g) {
        runner = g->AddComponent<SimpleAnimSequenceRunner>();
        runner->triggerAnim = TimeTriggerAnim::NotSet;
        runner->hideOnAwake = false;
        using Type = SimpleAnimSequence::Type;
        runner->showSequences = {
            {Type::Show, a, 0.0f}, {Type::Wait, {}, 0.3f}, {Type::Show, b, 0.0f}};
        runner->hideSequences = {{Type::Hide, a, 0.0f}, {Type::Show, c, 0.0f}};
    });
    // At half speed Play(0.58f) is 0.29 s of game time, just short of the 0.3 s wait, and 0.02 s
    // more makes 0.30. A runner waiting on real time would have shown B during the first Play.
    Time::SetTimeScale(0.5f);
    int ends = 0;
    // Passing true does not shorten the list: the wait before B still counts, and B still grows
    // over its own 0.1 s.
    runner->Show([&] { ++ends; }, true);
    EXPECT_TRUE(a->HasShown()) << "A starts at once";
    EXPECT_FALSE(b->HasShown());
    Play(0.58f);  // 0.29 s of game time
    EXPECT_FALSE(b->HasShown());
    EXPECT_EQ(ScaleOf(a), 1.0f);
    Play(0.02f);
    EXPECT_TRUE(b->HasShown()) << "B 0.3 s of game time later";
    EXPECT_LT(ScaleOf(b), 0.2f) << "started, not shown at once";
    // 0.2 s at half speed is 0.1 s, the whole length of B's scale.
    Play(0.2f);
    EXPECT_EQ(ScaleOf(b), 1.0f);

    // The hide list has no Wait step, so both of its steps run inside the call. It may show
    // elements too, as it does C.
    runner->Hide([&] { ++ends; }, true);
    EXPECT_FALSE(a->HasShown());
    EXPECT_TRUE(c->HasShown());
    Play(0.5f);
    EXPECT_EQ(ScaleOf(a), 0.0f);
    EXPECT_EQ(ends, 0) << "the runner never calls back";
}

TEST_F(SequenceRunnerTest, AStepWithoutATargetIsASetUpErrorAndIsPassedOver) {
    SimpleAnimObject* a = Target("A");
    SimpleAnimSequenceRunner* runner = nullptr;
    Element("Intro", [&](GameObject* g) {
        runner = g->AddComponent<SimpleAnimSequenceRunner>();
        runner->triggerAnim = TimeTriggerAnim::NotSet;
        using Type = SimpleAnimSequence::Type;
        // A Wait needs no target, so step 0 goes unreported; step 1 is a Show without one and is
        // named by its index, counted from 0.
        runner->showSequences = {
            {Type::Wait, {}, 0.0f}, {Type::Show, {}, 0.0f}, {Type::Show, a, 0.0f}};
    });
    EXPECT_EQ(h.CountLogged(
                  "SimpleAnimSequenceRunner on \"Intro\": field 'showSequences[1].targetObject' is "
                  "not set"),
              1);
    // The error was logged before this call, while the runner was set up. Playing past the bad
    // step adds no second one, as the last count checks.
    runner->Show(false);
    Play(0.01f);
    EXPECT_TRUE(a->HasShown());
    EXPECT_EQ(h.CountLogged("targetObject"), 1);
}

}  // namespace
