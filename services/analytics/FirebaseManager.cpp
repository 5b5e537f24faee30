/*
 * Passes analytics calls on to the SDK once its dependency check has succeeded, and drops them
 * otherwise. `Awake` starts the check, the SDK thread stores the answer in the shared
 * `FirebaseState`, and the main thread then raises the ready event. The sending methods go through
 * `CheckInit`, which reads that answer. Event names pass `CheckEventNameValid` first, which
 * reports a bad name but does not stop the event.
 */
#include "services/analytics/FirebaseManager.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "services/analytics/EventNameRules.h"
#include "utils/BootInstance.h"

namespace {

constexpr int kUnset = -1;

// The readiness sits behind a shared pointer because the check's callback keeps its own copy: an
// answer that comes after this state is gone still has somewhere to write.
struct FirebaseState {
    // Written by the SDK thread that answers the check; -1 until then, else 0 or 1.
    std::shared_ptr<std::atomic<int>> firebaseReady = std::make_shared<std::atomic<int>>(kUnset);
    // Keeps `CheckInit` from repeating its error on every call made before the answer.
    bool hasReportedReadyError = false;
    Event<bool> handleOnReady;
};

FirebaseState* State() {
    return BootService<FirebaseState>::Get();
}

// The acquire load pairs with the release store in `StartDependencyCheck`. A missing state reads
// the same as a check not yet answered.
int Readiness() {
    const FirebaseState* state = State();
    return state != nullptr ? state->firebaseReady->load(std::memory_order_acquire) : kUnset;
}

void NotReady() {
    Debug::Log("Firebase not ready");
}

// The check's answer, back on the main thread.
void OnDependencyStatus(const std::string& status) {
    FirebaseState* state = State();
    if (state == nullptr) return;
    if (std::string_view(status) != AnalyticsSdk::kAvailable)
        Debug::LogError("Could not resolve all Firebase dependencies: " + status);
    // Listeners get the readiness as it stands now, not one worked out from `status`, so they
    // agree with what `FirebaseReady` tells them during the call.
    state->handleOnReady.Invoke(FirebaseManager::FirebaseReady());
}

void StartDependencyCheck() {
    FirebaseState* state = State();
    if (state == nullptr) return;
    AnalyticsSdk::CheckAndFixDependenciesAsync(
        [ready = state->firebaseReady, main = MainThread::poster()](std::string status) {
            const bool available = std::string_view(status) == AnalyticsSdk::kAvailable;
            // Stored before the post, so `OnDependencyStatus` finds the answer in place when it
            // runs. Listeners are left to the main thread; this callback touches only the atomic
            // and the poster.
            ready->store(available ? 1 : 0, std::memory_order_release);
            main.Post([status = std::move(status)] { OnDependencyStatus(status); });
        });
}

}  // namespace

FirebaseManager* FirebaseManager::instance() {
    return BootInstance<FirebaseManager>::Get();
}

bool FirebaseManager::FirebaseReady() {
    return Readiness() == 1;
}

// A failed check counts as answered: the callback then gets false at once. Only an unanswered
// check puts it on the ready event.
void FirebaseManager::CheckWaitForReady(Callback<bool> callback) {
    if (Readiness() != kUnset) {
        callback(FirebaseReady());
        return;
    }
    if (FirebaseState* state = State()) state->handleOnReady.AddListener(std::move(callback));
}

Event<bool>& FirebaseManager::handleOnReady() {
    static Event<bool> none;  // only while no engine runs
    FirebaseState* state = State();
    return state != nullptr ? state->handleOnReady : none;
}

// The readiness is not reset first, so the earlier answer stands until the new one arrives.
// Listeners of the ready event are called again.
void FirebaseManager::CheckGooglePlayService() {
    StartDependencyCheck();
}

// Only the component that wins the claim starts a check, so a duplicate does not set off a second
// one.
void FirebaseManager::Awake() {
    if (BootInstance<FirebaseManager>::ClaimPersistent(this)) StartDependencyCheck();
}

void FirebaseManager::OnDestroy() {
    BootInstance<FirebaseManager>::Clear(this);
}

// Returns whether a call may go to the SDK. The error is logged only while no answer has come;
// after a failed check this returns false without it.
bool FirebaseManager::CheckInit() {
    FirebaseState* state = State();
    if (state == nullptr) return false;
    if (Readiness() == kUnset && !state->hasReportedReadyError) {
        Debug::LogError("Firebase ready hasn't been set. Check if a firebase instance existed.");
        state->hasReportedReadyError = true;
    }
    return FirebaseReady();
}

// Outside development builds nothing is checked and the answer is true. The callers here ignore
// the result, since a bad name is reported and not held back.
bool FirebaseManager::CheckEventNameValid(std::string_view eventName, std::string_view paramName) {
    if (!Application::isDevelopmentBuild()) return true;
    const std::vector<std::invalid_argument> problems =
        EventNameRules::Problems(eventName, paramName);
    for (const std::invalid_argument& problem : problems)
        LogException(problem, true);
    return problems.empty();
}

void FirebaseManager::LogEvent(std::string_view name) {
    // Checked before readiness, so a bad name reaches the console even when the event itself is
    // dropped.
    CheckEventNameValid(name, "");
    if (!CheckInit()) return NotReady();
    AnalyticsSdk::LogEvent(name);
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view paramName, int value) {
    CheckEventNameValid(name, paramName);
    if (!CheckInit()) return;
    AnalyticsSdk::LogEvent(name, {Parameter(std::string(paramName), value)});
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view paramName, double value) {
    CheckEventNameValid(name, paramName);
    if (!CheckInit()) return;
    AnalyticsSdk::LogEvent(name, {Parameter(std::string(paramName), value)});
}

// Plain widening would send 0.1f as 0.10000000149011612. The name check is left to the double
// overload, so a problem is reported once.
void FirebaseManager::LogEvent(std::string_view name, std::string_view paramName, float value) {
    LogEvent(name, paramName, AnalyticsParameter::ShortestDouble(value));
}

void FirebaseManager::LogEvent(std::string_view name, std::string_view paramName,
                               std::string_view value) {
    // Only the event's name is checked here: a text parameter's name goes as it is.
    CheckEventNameValid(name, "");
    if (!CheckInit()) return NotReady();
    AnalyticsSdk::LogEvent(name, {Parameter(std::string(paramName), std::string(value))});
}

void FirebaseManager::LogEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    CheckEventNameValid(name, "");
    if (!CheckInit()) return NotReady();
    AnalyticsSdk::LogEvent(name, parameters);
}

// Ends in the text overload, so `paramName` is not checked against the naming rule.
void FirebaseManager::LogGameEvent(std::string_view paramName, std::string_view value) {
    LogEvent("game_event_release", paramName, value);
}

// Event and parameter names are the SDK's own constants, so there is no name check here.
void FirebaseManager::LogScreenView(std::string_view screenName, std::string_view screenClass) {
    if (!CheckInit()) return NotReady();
    AnalyticsSdk::LogEvent(
        AnalyticsSdk::kScreenViewEvent,
        {Parameter(AnalyticsSdk::kScreenNameParameter, std::string(screenName)),
         Parameter(AnalyticsSdk::kScreenClassParameter, std::string(screenClass))});
}

void FirebaseManager::SetUserProperties(std::string_view name, std::string_view property) {
    if (CheckInit()) AnalyticsSdk::SetUserProperty(name, property);
}

void FirebaseManager::SetCustomKey(std::string_view key, std::string_view value) {
    if (CheckInit()) AnalyticsSdk::SetCustomKey(key, value);
}

void FirebaseManager::LogCrashlytics(std::string_view message) {
    if (CheckInit()) AnalyticsSdk::Log(message);
}

// Only the text of `what()` is recorded, not the exception's type. No event is sent from here, so
// `CheckEventNameValid` can call this without leading back to itself.
void FirebaseManager::LogException(const std::exception& exception, bool logToConsole) {
    if (CheckInit()) AnalyticsSdk::RecordException(exception.what());
    if (logToConsole) Debug::LogException(exception);
}
