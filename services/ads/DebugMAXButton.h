#pragma once
// A button that opens the ad SDK's mediation debugger (the stand-in's page: each ad kind's unit,
// whether it is loaded and its last notification). Sits beside the Button it listens to.
#include "platform/core/Component.h"

namespace Kestrelway::AdsMediation::MAXWrapper {

class DebugMAXButton : public Component {
public:
    void Start() override;
    void ShowMediationDebugger();
};

}  // namespace Kestrelway::AdsMediation::MAXWrapper
