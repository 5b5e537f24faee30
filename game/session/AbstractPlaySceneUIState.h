#pragma once
// One state of the play scene's overlay (the main menu, the run): what it shows on entry, hides
// on exit and does every frame while it is the current one.
#include "platform/core/Component.h"

class AbstractPlaySceneUIState : public Component {
public:
    virtual void EnterState() = 0;
    virtual void ExitState() = 0;
    virtual void DoActionUpdate() = 0;
};
