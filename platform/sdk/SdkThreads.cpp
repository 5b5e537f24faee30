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
    SdkThreadPool* pool = BootService<SdkThreadPool>::Get();
    if (pool == nullptr) return;
    assert(pool->owner == std::this_thread::get_id() && "SDK answers start on the main thread");
    std::erase_if(pool->workers, [](const std::unique_ptr<SdkThreadPool::Worker>& w) {
        return w->done.load(std::memory_order_acquire);
    });
    auto worker = std::make_unique<SdkThreadPool::Worker>();
    SdkThreadPool::Worker* raw = worker.get();
    const auto wait = std::chrono::duration<double>(std::max(0.0, seconds));
    raw->thread = std::jthread([raw, wait, work = std::move(work)](std::stop_token stop) {
        std::mutex m;
        std::condition_variable_any cv;
        std::unique_lock<std::mutex> lock(m);
        const bool stopped = cv.wait_for(lock, stop, wait, [] { return false; });
        (void)stopped;
        if (!stop.stop_requested()) work();
        raw->done.store(true, std::memory_order_release);
    });
    pool->workers.push_back(std::move(worker));
}
