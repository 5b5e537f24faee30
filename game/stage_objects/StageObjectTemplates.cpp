/*
 * Gathers the registrations of the separate families, enemies included, behind one call.
 */
#include "game/stage_objects/StageObjectTemplates.h"

#include "game/enemies/EnemyTemplates.h"

void RegisterStageObjectTemplates() {
    RegisterGateTemplates();
    RegisterObstacleTemplates();
    RegisterBridgeTemplates();
    RegisterPadTemplates();
    RegisterEnemyTemplates();
}
