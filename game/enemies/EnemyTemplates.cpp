#include "game/enemies/EnemyTemplates.h"

void RegisterEnemyTemplates() {}
