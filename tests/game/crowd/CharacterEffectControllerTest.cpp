/*
 * Checks how the player's chosen colour reaches stickmen and particles, and how pooled effects are
 * spawned, timed and given back. The fixture builds a session with three colours, then a test
 * makes a crowd and acts through PlayerData or the brain's multiply event. The results are read
 * from property blocks, particle settings and pool counts. Order matters throughout: templates are
 * registered first, effect templates are assigned before SetUp(), and the controller is set up
 * before the event it should answer. Time passes through harness steps, so flashes and lifetimes
 * are sampled at known moments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/EffectParticleColorSetter.h"
#include "game/session/GameEventsManager.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Resources.h"
#include "platform/gameplay/Pool.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"
#include "tests/game/crowd/CrowdTestSupport.h"

namespace {

std::shared_ptr<Material> Colour(const Color& main, const Color& highlight, const Color& shadow) {
    auto material = std::make_shared<Material>();
    material->SetColor("_Color", main);
    material->SetColor("_HColor", highlight);
    material->SetColor("_SColor", shadow);
    return material;
}

// The default tolerance suits settled colours. Flash checks pass 0.02 because they sample near a
// turning point, and the eight-bit check passes 1e-5 to tell rounded channels from unrounded ones.
void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

const Color kRed(1, 0, 0, 1);
// The fractional channels make byte rounding visible: 0.25 * 255 is 63.75, which becomes 64 and
// reads back as about 0.251. Pure red or green would come back unchanged.
const Color kBlue(0.25f, 0.42f, 0.83f, 1);
const Color kGreen(0, 1, 0, 1);

class CharacterEffectControllerTest : public ::testing::Test {
protected:
    EngineHarness h;
    PlayerData* playerData = nullptr;

    // Saved data is reset before PlayerData exists, and the colours are in place before the scene
    // controller points to them. Zero gravity keeps falling out of the position checks.
    void SetUp() override {
        SaveManager::ResetToDefaults();
        Physics::SetGravity(Vector3(0.0f));
        CrowdTemplates::RegisterCrowdTemplates();
        // The play session's player data, with three colours; the first is chosen.
        GameObject* session = GameObject::Create("Session");
        playerData = session->AddComponent<PlayerData>();
        playerData->_stickmanColors = {Colour(kRed, {1, 0.5f, 0.5f, 1}, {0.5f, 0, 0, 1}),
                                       Colour(kBlue, {0.5f, 0.6f, 1, 1}, {0, 0, 0.5f, 1}),
                                       Colour(kGreen, {0.5f, 1, 0.5f, 1}, {0, 0.5f, 0, 1})};
        playerData->_stickmanColorIndex = 0;  // the saved default names a colour of the game's
        session->AddComponent<PlaySceneController>()->_playerData = playerData;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
        // session.
        ASSERT_NE(PlaySceneController::Instance(), nullptr);
    }
    void TearDown() override { SaveManager::ResetToDefaults(); }
    // Rounding to the nearest step keeps a quotient just under 17 from being cut to 16, which
    // would shift the flash samples by a frame.
    void StepSeconds(float seconds, float dt = 0.01f) {
        h.Step(static_cast<int>(std::lround(seconds / dt)), dt);
    }
    static void AddEffects(CharacterEffectController& effects) {
        effects._addStickmanEffect = Resources::Load(CrowdTemplates::GROWTH_EFFECT);
        effects._numberTextEffect = Resources::Load(CrowdTemplates::NUMBER_EFFECT);
        effects._unitDeathEffect = Resources::Load(CrowdTemplates::UNIT_DEATH_EFFECT);
        effects._bloodPoolEffect = Resources::Load(CrowdTemplates::BLOOD_POOL_EFFECT);
    }
    // A player crowd whose effect controller was set up before its stickmen came.
    TestCrowd MakePlayerCrowd(int count, CharacterEffectController** effects) {
        // The lambda copies the pointer to the caller's variable and fills that variable while the
        // crowd is being made, so the controller can be used as soon as this returns.
        return MakeCrowd(count, false, {0, 0, 0}, true, [effects](GameObject& root) {
            *effects = root.AddComponent<CharacterEffectController>();
            AddEffects(**effects);
            (*effects)->SetUp();
        });
    }
    // Reads the renderer's property block rather than its material, since the block is where the
    // flash colour shows.
    static Color MainColorOf(const TestCrowd& crowd, size_t index) {
        return crowd.Stickman(index)->GetMeshRenderer()->propertyBlock().GetColor("_Color");
    }
    // A template without a pool counts as zero spawned, so callers need no null check of their
    // own.
    static int Spawned(const char* path) {
        const Pool* pool = PoolManager::FindPool(Resources::Load(path));
        return pool != nullptr ? pool->spawnedCount() : 0;
    }
};

TEST_F(CharacterEffectControllerTest, StickmenTakeThePlayersColoursFromTheSharedBlock) {
    CharacterEffectController* effects = nullptr;
    TestCrowd crowd = MakePlayerCrowd(3, &effects);
    const MaterialPropertyBlock& block = effects->GetCurrentPropertyBlock();
    ExpectColor(block.GetColor("_Color"), kRed);
    ExpectColor(block.GetColor("_HColor"), {1, 0.5f, 0.5f, 1});
    ExpectColor(block.GetColor("_SColor"), {0.5f, 0, 0, 1});
    // Whole blocks are compared, so a stickman that differs in any one property fails, not just in
    // its main colour.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(crowd.Stickman(i)->GetMeshRenderer()->propertyBlock(), block);
    // An enemy, with no effect controller above it, keeps its own material.
    TestCrowd enemy = MakeCrowd(1, true, {0, 0, 20});
    EXPECT_FALSE(enemy.Stickman(0)->GetMeshRenderer()->HasPropertyBlock());
}

TEST_F(CharacterEffectControllerTest, AUnitUpgradeGrowsTheCrowdThenFlashesEveryStickmanWhiteTwice) {
    CharacterEffectController* effects = nullptr;
    TestBrain* brain = nullptr;
    // The crowd hears the upgrade first, as the player's brain subscribes before its effects.
    TestCrowd crowd = MakeCrowd(2, false, {0, 0, 0}, true, [&](GameObject& root) {
        brain = root.GetComponent<TestBrain>();
        // The listener runs later, inside UpgradeUnit(), and reaches the brain through a reference
        // to the test's local variable. That variable must therefore live outside this setup
        // lambda.
        playerData->OnUnitUpgradeChanged.AddListener(
            Callback<int>([&brain](int) { brain->UpdateStickmanNumber(1, true); }, brain));
        effects = root.AddComponent<CharacterEffectController>();
        AddEffects(*effects);
        effects->SetUp();
    });
    h.Step(1, 0.01f);
    // Clears messages logged during setup, so the two expected below must come from the upgrade
    // itself.
    h.ClearLog();
    playerData->UpgradeUnit();
    ASSERT_EQ(crowd.visual->GetVisibleStickmanCount(), 3);
    EXPECT_TRUE(h.Logged("Current Color Is RGBA(1.000, 0.000, 0.000, 1.000)"));
    EXPECT_TRUE(h.Logged("Do Flashing Effect"));
    EXPECT_EQ(effects->_stickmans.size(), 3u);

    // The samples fall at 0.17, 0.34, 0.51 and 0.69 seconds and should read white, red, white,
    // red. The last wait is 0.01 longer, so the tween has ended and the exact colour can be
    // checked.
    StepSeconds(0.17f);  // white at the end of the first swing, the newcomer too
    for (size_t i = 0; i < 3; ++i)
        ExpectColor(MainColorOf(crowd, i), Color::white(), 0.02f);
    StepSeconds(0.17f);
    ExpectColor(MainColorOf(crowd, 0), kRed, 0.02f);
    StepSeconds(0.17f);
    ExpectColor(MainColorOf(crowd, 2), Color::white(), 0.02f);
    StepSeconds(0.18f);
    for (size_t i = 0; i < 3; ++i)
        ExpectColor(MainColorOf(crowd, i), kRed);
    EXPECT_FALSE(effects->_flashTween.IsActive());
}

TEST_F(CharacterEffectControllerTest,
       ASecondColourChangeStopsTheFirstFlashAndRunsFromTheNewColour) {
    CharacterEffectController* effects = nullptr;
    TestCrowd crowd = MakePlayerCrowd(2, &effects);
    playerData->ChangePlayerColor(1);
    EXPECT_EQ(Spawned(CrowdTemplates::GROWTH_EFFECT), 1);
    StepSeconds(0.1f);
    playerData->ChangePlayerColor(2);
    StepSeconds(0.6f);  // the first flash would have ended on blue by now
    // This is 0.7 seconds after the first change but 0.6 after the second. Settled green has red 0
    // and settled blue has 0.25, so a value above 0.3 rules out both and shows the second flash
    // still fading from white.
    EXPECT_GT(MainColorOf(crowd, 0).r, 0.3f) << "still flashing from green";
    StepSeconds(0.1f);
    for (size_t i = 0; i < 2; ++i) {
        ExpectColor(MainColorOf(crowd, i), kGreen);
        ExpectColor(crowd.Stickman(i)->GetMeshRenderer()->propertyBlock().GetColor("_HColor"),
                    {0.5f, 1, 0.5f, 1});
    }
    // The growth effect stood on the crowd each time, at its own size.
    GameObject* growth = crowd.root->transform()->Find("GrowthEffect(Clone)")->gameObject();
    ExpectNear(growth->transform()->position(), {0, 0.5f, 0});
    EXPECT_EQ(growth->transform()->localScale(), Vector3(1.0f));
    // The death and blood templates carry the new colour for the effects made from now on.
    for (const char* path :
         {CrowdTemplates::UNIT_DEATH_EFFECT, CrowdTemplates::BLOOD_POOL_EFFECT}) {
        const auto* particles = Resources::Load(path)->GetComponentInChildren<ParticleSystem>(true);
        // The range is the colour shifted by 0.05 each way, with the brighter end in min. Nothing
        // is clamped: green's 1 becomes 1.05 and its 0 becomes -0.05, while alpha stays 1.
        ExpectColor(particles->main().startColor.min, {0.05f, 1.05f, 0.05f, 1});
        ExpectColor(particles->main().startColor.max, {-0.05f, 0.95f, -0.05f, 1});
    }
}

// No effect controller exists here, so the spawned effect gets its colour without one. Its
// channels are rounded to bytes: min red is 64 / 255 + 0.05, about 0.301, where the unrounded
// colour would give 0.300.
TEST_F(CharacterEffectControllerTest, PooledDeathEffectsTakeThePlayersColourThroughEightBits) {
    playerData->ChangePlayerColor(1);
    GameObject* effect = PoolManager::Spawn(Resources::Load(CrowdTemplates::UNIT_DEATH_EFFECT),
                                            Vector3(0.0f), Math::Identity());
    const auto* particles = effect->GetComponentInChildren<ParticleSystem>();
    // 0.25, 0.42, 0.83 are 64, 107 and 212 in bytes.
    ExpectColor(particles->main().startColor.min,
                {64 / 255.0f + 0.05f, 107 / 255.0f + 0.05f, 212 / 255.0f + 0.05f, 1}, 1e-5f);
    ExpectColor(particles->main().startColor.max,
                {64 / 255.0f - 0.05f, 107 / 255.0f - 0.05f, 212 / 255.0f - 0.05f, 1}, 1e-5f);
    EXPECT_EQ(effect->GetComponent<EffectParticleColorSetter>()->_particleSystems.size(), 1u);
}

TEST_F(CharacterEffectControllerTest,
       AGateOf25ShowsGrowthScaledByTheCrowdAndPlus25ForThreeSeconds) {
    // The player's brain is only a holder of the crowd's collider and its growth event here: its
    // object stays inactive, so nothing of it runs.
    GameObject* crowd = GameObject::Create("PlayerCrowd");
    crowd->SetActive(false);
    auto* brain = crowd->AddComponent<CharacterController>();
    brain->_collider = crowd->AddComponent<SphereCollider>();
    brain->_collider->SetRadius(2.0f);
    auto* effects = crowd->AddComponent<CharacterEffectController>();
    AddEffects(*effects);
    effects->SetUp();
    // The test never hands the brain over, so SetUp() must have found it on the same object.
    ASSERT_EQ(effects->characterController.Get(), brain);

    // The growth effect appears one unit above the given point, the number four above and one
    // further along z. A collider radius of 2 gives the scale of 1.1.
    brain->OnMultiplyStickmans.Invoke(25, {1, 0, 10});
    Transform* growth = crowd->transform()->Find("GrowthEffect(Clone)");
    Transform* number = crowd->transform()->Find("NumberEffect(Clone)");
    ASSERT_NE(growth, nullptr);
    ASSERT_NE(number, nullptr);
    ExpectNear(growth->position(), {1, 1, 10});
    ExpectNear(growth->localScale(), Vector3(1.1f));
    ExpectNear(number->position(), {1, 4, 11});
    EXPECT_EQ(number->GetComponentInChildren<TextMesh>(true)->text(), "+25");

    // 149 steps of 0.02 make 2.98 seconds, just before the number goes back to its pool. Two more
    // make 3.02, just after.
    h.Step(149, 0.02f);
    EXPECT_EQ(Spawned(CrowdTemplates::NUMBER_EFFECT), 1);
    h.Step(2, 0.02f);
    EXPECT_EQ(Spawned(CrowdTemplates::NUMBER_EFFECT), 0);
    EXPECT_EQ(Spawned(CrowdTemplates::GROWTH_EFFECT), 0) << "the growth effect returns by itself";
}

// Only the component is destroyed, not the crowd, yet both pools must empty. The enemy's three
// stickmen go back too, although no effect controller stands above them.
TEST_F(CharacterEffectControllerTest, DestroyingTheEffectControllerReturnsEveryPooledObject) {
    CharacterEffectController* effects = nullptr;
    TestCrowd crowd = MakePlayerCrowd(5, &effects);
    TestCrowd enemy = MakeCrowd(3, true, {0, 0, 20});
    Object::Destroy(effects);
    h.Step(1, 0.02f);
    EXPECT_EQ(PoolManager::FindPool(crowd.visual->_stickmanTemplate.Get())->spawnedCount(), 0);
    EXPECT_EQ(PoolManager::FindPool(enemy.visual->_stickmanTemplate.Get())->spawnedCount(), 0);
}

}  // namespace
