/*
 * Plays the part of an ad network inside the app: calls are written to a record, and their answers
 * come from the settings instead of a server. InitializeSdk has to come first, as loads and shows
 * are turned away without it. A full-screen ad unit goes from Idle through Loading and Ready to
 * Showing and back to Idle, in a state shared under one mutex. Load and Show change that state at
 * once and leave the notifications to delayed or background work. When frames are drawn, a show
 * also opens a test card, whose flags RunShow polls and turns into notifications in order.
 */
#include "platform/sdk/AdsSdk.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/sdk/AdsSdkSettings.h"
#include "platform/sdk/SdkRecord.h"
#include "platform/sdk/SdkThreads.h"
#include "platform/sdk/internal/AdTestCard.h"
#include "platform/sdk/internal/AdsSdkDelivery.h"
#include "platform/sdk/internal/AdsSdkState.h"

using namespace detail;
using State = std::shared_ptr<AdsSdkState>;

namespace {

// How often a show's thread looks at what the viewer did to its card.
constexpr double kCardPollSec = 0.02;

// Hidden: the ad unit is spent and the screen free for the next full-screen ad.
void DeliverHidden(const State& state, AdsSdkKind kind, const std::string& adUnit,
                   const AdsSdkAdInfo& info) {
    DeliverAd(state, kind, adUnit, "hidden", &AdsSdkListener::onHidden, info, [&](AdsUnit& unit) {
        unit.stage = AdsUnit::Stage::Idle;
        // Cleared so that a later show of this unit does not begin with the closed flag or clicks
        // of this one.
        unit.cardEarned = unit.cardClosed = false;
        unit.cardClicks = 0;
        // Until this is reset, Show refuses every full-screen ad with kAlreadyShowingCode.
        state->fullscreenShowing = false;
        return true;
    });
}

// Goes through Deliver and calls the listener itself, because this callback takes the reward as an
// extra argument beside the ad's info.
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
    // Made once, so that all notifications of one show carry the same info.
    const AdsSdkAdInfo info = Info(adUnit, settings.revenue);
    DeliverAd(state, kind, adUnit, "displayed", &AdsSdkListener::onDisplayed, info);
    DeliverAd(state, kind, adUnit, "revenuePaid", &AdsSdkListener::onRevenuePaid, info);
    const bool rewarded = kind == AdsSdkKind::Rewarded;
    // Without a window there is no card and no viewer: the show lasts its set time, and the
    // settings decide on the reward.
    if (!window) {
        // A wait that returns false ends the show on the spot, with neither reward nor hidden
        // notification.
        if (!wait(settings.durationSec)) return;
        if (rewarded && settings.rewardEarned) DeliverReward(state, kind, adUnit, info);
        DeliverHidden(state, kind, adUnit, info);
        return;
    }
    // The earned flag stays up until DeliverHidden clears it, so without this the reward would go
    // out again on every poll, some 50 times a second.
    bool rewardSent = false;
    while (wait(kCardPollSec)) {
        bool earned = false, closed = false;
        int clicks = 0;
        {
            // The flags are copied out under the mutex and acted on after it is released, so
            // listeners are not called from inside this lock.
            std::lock_guard<std::mutex> guard(state->mutex);
            AdsUnit& unit = state->Unit(kind, adUnit);
            earned = unit.cardEarned;
            closed = unit.cardClosed;
            clicks = unit.cardClicks;
            // Read and reset under one lock, so that a tap between two polls is neither lost nor
            // counted twice.
            unit.cardClicks = 0;
        }
        for (int i = 0; i < clicks; ++i)
            DeliverAd(state, kind, adUnit, "clicked", &AdsSdkListener::onClicked, info);
        // Checked before `closed`: when both flags are found in the same poll, the reward still
        // goes out ahead of the hidden notification.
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

}  // namespace

namespace detail {

// Called by the card. It only raises a flag; RunShow sees it at its next poll, about 0.02 seconds
// later at most, and sends the notification from its own thread.
void AdCardClosed(AdsSdkKind kind, const std::string& adUnit) {
    if (const State state = AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->Unit(kind, adUnit).cardClosed = true;
    }
}

// The reward itself is sent by RunShow, which acts on this flag only for rewarded ads and once per
// show.
void AdCardEarned(AdsSdkKind kind, const std::string& adUnit) {
    if (const State state = AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->Unit(kind, adUnit).cardEarned = true;
    }
}

void AdCardClicked(AdsSdkKind kind, const std::string& adUnit) {
    if (const State state = AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        // A count rather than a flag: three taps between two polls give three "clicked"
        // notifications.
        ++state->Unit(kind, adUnit).cardClicks;
    }
}

}  // namespace detail

void AdsSdk::AddInitializedListener(std::function<void()> listener) {
    SdkRecord::Append(kFile, Call("addInitializedListener"));
    if (const State state = detail::AdsState()) {
        std::lock_guard<std::mutex> guard(state->mutex);
        // There is one slot, so a later listener replaces the earlier one. It is read when the
        // delayed answer to InitializeSdk is due; one set after that is not called.
        state->initializedListener = std::move(listener);
    }
}

void AdsSdk::SetSdkKey(std::string_view key) {
    nlohmann::ordered_json line = Call("setSdkKey");
    // The record says whether a key was given and identifies it by fingerprint; the key itself is
    // not written there.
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
        // A repeated call is recorded but has no other effect, so the listener is notified once.
        if (state->initialized) return;
        // Set before the delay, so IsInitialized returns true and loads are accepted even before
        // the listener hears of it.
        state->initialized = true;
        state->main = MainThread::poster();
    }
    // Read now, on the main thread, so that a damaged file is reported at once.
    (void)AdsSdkSettings::Current();
    AppAfter(kInitializeDelaySec, [state] {
        std::function<void()> listener;
        {
            std::lock_guard<std::mutex> guard(state->mutex);
            // Copied under the lock and called outside it: a listener that calls Load or Show
            // would otherwise block on the mutex its own thread holds.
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
        // Replaces the whole set of callbacks for this kind; the other kinds keep theirs.
        state->listeners[static_cast<size_t>(kind)] = std::move(listener);
    }
}

// Starts a load and has it answered after the set delay. A unit that is loading or showing ignores
// the call, while one that is ready stays ready and is answered again.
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
            // Each accepted load gets a new number, and an answer counts only while its number is
            // the latest. If a load takes number 5 and a show then moves the unit to 6, the answer
            // carrying 5 is dropped.
            generation = ++unit.generation;
            state->lastUnit[static_cast<size_t>(kind)] = adUnit;
        }
    }
    // Written only after the state has been looked at, so that the line can carry the reason a
    // load was ignored.
    SdkRecord::Append(kFile, line);
    if (line.contains("ignored")) return;
    const AdsSdkKindSettings& settings = AdsSdkSettings::Current().Of(kind);
    // The unit then stays in Loading, and further loads of it are ignored. A unit that was already
    // ready still gets its answer.
    if (settings.neverAnswers && !wasReady) return;
    // `settings` is captured by value, so the delayed work uses the settings as they were when the
    // load was made.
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
                    // Back to Idle, so that the unit can be loaded again. A unit that was ready
                    // when loaded again keeps its ad despite the failure.
                    if (unit.stage == AdsUnit::Stage::Loading) unit.stage = AdsUnit::Stage::Idle;
                    return true;
                });
            return;
        }
        DeliverAd(state, kind, adUnit, "loaded", &AdsSdkListener::onLoaded,
                  Info(adUnit, settings.revenue), [&](AdsUnit& unit) {
                      if (!current(unit)) return false;
                      // Only a loading unit moves on; one that was ready already needs no change
                      // but is still notified.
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
        // A full-screen ad that is on screen is no longer ready. Banners answer from their own
        // loaded flag.
        ready =
            state->initialized &&
            (kind == AdsSdkKind::Banner ? unit.bannerLoaded : unit.stage == AdsUnit::Stage::Ready);
    }
    nlohmann::ordered_json line = Call("isReady", kind, adUnit);
    line["ready"] = ready;
    SdkRecord::Append(kFile, line);
    return ready;
}

// Decides under the mutex whether the ad can be shown and marks the unit, then sends the refusal
// or starts the show with the lock released.
void AdsSdk::Show(AdsSdkKind kind, const std::string& adUnit) {
    const State state = detail::AdsState();
    if (state == nullptr || !Initialized(state, Call("show", kind, adUnit))) return;
    if (kind == AdsSdkKind::Banner) {
        Debug::LogWarning("Ads SDK: a banner is shown with ShowBanner; ignored");
        return;
    }
    const AdsSdkKindSettings& settings = AdsSdkSettings::Current().Of(kind);
    const AdsSdkAdInfo info = Info(adUnit, settings.revenue);
    // A code of zero means the show was not refused, so the refusal codes must be other than zero.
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
                // The ad is spent although it was not seen: the unit must be loaded again before
                // the next show.
                unit.stage = AdsUnit::Stage::Idle;
                ++unit.generation;
            } else {
                // A second load's answer still on its way is dropped: the ad it would answer
                // for is being shown.
                ++unit.generation;
                unit.stage = AdsUnit::Stage::Showing;
                unit.cardEarned = unit.cardClosed = false;
                unit.cardClicks = 0;
                // Set under the same lock as the check above, so two shows at once cannot both
                // find the screen free.
                state->fullscreenShowing = true;
            }
        }
    }
    // A refusal leaves stage and generation alone: an ad turned down because another is on screen
    // stays ready for later.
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
            // Not DeliverHidden, because a failed show did not take the screen: clearing
            // `fullscreenShowing` here could release it while another ad is showing.
            DeliverAd(state, kind, adUnit, "hidden", &AdsSdkListener::onHidden, info);
        });
        return;
    }
    const bool window = DrawsFrames();
    // The card is built here, in the caller's thread, before RunShow starts polling. A rewarded ad
    // set to give no reward is made skippable, so that the viewer can leave before earning it.
    if (window)
        detail::OpenAdCard(kind, adUnit, settings.durationSec,
                           kind == AdsSdkKind::Rewarded && !settings.rewardEarned);
    AppRun([state, kind, adUnit, settings, window](const SdkThreads::Wait& wait) {
        RunShow(state, kind, adUnit, settings, window, wait);
    });
}

void AdsSdk::ShowMediationDebugger() {
    const State state = detail::AdsState();
    if (state == nullptr || !Initialized(state, Call("showMediationDebugger"))) return;
    // Without drawn frames there is nowhere to put the window, and the call has no visible effect.
    if (DrawsFrames()) detail::OpenAdDebugger();
}

// These names go into the record and into the names of the debugger's rows, so changing one
// changes both.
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

// Like KindName, a switch without a default: a value outside the enum gives "unknown" rather than
// a null pointer.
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
