#pragma once
// Hands work from the ad SDK's threads to the main thread. The ad network adapter moves every SDK
// notification that touches its objects or answers the ads manager through here.
//
// The component lives on a persistent object, made where the services start. `Enqueue` may be
// called from any thread: the work is posted to the engine's main-thread queue (one lock, drained
// at the start of every frame, in the order posted), so nothing of one boot reaches the next.
// Without a live dispatcher nothing is queued and the call answers false.
#include <functional>
#include <future>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

class MainThreadDispatcher : public Component {
public:
    // The live dispatcher (main thread); logs an error once when there is none.
    static MainThreadDispatcher* Instance();
    static bool Exists();

    // Any thread. `action` runs on the main thread in the next frame.
    static bool Enqueue(std::function<void()> action);
    // Any thread. The routine `start` makes is started on the dispatcher in the next frame.
    static bool EnqueueRoutine(std::function<Coroutine()> start);
    // Any thread. The future is ready once `action` has run (never, when it could not be queued:
    // check the future's validity).
    static std::future<void> EnqueueAsync(std::function<void()> action);

    void Awake() override;
    void OnDestroy() override;
};
