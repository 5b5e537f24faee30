#pragma once
// Marks the gameplay camera rig of the player's crowd; it has no behaviour of its own.
#include "platform/core/Component.h"

class PlayerCameraController : public Component {};
