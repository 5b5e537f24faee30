#pragma once
// Work handed back to the main thread by other threads. Outside services answer on threads of their
// own; whatever they change in the game goes through here.
//
// A Poster is taken on the main thread and may be copied to any thread. What it posts runs on the
// main thread in the next frame's input phase, before any component runs, in the order posted; work
// posted while the queue is being drained runs in the next frame. Posts that arrive after the boot
// that made the Poster has ended are dropped, so a late answer never reaches a later boot's
// objects.
#include <functional>
#include <memory>

namespace detail {
struct MainThreadQueue;
}

class MainThread {
public:
    class Poster {
    public:
        // Safe from any thread; false when the boot that made this poster has ended (or for an
        // empty poster), and the work is dropped.
        bool Post(std::function<void()> work) const;

    private:
        friend class MainThread;
        std::shared_ptr<detail::MainThreadQueue> queue_;
    };

    // Main thread only: a poster for this boot (empty when no engine runs).
    static Poster poster();
    // Main thread only: runs what was posted so far. The frame calls it; so may a wait that cannot
    // run frames (none today outside tests).
    static void Drain();
    // Whether the calling thread is the one that booted the engine.
    static bool IsMainThread();
};
