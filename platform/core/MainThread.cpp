/*
 * Carries work from posting threads to the input phase, where Drain runs it in posting order.
 * Posters share the queue but not its holder, and every access to the pending list takes the
 * queue's lock.
 */
#include "platform/core/MainThread.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/BootService.h"

namespace detail {

struct MainThreadQueue {
    std::mutex lock;
    std::vector<std::function<void()>> pending;
    bool closed = false;
};

}  // namespace detail

namespace {

// This boot's queue, drained in the input phase. The queue itself is shared with the posters, so
// a thread still holding one after the boot ended only reaches a closed queue.
struct MainThreadHolder {
    std::shared_ptr<detail::MainThreadQueue> queue = std::make_shared<detail::MainThreadQueue>();
    // The thread that constructs the holder is the one IsMainThread accepts.
    std::thread::id owner = std::this_thread::get_id();

    MainThreadHolder() {
        BootService<MainThreadHolder>::AddSystem(Engine::Phase::Input, &MainThreadHolder::Drain);
    }
    ~MainThreadHolder() {
        std::lock_guard<std::mutex> guard(queue->lock);
        queue->closed = true;
        // Work still waiting is dropped without running, so a true from Post is no promise that it
        // runs.
        queue->pending.clear();
    }

    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> guard(queue->lock);
            // Work runs after the lock is released, since a closure that posts would otherwise
            // block on a mutex its own thread holds. What it posts waits for the next Drain.
            batch.swap(queue->pending);
        }
        for (std::function<void()>& work : batch)
            work();
    }
};

}  // namespace

bool MainThread::Poster::Post(std::function<void()> work) const {
    if (!queue_ || !work) return false;
    std::lock_guard<std::mutex> guard(queue_->lock);
    // Checked under the lock that closing takes, so nothing is queued after the final clear.
    if (queue_->closed) return false;
    queue_->pending.push_back(std::move(work));
    return true;
}

MainThread::Poster MainThread::poster() {
    Poster p;
    if (MainThreadHolder* holder = BootService<MainThreadHolder>::Get()) p.queue_ = holder->queue;
    return p;
}

void MainThread::Drain() {
    if (MainThreadHolder* holder = BootService<MainThreadHolder>::Current()) holder->Drain();
}

bool MainThread::IsMainThread() {
    const MainThreadHolder* holder = BootService<MainThreadHolder>::Current();
    return holder != nullptr && holder->owner == std::this_thread::get_id();
}
