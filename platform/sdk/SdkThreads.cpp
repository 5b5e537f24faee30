#include "platform/sdk/SdkThreads.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/BootService.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {

// The app clock as the SDK threads see it: advanced at the start of every frame.
struct AppClock {
    std::mutex lock;
    std::condition_variable_any changed;
    double now = 0.0;
    // Deadlines of the threads waiting on this clock, and how many threads run between waits.
    std::multiset<double> deadlines;
    int running = 0;

    bool Settled() const { return running == 0 && (deadlines.empty() || *deadlines.begin() > now); }
};

// A frame waits at most this long of real time for due threads to settle: a thread that hangs in
// its work must not freeze the game. Without a window (tests, simulations) nobody watches the
// frames, and a loaded machine can take longer than a frame's worth to wake a thread: the wait is
// longer there, so that a headless run meets every answer on the same frame however busy the
// machine is.
constexpr auto kSettleLimit = std::chrono::milliseconds(200);
constexpr auto kHeadlessSettleLimit = std::chrono::seconds(5);

struct SdkThreadPool {
    struct Worker {
        std::atomic<bool> done{false};
        std::jthread thread;
    };
    std::vector<std::unique_ptr<Worker>> workers;
    std::shared_ptr<AppClock> clock = std::make_shared<AppClock>();
    // The pool is made on the main thread, and only that thread may start workers.
    std::thread::id owner = std::this_thread::get_id();

    SdkThreadPool() {
        clock->now = Time::realtimeSinceStartupAsDouble();
        BootService<SdkThreadPool>::AddSystem(Engine::Phase::Input, &SdkThreadPool::Tick);
    }
    // jthread's destructor asks each to stop and joins it; a waiting thread wakes at once.
    ~SdkThreadPool() { workers.clear(); }

    void Tick() {
        std::unique_lock<std::mutex> guard(clock->lock);
        clock->now = Time::realtimeSinceStartupAsDouble();
        clock->changed.notify_all();
        const bool window = Engine::isRunning() && Engine::backend().drawsFrames();
        clock->changed.wait_for(guard, window ? kSettleLimit : kHeadlessSettleLimit,
                                [this] { return clock->Settled(); });
    }
};

}  // namespace

void SdkThreads::After(double seconds, std::function<void()> work, Clock clock) {
    Run(
        [seconds, work = std::move(work)](const Wait& wait) {
            if (wait(seconds)) work();
        },
        clock);
}

void SdkThreads::Run(std::function<void(const Wait& wait)> body, Clock clock) {
    SdkThreadPool* pool = BootService<SdkThreadPool>::Get();
    if (pool == nullptr) return;
    assert(pool->owner == std::this_thread::get_id() && "SDK answers start on the main thread");
    std::erase_if(pool->workers, [](const std::unique_ptr<SdkThreadPool::Worker>& w) {
        return w->done.load(std::memory_order_acquire);
    });
    auto worker = std::make_unique<SdkThreadPool::Worker>();
    SdkThreadPool::Worker* raw = worker.get();
    std::shared_ptr<AppClock> app = clock == Clock::App ? pool->clock : nullptr;
    // A new thread on the app clock counts as running until its first wait, so the frame that
    // follows waits for it to get there.
    if (app) {
        std::lock_guard<std::mutex> guard(app->lock);
        ++app->running;
    }
    raw->thread = std::jthread([raw, app, body = std::move(body)](std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any cv;
        const Wait realWait = [&](double seconds) {
            const auto span = std::chrono::duration<double>(std::max(0.0, seconds));
            std::unique_lock<std::mutex> lock(m);
            cv.wait_for(lock, stop, span, [] { return false; });
            return !stop.stop_requested();
        };
        const Wait appWait = [&](double seconds) {
            std::unique_lock<std::mutex> lock(app->lock);
            const double deadline = app->now + std::max(0.0, seconds);
            const auto slot = app->deadlines.insert(deadline);
            --app->running;
            app->changed.notify_all();
            app->changed.wait(lock, stop, [&] { return app->now >= deadline; });
            app->deadlines.erase(slot);
            ++app->running;
            return !stop.stop_requested();
        };
        body(app ? appWait : realWait);
        if (app) {
            std::lock_guard<std::mutex> guard(app->lock);
            --app->running;
            app->changed.notify_all();
        }
        raw->done.store(true, std::memory_order_release);
    });
    pool->workers.push_back(std::move(worker));
}
