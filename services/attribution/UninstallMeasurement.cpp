/*
 * Init asks the analytics SDK for its readiness, and the answer decides whether the static token
 * handler is subscribed. The class keeps no state of its own.
 */
#include "services/attribution/UninstallMeasurement.h"

#include "platform/sdk/AttributionSdk.h"
#include "services/analytics/FirebaseManager.h"

namespace Kestrelway::AppsFlyerWrapperNS {

namespace {

void OnAnalyticsReady(bool ready) {
    if (ready) MessagingSdk::SubscribeTokenReceived(&UninstallMeasurement::OnTokenReceived);
}

}  // namespace

void UninstallMeasurement::Init() {
    ListenToFCMEvent();
}

void UninstallMeasurement::ListenToFCMEvent() {
    FirebaseManager::CheckWaitForReady(&OnAnalyticsReady);
}

void UninstallMeasurement::OnTokenReceived(const void* /*sender*/,
                                           const MessagingSdk::TokenReceivedEventArgs& e) {
    // Runs for each token notification, so a later token is passed on as well.
    AttributionSdk::UpdateServerUninstallToken(e.token);
}

}  // namespace Kestrelway::AppsFlyerWrapperNS
