#include "game/stage_objects/StageObjectTemplates.h"

void RegisterStageObjectTemplates() {
    RegisterGateTemplates();
    RegisterObstacleTemplates();
    RegisterBridgeTemplates();
    RegisterPadTemplates();
}
