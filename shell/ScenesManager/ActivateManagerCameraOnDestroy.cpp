/*
 * Turns the companion's background camera on as its own object is destroyed, or does nothing
 * without a companion.
 */
#include "shell/ScenesManager/ActivateManagerCameraOnDestroy.h"

#include "shell/ScenesManager/Manager.h"
#include "shell/ScenesManager/ManagerObject.h"

namespace Kestrelway::ScenesManager {

void ActivateManagerCameraOnDestroy::OnDestroy() {
    if (ManagerObject* companion = Manager::Companion()) companion->ToggleBackgroundCamera(true);
}

}  // namespace Kestrelway::ScenesManager
