#include "game/stage_objects/StageObjectTemplates.h"

void RegisterBridgeTemplates() {}
