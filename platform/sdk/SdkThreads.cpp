#include "platform/sdk/SdkThreads.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/BootService.h"

namespace {

struct SdkThreadPool {
    struct Worker {
        std::atomic<bool> done{false};
        std::jthread thread;
    };
    std::vector<std::unique_ptr<Worker>> workers;
    // The pool is made on the main thread, and only that thread may start workers.
    std::thread::id owner = std::this_thread::get_id();

    // jthread's destructor asks each to stop and joins it; a waiting thread wakes at once.
    ~SdkThreadPool() { workers.clear(); }
};

}  // namespace

void SdkThreads::After(double seconds, std::function<void()> work) {
    Run([seconds, work = std::move(work)](const Wait& wait) {
        if (wait(seconds)) work();
    });
}

void SdkThreads::Run(std::function<void(const Wait& wait)> body) {
    SdkThreadPool* pool = BootService<SdkThreadPool>::Get();
    if (pool == nullptr) return;
    assert(pool->owner == std::this_thread::get_id() && "SDK answers start on the main thread");
    std::erase_if(pool->workers, [](const std::unique_ptr<SdkThreadPool::Worker>& w) {
        return w->done.load(std::memory_order_acquire);
    });
    auto worker = std::make_unique<SdkThreadPool::Worker>();
    SdkThreadPool::Worker* raw = worker.get();
    raw->thread = std::jthread([raw, body = std::move(body)](std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any cv;
        const Wait wait = [&](double seconds) {
            const auto span = std::chrono::duration<double>(std::max(0.0, seconds));
            std::unique_lock<std::mutex> lock(m);
            cv.wait_for(lock, stop, span, [] { return false; });
            return !stop.stop_requested();
        };
        body(wait);
        raw->done.store(true, std::memory_order_release);
    });
    pool->workers.push_back(std::move(worker));
}
