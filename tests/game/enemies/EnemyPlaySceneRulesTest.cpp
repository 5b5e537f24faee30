// What the play scene's own layer rules make of the enemies: their arrows hurt the player's
// stickmen and leave wooden boxes alone, their detection spheres meet only the crowd's main
// collider, and their colour is no colour the player can wear.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/crowd/ArrowController.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CrowdTemplates.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/session/GameConstants.h"
#include "game/session/PlayerData.h"
#include "game/stage_objects/RangerPad.h"
#include "game/stage_objects/WoodenBox.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace {

using enemies::kFrame;

class EnemyPlaySceneRulesTest : public enemies::EnemyPlaySceneTest {};

// Flies straight ahead (no target), from `from` towards +z, hurting `layer`.
ArrowController* Shoot(const char* arrowTemplate, const Vector3& from, int layer) {
    GameObject* arrow = PoolManager::Spawn(Resources::Load(arrowTemplate), from, Math::Identity());
    auto* controller = arrow != nullptr ? arrow->GetComponent<ArrowController>() : nullptr;
    if (controller != nullptr) controller->SetUpArrow(nullptr, layer);
    return controller;
}

TEST_F(EnemyPlaySceneRulesTest, EnemyArrowsKillThePlayersStickmenAndLeaveWoodenBoxesAlone) {
    struct Case {
        const char* arrow;
        int stickmenKilled;
        int boxHits;
    };
    // The player's arrows (for contrast) pass through the player's stickmen and break boxes.
    const Case cases[] = {{CrowdTemplates::ENEMY_ARROW, 1, 0}, {CrowdTemplates::ARROW, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        CharacterController* crowd = Open(1);
        ASSERT_NE(crowd, nullptr);
        EXPECT_EQ(Resources::Load(c.arrow)->layer(), c.arrow == CrowdTemplates::ENEMY_ARROW
                                                         ? GameConstants::ENEMYWEAPON
                                                         : GameConstants::PLAYER_WEAPON_LAYER);
        // A crate on the road ahead.
        RegisterStageObjectTemplates();
        GameObject* padObject = Object::Instantiate(Resources::Load("LevelObjects/RangerPad"));
        padObject->GetComponent<RangerPad>()->ImportData(
            R"({"Postion":{"x":0.0,"y":0.0,"z":40.0},"Rotation":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"BoxesDistance":10.0,"LeftBoxHP":5,"RightBoxHP":0})");
        WoodenBox* box =
            padObject->GetComponent<RangerPad>()->_leftWoodenBox->GetComponent<WoodenBox>();
        h.Step(2, kFrame);

        // At the one stickman, from behind it; at the crate, from in front of it.
        auto* visual = static_cast<StickmanGroupVisual*>(
            crowd->GetStickmanGroup()->GetComponent<AbstractStickmanGroupVisual>());
        ASSERT_EQ(visual->GetVisibleStickmanCount(), 1);
        const Vector3 stickman = visual->_stickmans.front()->transform()->position();
        ASSERT_NE(
            Shoot(c.arrow, stickman + Vector3(0.0f, 0.9f, -4.0f), GameConstants::PLAYER_LAYER),
            nullptr);
        const Vector3 crate = box->transform()->position();
        ASSERT_NE(Shoot(c.arrow, crate + Vector3(0.0f, 1.2f, -4.0f), GameConstants::PLAYER_LAYER),
                  nullptr);
        h.Step(20, kFrame);
        EXPECT_EQ(crowd->GetNumberOfStickman(), 1 - c.stickmenKilled);
        EXPECT_EQ(box->_HP, 5 - c.boxHits);
    }
}

TEST_F(EnemyPlaySceneRulesTest, DetectionSpheresMeetOnlyTheCrowdsMainCollider) {
    ASSERT_NE(Open(1), nullptr);
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(GameConstants::ENEMY_DETECTION_LAYER, layer),
                  layer != GameConstants::PLAYER_MAIN_LAYER)
            << layer;
    }
    EXPECT_FALSE(
        Physics::GetIgnoreLayerCollision(GameConstants::ENEMYWEAPON, GameConstants::PLAYER_LAYER));
}

// CIE 1976 distance in L*a*b* (D65): above 40 two colours are told apart at a glance.
float LabDistance(const Color& a, const Color& b) {
    const auto lab = [](const Color& c) {
        const auto linear = [](float u) {
            return u <= 0.04045f ? u / 12.92f : std::pow((u + 0.055f) / 1.055f, 2.4f);
        };
        const float r = linear(c.r), g = linear(c.g), bl = linear(c.b);
        const float x = (0.4124f * r + 0.3576f * g + 0.1805f * bl) / 0.95047f;
        const float y = 0.2126f * r + 0.7152f * g + 0.0722f * bl;
        const float z = (0.0193f * r + 0.1192f * g + 0.9505f * bl) / 1.08883f;
        const auto f = [](float t) {
            return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f;
        };
        return Vector3(116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z)));
    };
    return glm::distance(lab(a), lab(b));
}

TEST_F(EnemyPlaySceneRulesTest, NoColourOfTheWheelLooksLikeTheEnemies) {
    ASSERT_NE(Open(1), nullptr);
    const GameObject* enemy = Resources::Load(CrowdTemplates::ENEMY_STICKMAN);
    const Color enemyColor =
        enemy->GetComponentInChildren<MeshRenderer>(true)->sharedMaterial()->color();
    const PlayerData* data = PlaySceneController::Instance()->GetPlayerData();
    ASSERT_FALSE(data->_stickmanColors.empty());
    for (const auto& material : data->_stickmanColors) {
        EXPECT_GT(LabDistance(material->color(), enemyColor), 40.0f) << material->name();
    }
}

}  // namespace
