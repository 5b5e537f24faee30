#pragma once
// Shows its own object only where it belongs: in development builds (ShowInDebugBuild) or while
// the debug mode of a development build is on (ShowOnlyInDebugMode). It decides when the object
// wakes and, when it listens, again at every change of the debug mode, hidden or not.
#include "platform/core/Component.h"

namespace Kestrelway::Utils {

class DebugSwitchActive : public Component {
public:
    enum class Modes { ShowOnlyInDebugMode = 0, ShowInDebugBuild = 2 };

    Modes mode = Modes::ShowOnlyInDebugMode;
    bool listenToDebugModeChange = false;

    // Whether the object should show now; activates or deactivates it to match. A mode outside
    // the enumeration never shows.
    bool CheckCanShow();

    // A mode outside the enumeration is one error line naming the object and the value.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDebugModeChange(bool active);

    bool listening_ = false;
};

}  // namespace Kestrelway::Utils
