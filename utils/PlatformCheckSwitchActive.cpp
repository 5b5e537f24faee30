/*
 * Start looks the running platform up in deactivePlatforms once; without a match, or with an empty
 * list, nothing changes.
 */
#include "utils/PlatformCheckSwitchActive.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace Kestrelway::Utils {

void PlatformCheckSwitchActive::Start() {
    if (std::find(deactivePlatforms.begin(), deactivePlatforms.end(), Application::platform()) ==
        deactivePlatforms.end())
        return;
    active = false;
    gameObject()->SetActive(false);
}

}  // namespace Kestrelway::Utils
