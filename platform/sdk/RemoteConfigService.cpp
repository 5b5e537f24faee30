/*
 * Serves remote-configuration values through two maps: a fetch fills `fetched`, activation copies
 * it to `active`, and GetValue reads only `active`. FetchAsync tries the cache file first and
 * otherwise follows AnalyticsSdkSettings to no answer, an error or the configured values. Work and
 * callbacks run on SDK threads, so one lock guards both maps. To read new values, call
 * ActivateAsync after the fetch's callback, and GetValue after the activation's.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Json.h"
#include "platform/core/TextFile.h"
#include "platform/sdk/AnalyticsSdkSettings.h"
#include "platform/sdk/SdkRecord.h"
#include "platform/sdk/SdkThreads.h"
#include "platform/sdk/SdkTokens.h"

namespace {

using Values = std::map<std::string, std::string, std::less<>>;
// 1 << 20 is 1,048,576 bytes, the limit given to the cache read; a read that fails counts as no
// cache.
constexpr size_t kMaxCacheBytes = 1 << 20;

// Shared with the SDK threads: they may still hold it after the boot ended.
struct ServiceState {
    std::mutex lock;
    Values fetched;
    Values active;
};

// The boot owns the slot, while the state inside is shared, so a callback that outlasts the slot
// still has a valid lock and maps.
struct ServiceSlot {
    std::shared_ptr<ServiceState> state = std::make_shared<ServiceState>();
};

// With no slot to be had, the caller gets a state of its own: its work still runs, but GetValue
// does not see the result.
std::shared_ptr<ServiceState> State() {
    ServiceSlot* slot = BootService<ServiceSlot>::Get();
    return slot != nullptr ? slot->state : std::make_shared<ServiceState>();
}

std::string DataFile(const char* name) {
    return (std::filesystem::path(Application::persistentDataPath()) / name).string();
}

// Wall-clock time, because the stamp is compared in later runs, where a steady clock may have
// another starting point.
double NowSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The values of the last fetch from the network, when they are younger than `expirationSec`.
std::optional<Values> FreshCache(double expirationSec) {
    // An expiration of 0 skips the cache, which is how a caller forces a fetch past it.
    if (expirationSec <= 0.0) return std::nullopt;
    const TextFileRead read =
        TextFile::Read(DataFile(RemoteConfigService::kCacheFile), kMaxCacheBytes);
    if (!read.ok()) return std::nullopt;
    nlohmann::json cache;
    if (!Json::Parse(read.text, cache) || !cache.is_object()) return std::nullopt;
    const auto at = cache.find("fetched_at");
    const auto values = cache.find("values");
    if (at == cache.end() || !at->is_number() || values == cache.end() || !values->is_object())
        return std::nullopt;
    // Fetched at 1000 with an expiration of 43200: at 40000 the age is 39000 and the cache serves;
    // at 44200 the age equals the limit and it is stale.
    const double age = NowSeconds() - at->get<double>();
    // A fetch time in the future (a clock set back) makes the cache stale rather than eternal.
    if (!(age >= 0.0 && age < expirationSec)) return std::nullopt;
    // Members that are no strings are skipped one by one; the rest are still served.
    Values served;
    for (const auto& [key, value] : values->items())
        if (value.is_string()) served[key] = value.get<std::string>();
    return served;
}

void KeepCache(const Values& values) {
    nlohmann::ordered_json cache;
    cache["fetched_at"] = NowSeconds();
    cache["values"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        cache["values"][key] = value;
    std::string failure;
    // A failed write is only recorded. The fetch still succeeds, and a later one finds the
    // previous cache or none.
    if (!TextFile::WriteAtomically(DataFile(RemoteConfigService::kCacheFile),
                                   Json::Dump(cache, 2) + "\n", failure))
        SdkRecord::Append(RemoteConfigService::kRecordFile,
                          {{"call", "keep cache"}, {"failed", failure}});
}

void Record(double expirationSec, const char* served) {
    nlohmann::ordered_json line;
    line["call"] = "fetch";
    line["cache_expiration_sec"] = expirationSec;
    line["served"] = served;
    SdkRecord::Append(RemoteConfigService::kRecordFile, line);
}

}  // namespace

std::optional<double> ConfigValue::AsNumber() const {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(*begin)))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1])))
        --end;
    // from_chars ignores the locale and stops at the first character it cannot use, so the whole
    // trimmed text must be consumed: " 3 " gives 3, "3s" gives none. "inf" parses but fails the
    // finite test, and "1e999" is out of range.
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value);
    if (begin == end || result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Unlike AsNumber this does not trim: "YES" is true, but " yes" is false, as is "2".
bool ConfigValue::AsBool() const {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true" || lower == "1" || lower == "yes" || lower == "y" || lower == "on";
}

void RemoteConfigService::FetchAsync(double cacheExpirationSec,
                                     std::function<void(std::optional<SdkError>)> done) {
    std::shared_ptr<ServiceState> state = State();
    // The cache comes before the settings, so a fresh one answers even when they ask for an error
    // or silence. It is not written again here, so its age still counts from the network fetch.
    if (std::optional<Values> cached = FreshCache(cacheExpirationSec)) {
        Record(cacheExpirationSec, "cache");
        SdkThreads::After(0.0, [state, values = std::move(*cached), done = std::move(done)] {
            {
                std::lock_guard<std::mutex> guard(state->lock);
                state->fetched = values;
            }
            done(std::nullopt);
        });
        return;
    }
    const AnalyticsSdkSettings& settings = AnalyticsSdkSettings::Current();
    // `done` is dropped without being called, so a caller that must go on needs a timeout of its
    // own.
    if (settings.fetchNeverAnswers) {
        Record(cacheExpirationSec, "no answer");
        return;
    }
    // Neither the maps nor the cache file change on an error; values activated earlier stay
    // readable.
    if (settings.fetchErrorCode != 0) {
        Record(cacheExpirationSec, "error");
        SdkThreads::After(settings.fetchDelaySec,
                          [error = SdkError{settings.fetchErrorCode, settings.fetchErrorMessage},
                           done = std::move(done)] { done(error); });
        return;
    }
    Record(cacheExpirationSec, "network");
    // Copied through iterators because the settings' map has another comparator and so is another
    // type.
    Values values(settings.values.begin(), settings.values.end());
    SdkThreads::After(settings.fetchDelaySec,
                      [state, values = std::move(values), done = std::move(done)] {
                          {
                              std::lock_guard<std::mutex> guard(state->lock);
                              // Replaces the whole map, so a key no longer served disappears at
                              // the next activation.
                              state->fetched = values;
                          }
                          // Written after the lock is released, so GetValue never waits for the
                          // disk, and before `done`, so the write has been tried when the caller
                          // hears of success.
                          KeepCache(values);
                          done(std::nullopt);
                      });
}

void RemoteConfigService::ActivateAsync(std::function<void()> done) {
    SdkThreads::After(0.0, [state = State(), done = std::move(done)] {
        {
            std::lock_guard<std::mutex> guard(state->lock);
            // A copy, not a move: activating twice without a fetch between gives the same values.
            // Before any fetch it makes an empty set active.
            state->active = state->fetched;
        }
        done();
    });
}

ConfigValue RemoteConfigService::GetValue(std::string_view key) {
    ServiceSlot* slot = BootService<ServiceSlot>::Current();
    if (slot == nullptr) return {};
    std::lock_guard<std::mutex> guard(slot->state->lock);
    // The transparent comparator finds a string_view without building a string. The text is copied
    // out under the lock, since an activation may replace the map right after.
    const auto it = slot->state->active.find(key);
    if (it == slot->state->active.end()) return {};
    return {true, it->second};
}

void InstallationsService::GetTokenAsync(bool forceRefresh,
                                         std::function<void(std::optional<std::string>)> done) {
    (void)forceRefresh;  // one token per installation: a refresh would hand out the same
    // The token is looked up on the calling thread; only `done` runs on the SDK thread.
    SdkThreads::After(0.0, [token = SdkTokens::Get(SdkTokens::kInstallation),
                            done = std::move(done)] { done(token); });
}
