#pragma once
// Uninstall measurement: the attribution service tells an uninstall by the push-messaging token,
// so the token is handed to its SDK as the uninstall token. Once the analytics SDK is ready the
// messaging SDK's token notifications are heard; when it never is, no token is passed.
#include "platform/sdk/MessagingSdk.h"

namespace Kestrelway::AppsFlyerWrapperNS {

class UninstallMeasurement {
public:
    static void Init();
    static void ListenToFCMEvent();
    static void OnTokenReceived(const void* sender, const MessagingSdk::TokenReceivedEventArgs& e);
};

}  // namespace Kestrelway::AppsFlyerWrapperNS
