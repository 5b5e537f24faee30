#pragma once
// How the ad SDK's stand-in records its calls and delivers its notifications: shared by the
// full-screen ads, the banners and the test cards.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/SdkThreads.h"
#include "platform/sdk/internal/AdsSdkState.h"

namespace detail {

// The ad SDK answers on the app's clock: a headless run meets every load, length and close on the
// same frames each time.
void AppAfter(double seconds, std::function<void()> work);
void AppRun(std::function<void(const SdkThreads::Wait& wait)> body);

// A line of the SDK's record for a call.
nlohmann::ordered_json Call(const char* call);
nlohmann::ordered_json Call(const char* call, AdsSdkKind kind, const std::string& adUnit);

// Records a call (unless `record` is false: the caller records it); answers false, the call
// recorded and logged as ignored, before the SDK is initialised.
bool Initialized(const std::shared_ptr<AdsSdkState>& state, nlohmann::ordered_json line,
                 bool record = true);

AdsSdkAdInfo Info(const std::string& adUnit, double revenue);
nlohmann::ordered_json ErrorMembers(const AdsSdkErrorInfo& error);

// One notification, on an SDK thread: `change` updates the state under its lock (and may answer
// false to drop the notification: an answer of an earlier load); then it is recorded and the
// listener hears it.
void Deliver(const std::shared_ptr<AdsSdkState>& state, AdsSdkKind kind, const std::string& adUnit,
             const char* name, nlohmann::ordered_json extra,
             const std::function<void(const AdsSdkListener&)>& call,
             const std::function<bool(AdsUnit&)>& change = {});
// A notification that carries the ad's information to `handler`.
void DeliverAd(const std::shared_ptr<AdsSdkState>& state, AdsSdkKind kind,
               const std::string& adUnit, const char* name,
               AdsSdkListener::AdHandler AdsSdkListener::*handler, const AdsSdkAdInfo& info,
               const std::function<bool(AdsUnit&)>& change = {});
void DeliverDisplayFailed(const std::shared_ptr<AdsSdkState>& state, AdsSdkKind kind,
                          const std::string& adUnit, const AdsSdkErrorInfo& error,
                          const AdsSdkAdInfo& info);

// Ads are drawn as test cards (a window), or only timed (headless).
bool DrawsFrames();

}  // namespace detail
