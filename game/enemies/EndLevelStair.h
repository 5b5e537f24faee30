#pragma once
// The stair that ends most levels. The climb, the pyramid and the reward are not built yet: until
// they are, reaching the stair only reports the arrival to the play session (the base's part).
#include "game/enemies/AbstractEndLevelController.h"

class EndLevelStair : public AbstractEndLevelController {};
