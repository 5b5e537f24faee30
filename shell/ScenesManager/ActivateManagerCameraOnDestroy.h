#pragma once
// Put on the object of a main scene's own camera: when that object goes, the scene stack's
// background camera comes back on.
#include "platform/core/Component.h"

namespace Kestrelway::ScenesManager {

class ActivateManagerCameraOnDestroy : public ::Component {
public:
    void OnDestroy() override;
};

}  // namespace Kestrelway::ScenesManager
