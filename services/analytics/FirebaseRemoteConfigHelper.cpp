/*
 * Brings in the remote configuration in steps and serves typed reads of it. `Awake` waits for the
 * analytics SDK, `OnFirebaseReady` asks for the installations token, `OnInstallationToken` goes on
 * to `Fetch`, and `CompletionStep` records the outcome and tells subscribers. SDK callbacks only
 * post to the main thread, where `HelperState` is changed. The getters consult `initSuccess` in
 * that state and fall back to the caller's default until it is true.
 */
#include "services/analytics/FirebaseRemoteConfigHelper.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Backend.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/MainThread.h"
#include "platform/sdk/RemoteConfigService.h"
#include "services/analytics/FirebaseManager.h"

namespace {

struct HelperState {
    Ref<FirebaseRemoteConfigHelper> instance;
    // Three states: empty while undecided, false after a failure, true once the values are active.
    // `CheckAndHandleFetchConfig` answers at once for either set value; the getters need true.
    std::optional<bool> initSuccess;
    // The fetch runs once a run, however often the analytics SDK says it is ready.
    bool fetchStarted = false;
    Event<bool> onFetchComplete;
};

HelperState* State() {
    return BootService<HelperState>::Get();
}

// The service's value of `key` as a number, or none (said once a read) when it is not one.
std::optional<double> Number(std::string_view key) {
    const ConfigValue value = RemoteConfigService::GetValue(key);
    // Empty text gives no number and no warning, so a key without a value quietly takes the
    // default. Text such as "abc" is worth a warning.
    if (value.text.empty()) return std::nullopt;
    const std::optional<double> number = value.AsNumber();
    if (!number)
        Debug::LogWarning("Remote value " + std::string(key) + " is not a number (" +
                          Json::Excerpt(value.text) + "); its default holds");
    return number;
}

}  // namespace

FirebaseRemoteConfigHelper* FirebaseRemoteConfigHelper::instance() {
    const HelperState* state = BootService<HelperState>::Current();
    return state != nullptr ? state->instance.Get() : nullptr;
}

std::optional<bool> FirebaseRemoteConfigHelper::initSuccess() {
    const HelperState* state = BootService<HelperState>::Current();
    return state != nullptr ? state->initSuccess : std::nullopt;
}

Event<bool>& FirebaseRemoteConfigHelper::onFetchComplete() {
    static Event<bool> none;  // only while no engine runs
    HelperState* state = State();
    return state != nullptr ? state->onFetchComplete : none;
}

void FirebaseRemoteConfigHelper::CheckAndHandleFetchConfig(Callback<bool> callback) {
    HelperState* state = State();
    if (state == nullptr) return;
    // Tests that a result exists, not that it is true: after a failed fetch the callback gets
    // false at once instead of waiting for an event that has already been raised.
    if (state->initSuccess) {
        callback(HasInitialized(true));
        return;
    }
    state->onFetchComplete.AddListener(std::move(callback));
}

// Undecided and failed both count as false here. The getters pass `logError` as true, so each
// early read writes a line.
bool FirebaseRemoteConfigHelper::HasInitialized(bool logError) {
    const std::optional<bool> done = initSuccess();
    const bool ok = done.value_or(false);
    if (!ok && logError) Debug::Log("Firebase Remote has not initialized successfully.");
    return ok;
}

int FirebaseRemoteConfigHelper::GetInt(std::string_view key, int defaultValue) {
    if (!HasInitialized(true)) return defaultValue;
    const std::optional<double> number = Number(key);
    if (!number) return defaultValue;
    // Truncated toward zero; a value past an int's range is held at its end rather than
    // converted (which would be undefined).
    const double t = std::trunc(*number);
    // Both ends of an int are exact as doubles, so these comparisons are exact too. 2.9 gives 2,
    // -2.9 gives -2, and 3e9 gives 2147483647.
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(t);
}

float FirebaseRemoteConfigHelper::GetFloat(std::string_view key, float defaultValue) {
    if (!HasInitialized(true)) return defaultValue;
    const std::optional<double> number = Number(key);
    if (!number) return defaultValue;
    // A double beyond a float's range would become infinite: held at the largest float.
    constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
    // 1e39 comes out as about 3.4e38 and -1e39 as its negative; values within range are rounded to
    // the nearest float.
    return static_cast<float>(std::fmax(-kMax, std::fmin(kMax, *number)));
}

bool FirebaseRemoteConfigHelper::GetBool(std::string_view key, bool defaultValue) {
    if (!HasInitialized(true)) return defaultValue;
    return RemoteConfigService::GetValue(key).AsBool();
}

std::string FirebaseRemoteConfigHelper::GetString(std::string_view key, std::string defaultValue) {
    if (!HasInitialized(true)) return defaultValue;
    return RemoteConfigService::GetValue(key).text;
}

std::string FirebaseRemoteConfigHelper::GetFirebaseInstallationId() {
    // Called for its log line only. The token arrives before the fetch, so it is returned whatever
    // the result.
    HasInitialized(true);
    return firebaseInstanceId;
}

void FirebaseRemoteConfigHelper::Awake() {
    HelperState* state = State();
    if (state == nullptr) return;
    // The first live component stays. A later one destroys its own object and returns before it
    // can subscribe, so the ready event reaches one helper.
    if (FirebaseRemoteConfigHelper* live = state->instance.Get(); live != nullptr && live != this) {
        Object::Destroy(gameObject());
        return;
    }
    state->instance = this;
    Object::DontDestroyOnLoad(gameObject());
    // When the SDK is already ready its event may have been raised before this component existed,
    // so the work starts directly instead of waiting for it.
    if (FirebaseManager::FirebaseReady()) {
        OnFirebaseReady(true);
    } else {
        FirebaseManager::handleOnReady().AddListener(
            Callback<bool>(this, &FirebaseRemoteConfigHelper::OnFirebaseReady));
    }
}

// The comparison matters for a duplicate destroyed by `Awake`: its end must not clear the
// surviving instance.
void FirebaseRemoteConfigHelper::OnDestroy() {
    if (HelperState* state = BootService<HelperState>::Current();
        state != nullptr && state->instance == this)
        state->instance = nullptr;
}

void FirebaseRemoteConfigHelper::OnFirebaseReady(bool ready) {
    HelperState* state = State();
    // The ready event can come again after `FirebaseManager::CheckGooglePlayService`. A fetch
    // under way or a settled result, a false one included, makes this call do nothing.
    if (state == nullptr || state->initSuccess || state->fetchStarted) return;
    if (!ready) {
        // Nobody waiting is told: the start-up's own time-out carries it on, and later askers
        // hear false at once.
        state->initSuccess = false;
        return;
    }
    state->fetchStarted = true;
    InstallationsService::GetTokenAsync(
        false, [main = MainThread::poster(),
                self = Ref<FirebaseRemoteConfigHelper>(this)](std::optional<std::string> token) {
            // The component may be destroyed while the token is on its way, so the callback holds
            // a `Ref` and looks it up on the main thread instead of keeping `this`.
            main.Post([self, token = std::move(token)] {
                if (FirebaseRemoteConfigHelper* live = self.Get()) live->OnInstallationToken(token);
            });
        });
}

void FirebaseRemoteConfigHelper::OnInstallationToken(std::optional<std::string> token) {
    // A missing token does not stop the configuration: only `firebaseInstanceId` stays as it was,
    // and the fetch goes ahead.
    if (token) {
        firebaseInstanceId = std::move(*token);
        Debug::Log("Firebase installation token received");
        // Needs both a development build and the component's switch. The log lines announce the
        // token without printing it.
        if (Application::isDevelopmentBuild() && showFirebaseInstanceId) {
            Engine::backend().SetClipboard(firebaseInstanceId);
            Debug::Log("Firebase installation token copied to the clipboard");
        }
    }
    // Asked again because time has passed since `OnFirebaseReady`, and a repeated dependency check
    // may have overwritten the readiness.
    if (!FirebaseManager::FirebaseReady()) return;
    Debug::Log("Firebase ready: True");
    Fetch();
}

void FirebaseRemoteConfigHelper::Fetch() {
    if (!FirebaseManager::FirebaseReady()) return;
    Debug::Log("Fetching data...");
    // With 0 no cached value is recent enough, so a development run sees a changed configuration
    // at its next start. Release builds pass 43200 seconds.
    const double expiration = Application::isDevelopmentBuild() ? 0.0 : kReleaseCacheExpirationSec;
    // The callbacks capture the poster and not the component. The remaining steps are static, so
    // the fetch completes even if the component is destroyed meanwhile.
    RemoteConfigService::FetchAsync(
        expiration, [main = MainThread::poster()](std::optional<SdkError> error) {
            if (error) {
                // The error is copied into the posted task, which runs after this callback has
                // returned. It is reported before completion, so it is already in the log when
                // subscribers react.
                main.Post([error = *error] {
                    OnFetchError(error);
                    CompletionStep(false);
                });
                return;
            }
            // Activation starts only after a fetch without error, and completion waits for its
            // callback, so subscribers told true do not read ahead of it.
            RemoteConfigService::ActivateAsync([main] { main.Post([] { CompletionStep(true); }); });
        });
}

void FirebaseRemoteConfigHelper::OnFetchError(const SdkError& error) {
    const std::string text =
        "Firebase Error: code " + std::to_string(error.code) + ", " + error.message;
    Debug::LogWarning("Remote configuration fetch failed: " + Json::Excerpt(error.message, 200));
    Debug::LogWarning(text);
    // The event carries the SDK's bare message. Other codes use the composed text, for instance
    // "Firebase Error: code 3, timeout".
    if (error.code == 1) {
        FirebaseManager::LogEvent(kFetchErrorCode1Event, "message", error.message);
        return;
    }
    // The breadcrumb goes first, so that it is already in the crash log when the exception is
    // recorded.
    FirebaseManager::LogCrashlytics(text);
    FirebaseManager::LogException(std::runtime_error(text), true);
}

void FirebaseRemoteConfigHelper::CompletionStep(bool activated) {
    HelperState* state = State();
    if (state == nullptr) return;
    if (activated) {
        Debug::Log("Fetch async done");
    } else {
        Debug::Log(
            "Fetch async failed. Either because Firebase fetch failed or an exception was thrown "
            "in callbacks");
    }
    // Set before the event is raised: a subscriber that calls a getter from its callback must find
    // the result in place, or it would get the default.
    state->initSuccess = activated;
    state->onFetchComplete.Invoke(activated);
}
