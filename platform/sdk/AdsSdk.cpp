#include "platform/sdk/AdsSdk.h"

#include <cstdio>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Backend.h"
#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/sdk/AdsSdkSettings.h"
#include "platform/sdk/SdkRecord.h"
#include "platform/sdk/SdkThreads.h"
#include "platform/sdk/internal/AdTestCard.h"
#include "platform/sdk/internal/AdsSdkState.h"

using detail::AdsSdkState;
using detail::AdsUnit;
using State = std::shared_ptr<AdsSdkState>;

namespace {

// The ad SDK answers on the app's clock: a headless run meets every load, length and close on the
// same frames each time.
void AppAfter(double seconds, std::function<void()> work) {
    SdkThreads::After(seconds, std::move(work), SdkThreads::Clock::App);
}
void AppRun(std::function<void(const SdkThreads::Wait& wait)> body) {
    SdkThreads::Run(std::move(body), SdkThreads::Clock::App);
}

// How often a show's thread looks at what the viewer did to its card.
constexpr double kCardPollSec = 0.02;
// How often a hidden banner's thread looks whether it is shown again.
constexpr double kBannerPollSec = 0.05;

struct StateSlot {
    State state = std::make_shared<AdsSdkState>();
};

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

// Records a call (unless `record` is false: the caller records it); answers false, the call
// recorded and logged as ignored, before the SDK is initialised.
bool Initialized(const State& state, nlohmann::ordered_json line, bool record = true) {
    bool ready = false;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        ready = state->initialized;
    }
    if (!ready) line["ignored"] = "not initialised";
    if (record || !ready) SdkRecord::Append(AdsSdk::kFile, line);
    if (!ready)
        Debug::LogWarning("Ads SDK: " + line.value("call", std::string()) +
                          " before the SDK was initialised; ignored");
    return ready;
}

AdsSdkAdInfo Info(const std::string& adUnit, double revenue) {
    return {adUnit, AdsSdk::kNetworkName, revenue};
}

// One notification, on an SDK thread: `change` updates the state under its lock (and may answer
// false to drop the notification: an answer of an earlier load); then it is recorded and the
// listener hears it.
void Deliver(const State& state, AdsSdkKind kind, const std::string& adUnit, const char* name,
             nlohmann::ordered_json extra, const std::function<void(const AdsSdkListener&)>& call,
             const std::function<bool(AdsUnit&)>& change = {}) {
    AdsSdkListener listener;
    bool verbose = false;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        AdsUnit& unit = state->Unit(kind, adUnit);
        if (change && !change(unit)) return;
        state->lastUnit[static_cast<size_t>(kind)] = adUnit;
        state->lastNotification[static_cast<size_t>(kind)] = name;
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
    SdkRecord::Append(AdsSdk::kFile, line);
    if (verbose) {
        const std::string text =
            std::string("Ads SDK: ") + AdsSdk::KindName(kind) + " " + name + " (" + adUnit + ")";
        state->main.Post([text] { Debug::Log(text); });
    }
    call(listener);
}

nlohmann::ordered_json InfoMembers(const AdsSdkAdInfo& info) {
    return {{"networkName", info.networkName}, {"revenue", info.revenue}};
}

nlohmann::ordered_json ErrorMembers(const AdsSdkErrorInfo& error) {
    return {{"code", error.code}, {"message", error.message}};
}

void DeliverAd(const State& state, AdsSdkKind kind, const std::string& adUnit, const char* name,
               AdsSdkListener::AdHandler AdsSdkListener::*handler, const AdsSdkAdInfo& info,
               const std::function<bool(AdsUnit&)>& change = {}) {
    Deliver(
        state, kind, adUnit, name, InfoMembers(info),
        [&](const AdsSdkListener& l) {
            if (l.*handler) (l.*handler)(adUnit, info);
        },
        change);
}

void DeliverDisplayFailed(const State& state, AdsSdkKind kind, const std::string& adUnit,
                          const AdsSdkErrorInfo& error, const AdsSdkAdInfo& info) {
    Deliver(state, kind, adUnit, "displayFailed", ErrorMembers(error),
            [&](const AdsSdkListener& l) {
                if (l.onDisplayFailed) l.onDisplayFailed(adUnit, error, info);
            });
}

// Hidden: the ad unit is spent and the screen free for the next full-screen ad.
void DeliverHidden(const State& state, AdsSdkKind kind, const std::string& adUnit,
                   const AdsSdkAdInfo& info) {
    DeliverAd(state, kind, adUnit, "hidden", &AdsSdkListener::onHidden, info, [&](AdsUnit& unit) {
        unit.stage = AdsUnit::Stage::Idle;
        unit.cardEarned = unit.cardClosed = false;
        unit.cardClicks = 0;
        state->fullscreenShowing = false;
        return true;
    });
}

void DeliverReward(const State& state, AdsSdkKind kind, const std::string& adUnit,
                   const AdsSdkAdInfo& info) {
    const AdsSdkReward reward{AdsSdk::kRewardLabel, AdsSdk::kRewardAmount};
    Deliver(state, kind, adUnit, "receivedReward",
            {{"label", reward.label}, {"amount", reward.amount}}, [&](const AdsSdkListener& l) {
                if (l.onReceivedReward) l.onReceivedReward(adUnit, reward, info);
            });
}

// The show of a full-screen ad that has begun, on its own SDK thread: every notification of the
// show comes from it, in order.
void RunShow(const State& state, AdsSdkKind kind, const std::string& adUnit,
             const AdsSdkKindSettings& settings, bool window, const SdkThreads::Wait& wait) {
    const AdsSdkAdInfo info = Info(adUnit, settings.revenue);
    DeliverAd(state, kind, adUnit, "displayed", &AdsSdkListener::onDisplayed, info);
    DeliverAd(state, kind, adUnit, "revenuePaid", &AdsSdkListener::onRevenuePaid, info);
    const bool rewarded = kind == AdsSdkKind::Rewarded;
    if (!window) {
        if (!wait(settings.durationSec)) return;
        if (rewarded && settings.rewardEarned) DeliverReward(state, kind, adUnit, info);
        DeliverHidden(state, kind, adUnit, info);
        return;
    }
    bool rewardSent = false;
    while (wait(kCardPollSec)) {
        bool earned = false, closed = false;
        int clicks = 0;
        {
            std::lock_guard<std::mutex> guard(state->mutex);
            AdsUnit& unit = state->Unit(kind, adUnit);
            earned = unit.cardEarned;
            closed = unit.cardClosed;
            clicks = unit.cardClicks;
            unit.cardClicks = 0;
        }
        for (int i = 0; i < clicks; ++i)
            DeliverAd(state, kind, adUnit, "clicked", &AdsSdkListener::onClicked, info);
        if (rewarded && earned && !rewardSent) {
            rewardSent = true;
            DeliverReward(state, kind, adUnit, info);
        }
        if (closed) {
            DeliverHidden(state, kind, adUnit, info);
            return;
        }
    }
}

// A banner's loads on its own SDK thread: the first one, then one every refresh interval while it
// is shown, until it is created anew or the boot ends.
void RunBanner(const State& state, const std::string& adUnit, unsigned generation,
               const AdsSdkKindSettings& settings, const SdkThreads::Wait& wait) {
    constexpr AdsSdkKind kind = AdsSdkKind::Banner;
    if (!wait(settings.loadDelaySec) || settings.neverAnswers) return;
    const AdsSdkAdInfo info = Info(adUnit, settings.revenue);
    for (;;) {
        bool current = true;
        if (settings.fill) {
            bool shown = false;
            DeliverAd(state, kind, adUnit, "loaded", &AdsSdkListener::onLoaded, info,
                      [&](AdsUnit& unit) {
                          current = unit.generation == generation;
                          if (!current) return false;
                          unit.bannerLoaded = true;
                          unit.impressionCounted = shown = unit.bannerShown;
                          return true;
                      });
            if (current && shown)
                DeliverAd(state, kind, adUnit, "revenuePaid", &AdsSdkListener::onRevenuePaid, info);
        } else {
            const AdsSdkErrorInfo error{settings.errorCode, settings.errorMessage};
            Deliver(
                state, kind, adUnit, "loadFailed", ErrorMembers(error),
                [&](const AdsSdkListener& l) {
                    if (l.onLoadFailed) l.onLoadFailed(adUnit, error);
                },
                [&](AdsUnit& unit) { return current = unit.generation == generation; });
        }
        if (!current || settings.refreshSec <= 0.0) return;
        if (!wait(settings.refreshSec)) return;
        // A hidden banner waits until it is shown again, or made anew.
        for (;;) {
            bool shown = false;
            {
                std::lock_guard<std::mutex> guard(state->mutex);
                const AdsUnit& unit = state->Unit(kind, adUnit);
                if (unit.generation != generation) return;
                shown = unit.bannerShown;
            }
            if (shown) break;
            if (!wait(kBannerPollSec)) return;
        }
    }
}

bool DrawsFrames() {
    return Engine::isRunning() && Engine::backend().drawsFrames();
}

}  // namespace

namespace detail {

std::shared_ptr<AdsSdkState> AdsState() {
    StateSlot* slot = BootService<StateSlot>::Get();
    return slot == nullptr ? nullptr : slot->state;
}

void AdCardClosed(AdsSdkKind kind, const std::string& adUnit) {
    if (const State state = AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->Unit(kind, adUnit).cardClosed = true;
    }
}

void AdCardEarned(AdsSdkKind kind, const std::string& adUnit) {
    if (const State state = AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->Unit(kind, adUnit).cardEarned = true;
    }
}

void AdCardClicked(AdsSdkKind kind, const std::string& adUnit) {
    if (const State state = AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        ++state->Unit(kind, adUnit).cardClicks;
    }
}

void AdBannerClicked(const std::string& adUnit) {
    const State state = AdsState();
    if (state == nullptr) return;
    const double revenue = AdsSdkSettings::Current().Of(AdsSdkKind::Banner).revenue;
    AppAfter(0.0, [state, adUnit, revenue] {
        const AdsSdkAdInfo info = Info(adUnit, revenue);
        DeliverAd(state, AdsSdkKind::Banner, adUnit, "clicked", &AdsSdkListener::onClicked, info);
        DeliverAd(state, AdsSdkKind::Banner, adUnit, "expanded", &AdsSdkListener::onExpanded, info);
        DeliverAd(state, AdsSdkKind::Banner, adUnit, "collapsed", &AdsSdkListener::onCollapsed,
                  info);
    });
}

}  // namespace detail

void AdsSdk::AddInitializedListener(std::function<void()> listener) {
    SdkRecord::Append(kFile, Call("addInitializedListener"));
    if (const State state = detail::AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->initializedListener = std::move(listener);
    }
}

void AdsSdk::SetSdkKey(std::string_view key) {
    nlohmann::ordered_json line = Call("setSdkKey");
    line["sdkKeySet"] = !key.empty();
    if (!key.empty()) line["sdkKeyFingerprint"] = SdkRecord::Fingerprint(key);
    SdkRecord::Append(kFile, line);
}

void AdsSdk::SetVerboseLogging(bool on) {
    nlohmann::ordered_json line = Call("setVerboseLogging");
    line["on"] = on;
    SdkRecord::Append(kFile, line);
    if (const State state = detail::AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->verbose = on;
    }
}

void AdsSdk::InitializeSdk() {
    SdkRecord::Append(kFile, Call("initialize"));
    const State state = detail::AdsState();
    if (state == nullptr) return;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        if (state->initialized) return;
        state->initialized = true;
        state->main = MainThread::poster();
    }
    // Read now, on the main thread, so that a damaged file is reported at once.
    (void)AdsSdkSettings::Current();
    AppAfter(kInitializeDelaySec, [state] {
        std::function<void()> listener;
        {
            std::lock_guard<std::mutex> guard(state->mutex);
            listener = state->initializedListener;
        }
        SdkRecord::Append(kFile, {{"sdk", "ads"}, {"notification", "initialized"}});
        if (listener) listener();
    });
}

bool AdsSdk::IsInitialized() {
    const State state = detail::AdsState();
    if (state == nullptr) return false;
    std::lock_guard<std::mutex> guard(state->mutex);
    return state->initialized;
}

void AdsSdk::SetListener(AdsSdkKind kind, AdsSdkListener listener) {
    nlohmann::ordered_json line = Call("setListener");
    line["kind"] = KindName(kind);
    SdkRecord::Append(kFile, line);
    if (const State state = detail::AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->listeners[static_cast<size_t>(kind)] = std::move(listener);
    }
}

void AdsSdk::Load(AdsSdkKind kind, const std::string& adUnit) {
    const State state = detail::AdsState();
    nlohmann::ordered_json line = Call("load", kind, adUnit);
    if (state == nullptr || !Initialized(state, line, false)) return;
    unsigned generation = 0;
    bool wasReady = false;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        AdsUnit& unit = state->Unit(kind, adUnit);
        if (kind == AdsSdkKind::Banner) {
            line["ignored"] = "banners load when created";
        } else if (unit.stage == AdsUnit::Stage::Loading) {
            line["ignored"] = "loading";
        } else if (unit.stage == AdsUnit::Stage::Showing) {
            line["ignored"] = "showing";
        } else {
            wasReady = unit.stage == AdsUnit::Stage::Ready;
            if (!wasReady) unit.stage = AdsUnit::Stage::Loading;
            generation = ++unit.generation;
            state->lastUnit[static_cast<size_t>(kind)] = adUnit;
        }
    }
    SdkRecord::Append(kFile, line);
    if (line.contains("ignored")) return;
    const AdsSdkKindSettings& settings = AdsSdkSettings::Current().Of(kind);
    if (settings.neverAnswers && !wasReady) return;
    AppAfter(settings.loadDelaySec, [state, kind, adUnit, generation, settings] {
        const auto current = [&](const AdsUnit& unit) { return unit.generation == generation; };
        if (!settings.fill) {
            const AdsSdkErrorInfo error{settings.errorCode, settings.errorMessage};
            Deliver(
                state, kind, adUnit, "loadFailed", ErrorMembers(error),
                [&](const AdsSdkListener& l) {
                    if (l.onLoadFailed) l.onLoadFailed(adUnit, error);
                },
                [&](AdsUnit& unit) {
                    if (!current(unit)) return false;
                    if (unit.stage == AdsUnit::Stage::Loading) unit.stage = AdsUnit::Stage::Idle;
                    return true;
                });
            return;
        }
        DeliverAd(state, kind, adUnit, "loaded", &AdsSdkListener::onLoaded,
                  Info(adUnit, settings.revenue), [&](AdsUnit& unit) {
                      if (!current(unit)) return false;
                      if (unit.stage == AdsUnit::Stage::Loading) unit.stage = AdsUnit::Stage::Ready;
                      return true;
                  });
    });
}

bool AdsSdk::IsReady(AdsSdkKind kind, const std::string& adUnit) {
    const State state = detail::AdsState();
    if (state == nullptr) return false;
    bool ready = false;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        const AdsUnit& unit = state->Unit(kind, adUnit);
        ready =
            state->initialized &&
            (kind == AdsSdkKind::Banner ? unit.bannerLoaded : unit.stage == AdsUnit::Stage::Ready);
    }
    nlohmann::ordered_json line = Call("isReady", kind, adUnit);
    line["ready"] = ready;
    SdkRecord::Append(kFile, line);
    return ready;
}

void AdsSdk::Show(AdsSdkKind kind, const std::string& adUnit) {
    const State state = detail::AdsState();
    if (state == nullptr || !Initialized(state, Call("show", kind, adUnit))) return;
    if (kind == AdsSdkKind::Banner) {
        Debug::LogWarning("Ads SDK: a banner is shown with ShowBanner; ignored");
        return;
    }
    const AdsSdkKindSettings& settings = AdsSdkSettings::Current().Of(kind);
    const AdsSdkAdInfo info = Info(adUnit, settings.revenue);
    AdsSdkErrorInfo refused;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        AdsUnit& unit = state->Unit(kind, adUnit);
        if (unit.stage != AdsUnit::Stage::Ready) {
            refused = {kNotReadyCode, "Ad not ready"};
        } else if (state->fullscreenShowing) {
            refused = {kAlreadyShowingCode, "Another full-screen ad is showing"};
        } else {
            state->lastUnit[static_cast<size_t>(kind)] = adUnit;
            if (settings.showFails) {
                unit.stage = AdsUnit::Stage::Idle;
                ++unit.generation;
            } else {
                // A second load's answer still on its way is dropped: the ad it would answer
                // for is being shown.
                ++unit.generation;
                unit.stage = AdsUnit::Stage::Showing;
                unit.cardEarned = unit.cardClosed = false;
                unit.cardClicks = 0;
                state->fullscreenShowing = true;
            }
        }
    }
    if (refused.code != 0) {
        AppAfter(0.0, [state, kind, adUnit, refused, info] {
            DeliverDisplayFailed(state, kind, adUnit, refused, info);
        });
        return;
    }
    if (settings.showFails) {
        AppAfter(0.0, [state, kind, adUnit, info] {
            DeliverDisplayFailed(state, kind, adUnit, {kDisplayFailedCode, "Ad display failed"},
                                 info);
            DeliverAd(state, kind, adUnit, "hidden", &AdsSdkListener::onHidden, info);
        });
        return;
    }
    const bool window = DrawsFrames();
    if (window)
        detail::OpenAdCard(kind, adUnit, settings.durationSec,
                           kind == AdsSdkKind::Rewarded && !settings.rewardEarned);
    AppRun([state, kind, adUnit, settings, window](const SdkThreads::Wait& wait) {
        RunShow(state, kind, adUnit, settings, window, wait);
    });
}

void AdsSdk::CreateBanner(const std::string& adUnit, AdsSdkBannerPosition position) {
    const State state = detail::AdsState();
    nlohmann::ordered_json line = Call("createBanner", AdsSdkKind::Banner, adUnit);
    line["position"] = PositionName(position);
    if (state == nullptr || !Initialized(state, line)) return;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        AdsUnit& unit = state->Unit(AdsSdkKind::Banner, adUnit);
        generation = ++unit.generation;
        unit.position = position;
        unit.bannerLoaded = unit.bannerShown = unit.impressionCounted = false;
        state->lastUnit[static_cast<size_t>(AdsSdkKind::Banner)] = adUnit;
    }
    if (DrawsFrames()) detail::OpenBannerStrip(adUnit);
    const AdsSdkKindSettings settings = AdsSdkSettings::Current().Of(AdsSdkKind::Banner);
    AppRun([state, adUnit, generation, settings](const SdkThreads::Wait& wait) {
        RunBanner(state, adUnit, generation, settings, wait);
    });
}

void AdsSdk::SetBannerBackgroundColor(const std::string& adUnit, const Color& color) {
    const State state = detail::AdsState();
    nlohmann::ordered_json line = Call("setBannerBackgroundColor", AdsSdkKind::Banner, adUnit);
    line["color"] = {color.r, color.g, color.b, color.a};
    if (state == nullptr || !Initialized(state, line)) return;
    std::lock_guard<std::mutex> guard(state->mutex);
    state->Unit(AdsSdkKind::Banner, adUnit).background = color;
}

void AdsSdk::ShowBanner(const std::string& adUnit) {
    const State state = detail::AdsState();
    if (state == nullptr || !Initialized(state, Call("showBanner", AdsSdkKind::Banner, adUnit)))
        return;
    bool impression = false;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        AdsUnit& unit = state->Unit(AdsSdkKind::Banner, adUnit);
        unit.bannerShown = true;
        impression = unit.bannerLoaded && !unit.impressionCounted;
        if (impression) unit.impressionCounted = true;
    }
    if (!impression) return;
    const double revenue = AdsSdkSettings::Current().Of(AdsSdkKind::Banner).revenue;
    AppAfter(0.0, [state, adUnit, revenue] {
        DeliverAd(state, AdsSdkKind::Banner, adUnit, "revenuePaid", &AdsSdkListener::onRevenuePaid,
                  Info(adUnit, revenue));
    });
}

void AdsSdk::HideBanner(const std::string& adUnit) {
    const State state = detail::AdsState();
    if (state == nullptr || !Initialized(state, Call("hideBanner", AdsSdkKind::Banner, adUnit)))
        return;
    std::lock_guard<std::mutex> guard(state->mutex);
    state->Unit(AdsSdkKind::Banner, adUnit).bannerShown = false;
}

void AdsSdk::ShowMediationDebugger() {
    const State state = detail::AdsState();
    if (state == nullptr || !Initialized(state, Call("showMediationDebugger"))) return;
    if (DrawsFrames()) detail::OpenAdDebugger();
}

const char* AdsSdk::KindName(AdsSdkKind kind) {
    switch (kind) {
        case AdsSdkKind::Interstitial:
            return "interstitial";
        case AdsSdkKind::Rewarded:
            return "rewarded";
        case AdsSdkKind::Banner:
            return "banner";
        case AdsSdkKind::AppOpen:
            return "app_open";
    }
    return "unknown";
}

const char* AdsSdk::PositionName(AdsSdkBannerPosition position) {
    switch (position) {
        case AdsSdkBannerPosition::TopCenter:
            return "top_center";
        case AdsSdkBannerPosition::BottomCenter:
            return "bottom_center";
        case AdsSdkBannerPosition::TopLeft:
            return "top_left";
        case AdsSdkBannerPosition::TopRight:
            return "top_right";
        case AdsSdkBannerPosition::BottomLeft:
            return "bottom_left";
        case AdsSdkBannerPosition::BottomRight:
            return "bottom_right";
        case AdsSdkBannerPosition::Centered:
            return "centered";
    }
    return "unknown";
}
