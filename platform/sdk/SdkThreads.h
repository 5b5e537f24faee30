#pragma once
// The threads the outside-service stand-ins answer on. Real SDKs deliver their answers on threads
// of their own, after a network's delay; the stand-ins do the same so that the game meets late
// answers, answers off the main thread and answers that never come, as it will on a phone.
//
// After() runs `work` on a new thread once `seconds` have passed. At the end of the engine boot
// every waiting thread is woken and skips its work, and all of them are joined, so no answer
// outlives the boot that asked for it. Main thread only (the threads it starts may not call it).
//
// Run() starts `body` on a new thread and hands it a wait: wait(seconds) sleeps that long and
// answers true, or answers false at once when the boot ends (the body should return then). For
// answers that come in a sequence or repeat (an ad shown for its length, a banner that refreshes)
// on one thread, in order.
//
// Two clocks. `App`, which every stand-in answers on, is the app's own unscaled clock
// (Time::realtimeSinceStartup: the wall clock in a window, the sum of the stepped frames headless),
// read at the start of every frame, so that a headless run meets every answer (the analytics SDK's
// readiness, a fetch, an ad's load, length and close) on the same frames every time; an answer due
// at once comes without waiting for a frame. `Real` is the wall clock, for answers that must come
// while no frames run. Each frame waits (a little, bounded) for the threads whose time has come
// to reach their next wait or their end before the frame goes on, so what they post is always
// drained on the next frame.
#include <functional>

class SdkThreads {
public:
    enum class Clock { Real, App };
    using Wait = std::function<bool(double seconds)>;

    static void After(double seconds, std::function<void()> work, Clock clock = Clock::App);
    static void Run(std::function<void(const Wait& wait)> body, Clock clock = Clock::App);
};
