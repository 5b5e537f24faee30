/*
 * Drives Input with injected pointer, key and text events and checks what its listeners and its
 * polling calls report. Injections show up only once the harness steps a frame, so the tests
 * inject first, step next and ask last. The fixture's listeners turn finger events into lines of
 * one shared journal, and comparing the lines of a whole frame checks their order as well as their
 * content. Keys and text have no listeners here and are polled after the step. A separate test at
 * the end checks key names and numbers without the harness.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/backends/headless/EngineHarness.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

namespace {

std::string Describe(const char* event, const Finger& f) {
    // The phase's numeric value is the index, so the names must stand in the order of the enum's
    // values, and a phase past the fourth would read beyond the table.
    static const char* const kPhases[] = {"Began", "Moved", "Stationary", "Ended"};
    std::ostringstream out;
    out << event << " " << f.index << " " << kPhases[static_cast<int>(f.phase)] << " ("
        << f.screenPosition.x << "," << f.screenPosition.y << ") d(" << f.screenDelta().x << ","
        << f.screenDelta().y << ")";
    return out.str();
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::onFingerDown().AddListener(
            [this](const Finger& f) { journal.push_back(Describe("down", f)); });
        Input::onFingerUpdate().AddListener(
            [this](const Finger& f) { journal.push_back(Describe("update", f)); });
        Input::onFingerUp().AddListener(
            [this](const Finger& f) { journal.push_back(Describe("up", f)); });
    }
    // What the listeners heard during one frame.
    std::vector<std::string> Frame() {
        // Clearing first also throws away what was heard during a plain h.Step() since the last
        // call, so the result holds this one frame only.
        journal.clear();
        h.Step();
        return journal;
    }

    // Declared before the harness and so destroyed after it: the listeners write here for as long
    // as the harness can deliver events.
    std::vector<std::string> journal;
    EngineHarness h;
};

using Lines = std::vector<std::string>;

TEST_F(InputTest, FingersReportTheirMovementFrameByFrame) {
    Input::InjectPointerDown(0, {100, 200});
    // A new finger is heard twice in its first frame, as a down and as an update, with no delta
    // because it has no earlier position.
    EXPECT_EQ(Frame(), (Lines{"down 0 Began (100,200) d(0,0)", "update 0 Began (100,200) d(0,0)"}));

    // Several moves between two frames add up to one delta.
    Input::InjectPointerMove(0, {130, 190});
    Input::InjectPointerMove(0, {160, 180});
    // The delta runs from the position of the last frame: 160 - 100 = 60 and 180 - 200 = -20. The
    // stop at (130,190) leaves no line of its own.
    EXPECT_EQ(Frame(), (Lines{"update 0 Moved (160,180) d(60,-20)"}));
    EXPECT_EQ(Frame(), (Lines{"update 0 Stationary (160,180) d(0,0)"}));

    Input::InjectPointerDown(4, {900, 900});  // a second finger
    Input::InjectPointerUp(0, {170, 180});
    // Within a frame the downs come first, then an update for each finger, then the ups. The lift
    // brought its own position, hence the delta of 170 - 160 = 10.
    EXPECT_EQ(Frame(), (Lines{"down 4 Began (900,900) d(0,0)", "update 0 Ended (170,180) d(10,0)",
                              "update 4 Began (900,900) d(0,0)", "up 0 Ended (170,180) d(10,0)"}));
    // A lifted finger still counts in the frame that reports its end and is gone in the next.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::fingers()[0].index, 0);
    EXPECT_EQ(Frame(), (Lines{"update 4 Stationary (900,900) d(0,0)"}));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetFinger(0), nullptr);

    // Where a lifted pointer was last seen, for questions asked after it went up.
    Vector2 last;
    // Here -1 answers with the lifted pointer 0, although finger 4 is still down at (900,900).
    // Pointer 9 was never down, so it has no position to give.
    ASSERT_TRUE(Input::TryGetPointerPosition(-1, last));
    EXPECT_EQ(last, Vector2(170, 180));
    EXPECT_FALSE(Input::TryGetPointerPosition(9, last));
}

// Injections that would undo a change of the same frame wait for the next one, so that a quick
// tap is still a down in one frame and an up in the next.
TEST_F(InputTest, EveryChangeIsSeenForAFrame) {
    Input::InjectPointerDown(0, {10, 10});
    Input::InjectPointerMove(0, {20, 10});
    Input::InjectPointerUp(0);
    // The key clashes with nothing, but the queue keeps its order, so the press waits behind the
    // held-back move and lift.
    Input::InjectKeyDown(KeyCode::Space);
    EXPECT_EQ(Frame(), (Lines{"down 0 Began (10,10) d(0,0)", "update 0 Began (10,10) d(0,0)"}));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "queued behind the finger";
    // The move and the lift share the second frame. The lift names no position, so the finger ends
    // where the move left it, 20 - 10 = 10 further on.
    EXPECT_EQ(Frame(), (Lines{"update 0 Ended (20,10) d(10,0)", "up 0 Ended (20,10) d(10,0)"}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    // Space is still held, but only fingers write to the journal.
    EXPECT_EQ(Frame(), Lines{});

    // A lift and a new touch of the same pointer: up in one frame, down in the next.
    Input::InjectPointerDown(1, {5, 5});
    h.Step();
    Input::InjectPointerUp(1);
    Input::InjectPointerDown(1, {50, 50});
    EXPECT_EQ(Frame(), (Lines{"update 1 Ended (5,5) d(0,0)", "up 1 Ended (5,5) d(0,0)"}));
    EXPECT_EQ(Frame(), (Lines{"down 1 Began (50,50) d(0,0)", "update 1 Began (50,50) d(0,0)"}));

    // Moves and ups of pointers that are not down are dropped.
    Input::InjectPointerMove(7, {1, 1});
    Input::InjectPointerUp(7);
    EXPECT_EQ(Frame(), (Lines{"update 1 Stationary (50,50) d(0,0)"}));
}

TEST_F(InputTest, KeysGoDownAndUpForOneFrame) {
    Input::InjectKeyDown(KeyCode::Escape);
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::anyKeyDown());
    // A second down without an up between must not count as a new press, while the key goes on
    // being held.
    Input::InjectKeyDown(KeyCode::Escape);  // a repeat while held
    h.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    Input::InjectKeyUp(KeyCode::Escape);
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    h.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());

    // Pressed and released between two frames: down in one, up in the next.
    Input::InjectKeyDown(KeyCode::A);
    Input::InjectKeyUp(KeyCode::A);
    h.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
    h.Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));

    // Typed text lasts its frame, without control characters.
    Input::InjectText("1\n2");
    h.Step();
    EXPECT_EQ(Input::inputString(), "12");
    h.Step();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, TheMouseIsFingerZero) {
    Input::InjectPointerDown(0, {300, 400});
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // Finger 0 stands for button 0 alone, so the other button stays up.
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 400));
    Input::InjectPointerUp(0);
    h.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    h.Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The position outlasts the touch, so the mouse can still be asked where it is with no button
    // down.
    EXPECT_EQ(Input::mousePosition(), Vector2(300, 400));
}

TEST_F(InputTest, ANewBootStartsWithNothingHeldAndNoListeners) {
    Input::InjectPointerDown(0, {1, 1});
    Input::InjectKeyDown(KeyCode::W);
    h.Step();
    Input::InjectKeyDown(KeyCode::S);  // still queued at the restart
    h.Restart();
    // The touch before the restart was heard by the old listeners, and its lines would spoil the
    // check below.
    journal.clear();
    h.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    EXPECT_EQ(Input::touchCount(), 0);
    // A fresh touch tells two cases apart: input works again, as the touch count of 1 shows, yet
    // the old listeners stay silent.
    Input::InjectPointerDown(0, {2, 2});
    h.Step();
    EXPECT_EQ(journal, Lines{}) << "listeners of the last boot are gone";
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST(KeyCodeTest, NamesReadBackAsTheirKeys) {
    const std::pair<KeyCode, const char*> cases[] = {
        {KeyCode::Escape, "Escape"},
        {KeyCode::Space, "Space"},
        {KeyCode::Return, "Return"},
        {KeyCode::Backspace, "Backspace"},
        {KeyCode::A, "A"},
        {KeyCode::Z, "Z"},
        {KeyCode::Alpha0, "Alpha0"},
        {KeyCode::Alpha9, "Alpha9"},
        {KeyCode::F1, "F1"},
        {KeyCode::F12, "F12"},
        {KeyCode::Keypad5, "Keypad5"},
        {KeyCode::UpArrow, "UpArrow"},
        {KeyCode::LeftArrow, "LeftArrow"},
    };
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(KeyCodeName(key), name);
        EXPECT_EQ(KeyCodeFromName(name), key) << name;
    }
    // Pins the numeric values, which reading names back and forth would not notice changing.
    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
    EXPECT_EQ(static_cast<int>(KeyCode::A), 97);
    EXPECT_EQ(static_cast<int>(KeyCode::F12), 293);
    // Near misses: wrong case, short forms, numbers out of range, a leading zero, a doubled letter
    // and a prefix without its digit.
    for (const char* bad : {"", "a", "Esc", "F0", "F13", "F01", "Alpha10", "AA", "Keypad"})
        EXPECT_FALSE(KeyCodeFromName(bad).has_value()) << bad;
}

}  // namespace
