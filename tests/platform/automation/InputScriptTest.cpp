/*
 * Plays JSON input scripts through the headless engine and checks the finger, key and button
 * events that come out. A script is written into the harness's data folder, handed to
 * InputScript::Play, and then driven by stepping frames, because entries fire as real time passes
 * them. Further tests cover waiting for a scene, the refusal of malformed scripts as a whole, and
 * the link between Clickables::OnScreen and click entries. When the game binary is part of the
 * build, it is also run as a child process with a script on its command line.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/automation/Clickables.h"
#include "platform/automation/InputScript.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/UiTestHelpers.h"

namespace {

class InputScriptTest : public ::testing::Test {
protected:
    // The temporary stream is closed at the end of its statement, so the text is in the file
    // before the path is returned and Play can read it at once.
    std::string WriteScript(const std::string& name, const std::string& text) {
        const std::string path = h.dataDir() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }

    // Members are destroyed in reverse order, so the journal outlives the harness whose input
    // events are written into it.
    std::vector<std::string> journal;
    EngineHarness h;
};

TEST_F(InputScriptTest, PlaysTapsKeysAndClicksByPath) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<CanvasScaler>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    int play = 0, covered = 0;
    // A click taps the middle of its target: x 340 + 400/2 = 540 and y 200 + 150/2 = 275, the
    // position the journal expects for finger 0.
    MakeImage(canvas->transform(), "PlayButton", {340, 200, 400, 150})
        ->gameObject()
        ->AddComponent<Button>()
        ->onClick.AddListener([&] { ++play; });
    MakeImage(canvas->transform(), "Covered", {340, 600, 400, 150})
        ->gameObject()
        ->AddComponent<Button>()
        ->onClick.AddListener([&] { ++covered; });
    // Spans y 500 to 900 over the full width and is created after the button at 600 to 750, so it
    // lies on top and takes that button's tap.
    MakeImage(canvas->transform(), "Cover", {0, 500, 1080, 400});

    Input::onFingerDown().AddListener([&](const Finger& f) {
        journal.push_back("down " + std::to_string(f.index) + " at " +
                          std::to_string(static_cast<int>(f.screenPosition.x)) + "," +
                          std::to_string(static_cast<int>(f.screenPosition.y)) + " frame " +
                          std::to_string(Time::frameCount()));
    });
    Input::onFingerUp().AddListener([&](const Finger& f) {
        journal.push_back("up " + std::to_string(f.index) + " frame " +
                          std::to_string(Time::frameCount()));
    });

    // fx and fy are fractions of the screen, here 1080 by 1920, so 0.5 and 0.25 become 540,480; x
    // and y are plain positions. A "comment" member is accepted, although other unknown members
    // make a script fail.
    const std::string script = WriteScript("run.json", R"([
        {"time": 0.1, "type": "down", "finger": 2, "fx": 0.5, "fy": 0.25, "comment": "steer"},
        {"time": 0.2, "type": "move", "finger": 2, "x": 700, "y": 480},
        {"time": 0.2, "type": "up", "finger": 2},
        {"time": 0.5, "type": "key", "key": "Escape"},
        {"time": 1.0, "type": "click", "path": "Canvas/PlayButton"},
        {"time": 1.2, "type": "click", "path": "Canvas/Covered"},
        {"time": 1.3, "type": "click", "path": "Canvas/NoSuchButton"}
    ])");
    ASSERT_TRUE(InputScript::Play(script));
    EXPECT_TRUE(InputScript::isPlaying());

    std::vector<int> escapeDown, escapeUp;
    // 90 frames of 1/60 s make 1.5 s, enough to pass the last entry at 1.3. An entry at time t
    // lands in frame t * 60: 0.1 in frame 6, 0.5 in 30, 1.2 in 72. The key state is read after
    // every step because a press or release shows for a single frame.
    for (int frame = 1; frame <= 90; ++frame) {
        h.Step(1, 1.0f / 60.0f);
        if (Input::GetKeyDown(KeyCode::Escape)) escapeDown.push_back(Time::frameCount());
        if (Input::GetKeyUp(KeyCode::Escape)) escapeUp.push_back(Time::frameCount());
    }

    // Each entry is seen in the first frame whose real time has reached it.
    EXPECT_EQ(journal, (std::vector<std::string>{"down 2 at 540,480 frame 6", "up 2 frame 12",
                                                 "down 0 at 540,275 frame 60", "up 0 frame 61",
                                                 "down 0 at 540,675 frame 72", "up 0 frame 73"}));
    EXPECT_EQ(escapeDown, std::vector<int>{30});
    // A key entry has no release of its own in the script: the key goes down in frame 30 and comes
    // up in the next one, as a click's finger does.
    EXPECT_EQ(escapeUp, std::vector<int>{31});
    EXPECT_EQ(play, 1);
    EXPECT_EQ(covered, 0) << "the cover takes the tap";
    // Entries are numbered from 0, so the seventh is [6]. A click without a target is logged and
    // skipped, and the script still runs to its end.
    EXPECT_TRUE(h.Logged("entry [6] (click): no active interface object at 'Canvas/NoSuchButton'"));
    EXPECT_FALSE(InputScript::isPlaying());
    EXPECT_TRUE(h.Logged("finished"));
}

// The entries after a wait_scene wait for that scene, however long it takes to come, and count
// their times from its opening.
TEST_F(InputScriptTest, AWaitForASceneHoldsTheRestAndTimesItFromTheSceneOpening) {
    // The scene builds nothing; the test needs just the moment of its opening.
    SceneManager::RegisterScene("Late", [](Scene) {});
    std::vector<float> downs;
    Input::onFingerDown().AddListener(
        [&](const Finger&) { downs.push_back(Time::realtimeSinceStartup()); });
    ASSERT_TRUE(InputScript::Play(WriteScript("wait.json", R"([
        {"time": 0.1, "type": "down", "x": 1, "y": 1}, {"time": 0.2, "type": "up"},
        {"time": 0.3, "type": "wait_scene", "scene": "Late"},
        {"time": 0.5, "type": "down", "x": 1, "y": 1}, {"time": 0.6, "type": "up"}])")));
    h.Step(60, 0.05f);  // 3 s without the scene: only the first tap
    ASSERT_EQ(downs.size(), 1u);
    // The tolerance is barely over half a step of 0.05 s, so a tap one frame early or late, at
    // 0.05 or 0.15, would fail.
    EXPECT_NEAR(downs[0], 0.1f, 0.026f);
    h.LoadScene("Late", LoadSceneMode::Single, 0.05f);
    // Read straight after the load as the zero point for the later entries. Counted from the
    // script's start, the 0.5 would be long past and the tap would come at once.
    const float opened = Time::realtimeSinceStartup();
    h.Step(20, 0.05f);
    ASSERT_EQ(downs.size(), 2u);
    // Slightly more than one step of slack, since the opening and the tap both fall on frame
    // boundaries.
    EXPECT_NEAR(downs[1] - opened, 0.5f, 0.06f);
}

TEST_F(InputScriptTest, BadScriptsAreReportedAndNothingPlays) {
    // The error is a fragment to look for in the log, not the whole line.
    struct Case {
        const char* name;
        const char* text;  // null: the file does not exist
        const char* error;
    };
    // Several scripts open with a valid tap at time 0 before the bad entry. Were entries played as
    // they are parsed, that tap would raise the finger count, so these cases show that the whole
    // script is checked first. In beyond-float.json, 1e39 fits a double but exceeds the largest
    // float, about 3.4e38.
    const Case cases[] = {
        {"missing.json", nullptr, "cannot be read (No such file or directory)"},
        {"broken.json", "[{\"time\": 0, ", "not valid JSON"},
        {"object.json", R"({"time": 0, "type": "up"})", "must be a JSON array"},
        {"no-time.json", R"([{"type": "down", "x": 1, "y": 2}])",
         "entry [0] needs a number \"time\""},
        {"bad-type.json", R"([{"time": 0, "type": "jump"}])",
         "entry [0] has the unknown type 'jump'"},
        {"bad-key.json",
         R"([{"time": 0, "type": "down", "x": 1, "y": 1},)"
         R"( {"time": 1, "type": "key", "key": "Esc"}])",
         "entry [1] names the unknown key 'Esc'"},
        {"backwards.json",
         R"([{"time": 0, "type": "down", "x": 1, "y": 1},)"
         R"( {"time": 2, "type": "up"}, {"time": 1, "type": "up"}])",
         "entry [2] has a time before the entry above it"},
        {"half-position.json", R"([{"time": 0, "type": "down", "x": 5}])",
         "entry [0] gives only one coordinate"},
        {"typo.json", R"([{"time": 0, "type": "down", "x": 1, "y": 1, "fingr": 1}])",
         "entry [0] has an unknown member 'fingr'"},
        {"beyond-float.json", R"([{"time": 0, "type": "down", "x": 1e39, "y": 1}])",
         "entry [0] needs \"x\" to be a number a float can hold"},
        {"no-path.json",
         R"([{"time": 0, "type": "down", "x": 1, "y": 1}, {"time": 0, "type": "click"}])",
         "entry [1] needs a non-empty string \"path\""},
        {"no-scene.json", R"([{"time": 0, "type": "wait_scene"}])",
         "entry [0] needs a non-empty string \"scene\""},
        {"scene-on-tap.json", R"([{"time": 0, "type": "down", "x": 1, "y": 1, "scene": "A"}])",
         "entry [0] has a \"scene\" but is no wait_scene"},
    };
    // The errors below are expected, so they are kept off the console; the harness can still
    // search them.
    Debug::SetConsoleOutput(false);
    int downs = 0;
    Input::onFingerDown().AddListener([&](const Finger&) { ++downs; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path =
            c.text != nullptr ? WriteScript(c.name, c.text) : h.dataDir() + "/" + c.name;
        // Clearing here keeps the lines of an earlier case from satisfying this one.
        h.ClearLog();
        EXPECT_FALSE(InputScript::Play(path));
        // One line per refused script: the first fault ends the report.
        EXPECT_EQ(h.CountLogged("Input script '" + path + "'"), 1);
        EXPECT_TRUE(h.Logged(c.error));
        EXPECT_FALSE(InputScript::isPlaying());
        // Gives a wrongly accepted entry at time 0 the frames it would need to fire.
        h.Step(3);
    }
    // A FIFO is refused at once, without waiting for someone to write into it.
    const std::string fifo = h.dataDir() + "/fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    h.ClearLog();
    EXPECT_FALSE(InputScript::Play(fifo));
    EXPECT_TRUE(h.Logged("cannot be read (a FIFO)"));
    Debug::SetConsoleOutput(true);
    // Counted over every case above, the FIFO included.
    EXPECT_EQ(downs, 0);
}

#if defined(STICKFOLK_BINARY)  // not in an engine-only build, which has no game
// Runs the game through the shell and returns what it printed. 2>&1 folds the error stream in,
// because popen hands back standard output alone. If the pipe cannot be opened, exitCode is left
// as the caller set it.
std::string RunGame(const std::string& args, int* exitCode) {
    const std::string command = std::string(STICKFOLK_BINARY) + " " + args + " 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    std::array<char, 512> buffer{};
    // fgets stops at a newline or after 511 characters; appending the pieces joins longer lines
    // again.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        output += buffer.data();
    // Reached once the output has ended, this waits for the child and yields its wait status. A
    // normal exit gives the exit code, and death by a signal gives -1.
    const int status = ::pclose(pipe);
    *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// The game's command line plays a script, and a bad one only costs a logged line.
TEST_F(InputScriptTest, TheGamePlaysAScriptFromItsCommandLine) {
    const std::string good =
        WriteScript("good.json", R"([{"time": 0.1, "type": "down", "x": 540, "y": 600},)"
                                 R"( {"time": 0.2, "type": "up"},)"
                                 R"( {"time": 0.3, "type": "key", "key": "Escape"}])");
    const std::string bad = WriteScript("bad.json", R"([{"time": 0.1, "type": "tap"}])");
    // 30 frames of 0.02 s make 0.6 s, past the last entry at 0.3, so the script can finish. The
    // game gets a subfolder of its own, apart from the harness's files.
    const std::string common =
        "--headless --frames 30 --dt 0.02 --data-dir " + h.dataDir() + "/run";
    // Starts at -1 so that a game that could not be launched fails the exit code check.
    int code = -1;
    const std::string played = RunGame(common + " --input-script " + good, &code);
    EXPECT_EQ(code, 0) << played;
    EXPECT_NE(played.find("Input script '" + good + "': finished."), std::string::npos) << played;
    const std::string refused = RunGame(common + " --input-script " + bad, &code);
    EXPECT_EQ(code, 0) << refused;
    EXPECT_NE(refused.find("entry [0] has the unknown type 'tap'"), std::string::npos) << refused;
}

#endif

}  // namespace

// Every button except Play is out of reach for one reason: covered, disabled, off the screen,
// inactive or scaled to nothing. Their rectangles do not overlap each other, so no button is
// missing from the list because of a neighbour.
TEST_F(InputScriptTest, ClickablesAreTheButtonsATapWouldPress) {
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<CanvasScaler>();
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    auto button = [&](const char* name, Rect r) {
        return MakeImage(canvas->transform(), name, r)->gameObject()->AddComponent<Button>();
    };
    int pressed = 0;
    button("Play", {340, 200, 400, 150})->onClick.AddListener([&] { ++pressed; });
    button("Covered", {340, 600, 400, 150});
    MakeImage(canvas->transform(), "Cover", {0, 500, 1080, 400});
    button("Disabled", {340, 1200, 400, 150})->SetInteractable(false);
    button("OffScreen", {3000, 200, 400, 150});
    button("Hidden", {340, 1500, 400, 150})->gameObject()->SetActive(false);
    button("ScaledAway", {340, 1700, 400, 150})->transform()->SetLocalScale(Vector3(0.0f));
    h.Step(1);

    const std::vector<std::string> paths = Clickables::OnScreen();
    // The listed path starts with a slash, while the script in the first test wrote
    // Canvas/PlayButton without one; a click accepts both.
    EXPECT_EQ(paths, std::vector<std::string>{"/Canvas/Play"});
    // The path is the one a click takes.
    InputScript::Play({{0.0,
                        InputScript::Entry::Type::Click,
                        0,
                        false,
                        {},
                        false,
                        false,
                        KeyCode::None,
                        paths.at(0)}},
                      "clickables");
    // The entry is due at time 0 and a click needs one frame to go down and another to come up, so
    // three frames are enough.
    h.Step(3);
    EXPECT_EQ(pressed, 1);
}
