#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/EndSegmentTemplates.h"
#include "game/level/LevelTemplates.h"
#include "platform/core/Resources.h"

namespace {

GameObject* BuildBoss() {
    GameObject* root = GameObject::Create("EndSegment_Boss");
    root->AddComponent<EndLevelBoss>();
    EndSegmentTemplates::AddEntrance(*root, 20.0f);
    EndSegmentTemplates::AddFloor(*root, 20.0f, 40.0f);
    return root;
}

}  // namespace

void RegisterBossTemplates() {
    Resources::RegisterTemplateOnce(LevelTemplates::BOSS_END, &BuildBoss);
}
