#pragma once
// Listens to the MAX adapter's events: failures go to the ads error report (analytics
// "AdsError_<placement>"), ad revenue to the attribution SDK, and displays and banner loads to the
// log. Installed once a boot, when the adapter initialises.
namespace Kestrelway::AdsMediation::MAXWrapper {

class HandleMAXMessage {
public:
    static void Initialize();
};

}  // namespace Kestrelway::AdsMediation::MAXWrapper
