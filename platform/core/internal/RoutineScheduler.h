#pragma once
// Keeps the running routines and resumes them from the frame. Engine-internal.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

class Component;

namespace detail {

struct RoutineState {
    enum class Wait : uint8_t { None, Frame, ScaledTime, RealTime, FixedStep, Until, While };

    uint64_t id = 0;
    Coroutine::Handle root;  // owned; destroying it destroys the nested frames too
    Coroutine::Handle leaf;  // the innermost frame, the one to resume
    Ref<Component> owner;    // null for detached routines
    bool owned = false;
    Wait wait = Wait::None;
    double until = 0.0;
    std::function<bool()> predicate;
    int suspendedFrame = 0;  // frame waits never resume in the frame they began
    uint64_t suspendedStep = 0;
    bool running = false;
    bool finished = false;  // ended or stopped; the frames are gone or about to go
    bool stopRequested = false;
};

class RoutineScheduler {
public:
    static CoroutineHandle Start(Coroutine routine, Component* owner);
    static void Stop(CoroutineHandle handle);
    static void StopOwnedBy(const Component* owner);
    static bool IsRunning(CoroutineHandle handle);
    static size_t runningCount();

    static void ResumeFrame();
    static void ResumeFixedStep();
    static void Compact();
    static void Reset();

    // Called by the awaiters while the routine's frame is suspending.
    static void BeginWait(RoutineState* state, RoutineState::Wait wait, double until = 0.0,
                          std::function<bool()> predicate = {});

private:
    static void ResumeAll(bool fixedPhase);
    static void Run(RoutineState* state);
    static void Finish(RoutineState* state);
    static bool Ready(RoutineState& state, bool fixedPhase);

    static inline std::vector<std::unique_ptr<RoutineState>> routines_;
    static inline uint64_t nextId_ = 1;
};

}  // namespace detail
