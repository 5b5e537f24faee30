#pragma once
// The brain of the player's crowd.
//
// For now it carries only what the play session reads: the member count and the crowd object's
// position. The crowd's brain, movement, fights and death arrive with the crowd itself.
#include "platform/Component.h"

class CharacterController : public Component {
public:
    int GetNumberOfStickman() const { return _numberOfStickman; }

    int _numberOfStickman = 0;
};
