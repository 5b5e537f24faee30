/*
 * Runs coroutines as routines that wait for frames, fixed steps, times or predicates. Start takes
 * over the root frame and runs it to its first wait; awaiting a wait lands in await_transform,
 * which records the condition through BeginWait, and ResumeFrame or ResumeFixedStep later resumes
 * the innermost frame once Ready agrees. Nested routines share one RoutineState, whose leaf marks
 * that innermost frame. Ended routines lose their frames in Finish but stay listed until Compact
 * or Reset.
 */
#include "platform/core/Coroutine.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/internal/RoutineScheduler.h"

using detail::RoutineScheduler;
using detail::RoutineState;

// ---------------------------------------------------------------------------------------------
// The coroutine type.

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (handle_) handle_.destroy();
}

namespace {

// A routine that was stopped (by StopCoroutine, its owner going inactive or away, or an
// exception) goes no further than the suspension it is at: no nested routine starts, and a caller
// does not go on past the nested routine it was waiting for. An owner that is to be destroyed at
// the end of this frame counts as gone.
bool MayGoOn(const RoutineState& s) {
    if (s.stopRequested) return false;
    // An empty owner alone is ambiguous: a detached routine has none from the start, an owned one
    // has lost it. The flag tells them apart.
    if (!s.owned) return true;
    const Component* owner = s.owner.Get();
    return owner != nullptr && !owner->destroyPending();
}

}  // namespace

std::coroutine_handle<> Coroutine::await_suspend(Handle caller) noexcept {
    RoutineState* state = caller.promise().state;
    if (!MayGoOn(*state)) {
        state->stopRequested = true;
        return std::noop_coroutine();  // the scheduler ends the routine when the step returns
    }
    promise_type& child = handle_.promise();
    child.state = state;
    child.continuation = caller;
    // Run resumes leaf, not root. If A awaits B and B waits a second, leaf is B, so the next step
    // enters B directly; when B ends, FinalAwaiter sets leaf back to A.
    state->leaf = handle_;
    return handle_;  // start the nested routine right away
}

std::coroutine_handle<> Coroutine::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& p = self.promise();
    // No continuation means the root has ended. It stays suspended here, and Finish destroys its
    // frame after resume() has returned to Run.
    if (!p.continuation) {
        p.state->finished = true;
        return std::noop_coroutine();
    }
    // Also the way out after an exception in a nested routine: unhandled_exception has set
    // stopRequested, so the caller is not resumed.
    if (!MayGoOn(*p.state)) {
        p.state->stopRequested = true;
        return std::noop_coroutine();
    }
    p.state->leaf = p.continuation;
    return p.continuation;  // the caller goes on in the same step
}

void Coroutine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException("unknown exception in a routine");
    }
    // The whole routine ends with the frame that threw.
    if (state != nullptr) state->stopRequested = true;
}

namespace {

Coroutine::WaitAwaiter Suspend(RoutineState* state, RoutineState::Wait wait, double until = 0.0,
                               std::function<bool()> predicate = {}) {
    RoutineScheduler::BeginWait(state, wait, until, std::move(predicate));
    return {state, false};
}

}  // namespace

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForSeconds wait) {
    // The deadline is fixed at the await: half a second asked for at game time 10.0 gives 10.5,
    // however the frames fall.
    return Suspend(state, RoutineState::Wait::ScaledTime,
                   Time::timeAsDouble() + static_cast<double>(wait.seconds));
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForSecondsRealtime wait) {
    return Suspend(state, RoutineState::Wait::RealTime,
                   Time::realtimeSinceStartupAsDouble() + static_cast<double>(wait.seconds));
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(Delay wait) {
    return Suspend(state, RoutineState::Wait::RealTime,
                   Time::realtimeSinceStartupAsDouble() + wait.milliseconds / 1000.0);
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(NextFrame) {
    return Suspend(state, RoutineState::Wait::Frame);
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForFixedUpdate) {
    return Suspend(state, RoutineState::Wait::FixedStep);
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitUntil wait) {
    // An empty predicate, or one that already holds, records no wait. Otherwise it is kept and
    // asked again from the next frame on.
    if (!wait.predicate || wait.predicate()) return {state, true};
    return Suspend(state, RoutineState::Wait::Until, 0.0, std::move(wait.predicate));
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitWhile wait) {
    if (!wait.predicate || !wait.predicate()) return {state, true};
    return Suspend(state, RoutineState::Wait::While, 0.0, std::move(wait.predicate));
}

// ---------------------------------------------------------------------------------------------
// Detached routines.

CoroutineHandle Routines::StartDetached(Coroutine routine) {
    if (!routine.valid()) return {};
    return RoutineScheduler::Start(std::move(routine), nullptr);
}
void Routines::Stop(CoroutineHandle handle) {
    RoutineScheduler::Stop(handle);
}
bool Routines::IsRunning(CoroutineHandle handle) {
    return RoutineScheduler::IsRunning(handle);
}
size_t Routines::runningCount() {
    return RoutineScheduler::runningCount();
}

// ---------------------------------------------------------------------------------------------
// The scheduler.

namespace detail {

CoroutineHandle RoutineScheduler::Start(Coroutine routine, Component* owner) {
    auto state = std::make_unique<RoutineState>();
    RoutineState* s = state.get();
    s->id = nextId_++;
    s->root = routine.release();
    s->leaf = s->root;
    s->root.promise().state = s;
    if (owner != nullptr) {
        s->owner = Ref<Component>(owner);
        s->owned = true;
    }
    // Listed before it runs, so that a Stop or IsRunning call from its first step finds it. The
    // unique_ptr keeps the address held by s and the promise valid when the list grows.
    routines_.push_back(std::move(state));
    const CoroutineHandle handle{s->id};
    Run(s);
    return handle;
}

void RoutineScheduler::BeginWait(RoutineState* state, RoutineState::Wait wait, double until,
                                 std::function<bool()> predicate) {
    state->wait = wait;
    state->until = until;
    state->predicate = std::move(predicate);
    // Ready asks for a higher count than this, so a timed wait begun in frame 100 ends in frame
    // 101 at the earliest, even one of zero seconds.
    state->suspendedFrame = Time::frameCount();
    state->suspendedStep = Time::fixedStepCount();
}

void RoutineScheduler::Run(RoutineState* s) {
    // While this is set, Stop and StopOwnedBy just request an end, because destroying a coroutine
    // frame that is executing is undefined. The request is carried out below, once resume()
    // returns.
    s->running = true;
    s->wait = RoutineState::Wait::None;
    s->leaf.resume();
    s->running = false;
    if (s->finished || s->stopRequested) Finish(s);
}

void RoutineScheduler::Finish(RoutineState* s) {
    // Marked as finished, and root emptied, before destroy(): destructors of the routine's locals
    // run there and may call Stop, which then finds nothing left to end.
    s->finished = true;
    s->predicate = nullptr;
    if (s->root) {
        Coroutine::Handle root = std::exchange(s->root, {});
        s->leaf = {};
        root.destroy();
    }
}

void RoutineScheduler::Stop(CoroutineHandle handle) {
    if (!handle) return;
    for (auto& s : routines_) {
        if (s->id != handle.id || s->finished) continue;
        if (s->running) {
            s->stopRequested = true;  // it ends when it next suspends
        } else {
            Finish(s.get());
        }
        return;
    }
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    if (owner == nullptr) return;
    const auto id = owner->id();
    for (auto& s : routines_) {
        if (!s->owned || s->finished) continue;
        // Matched by id without looking the owner up, as Component's destructor also calls this.
        // The loop goes on after a match, since one owner may have several routines.
        if (s->owner.id() != id) continue;
        if (s->running) {
            s->stopRequested = true;
        } else {
            Finish(s.get());
        }
    }
}

bool RoutineScheduler::IsRunning(CoroutineHandle handle) {
    for (auto& s : routines_) {
        // A routine asked to stop counts as ended at once, though its current step may still be
        // running.
        if (s->id == handle.id) return !s->finished && !s->stopRequested;
    }
    return false;
}

size_t RoutineScheduler::runningCount() {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
        return !s->finished && !s->stopRequested;
    }));
}

bool RoutineScheduler::Ready(RoutineState& s, bool fixedPhase) {
    using Wait = RoutineState::Wait;
    if (fixedPhase) return s.wait == Wait::FixedStep && Time::fixedStepCount() > s.suspendedStep;
    // Fixed-step waits are left to the fixed phase. The frame test comes before the switch, so a
    // predicate is not asked again in the frame that recorded it.
    if (s.wait == Wait::FixedStep || Time::frameCount() <= s.suspendedFrame) return false;
    switch (s.wait) {
        case Wait::None:
        case Wait::Frame:
            return true;
        case Wait::ScaledTime:
            // The tolerance lets a deadline missed by a rounding error count as reached in this
            // frame.
            return Time::timeAsDouble() + kWaitTolerance >= s.until;
        case Wait::RealTime:
            return Time::realtimeSinceStartupAsDouble() + kWaitTolerance >= s.until;
        case Wait::Until:
            return s.predicate();
        case Wait::While:
            return !s.predicate();
        case Wait::FixedStep:
            return false;
    }
    return false;
}

void RoutineScheduler::ResumeAll(bool fixedPhase) {
    // Routines started while resuming have already run to their first wait.
    const size_t count = routines_.size();
    // By index, not iterator: a resumed routine may start another, and push_back may move the
    // list's storage.
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = routines_[i].get();
        if (s->finished || s->running) continue;
        // Tested before Ready, so a predicate that uses the owner is not called once the owner is
        // gone.
        if (s->owned && s->owner.IsNull()) {
            Finish(s);
            continue;
        }
        if (Ready(*s, fixedPhase)) Run(s);
    }
}

void RoutineScheduler::ResumeFrame() {
    ResumeAll(false);
}
void RoutineScheduler::ResumeFixedStep() {
    ResumeAll(true);
}

// Frees the states, so it must not run inside ResumeAll or a routine's step, where s and the count
// taken at the start are still in use.
void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const auto& s) { return s->finished; });
}

void RoutineScheduler::Reset() {
    // Unlike Stop, this ends routines without looking at running, so it has to be called from
    // outside a routine's step.
    for (auto& s : routines_)
        Finish(s.get());
    routines_.clear();
}

}  // namespace detail
