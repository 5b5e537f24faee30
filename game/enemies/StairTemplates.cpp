#include "game/enemies/EndLevelStair.h"
#include "game/enemies/EndSegmentTemplates.h"
#include "game/level/LevelTemplates.h"
#include "platform/core/Resources.h"

namespace {

GameObject* BuildStair(const char* name) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<EndLevelStair>();
    EndSegmentTemplates::AddEntrance(*root, 12.0f);
    EndSegmentTemplates::AddFloor(*root, 12.0f, 30.0f);
    return root;
}

}  // namespace

void RegisterStairTemplates() {
    Resources::RegisterTemplateOnce(LevelTemplates::STAIR_END,
                                    [] { return BuildStair("EndSegment_Stair"); });
    Resources::RegisterTemplateOnce(LevelTemplates::STAIR_X10_END,
                                    [] { return BuildStair("EndSegment_StairX10"); });
}
