/*
 * Checks how large a group's aura is drawn and what becomes of it when the group dies. The size
 * formula is tried on its own; then a live group is wiped out and its aura followed through twenty
 * frames, until it has grown by half, turned fully transparent and been switched off. A second
 * group made afterwards shows that the fade stayed with the first.
 */
#include "game/enemies/EnemyEffect.h"

#include <gtest/gtest.h>

#include "game/enemies/EnemyController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/enemies/EnemyTestSupport.h"

namespace {

using enemies::EnemyRecord;
using enemies::MakeEnemy;

// The scale is the radius of a circle whose area is the member count, with a floor of 2. 13 is the
// first count above it: sqrt(13 / pi) = 2.034.
TEST(EnemyEffectTest, TheAuraIsAsLargeAsTheGroupWithinItsRange) {
    struct Case {
        int count;
        float scale;
    };
    // 12: sqrt(12 / pi) = 1.95, raised to the least; 2,000: 25.2.
    for (const Case& c : {Case{0, 2.0f}, Case{12, 2.0f}, Case{13, 2.034f}, Case{100, 5.6419f},
                          Case{2000, 25.231f}}) {
        EXPECT_NEAR(EnemyEffect::AuraScale(c.count), c.scale, 1e-3f) << c.count;
    }
}

TEST(EnemyEffectTest, TheAuraFollowsTheGroupAndOutlivesItGrowingAndFading) {
    EngineHarness h;
    EnemyController* enemy = MakeEnemy("MeleeEnemy", EnemyRecord(20.0f, 90));
    ASSERT_NE(enemy, nullptr);
    h.Step(1);
    auto* effect = enemy->GetComponentInChildren<EnemyEffect>();
    ASSERT_NE(effect, nullptr);
    GameObject* aura = effect->_auraEffect.Get();
    EXPECT_NEAR(aura->transform()->localScale().x, 5.3523f, 1e-3f);  // sqrt(90 / pi)
    EXPECT_NEAR(aura->transform()->localScale().z, 5.3523f, 1e-3f);
    auto* sprite = aura->GetComponentInChildren<MeshRenderer>();
    ASSERT_NE(sprite, nullptr);
    const Vector3 spriteScale = sprite->transform()->localScale();

    // Taking away all 90 members switches the group off at once, without a frame in between. The
    // aura can stay active because it no longer has the group as its parent.
    enemy->UpdateStickmanNumber(-90, false);
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    EXPECT_EQ(aura->transform()->parent(), nullptr) << "it stays where the group stood";
    EXPECT_TRUE(aura->activeInHierarchy());
    ExpectNear(aura->transform()->position(), {0.0f, 0.0f, 20.0f});
    h.Step(10);  // 0.17 s: on its way
    EXPECT_GT(sprite->transform()->localScale().x, spriteScale.x);
    EXPECT_LT(sprite->DrawnColor("_Color").a, 0.3f);
    EXPECT_GT(sprite->DrawnColor("_Color").a, 0.0f);
    h.Step(10);
    ExpectNear(sprite->transform()->localScale(), spriteScale * 1.5f);
    for (int slot = 0; slot < sprite->materialCount(); ++slot)
        EXPECT_EQ(sprite->DrawnColor("_Color", slot).a, 0.0f) << slot;
    EXPECT_FALSE(aura->activeSelf()) << "faded out, it is drawn no more";

    // Another group's aura keeps its colour.
    EnemyController* other = MakeEnemy("MeleeEnemy", EnemyRecord(40.0f, 5));
    h.Step(1);
    // A fade written into a shared material would leave this new aura transparent too.
    auto* otherSprite = other->GetComponentInChildren<EnemyEffect>()
                            ->_auraEffect->GetComponentInChildren<MeshRenderer>();
    EXPECT_GT(otherSprite->DrawnColor("_Color").a, 0.2f);
}

}  // namespace
