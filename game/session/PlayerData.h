#pragma once
// Coins, upgrade levels and the stickman colour with change notifications.
//
// For now an empty holder that the play scene wires to its session; the upgrades and the coin
// wallet arrive with the upgrade screens.
#include "platform/Component.h"

class PlayerData : public Component {};
