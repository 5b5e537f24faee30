#pragma once
// Offline stand-in for the remote-configuration service of the analytics SDK family, and for its
// installations service. It serves the values of AnalyticsSdkSettings (the remote-configuration
// file) the way the real service does: a fetch answers on an SDK thread after the configured delay
// (or fails with the configured error code, or never answers), fetched values become readable only
// once activated, and a fetch asked with a cache expiration is served from the values fetched
// before when they are younger than it (kept in remote_config_cache.json in the data folder, with
// the time of their fetch). Each fetch is recorded in remote_config.jsonl:
//   {"call":"fetch","cache_expiration_sec":43200,"served":"network"|"cache"|"error"|"no answer"}
// Calls are made on the main thread; the callbacks run on SDK threads.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The error the SDK reports a failed task with.
struct SdkError {
    int code = 0;
    std::string message;
};

// A value as the service holds it: a text, read as a number or a boolean on request.
struct ConfigValue {
    bool present = false;  // false: the key is absent, and the text is empty
    std::string text;

    // The text as a number; none when it is no number (or not finite).
    std::optional<double> AsNumber() const;
    // "true", "1", "yes", "y" and "on" (any case) are true; anything else is false.
    bool AsBool() const;
};

class RemoteConfigService {
public:
    static void FetchAsync(double cacheExpirationSec,
                           std::function<void(std::optional<SdkError> error)> done);
    // Makes the last fetched values the readable ones.
    static void ActivateAsync(std::function<void()> done);
    // The activated value of `key`; safe from any thread.
    static ConfigValue GetValue(std::string_view key);

    static constexpr const char* kCacheFile = "remote_config_cache.json";
    static constexpr const char* kRecordFile = "remote_config.jsonl";
};

class InstallationsService {
public:
    // The installation's token (made once per installation, SdkTokens), on an SDK thread.
    static void GetTokenAsync(bool forceRefresh,
                              std::function<void(std::optional<std::string> token)> done);
};
