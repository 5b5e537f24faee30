#pragma once
// One run of the game binary from the outside, the way the whole-run tests play it: a folder of its
// own (removed afterwards) with the player's data in "data", optionally a saved stage and unit
// upgrade, timed input, and what the game reports: its output, the frame trace (one JSON object a
// frame) and the analytics events it logged.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/ProgramRun.h"

class GameRun {
public:
    // `name` tells runs of different tests apart; the process id, runs of different suites.
    explicit GameRun(const std::string& name)
        : dir_(std::filesystem::temp_directory_path() /
               ("stickfolk-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(data());
    }
    ~GameRun() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path data() const { return dir_ / "data"; }

    // A saved game: `unitLevel` unit upgrades (a crowd of unitLevel + 1) and, when `stage` is
    // above 0, that stage unlocked.
    void SavePlayer(int unitLevel, int stage = 0) const {
        std::ofstream prefs(data() / "prefs.json");
        prefs << "{";
        if (stage > 0) {
            prefs << R"("PlayerProgress": "{\"SaveName\":\"PlayerProgress\",\"UnlockedLevel\":)"
                  << stage << R"(,\"TimePlayedPerLevel\":1}", )";
        }
        prefs << R"("PlayerUpgrades": "{\"SaveName\":\"PlayerUpgrades\",\"UnitUpgradeLevel\":)"
              << unitLevel << R"(,\"IncomeUpgradeLevel\":0,\"CurrentColor\":5}"})";
    }

    // A tap of 0.1 s at `seconds` on the point (fx, fy) of the screen, in fractions of its width
    // and height from the top left; by default the middle, where on the main menu it starts the
    // run.
    static std::string TapAt(float seconds, float fx = 0.5f, float fy = 0.4f) {
        return R"({"time": )" + std::to_string(seconds) + R"(, "type": "down", "fx": )" +
               std::to_string(fx) + R"(, "fy": )" + std::to_string(fy) + R"(}, {"time": )" +
               std::to_string(seconds + 0.1f) + R"(, "type": "up"})";
    }

    // A click at `seconds` on the interface object at `path` (as the trace's "buttons" name it).
    static std::string ClickAt(double seconds, const std::string& path) {
        return R"({"time": )" + std::to_string(seconds) + R"(, "type": "click", "path": ")" + path +
               R"("})";
    }

    // The time of the first frame on which the play scene is open: the times of the input
    // played by Play() count from about then (the frame after). -1 when it never opens.
    static double PlaySceneOpened(const std::vector<nlohmann::json>& trace) {
        for (const nlohmann::json& frame : trace) {
            for (const nlohmann::json& scene : frame.value("scenes", nlohmann::json::array()))
                if (scene == "GamePlayScene") return frame["time"].get<double>();
        }
        return -1.0;
    }

    // The first frame on which a button whose path ends in `name` takes a tap: its time, counted
    // as Play()'s input counts it (from the play scene's opening), and its path; time -1 when
    // none ever does.
    static std::pair<double, std::string> FirstButton(const std::vector<nlohmann::json>& trace,
                                                      const std::string& name) {
        const double opened = PlaySceneOpened(trace);
        for (const nlohmann::json& frame : trace) {
            if (!frame.contains("buttons")) continue;
            for (const nlohmann::json& path : frame["buttons"]) {
                const std::string p = path.get<std::string>();
                if (p.size() >= name.size() &&
                    p.compare(p.size() - name.size(), name.size(), name) == 0)
                    return {frame["time"].get<double>() - opened, p};
            }
        }
        return {-1.0, ""};
    }

    // Plays `frames` frames of 1/60 s headless on the stages of `assets` (a folder searched before
    // the game's own), with `events` (the inside of an input script's array) as the input. The
    // run goes through the start-up first: the events' times count from the play scene's opening
    // (a wait_scene entry), and `frames` counts from there too (plus what the start-up may take).
    // A run still going after `timeLimitSeconds` is stopped.
    ProgramRun Play(const std::filesystem::path& assets, int frames, const std::string& events,
                    const std::string& extra = "", int seed = 7, int timeLimitSeconds = 60) const {
        std::ofstream(dir_ / "input.json")
            << R"([{"time": 0, "type": "wait_scene", "scene": "GamePlayScene"})"
            << (events.empty() ? "" : ", ") << events << "]";
        return RunProgram(STICKFOLK_BINARY,
                          "--headless --dt 0.0166667 --seed " + std::to_string(seed) +
                              " --frames " + std::to_string(frames + kStartUpFrames) +
                              " --assets " + assets.string() + " --data-dir " + data().string() +
                              " --input-script " + (dir_ / "input.json").string() + " --trace " +
                              (dir_ / "trace.jsonl").string() + (extra.empty() ? "" : " ") + extra,
                          timeLimitSeconds);
    }

    // Frames the start-up may take before the play scene opens: its services' bounded wait (3 s)
    // and the hand-over through the loading scene. (A run that meets an app-open ad as well asks
    // for more frames itself.)
    static constexpr int kStartUpFrames = 300;

    // Every frame of the trace, in order.
    std::vector<nlohmann::json> Trace() const { return Lines(dir_ / "trace.jsonl"); }
    // Every analytics event the run logged: {"event": NAME, "params": {...}}.
    std::vector<nlohmann::json> Analytics() const { return Lines(data() / "analytics.jsonl"); }

    // The saved records of the preference store as stored at the end: {"PlayerProgress": {...},
    // ...}, each record parsed; integer keys as they are.
    nlohmann::json Prefs() const {
        std::ifstream in(data() / "prefs.json");
        nlohmann::json stored = nlohmann::json::parse(in, nullptr, false);
        if (!stored.is_object()) return nlohmann::json::object();
        for (auto& [key, value] : stored.items()) {
            if (value.is_string()) {
                nlohmann::json record =
                    nlohmann::json::parse(value.get<std::string>(), nullptr, false);
                if (!record.is_discarded()) value = record;
            }
        }
        return stored;
    }

    // A fixture folder of the sources.
    static std::filesystem::path Fixture(const std::string& name) {
        return std::filesystem::path(STICKFOLK_SOURCE_DIR) / "tests" / "fixtures" / name;
    }

private:
    static std::vector<nlohmann::json> Lines(const std::filesystem::path& path) {
        std::vector<nlohmann::json> out;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
            if (!value.is_discarded()) out.push_back(std::move(value));
        }
        return out;
    }

    std::filesystem::path dir_;
};
