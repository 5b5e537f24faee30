#pragma once
// `--trace FILE`: one JSON line per frame, headless or in a window, for tests and measurements:
//   {"frame":12,"time":0.2,"members":25,"visible":25,"position":[0.4,0,18.2],
//    "scenes":["GamePlayScene"],"stage":1,
//    "session":{"StageID":1,"IsLevelStarted":true,"IsLevelEnded":false,"IsWin":false,
//               "ReachedEndLevel":false,"BaseUnitCount":0,"StairMultiplier":1,
//               "IsReachedChest":false,"BonusUnit":0,"UnitLeft":0,"TimePlayedInSec":1.5,
//               "DistanceTraveledPercent":0.12},
//    "coins":350,"upgrades":[2,0],"buttons":["/WinSceneController/Canvas/.../NextLevelButton"],
//    "drawCalls":9,"instances":61,"batches":7,"triangles":41000,"prepareMs":0.21,"interfaceMs":0.04,
//    "frameMs":3.9}
// members is the player crowd's count and visible the stickmen shown for it, position their
// centre (the three are absent while there is no crowd); scenes is the scene stack, bottom first;
// stage is the stage asset the level builder built (0 when it fell back, -1 for the built-in
// road) and session the play session's own values (both absent outside the play scene); coins and
// upgrades (unit level, income level) are the saved records as held in memory; buttons are the
// buttons a tap would press now, by the path an input script's "click" takes; the draw
// figures are the window renderer's (the render world's count of batches and instances when
// headless), interfaceMs the interface's share of prepareMs; frameMs is the wall time of the
// whole frame, presenting included.
#include <cstdio>
#include <string>

struct FrameFigures {
    int drawCalls = 0;
    int instances = 0;
    int batches = 0;
    long long triangles = 0;
    double prepareMs = 0.0;
    double interfaceMs = 0.0;
    double frameMs = 0.0;
};

class FrameTrace {
public:
    // False (with a log line) when the file cannot be written; the run goes on untraced.
    bool Open(const std::string& path);
    ~FrameTrace();
    bool isOpen() const { return file_ != nullptr; }
    void Write(const FrameFigures& figures);

private:
    std::FILE* file_ = nullptr;
};
