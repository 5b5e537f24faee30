#include "game/session/AbstractPlaySceneUIState.h"
