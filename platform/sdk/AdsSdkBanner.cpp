// The banner: created with its position, loaded on its own SDK thread (and reloaded while it is
// shown, when it refreshes), shown and hidden, clicked.
#include "platform/sdk/AdsSdk.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/sdk/AdsSdkSettings.h"
#include "platform/sdk/internal/AdTestCard.h"
#include "platform/sdk/internal/AdsSdkDelivery.h"
#include "platform/sdk/internal/AdsSdkState.h"

using namespace detail;
using State = std::shared_ptr<AdsSdkState>;

namespace {

// How often a hidden banner's thread looks whether it is shown again.
constexpr double kBannerPollSec = 0.05;

// A banner's loads on its own SDK thread: the first one, then one every refresh interval while it
// is shown, until it is created anew or the boot ends.
void RunBanner(const State& state, const std::string& adUnit, unsigned generation,
               const AdsSdkKindSettings& settings, const SdkThreads::Wait& wait) {
    // A false from wait ends the thread. neverAnswers is looked at only after the first delay, and
    // then nothing is delivered at all.
    constexpr AdsSdkKind kind = AdsSdkKind::Banner;
    if (!wait(settings.loadDelaySec) || settings.neverAnswers) return;
    const AdsSdkAdInfo info = Info(adUnit, settings.revenue);
    for (;;) {
        bool current = true;
        if (settings.fill) {
            // Carries what the unit's flag said at this load out of the lambda, so revenue is
            // decided by that moment and not by a later look at the unit.
            bool shown = false;
            DeliverAd(state, kind, adUnit, "loaded", &AdsSdkListener::onLoaded, info,
                      [&](AdsUnit& unit) {
                          // Creating the banner again raises unit.generation. A thread started for
                          // generation 1 that finds 2 here is stale: it must leave the flags
                          // alone, because they now belong to the newer thread.
                          current = unit.generation == generation;
                          if (!current) return false;
                          unit.bannerLoaded = true;
                          // Each load is a new impression. Loaded while shown, it is marked
                          // counted and paid for just below; loaded while hidden, it stays
                          // uncounted, so the next ShowBanner pays for it.
                          unit.impressionCounted = shown = unit.bannerShown;
                          return true;
                      });
            if (current && shown)
                DeliverAd(state, kind, adUnit, "revenuePaid", &AdsSdkListener::onRevenuePaid, info);
        } else {
            // A failed load leaves bannerLoaded as it was, and the loop goes on, so with a refresh
            // interval the failure is answered again at every reload.
            const AdsSdkErrorInfo error{settings.errorCode, settings.errorMessage};
            Deliver(
                state, kind, adUnit, "loadFailed", ErrorMembers(error),
                [&](const AdsSdkListener& l) {
                    // A listener may leave handlers empty, and calling an empty std::function
                    // throws.
                    if (l.onLoadFailed) l.onLoadFailed(adUnit, error);
                },
                [&](AdsUnit& unit) { return current = unit.generation == generation; });
        }
        // With refresh_sec at its default of 0 the thread ends after its first load.
        if (!current || settings.refreshSec <= 0.0) return;
        if (!wait(settings.refreshSec)) return;
        // A hidden banner waits until it is shown again, or made anew.
        for (;;) {
            // The interval runs on while the banner is hidden. With a refresh of 30 seconds, a
            // banner hidden at 10 and shown at 20 reloads at 30 as usual; one shown again at 100
            // reloads about 0.05 seconds later.
            bool shown = false;
            {
                // The lock covers just the look at the unit. Held across the wait below, it would
                // block the main thread's banner calls.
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

}  // namespace

namespace detail {

// Answers a tap on the banner. The three notifications go out from one task, so they keep the
// order clicked, expanded, collapsed; separate tasks would not promise that. The revenue is read
// before the task is queued and travels with it as a copy.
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

// Starts a banner, or starts it anew: the unit is reset under the lock, then a new thread running
// RunBanner is given the new generation. The banner begins hidden and unloaded, so ShowBanner has
// to follow even if the earlier one was showing.
void AdsSdk::CreateBanner(const std::string& adUnit, AdsSdkBannerPosition position) {
    const State state = detail::AdsState();
    nlohmann::ordered_json line = Call("createBanner", AdsSdkKind::Banner, adUnit);
    // The position has to be on the line before Initialized is handed it.
    line["position"] = PositionName(position);
    if (state == nullptr || !Initialized(state, line)) return;
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        AdsUnit& unit = state->Unit(AdsSdkKind::Banner, adUnit);
        // Makes the threads of earlier creations stale. They notice at their next look at the unit
        // and return, so two refresh loops do not go on for one ad unit.
        generation = ++unit.generation;
        unit.position = position;
        unit.bannerLoaded = unit.bannerShown = unit.impressionCounted = false;
        state->lastUnit[static_cast<size_t>(AdsSdkKind::Banner)] = adUnit;
    }
    if (DrawsFrames()) detail::OpenBannerStrip(adUnit);
    // A copy, captured by value along with the rest, since the thread runs on after this call has
    // returned.
    const AdsSdkKindSettings settings = AdsSdkSettings::Current().Of(AdsSdkKind::Banner);
    AppRun([state, adUnit, generation, settings](const SdkThreads::Wait& wait) {
        RunBanner(state, adUnit, generation, settings, wait);
    });
}

void AdsSdk::SetBannerBackgroundColor(const std::string& adUnit, const Color& color) {
    const State state = detail::AdsState();
    nlohmann::ordered_json line = Call("setBannerBackgroundColor", AdsSdkKind::Banner, adUnit);
    // Four numbers in braces become a JSON array in the order r, g, b, a.
    line["color"] = {color.r, color.g, color.b, color.a};
    if (state == nullptr || !Initialized(state, line)) return;
    std::lock_guard<std::mutex> guard(state->mutex);
    // CreateBanner does not reset the colour, so it holds when the same ad unit is created again.
    state->Unit(AdsSdkKind::Banner, adUnit).background = color;
}

// Shows the banner and pays for a load that arrived while it was hidden. Loaded at 0.5 seconds and
// shown at 2, it is paid here; shown at 0.2, nothing is loaded yet and RunBanner pays when the
// load comes.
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
        // Marked under the same lock as the test, so hiding and showing the same load again pays
        // nothing more.
        if (impression) unit.impressionCounted = true;
    }
    if (!impression) return;
    const double revenue = AdsSdkSettings::Current().Of(AdsSdkKind::Banner).revenue;
    AppAfter(0.0, [state, adUnit, revenue] {
        DeliverAd(state, AdsSdkKind::Banner, adUnit, "revenuePaid", &AdsSdkListener::onRevenuePaid,
                  Info(adUnit, revenue));
    });
}

// Clears the shown flag and nothing else: the load and its counted impression stay, and
// RunBanner's thread lives on, polling once its interval is over.
void AdsSdk::HideBanner(const std::string& adUnit) {
    const State state = detail::AdsState();
    if (state == nullptr || !Initialized(state, Call("hideBanner", AdsSdkKind::Banner, adUnit)))
        return;
    std::lock_guard<std::mutex> guard(state->mutex);
    state->Unit(AdsSdkKind::Banner, adUnit).bannerShown = false;
}
