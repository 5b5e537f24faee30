#pragma once
// Fetches the remote configuration once a run and answers typed reads of it with the caller's
// default for what is not there.
//
// The component, on a persistent object, waits for the analytics SDK (FirebaseManager). Once it is
// ready: the installations token, then one fetch (values up to 12 hours old come from the
// service's cache in release builds; development builds always fetch), then activation, each
// answered on an SDK thread and carried on back on the main thread. The completion is told to
// every subscriber once: true when the values were activated, false when the fetch failed. A fetch
// error with the SDK's code 1 is an analytics event; any other code goes to crash reporting.
// Until completion every getter answers its default; there are no in-app defaults.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

struct SdkError;

class FirebaseRemoteConfigHelper : public Component {
public:
    static constexpr double kReleaseCacheExpirationSec = 12.0 * 60.0 * 60.0;
    static constexpr const char* kFetchErrorCode1Event = "FirebaseRCH_Fetch_ErrorCode_1";

    static FirebaseRemoteConfigHelper* instance();
    // Unset until the fetch has finished; then whether the values were activated.
    static std::optional<bool> initSuccess();
    static Event<bool>& onFetchComplete();

    // Calls `callback(success)` at once when the fetch has finished, else when it does.
    static void CheckAndHandleFetchConfig(Callback<bool> callback);
    // Whether the fetch finished with the values activated; says so when not and `logError`.
    static bool HasInitialized(bool logError);

    // The value of `key`, or `defaultValue` before completion or when the key is absent (or, for
    // numbers, not a number). GetInt truncates toward zero, within the range of an int.
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    // After completion these answer the service's value even for an absent key: false, "".
    static bool GetBool(std::string_view key, bool defaultValue);
    static std::string GetString(std::string_view key, std::string defaultValue);

    std::string GetFirebaseInstallationId();

    // The installations token obtained at start-up.
    std::string firebaseInstanceId;
    // Development aid: copy the token to the clipboard when it arrives.
    bool showFirebaseInstanceId = false;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnFirebaseReady(bool ready);
    void OnInstallationToken(std::optional<std::string> token);
    static void Fetch();
    static void OnFetchError(const SdkError& error);
    static void CompletionStep(bool activated);
};
