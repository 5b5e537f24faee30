#include "platform/sdk/internal/AdsSdkDelivery.h"

#include <mutex>
#include <utility>

#include "platform/core/Backend.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/sdk/SdkRecord.h"

namespace detail {

namespace {

nlohmann::ordered_json InfoMembers(const AdsSdkAdInfo& info) {
    return {{"networkName", info.networkName}, {"revenue", info.revenue}};
}

// Holding the state by shared pointer lets an SDK thread keep using it after the slot itself is
// gone.
struct StateSlot {
    std::shared_ptr<AdsSdkState> state = std::make_shared<AdsSdkState>();
};

}  // namespace

std::shared_ptr<AdsSdkState> AdsState() {
    StateSlot* slot = BootService<StateSlot>::Get();
    return slot == nullptr ? nullptr : slot->state;
}

void AppAfter(double seconds, std::function<void()> work) {
    SdkThreads::After(seconds, std::move(work), SdkThreads::Clock::App);
}

void AppRun(std::function<void(const SdkThreads::Wait& wait)> body) {
    SdkThreads::Run(std::move(body), SdkThreads::Clock::App);
}

nlohmann::ordered_json Call(const char* call) {
    nlohmann::ordered_json line;
    line["sdk"] = "ads";
    line["call"] = call;
    return line;
}

nlohmann::ordered_json Call(const char* call, AdsSdkKind kind, const std::string& adUnit) {
    nlohmann::ordered_json line = Call(call);
    line["kind"] = AdsSdk::KindName(kind);
    line["adUnit"] = adUnit;
    return line;
}

bool Initialized(const std::shared_ptr<AdsSdkState>& state, nlohmann::ordered_json line,
                 bool record) {
    bool ready = false;
    {
        // Only the flag is read under the lock; the record and the log are written after it is
        // released.
        std::lock_guard<std::mutex> guard(state->mutex);
        ready = state->initialized;
    }
    if (!ready) line["ignored"] = "not initialised";
    // A refused call is written even when `record` is false, since a caller told false may not
    // write it itself.
    if (record || !ready) SdkRecord::Append(AdsSdk::kFile, line);
    if (!ready)
        Debug::LogWarning("Ads SDK: " + line.value("call", std::string()) +
                          " before the SDK was initialised; ignored");
    return ready;
}

AdsSdkAdInfo Info(const std::string& adUnit, double revenue) {
    return {adUnit, AdsSdk::kNetworkName, revenue};
}

nlohmann::ordered_json ErrorMembers(const AdsSdkErrorInfo& error) {
    return {{"code", error.code}, {"message", error.message}};
}

void Deliver(const std::shared_ptr<AdsSdkState>& state, AdsSdkKind kind, const std::string& adUnit,
             const char* name, nlohmann::ordered_json extra,
             const std::function<void(const AdsSdkListener&)>& call,
             const std::function<bool(AdsUnit&)>& change) {
    AdsSdkListener listener;
    bool verbose = false;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        AdsUnit& unit = state->Unit(kind, adUnit);
        // Runs before anything else is noted, so a dropped notification leaves the debugger's last
        // entries, the record and the listener alone. An empty `change` drops nothing.
        if (change && !change(unit)) return;
        state->lastUnit[static_cast<size_t>(kind)] = adUnit;
        state->lastNotification[static_cast<size_t>(kind)] = name;
        // Copied so that it can be called after the lock is released, even if another thread sets
        // a new listener meanwhile.
        listener = state->listeners[static_cast<size_t>(kind)];
        verbose = state->verbose;
    }
    nlohmann::ordered_json line;
    line["sdk"] = "ads";
    line["notification"] = name;
    line["kind"] = AdsSdk::KindName(kind);
    line["adUnit"] = adUnit;
    for (auto& [key, value] : extra.items())
        line[key] = value;
    // Recorded before the listener runs, so lines the listener causes by calling the SDK again
    // come after this one.
    SdkRecord::Append(AdsSdk::kFile, line);
    if (verbose) {
        const std::string text =
            std::string("Ads SDK: ") + AdsSdk::KindName(kind) + " " + name + " (" + adUnit + ")";
        state->main.Post([text] { Debug::Log(text); });
    }
    // The mutex is not recursive: a listener that calls back into the SDK would deadlock if it
    // were still held here.
    call(listener);
}

void DeliverAd(const std::shared_ptr<AdsSdkState>& state, AdsSdkKind kind,
               const std::string& adUnit, const char* name,
               AdsSdkListener::AdHandler AdsSdkListener::*handler, const AdsSdkAdInfo& info,
               const std::function<bool(AdsUnit&)>& change) {
    // Capturing by reference is fine because Deliver runs the lambda before it returns.
    Deliver(
        state, kind, adUnit, name, InfoMembers(info),
        [&](const AdsSdkListener& l) {
            // An unset handler skips only the callback; the notification has already been
            // recorded.
            if (l.*handler) (l.*handler)(adUnit, info);
        },
        change);
}

void DeliverDisplayFailed(const std::shared_ptr<AdsSdkState>& state, AdsSdkKind kind,
                          const std::string& adUnit, const AdsSdkErrorInfo& error,
                          const AdsSdkAdInfo& info) {
    // No `change` is passed, so this notification is never dropped. The record gets the error's
    // members, while `info` goes to the listener alone.
    Deliver(state, kind, adUnit, "displayFailed", ErrorMembers(error),
            [&](const AdsSdkListener& l) {
                if (l.onDisplayFailed) l.onDisplayFailed(adUnit, error, info);
            });
}

bool DrawsFrames() {
    // The backend is asked only while the engine runs; otherwise the answer is false.
    return Engine::isRunning() && Engine::backend().drawsFrames();
}

}  // namespace detail
