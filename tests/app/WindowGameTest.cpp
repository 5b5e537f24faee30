// The game in its window: the binary runs under a virtual X display (xvfb-run) with Mesa's
// software renderer; its screenshots are read back and its frame trace is checked.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

struct ProcessResult {
    int exitCode = -1;
    std::string output;
};

ProcessResult Shell(const std::string& command) {
    ProcessResult run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        run.output += buffer.data();
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Pixel at fractions of the width and height, from the top-left.
    std::array<int, 3> At(float fx, float fy) const {
        const int x = std::clamp(static_cast<int>(fx * static_cast<float>(width)), 0, width - 1);
        const int y = std::clamp(static_cast<int>(fy * static_cast<float>(height)), 0, height - 1);
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Image LoadPng(const fs::path& path) {
    Image image;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (data == nullptr) return image;
    image.rgba.assign(data, data + static_cast<size_t>(image.width * image.height * 4));
    stbi_image_free(data);
    return image;
}

std::vector<nlohmann::json> ReadTrace(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// The frames the player's crowd is in.
std::vector<nlohmann::json> CrowdFrames(const fs::path& trace) {
    std::vector<nlohmann::json> lines;
    for (const nlohmann::json& line : ReadTrace(trace))
        if (line.contains("position")) lines.push_back(line);
    return lines;
}

bool Blueish(const std::array<int, 3>& c) {
    return c[2] > 170 && c[2] >= c[0] + 15;
}
bool Greenish(const std::array<int, 3>& c) {
    return c[1] > c[0] + 15 && c[1] > c[2] + 15;
}
bool Greyish(const std::array<int, 3>& c) {
    const int hi = std::max({c[0], c[1], c[2]}), lo = std::min({c[0], c[1], c[2]});
    return hi - lo < 40 && hi > 70 && hi < 235;
}

// Samples in a grid of steps of 1 % over the area that have the stickmen's blue.
int StickmanSamples(const Image& shot, float x0, float x1, float y0, float y1) {
    int n = 0;
    for (int iy = static_cast<int>(y0 * 100.0f); iy < static_cast<int>(y1 * 100.0f); ++iy) {
        for (int ix = static_cast<int>(x0 * 100.0f); ix < static_cast<int>(x1 * 100.0f); ++ix) {
            const auto c =
                shot.At(static_cast<float>(ix) / 100.0f, static_cast<float>(iy) / 100.0f);
            n += c[2] > c[0] + 60 && c[2] > c[1] + 25 ? 1 : 0;
        }
    }
    return n;
}

// A shell loop that waits until the frame trace holds `frames` frames of `scene` (at most
// `seconds`), so that xdotool presses once the game is there, however long a loaded machine takes
// to get there.
std::string WaitForFrames(const fs::path& trace, const char* scene, int frames, int seconds = 20) {
    return "n=0; while [ $n -lt " + std::to_string(seconds * 10) + " ] && [ $(cat " +
           trace.string() + " 2>/dev/null | grep -c " + scene + ") -lt " + std::to_string(frames) +
           " ]; do sleep 0.1; n=$((n+1)); done; ";
}

std::string Describe(const std::array<int, 3>& c) {
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) +
           ")";
}

class WindowGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Shell("command -v xvfb-run").exitCode, 0)
            << "xvfb-run is missing: run ./scripts/setup";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id too: other checkouts on the machine run the same tests at the same time.
        dir_ = fs::temp_directory_path() /
               ("stickfolk-window-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The game with `args`, a fresh data folder and a fixed seed, under its own X display.
    ProcessResult Game(const std::string& args, const std::string& name = "data") {
        return Shell(Xvfb() + GameCommand(args, name));
    }
    // Tests run in parallel: each starts its search for a free display at its own number, so
    // that two of them do not race for the same one.
    static std::string Xvfb() {
        return "xvfb-run -a -n " + std::to_string(100 + ::getpid() % 800) +
               " -s '-screen 0 800x1400x24' ";
    }
    std::string GameCommand(const std::string& args, const std::string& name) const {
        return std::string(STICKFOLK_BINARY) + " --seed 7 --data-dir " + (dir_ / name).string() +
               " " + args;
    }
    fs::path dir_;
};

TEST_F(WindowGameTest, MenuScreenshotShowsSkyGroundStickmanAndRoadInTheirPlaces) {
    const fs::path png = dir_ / "menu.png";
    const ProcessResult run =
        Game("--dt 0.0166667 --screenshot " + png.string() + " --screenshot-frame 90");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Image shot = LoadPng(png);
    ASSERT_EQ(shot.width, 720) << run.output;
    ASSERT_EQ(shot.height, 1280);
    // The menu stands just behind the crowd, looking down the road: sky above, the road ahead
    // in the middle with the meadow beside it, the stickman in front of the camera.
    EXPECT_TRUE(Blueish(shot.At(0.5f, 0.02f))) << "sky " << Describe(shot.At(0.5f, 0.02f));
    EXPECT_TRUE(Greenish(shot.At(0.02f, 0.47f))) << "ground " << Describe(shot.At(0.02f, 0.47f));
    EXPECT_TRUE(Greyish(shot.At(0.5f, 0.5f))) << "road " << Describe(shot.At(0.5f, 0.5f));
    EXPECT_GT(StickmanSamples(shot, 0.4f, 0.6f, 0.6f, 0.8f), 20) << "the stickman";
}

TEST_F(WindowGameTest, RunningCrowdScreenshotShowsStickmenOnTheRoadAndTheSceneryBeside) {
    // A tap starts the run; in a development build each "A" adds 25 stickmen. The stage is a
    // plain road of the test's own, so that what stands on the game's stages does not matter.
    const fs::path script = dir_ / "run.json";
    std::ofstream(script) << R"([{"time": 1.0, "type": "down", "fx": 0.5, "fy": 0.3},
        {"time": 1.1, "type": "up"}, {"time": 1.3, "type": "key", "key": "A"},
        {"time": 1.5, "type": "key", "key": "A"}, {"time": 1.7, "type": "key", "key": "A"}])";
    const fs::path png = dir_ / "run.png";
    const fs::path trace = dir_ / "run.jsonl";
    const ProcessResult run =
        Game("--dev --dt 0.0166667 --assets " +
             (fs::path(STICKFOLK_SOURCE_DIR) / "tests/fixtures/plain_road").string() +
             " --input-script " + script.string() + " --trace " + trace.string() +
             " --screenshot " + png.string() + " --screenshot-frame 200");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lines = ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_GE(lines.back()["members"].get<int>(), 76) << lines.back().dump();
    EXPECT_GT(lines.back()["position"][2].get<float>(), 10.0f) << "the crowd runs";

    const Image shot = LoadPng(png);
    ASSERT_EQ(shot.width, 720);
    // The camera follows behind the crowd: stickmen (blue) fill the middle of the lower half,
    // road lies before and behind them, meadow beside the road, and above the far end of the
    // road the sky.
    const int stickman = StickmanSamples(shot, 0.3f, 0.7f, 0.5f, 0.72f);
    EXPECT_GT(stickman, 40 * 22 / 3) << stickman << " samples";
    EXPECT_TRUE(Greyish(shot.At(0.5f, 0.92f))) << "road " << Describe(shot.At(0.5f, 0.92f));
    EXPECT_TRUE(Greyish(shot.At(0.5f, 0.3f))) << "road " << Describe(shot.At(0.5f, 0.3f));
    EXPECT_TRUE(Greenish(shot.At(0.97f, 0.45f))) << "meadow " << Describe(shot.At(0.97f, 0.45f));
    EXPECT_TRUE(Blueish(shot.At(0.5f, 0.02f))) << "sky " << Describe(shot.At(0.5f, 0.02f));
}

TEST_F(WindowGameTest, DragToTheRightMovesTheCrowdRight) {
    ASSERT_EQ(Shell("command -v xdotool").exitCode, 0) << "xdotool is missing: run ./scripts/setup";
    const fs::path trace = dir_ / "trace.jsonl";
    // The game runs in real time (at most 60 frames a second, so the drag is over well before
    // the last frame); xdotool presses below the window's middle, on the road (the first touch
    // starts the run), and drags a quarter of the window's width to the right.
    const std::string script =
        GameCommand("--window 360x640 --frames 360 --trace " + trace.string(), "data") +
        " & pid=$!; "
        "wid=$(xdotool search --sync --name Stickfolk | head -n 1); " +
        // Pressed once the play scene has run a few frames (after the start-up).
        WaitForFrames(trace, "GamePlayScene", 20) +
        "sleep 0.5; "
        "xdotool mousemove --window $wid 180 450 mousedown 1; sleep 0.3; "
        "for x in 195 210 225 240 255 270; do xdotool mousemove --window $wid $x 450; "
        "sleep 0.1; done; sleep 0.3; xdotool mouseup 1; wait $pid";
    const ProcessResult run = Shell(Xvfb() + "sh -c '" + script + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The play scene's frames, after the start-up's.
    const std::vector<nlohmann::json> lines = CrowdFrames(trace);
    ASSERT_GT(lines.size(), 100u) << run.output;
    const float startX = lines.front()["position"][0].get<float>();
    const float endX = lines.back()["position"][0].get<float>();
    const float endZ = lines.back()["position"][2].get<float>();
    EXPECT_GT(endX, startX + 1.0f) << lines.back().dump();
    EXPECT_GT(endZ, lines.front()["position"][2].get<float>() + 5.0f) << "the run started";
}

// F1 in a development build opens the developer window at the top left, over the menu; the
// same key in a player's build shows nothing.
TEST_F(WindowGameTest, F1OpensTheDeveloperWindowOverTheMenuInDevelopmentBuildsOnly) {
    const fs::path script = dir_ / "f1.json";
    std::ofstream(script) << R"([{"time": 1.0, "type": "key", "key": "F1"}])";
#ifdef NDEBUG
    const bool kinds[] = {true, false};
#else
    // A build with assertions is a development build whatever the command line says.
    const bool kinds[] = {true};
#endif
    for (const bool dev : kinds) {
        SCOPED_TRACE(dev ? "--dev" : "player's build");
        const fs::path png = dir_ / (dev ? "dev.png" : "player.png");
        const ProcessResult run =
            Game(std::string(dev ? "--dev " : "") + "--dt 0.0166667 --input-script " +
                     script.string() + " --screenshot " + png.string() + " --screenshot-frame 120",
                 dev ? "dev" : "player");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Image shot = LoadPng(png);
        ASSERT_EQ(shot.width, 720) << run.output;
        // The window's body (ImGui's dark grey, a touch of the sky through it) and its title bar
        // (dark blue), both where the sky is without it; the sky beside it stays.
        const auto body = shot.At(0.2f, 0.1f), title = shot.At(0.2f, 0.02f);
        const bool dark = std::max({body[0], body[1], body[2]}) < 60;
        const bool titleBar = title[2] > title[0] + 40 && title[2] < 170;
        EXPECT_EQ(dark, dev) << "body " << Describe(body);
        EXPECT_EQ(titleBar, dev) << "title " << Describe(title);
        EXPECT_TRUE(Blueish(shot.At(0.8f, 0.02f))) << "sky " << Describe(shot.At(0.8f, 0.02f));
        EXPECT_EQ(run.output.find("Developer overlay") != std::string::npos, dev) << run.output;
    }
}

// A press on the developer window belongs to the window: the run, which any first press starts,
// does not start; the same press with the window closed starts it.
TEST_F(WindowGameTest, APressOnTheDeveloperWindowDoesNotStartTheRun) {
    ASSERT_EQ(Shell("command -v xdotool").exitCode, 0) << "xdotool is missing: run ./scripts/setup";
    const fs::path script = dir_ / "f1.json";
    std::ofstream(script) << R"([{"time": 0, "type": "wait_scene", "scene": "GamePlayScene"},
        {"time": 0.2, "type": "key", "key": "F1"}])";
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "window open" : "window closed");
        const fs::path trace = dir_ / (open ? "open.jsonl" : "closed.jsonl");
        // At 360 x 640 the window spans about (15, 15) to (315, 205); the press is in its
        // middle, once the play scene has run a while (the window has been drawn by then).
        const std::string game =
            GameCommand(std::string("--dev --window 360x640 --frames 300 --trace ") +
                            trace.string() + (open ? " --input-script " + script.string() : ""),
                        open ? "open" : "closed");
        const std::string command =
            game + " & pid=$!; wid=$(xdotool search --sync --name Stickfolk | head -n 1); " +
            WaitForFrames(trace, "GamePlayScene", 40) +
            "xdotool mousemove --window $wid 160 110; sleep 0.2; xdotool mousedown 1; "
            "sleep 0.2; xdotool mouseup 1; wait $pid";
        const ProcessResult run = Shell(Xvfb() + "sh -c '" + command + "'");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const std::vector<nlohmann::json> lines = CrowdFrames(trace);
        ASSERT_GT(lines.size(), 100u) << run.output;
        const float travelled =
            lines.back()["position"][2].get<float>() - lines.front()["position"][2].get<float>();
        if (open) {
            EXPECT_LT(travelled, 0.5f) << lines.back().dump();
        } else {
            EXPECT_GT(travelled, 5.0f) << lines.back().dump();
        }
    }
}

TEST_F(WindowGameTest, DrawCallsStayTheSameFromTenToTwoThousandStickmen) {
    nlohmann::json last[2];
    const int counts[2] = {10, 2000};
    for (int k = 0; k < 2; ++k) {
        const fs::path trace = dir_ / ("trace" + std::to_string(counts[k]) + ".jsonl");
        const ProcessResult run =
            Game("--dt 0.0166667 --no-vsync --frames 100 --window 360x640 --stickmen " +
                     std::to_string(counts[k]) + " --trace " + trace.string(),
                 "data" + std::to_string(k));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto lines = ReadTrace(trace);
        ASSERT_FALSE(lines.empty()) << run.output;
        last[k] = lines.back();
    }
    EXPECT_EQ(last[0]["drawCalls"], last[1]["drawCalls"]) << last[0] << "\n" << last[1];
    EXPECT_EQ(last[0]["batches"], last[1]["batches"]);
    EXPECT_GE(last[1]["instances"].get<int>() - last[0]["instances"].get<int>(), 1990);
}

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
TEST_F(WindowGameTest, PreparingAFrameStaysWithinItsBudgetAtOneAndFiveThousandStickmen) {
    struct Case {
        int stickmen;
        double budgetMs;
    };
    for (const Case c : {Case{1000, 2.0}, Case{5000, 5.0}}) {
        const fs::path trace = dir_ / ("prepare" + std::to_string(c.stickmen) + ".jsonl");
        // The CPU work does not depend on the window's size; a small one keeps the run short.
        const ProcessResult run =
            Game("--dt 0.0166667 --no-vsync --frames 100 --window 360x640 --stickmen " +
                     std::to_string(c.stickmen) + " --trace " + trace.string(),
                 "data" + std::to_string(c.stickmen));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const auto lines = ReadTrace(trace);
        ASSERT_EQ(lines.size(), 100u);
        // The last 30 frames, well after the start-up has handed over to the play scene.
        std::vector<double> prepare;
        for (size_t i = lines.size() - 30; i < lines.size(); ++i) {
            ASSERT_GE(lines[i]["instances"].get<int>(), c.stickmen);
            prepare.push_back(lines[i]["prepareMs"].get<double>());
        }
        std::nth_element(prepare.begin(),
                         prepare.begin() + static_cast<std::ptrdiff_t>(prepare.size() / 2),
                         prepare.end());
        EXPECT_LE(prepare[prepare.size() / 2], c.budgetMs) << c.stickmen << " stickmen";
    }
}
#endif

TEST_F(WindowGameTest, WithoutADisplayItDrawsOffscreen) {
    const fs::path png = dir_ / "offscreen.png";
    const ProcessResult run = Shell("env -u DISPLAY -u WAYLAND_DISPLAY " +
                                    GameCommand("--dt 0.0166667 --window 360x640 --screenshot " +
                                                    png.string() + " --screenshot-frame 5",
                                                "data"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("No display; drawing offscreen"), std::string::npos) << run.output;
    const Image shot = LoadPng(png);
    EXPECT_EQ(shot.width, 360);
    EXPECT_EQ(shot.height, 640);
}

TEST_F(WindowGameTest, BadWindowSizesAreRefused) {
    for (const char* size : {"720", "10x10", "axb", "720x99999"}) {
        const ProcessResult run =
            Shell(GameCommand(std::string("--frames 1 --window ") + size, "data"));
        EXPECT_EQ(run.exitCode, 2) << size << ": " << run.output;
    }
}

// The ad SDK stand-in's card in a window, closed through an input script's click: the close
// button shows "Skip" at once on a rewarded ad set to be closed early, and the reward is received
// (before hidden) only when the ad was watched to its end.
TEST_F(WindowGameTest, AdCardIsClosedByItsButtonAndRewardsOnlyAWatchedAd) {
    struct Case {
        const char* result;
        double clickAt;
        bool rewarded;
    };
    for (const Case& c : {Case{"closed_early", 1.0, false}, Case{"finished", 2.0, true}}) {
        SCOPED_TRACE(c.result);
        const fs::path data = dir_ / c.result;
        fs::create_directories(data);
        std::ofstream(data / "ads.json")
            << R"({"rewarded": {"load_delay_sec": 0, "duration_sec": 1.5, "result": ")" << c.result
            << R"("}})";
        std::ofstream(data / "in.json")
            << R"([{"time": )" << c.clickAt
            << R"(, "type": "click", "path": "AdTestCard/Canvas/CloseButton"}])";
        const ProcessResult run =
            Shell(Xvfb() + AD_CARD_BINARY + " --show rewarded --bare --frames 200 --dt 0.0166667" +
                  " --data-dir " + data.string() + " --ads-sdk " + (data / "ads.json").string() +
                  " --input-script " + (data / "in.json").string());
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("no active interface object"), std::string::npos) << run.output;
        std::vector<std::string> heard;
        for (const nlohmann::json& line : ReadTrace(data / "ads.jsonl"))
            if (line.contains("notification") && line.value("kind", "") == "rewarded")
                heard.push_back(line.value("notification", ""));
        const std::vector<std::string> expected =
            c.rewarded
                ? std::vector<std::string>{"displayed", "revenuePaid", "receivedReward", "hidden"}
                : std::vector<std::string>{"displayed", "revenuePaid", "hidden"};
        // The load's answer comes first.
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(std::vector<std::string>(heard.begin() + 1, heard.end()), expected);
    }
}

}  // namespace

// A designer's session in the level editor, driven through the window: the editor opens on
// stage 2 (the test's own: one gate that adds 10, beside the crowd's way down the middle), a
// press on the gate and a drag to the right move it into the way, Ctrl+S saves and Ctrl+P plays.
// The saved file has the gate where it was left, and the run that follows goes through it.
TEST_F(WindowGameTest, AGateDraggedInTheEditorIsSavedAndPlayedWhereItWasLeft) {
    ASSERT_EQ(Shell("command -v xdotool").exitCode, 0) << "xdotool is missing: run ./scripts/setup";
    // A copy of the stage, so that the save writes into the test's folder.
    const fs::path assets = dir_ / "assets";
    fs::copy(fs::path(STICKFOLK_SOURCE_DIR) / "tests/fixtures/editor_gate", assets,
             fs::copy_options::recursive);
    const fs::path stage = assets / "LevelData/StageData_Lv_2.json";
    const auto gateX = [](const fs::path& file) {
        std::ifstream in(file);
        const auto entry = nlohmann::json::parse(in)["stageObjectsDataList"][0];
        return nlohmann::json::parse(entry["ObjectData"].get<std::string>())["Position"]["x"]
            .get<float>();
    };
    const float placed = gateX(stage);

    // The run starts with a tap once the play scene is open; the crowd is not steered.
    const fs::path script = dir_ / "play.json";
    std::ofstream(script) << R"([{"time": 0, "type": "wait_scene", "scene": "GamePlayScene"},
        {"time": 0.5, "type": "down", "fx": 0.5, "fy": 0.3}, {"time": 0.6, "type": "up"}])";
    const fs::path trace = dir_ / "trace.jsonl";
    // The window closes when the run is far enough; --frames only bounds a run gone wrong.
    // At 720 x 1280 the editor's camera shows the gate's middle at about (263, 545) from the top
    // left; 90 pixels to the right there are about three units of road.
    const std::string game = GameCommand(
        "--dev --editor 2 --window 720x1280 --frames 30000 "
        "--assets " +
            assets.string() + " --input-script " + script.string() + " --trace " + trace.string(),
        "data");
    // Pressed once the editor has been open a while (its fade-in over).
    const std::string command =
        game + " & pid=$!; wid=$(xdotool search --sync --name Stickfolk | head -n 1); " +
        WaitForFrames(trace, "LevelEditor", 90, 30) +
        "xdotool mousemove --window $wid 263 545; sleep 0.3; xdotool mousedown 1; sleep 0.3; "
        "for x in 278 293 308 323 338 353; do xdotool mousemove --window $wid $x 545; "
        "sleep 0.1; done; sleep 0.3; xdotool mouseup 1; sleep 0.3; "
        "xdotool keydown ctrl; sleep 0.1; xdotool key s; sleep 0.1; xdotool keyup ctrl; sleep 0.5; "
        "xdotool keydown ctrl; sleep 0.1; xdotool key p; sleep 0.1; xdotool keyup ctrl; "
        // Closed (as a window is) once the crowd is 30 units down the road, past the gate,
        // however many frames a slow machine takes to get there.
        "n=0; while [ $n -lt 600 ] && ! grep -qE " +
        R"re("\"position\":\[[^],]+,[^],]+,([3-9][0-9]|[1-9][0-9][0-9])")re" + " " +
        trace.string() + "; do sleep 0.1; n=$((n+1)); done; kill $pid; wait $pid";
    const ProcessResult run = Shell(Xvfb() + "sh -c '" + command + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const float saved = gateX(stage);
    EXPECT_GT(saved, placed + 2.0f) << run.output;
    EXPECT_LT(saved, 1.0f);
    EXPECT_TRUE(fs::exists(stage.string() + ".bak")) << "the previous file is kept";
    EXPECT_NE(run.output.find("saved to " + stage.string()), std::string::npos) << run.output;

    // The play scene's frames: the crowd, running straight, goes through the gate it would have
    // passed by.
    int before = -1, after = -1;
    for (const nlohmann::json& line : ReadTrace(trace)) {
        if (line.value("stage", -2) != 2 || !line.contains("position")) continue;
        const float z = line["position"][2].get<float>();
        if (z < 15.0f) before = line["members"].get<int>();
        if (z > 25.0f && z < 30.0f) after = line["members"].get<int>();
    }
    ASSERT_GT(before, 0) << run.output;
    EXPECT_EQ(after, before + 10) << "members before the gate " << before;
}
