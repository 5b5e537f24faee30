#pragma once
// Switches the debug mode from a control on the same object: a button flips it, a toggle shows
// and sets it; Manual leaves the wiring to the caller of ToggleDebugMode.
#include "platform/core/Component.h"

namespace Kestrelway::Utils {

class DebugModeToggle : public Component {
public:
    enum class InteractType { Manual = 0, Button = 1, Toggle = 2 };

    InteractType uiType = InteractType::Button;

    void ToggleDebugMode();
    void ToggleDebugMode(bool active);

    // Wires the control (with one error line when the object has none of the kind asked for).
    void Start() override;
};

}  // namespace Kestrelway::Utils
