#pragma once
// For the enemy tests: enemy records as a stage asset holds them, enemies made from their
// templates the way the level builder makes them, and the play scene on a plain road with the
// player's crowd at its start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/crowd/ArrowController.h"
#include "game/crowd/CharacterController.h"
#include "game/enemies/EnemyController.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/StageObjectTemplates.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "tests/game/PlainRoad.h"
#include "tests/game/crowd/CrowdTestSupport.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace enemies {

constexpr float kFrame = 1.0f / 60.0f;

inline std::string EnemyRecord(float z, int stickmen, int arrows = 3, float timePerAttack = 1.0f,
                               float x = 0.0f) {
    return R"({"Postion":{"x":)" + Json::ToJson(x) + R"(,"y":0.0,"z":)" + Json::ToJson(z) +
           R"(},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"NumberOfStickman":)" +
           std::to_string(stickmen) + R"(,"NumberOfArrow":)" + std::to_string(arrows) +
           R"(,"TimePerAttack":)" + Json::ToJson(timePerAttack) + "}";
}

// An enemy made from its template at the scene's root and given `record`, as the level builder
// does; it sets itself up on the next frame.
inline EnemyController* MakeEnemy(const std::string& id, const std::string& record) {
    RegisterStageObjectTemplates();
    GameObject* original = Resources::Load("LevelObjects/" + id);
    EXPECT_NE(original, nullptr) << id;
    if (original == nullptr) return nullptr;
    GameObject* go = Object::Instantiate(original);
    auto* enemy = go->GetComponent<EnemyController>();
    EXPECT_NE(enemy, nullptr) << id;
    if (enemy != nullptr) enemy->ImportData(record);
    return enemy;
}

// The arrows in flight with the given name ("Arrow", "EnemyArrow").
inline int FlyingArrows(const std::string& name) {
    int count = 0;
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
        if (root->activeInHierarchy() && root->name().starts_with(name) &&
            root->GetComponent<ArrowController>() != nullptr)
            ++count;
    }
    return count;
}

// The play scene on the plain road (120 units, then the stair), its crowd in the menu.
class EnemyPlaySceneTest : public PlaySceneTestBase {
protected:
    EnemyPlaySceneTest() : h(PlainRoadOptions()) {}

    // Opens the scene; the crowd grows to `members`, all of them standing there.
    CharacterController* Open(int members) { return OpenWithCrowd(h, members, kFrame); }
    void Tap() {
        Input::InjectPointerDown(0, {540.0f, 500.0f});
        h.Step(2, kFrame);
        Input::InjectPointerUp(0);
        h.Step(1, kFrame);
    }

    EngineHarness h;
};

}  // namespace enemies
