/*
 * Connects the MAX adapter's per-boot events to plain functions that report errors, pass on
 * revenue or write to the log. Initialize adds those functions once a boot; afterwards they run
 * whenever the adapter invokes an event, with the placement and the SDK's details.
 */
#include "services/ads/HandleMAXMessage.h"

#include <string>

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "services/ads/HandleAdsManagerMessage.h"
#include "services/ads/MAXAdsWrapper.h"
#include "services/attribution/AppsFlyerWrapper.h"

namespace Kestrelway::AdsMediation::MAXWrapper {

namespace {

// Kept per boot, like the events themselves, so a new boot's events get their listeners again.
struct Installed {
    bool done = false;
};

void ReportError(AdPlacement::Type placement, AdsSdkErrorInfo error) {
    HandleAdsManagerMessage::LogError(error.message, placement.ToString());
}

void ReportRevenue(AdPlacement::Type placement, AdsSdkAdInfo info) {
    // Zero still counts as revenue: 0.0 and 0.004 are passed on, while -1 is logged and dropped.
    if (info.revenue < 0.0) {
        // The SDK's error marker, not money.
        Debug::LogError("MAX Ad revenue for placement " + placement.ToString() + " returned " +
                        std::to_string(info.revenue) + " due to an error.");
        return;
    }
    Kestrelway::AppsFlyerWrapperNS::AppsFlyerWrapper::TrackRevenueMAX(info.revenue, "USD", "");
}

void SayDisplayed(AdPlacement::Type placement, AdsSdkAdInfo info) {
    Debug::Log("MAX Ad displayed. Placement: " + placement.ToString() +
               " - ID: " + info.adUnitIdentifier);
}

void SayLoaded(AdPlacement::Type placement, AdsSdkAdInfo info) {
    Debug::Log("MAX Ad loaded. Placement: " + placement.ToString() +
               " - ID: " + info.adUnitIdentifier);
}

}  // namespace

void HandleMAXMessage::Initialize() {
    Installed* installed = BootService<Installed>::Get();
    // A second call would add every listener again and report each error and payment twice.
    if (installed == nullptr || installed->done) return;
    installed->done = true;
    MAXAdsWrapper::EventsOfOneBoot& e = MAXAdsWrapper::Events();
    // Pointers, so the listeners land on the adapter's own events. The events in one list must
    // share a type, or the loop does not compile.
    for (auto* failed :
         {&e.onInterAdLoadFailedEvent, &e.onInterAdDisplayFailedEvent, &e.onRewardAdLoadFailedEvent,
          &e.onRewardAdDisplayFailedEvent, &e.onBannerAdLoadFailedEvent})
        failed->AddListener(&ReportError);
    for (auto* paid : {&e.onInterAdRevenuePaidEvent, &e.onRewardAdRevenuePaidEvent,
                       &e.onBannerAdRevenuePaidEvent})
        paid->AddListener(&ReportRevenue);
    for (auto* displayed :
         {&e.onInterAdDisplayedEvent, &e.onRewardAdDisplayedEvent, &e.onAOAdDisplayEvent})
        displayed->AddListener(&SayDisplayed);
    // The adapter raises this on each banner refresh too, so the line can repeat in the log.
    e.onBannerAdLoadedEvent.AddListener(&SayLoaded);
}

}  // namespace Kestrelway::AdsMediation::MAXWrapper
