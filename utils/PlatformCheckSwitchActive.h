#pragma once
// Hides its own object, when it starts, on the run-time platforms listed.
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Component.h"

namespace Kestrelway::Utils {

class PlatformCheckSwitchActive : public Component {
public:
    std::vector<RuntimePlatform> deactivePlatforms;
    bool active = true;

    void Start() override;
};

}  // namespace Kestrelway::Utils
