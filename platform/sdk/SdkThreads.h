#pragma once
// The threads the outside-service stand-ins answer on. Real SDKs deliver their answers on threads
// of their own, after a network's delay; the stand-ins do the same so that the game meets late
// answers, answers off the main thread and answers that never come, as it will on a phone.
//
// After() runs `work` on a new thread once `seconds` of real time have passed. At the end of the
// engine boot every waiting thread is woken and skips its work, and all of them are joined, so no
// answer outlives the boot that asked for it. Main thread only (the threads it starts may not call
// it).
//
// Run() starts `body` on a new thread and hands it a wait: wait(seconds) sleeps that long of real
// time and answers true, or answers false at once when the boot ends (the body should return
// then). For answers that come in a sequence or repeat (an ad shown for its length, a banner that
// refreshes) on one thread, in order.
#include <functional>

class SdkThreads {
public:
    using Wait = std::function<bool(double seconds)>;

    static void After(double seconds, std::function<void()> work);
    static void Run(std::function<void(const Wait& wait)> body);
};
