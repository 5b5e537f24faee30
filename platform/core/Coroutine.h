#pragma once
// Timed routines as C++20 coroutines.
//
//   Coroutine Co_ShowBanner() {
//       co_await WaitForSeconds(1.0f);
//       ...
//   }
//   StartCoroutine(Co_ShowBanner());
//
// A routine runs at once up to its first wait and is then resumed by the engine's frame: after
// Update for frame waits, after each physics step for WaitForFixedUpdate. A routine started by a
// component belongs to it and never resumes once the component's object is deactivated or
// destroyed; a detached routine (Routines::StartDetached) belongs to nobody and runs to its end.
// Awaiting another Coroutine runs it as a nested routine; the caller continues the moment it ends.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace detail {
struct RoutineState;
}

// A time, relative to a routine's clock, that has been reached: sums of frame deltas carry float
// rounding (three steps of 0.1 s add up to a hair under 0.3 s), so a wait is over once less than
// this is left.
inline constexpr double kWaitTolerance = 1e-5;

struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
// Counts real time, so it runs on while the game is frozen (time scale 0).
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
// A real-time delay in milliseconds, the wait of the asynchronous routines.
struct Delay {
    explicit Delay(int ms) : milliseconds(ms) {}
    int milliseconds;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept;
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine();

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it nested in the caller's routine.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume() const noexcept {}

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    // Suspends the routine with its wait recorded in the routine's state.
    struct WaitAwaiter {
        detail::RoutineState* state;
        bool ready;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;  // the root routine this frame runs in
        Handle continuation;                    // the caller, when nested

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        WaitAwaiter await_transform(WaitForSeconds wait);
        WaitAwaiter await_transform(WaitForSecondsRealtime wait);
        WaitAwaiter await_transform(Delay wait);
        WaitAwaiter await_transform(NextFrame wait);
        WaitAwaiter await_transform(WaitForFixedUpdate wait);
        WaitAwaiter await_transform(WaitUntil wait);
        WaitAwaiter await_transform(WaitWhile wait);
        Coroutine&& await_transform(Coroutine&& nested) noexcept { return std::move(nested); }
    };

private:
    explicit Coroutine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Identifies a started routine, for StopCoroutine. Empty when the start was refused.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(CoroutineHandle, CoroutineHandle) = default;
};

class Object;

class Routines {
public:
    // Starts a routine that belongs to no object (the static services' asynchronous routines).
    static CoroutineHandle StartDetached(Coroutine routine);
    static void Stop(CoroutineHandle handle);
    static bool IsRunning(CoroutineHandle handle);
    static size_t runningCount();
};
