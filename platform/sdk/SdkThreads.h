#pragma once
// The threads the outside-service stand-ins answer on. Real SDKs deliver their answers on threads
// of their own, after a network's delay; the stand-ins do the same so that the game meets late
// answers, answers off the main thread and answers that never come, as it will on a phone.
//
// After() runs `work` on a new thread once `seconds` of real time have passed. At the end of the
// engine boot every waiting thread is woken and skips its work, and all of them are joined, so no
// answer outlives the boot that asked for it. Main thread only (the threads it starts may not call
// it).
#include <functional>

class SdkThreads {
public:
    static void After(double seconds, std::function<void()> work);
};
