#pragma once
// `--trace FILE`: one JSON line per frame, for tests and measurements:
//   {"frame":12,"time":0.2,"members":25,"position":[0.4,0,18.2],"scenes":["GamePlayScene"],
//    "drawCalls":9,"instances":61,"batches":7,"triangles":41000,"prepareMs":0.21,"frameMs":3.9}
// members and position are the player's crowd and its stickmen's centre (absent while there is
// no crowd); scenes is the scene stack, bottom first; the draw figures are the window renderer's
// (the render world's count of batches and instances when headless); frameMs is the wall time of
// the whole frame, presenting included.
#include <cstdio>
#include <string>

struct FrameFigures {
    int drawCalls = 0;
    int instances = 0;
    int batches = 0;
    long long triangles = 0;
    double prepareMs = 0.0;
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
