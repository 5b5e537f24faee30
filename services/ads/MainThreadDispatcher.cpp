/*
 * Carries callables from any thread to the main thread through a MainThread::Poster that Awake
 * publishes and OnDestroy withdraws. The poster and its live flag share one mutex, so Enqueue
 * works without touching the component, while Instance and Exists look the component up through
 * BootInstance. EnqueueRoutine and EnqueueAsync wrap their work in a callable and go through
 * Enqueue, so both are refused whenever it is.
 */
#include "services/ads/MainThreadDispatcher.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "utils/BootInstance.h"

namespace {

// The live dispatcher's poster, published for other threads under one lock.
struct Published {
    std::mutex lock;
    MainThread::Poster poster;
    bool live = false;
};

Published& Shared() {
    static Published published;
    return published;
}

// Held by BootService instead of a static flag, so the error is logged once per service instance.
struct MissingReported {
    bool said = false;
};

}  // namespace

MainThreadDispatcher* MainThreadDispatcher::Instance() {
    MainThreadDispatcher* live = BootInstance<MainThreadDispatcher>::Get();
    if (live == nullptr) {
        MissingReported* missing = BootService<MissingReported>::Get();
        if (missing != nullptr && !missing->said) {
            missing->said = true;
            Debug::LogError(
                "MainThreadDispatcher: there is none; add a MainThreadDispatcher to the scene");
        }
    }
    return live;
}

bool MainThreadDispatcher::Exists() {
    return BootInstance<MainThreadDispatcher>::Get() != nullptr;
}

bool MainThreadDispatcher::Enqueue(std::function<void()> action) {
    Published& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.lock);
    // The flag is tested first, so a withdrawn poster is never posted to and a refused action is
    // not moved from.
    return shared.live && shared.poster.Post(std::move(action));
}

bool MainThreadDispatcher::EnqueueRoutine(std::function<Coroutine()> start) {
    return Enqueue(std::function<void()>([start = std::move(start)] {
        // Looked up again when the work runs, because the dispatcher may have gone since the
        // posting; `start` is then not called and no routine is made.
        if (MainThreadDispatcher* live = Instance()) live->StartCoroutine(start());
    }));
}

std::future<void> MainThreadDispatcher::EnqueueAsync(std::function<void()> action) {
    // std::function needs a copyable target and std::promise can only be moved, hence the shared
    // pointer.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> future = done->get_future();
    if (!Enqueue(std::function<void()>([done, action = std::move(action)] {
            action();
            done->set_value();
        })))
        return {};
    return future;
}

void MainThreadDispatcher::Awake() {
    // A component that loses the claim must leave the winner's published poster alone; OnDestroy
    // makes the matching test.
    if (!BootInstance<MainThreadDispatcher>::ClaimPersistent(this)) return;
    Published& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.poster = MainThread::poster();
    shared.live = true;
}

void MainThreadDispatcher::OnDestroy() {
    if (BootInstance<MainThreadDispatcher>::Get() != this) return;
    BootInstance<MainThreadDispatcher>::Clear(this);
    Published& shared = Shared();
    std::lock_guard<std::mutex> guard(shared.lock);
    shared.poster = MainThread::Poster();
    shared.live = false;
}
