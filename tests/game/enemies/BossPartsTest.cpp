// The parts of the boss fight on their own: the bonus board's zones and flash, the animation
// event relay, the boss's wiring of its weapons, the weapons' kills and the health bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/crowd/AnimationEventTrigger.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/enemies/BossAddStickmanBoardVisual.h"
#include "game/enemies/BossController.h"
#include "game/enemies/BossPoseClip.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/EndSegmentTemplates.h"
#include "game/enemies/EnemyBossWeapon.h"
#include "game/enemies/HPBarVisual.h"
#include "game/session/GameConstants.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/game/crowd/CrowdTestSupport.h"

namespace {

// One frame at 60 Hz. The step counts in the tests are durations in this unit: 6 steps are 0.1 s,
// 18 are 0.3 s and 120 are 2 s.
constexpr float kFrame = 1.0f / 60.0f;

TEST(BossBonusZones, TheArrowsAngleGivesTheZoneAndItsStickmen) {
    struct Case {
        float angle;
        int segment;
        int bonus;
    };
    // Together the rows pin half-open zones: 95 up to 140 is segment 0, 73 up to 95 is segment 1,
    // 57 up to 73 is segment 2, and the remaining angles fall to segment 3. A lower bound belongs
    // to its zone, so 73 gives 1 while 72.99 gives 2. Angles wrap by full turns: 420 - 360 and
    // -300 + 360 are both 60, hence segment 2. NaN and infinity have no place on the circle and
    // must land in segment 3.
    const Case cases[] = {
        {60.0f, 2, 80},  {100.0f, 0, 10}, {45.0f, 3, 40},    {95.0f, 0, 10},   {94.99f, 1, 40},
        {73.0f, 1, 40},  {72.99f, 2, 80}, {57.0f, 2, 80},    {56.99f, 3, 40},  {139.99f, 0, 10},
        {140.0f, 3, 40}, {39.0f, 3, 40},  {420.0f, 2, 80},   {-300.0f, 2, 80}, {200.0f, 3, 40},
        {-0.0f, 3, 40},  {NAN, 3, 40},    {INFINITY, 3, 40},
    };
    for (const Case& c : cases) {
        const EndLevelBoss::BonusPick pick = EndLevelBoss::GetBonusForAngle(c.angle);
        EXPECT_EQ(pick.segmentIndex, c.segment) << c.angle;
        EXPECT_EQ(pick.bonus, c.bonus) << c.angle;
    }
}

// Gives each test its own harness and a way to build a wired boss.
class BossPartsTest : public ::testing::Test {
protected:
    // The body runs after the member h is built, so the templates are registered with the harness
    // already up. Tests can then load the "Bosses/..." paths by name.
    BossPartsTest() { RegisterEndSegmentTemplates(); }

    // A boss anchor with its body collider, as the segment has it, with `model` built under it.
    BossController* Boss(const char* model, const Vector3& at = Vector3(0.0f)) {
        GameObject* anchor = GameObject::Create("Boss");
        // The anchor stays inactive until _bossCollider is assigned, so the component is already
        // wired when it becomes active. The model is set up only after that.
        anchor->SetActive(false);
        anchor->transform()->SetPosition(at);
        auto* boss = anchor->AddComponent<BossController>();
        GameObject* body = GameObject::Create("BodyCollider");
        body->transform()->SetParent(anchor->transform(), false);
        boss->_bossCollider = body;
        anchor->SetActive(true);
        // A null path hands over a null template, which is how a test asks for a boss without a
        // model.
        boss->SetUpBossEndGame(model != nullptr ? Resources::Load(model) : nullptr);
        return boss;
    }

    EngineHarness h;
};

TEST_F(BossPartsTest, TheRelayPassesEachEventOfASwingToItsListenersOnly) {
    GameObject* go = GameObject::Create("Model");
    auto* animator = go->AddComponent<Animator>(BossPoseClip::MakeController());
    auto* relay = go->AddComponent<AnimationEventTrigger>();
    std::vector<std::string> heard;
    relay->OnAttack.AddListener([&] { heard.push_back("attack"); });
    relay->OnShowHitEffect.AddListener([&] { heard.push_back("hit"); });
    relay->OnStopAttack.AddListener([&] { heard.push_back("stop"); });
    animator->SetTrigger(BossPoseClip::SMASH_STATE);
    // The order of the recorded strings matters as well as their number: a repeated, missing or
    // swapped event fails the comparison.
    h.Step(120, kFrame);  // the whole smash and some idling after it
    // The blow's shock comes as the weapon turns harmless again.
    EXPECT_EQ(heard, (std::vector<std::string>{"attack", "stop", "hit"}));

    // Events of other names are another receiver's; calls without listeners do nothing.
    heard.clear();
    // The event is passed in directly, with no animator involved, so this checks the filtering by
    // name alone.
    relay->OnAnimationEvent({"Footstep"});
    EXPECT_TRUE(heard.empty());
    AnimationEventTrigger* silent =
        GameObject::Create("Silent")->AddComponent<AnimationEventTrigger>();
    silent->StartAttack();
    silent->StopAttack();
    silent->PlayHitEffect();
}

TEST_F(BossPartsTest, EachSwingMakesTheWeaponDeadlyFromItsStartToItsStopAndHitsOnce) {
    BossController* boss = Boss("Bosses/Meadow/FirstBoss");
    ASSERT_TRUE(boss->isArmed());
    auto* weapon = boss->_bossModel->GetComponentInChildren<EnemyBossWeapon>();
    // A fatal check, because the loop below dereferences the weapon.
    ASSERT_NE(weapon, nullptr);
    int hits = 0;
    boss->OnBossAttack.AddListener([&] { ++hits; });

    for (const char* swing : {BossPoseClip::SMASH_STATE, BossPoseClip::SWEEP_STATE}) {
        SCOPED_TRACE(swing);
        hits = 0;
        boss->_animator->SetTrigger(swing);
        // The lethal stretch is one span between the start and the stop event.
        int lethalFrames = 0, spans = 0;
        // Remembers the previous frame's state so that a span is counted only on a change from
        // harmless to lethal. Frames reading off, on, on, off, on would give three lethal frames
        // but two spans.
        bool was = false;
        for (int i = 0; i < 120; ++i) {
            h.Step(1, kFrame);
            if (weapon->isLethal()) ++lethalFrames;
            if (weapon->isLethal() && !was) ++spans;
            was = weapon->isLethal();
        }
        EXPECT_EQ(spans, 1);
        EXPECT_GE(lethalFrames, 2);
        // Thirty frames are half a second, so the weapon must be harmless for at least three
        // quarters of the two seconds sampled.
        EXPECT_LT(lethalFrames, 30);
        EXPECT_FALSE(weapon->isLethal());
        EXPECT_EQ(hits, 1);
    }
    // Each blow shakes the body collider.
    boss->Attack();
    // The largest scale is collected over 0.3 s, starting from the resting value 1, so the test
    // does not depend on the exact frame of the peak. After 12 more frames, 0.5 s in all, the
    // collider must be back at its resting size.
    float widest = 1.0f;
    for (int i = 0; i < 18; ++i) {
        h.Step(1, kFrame);
        widest = std::max(widest, boss->_bossCollider->transform()->localScale().x);
    }
    EXPECT_GT(widest, 1.5f);
    h.Step(12, kFrame);
    EXPECT_NEAR(boss->_bossCollider->transform()->localScale().x, 1.0f, 1e-4f);
}

// Arming takes both a weapon and a relay. The two templates each lack one of them, and the last
// boss has no model at all.
TEST_F(BossPartsTest, AModelWithoutWeaponsOrRelayOrAtAllIsOnlyAnimated) {
    Resources::RegisterTemplateOnce("Tests/BossWithoutWeapons", [] {
        GameObject* root = GameObject::Create("Unarmed");
        root->AddComponent<Animator>(BossPoseClip::MakeController());
        root->AddComponent<AnimationEventTrigger>();
        return root;
    });
    Resources::RegisterTemplateOnce("Tests/BossWithoutRelay", [] {
        GameObject* root = GameObject::Create("Mute");
        root->AddComponent<Animator>(BossPoseClip::MakeController());
        GameObject* weapon = GameObject::Create("Weapon");
        weapon->transform()->SetParent(root->transform(), false);
        weapon->AddComponent<EnemyBossWeapon>()->_effectPos = weapon;
        return root;
    });
    for (const char* model : {"Tests/BossWithoutWeapons", "Tests/BossWithoutRelay"}) {
        BossController* boss = Boss(model);
        EXPECT_FALSE(boss->isArmed()) << model;
        EXPECT_NE(boss->_animator.Get(), nullptr) << model;
        // The swing is still requested and given two seconds to play, so a count of zero shows
        // that an unarmed boss reports no hit even while animated.
        int hits = 0;
        boss->OnBossAttack.AddListener([&] { ++hits; });
        boss->SetAttack();
        h.Step(120, kFrame);
        EXPECT_EQ(hits, 0) << model;
        // Only the template without a relay has a weapon to find here; for the other one the
        // lookup gives null and the check is skipped.
        if (auto* weapon = boss->_bossModel->GetComponentInChildren<EnemyBossWeapon>()) {
            EXPECT_FALSE(weapon->isLethal());
        }
    }
    BossController* none = Boss(nullptr);
    EXPECT_EQ(none->_bossModel.Get(), nullptr);
    // With no model there is no animator to drive, and these calls must still return normally.
    none->SetIdle();
    none->SetAttack();
    none->SetDie();
    EXPECT_TRUE(h.Logged("no boss template"));
}

TEST_F(BossPartsTest, ALethalWeaponKillsOnlyThePlayersStickmen) {
    TestCrowd player = MakeCrowd(1, false);
    TestCrowd enemy = MakeCrowd(1, true);
    GameObject* go = GameObject::Create("Weapon");
    go->SetActive(false);
    go->AddComponent<CapsuleCollider>()->SetIsTrigger(true);
    auto* weapon = go->AddComponent<EnemyBossWeapon>();
    weapon->_effectPos = go;
    go->SetActive(true);
    SingleStickmanController* mine = player.Stickman(0);
    SingleStickmanController* theirs = enemy.Stickman(0);

    // The trigger callback is called by hand, so no physics step is needed. The same stickman is
    // touched before and after the weapon turns lethal, which ties its death to that switch and
    // not to the touch itself.
    weapon->OnTriggerEnter(mine->_stickmanCollider.Get());
    EXPECT_FALSE(mine->GetDieStatus()) << "harmless between swings";
    weapon->SetWeaponLethal();
    weapon->OnTriggerEnter(theirs->_stickmanCollider.Get());
    EXPECT_FALSE(theirs->GetDieStatus());
    weapon->OnTriggerEnter(mine->_stickmanCollider.Get());
    EXPECT_TRUE(mine->GetDieStatus());
    weapon->SetWeaponNonLethal();
    EXPECT_FALSE(weapon->isLethal());
    weapon->PlayHitEffect();  // no effect: nothing to play
}

// The boss really reaches the crowd in front of it: each swing, played by the animator, kills
// stickmen standing where the crowd gathers, and leaves those behind it alone.
TEST_F(BossPartsTest, BothSwingsSweepThroughACrowdInFrontOfTheBoss) {
    for (const char* model : {"Bosses/Meadow/FirstBoss", "Bosses/Desert/SecondBoss",
                              "Bosses/Snow/SecondBoss", "Bosses/Candy/SecondBoss"}) {
        for (const char* swing : {BossPoseClip::SMASH_STATE, BossPoseClip::SWEEP_STATE}) {
            SCOPED_TRACE(std::string(model) + " " + swing);
            BossController* boss = Boss(model, {0.0f, 0.0f, 100.0f});
            // The fight's boss faces -z, towards the crowd, as in the segment.
            boss->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
            // A grid of stickmen over the ground from half a unit to four units in front of
            // it, and a few behind it.
            TestCrowd front = MakeCrowd(88, false, {0.0f, 0.0f, 100.0f});
            TestCrowd behind = MakeCrowd(10, false, {0.0f, 0.0f, 104.0f});
            for (const TestCrowd* crowd : {&front, &behind}) {
                for (size_t i = 0; i < crowd->visual->_stickmans.size(); ++i) {
                    SingleStickmanController* s = crowd->Stickman(i);
                    // Kinematic bodies are not pushed around by forces or contacts, so the grid
                    // keeps its shape until the blow lands.
                    s->_rigidBody->SetIsKinematic(true);
                    // Eleven columns run from x = -2.5 to 2.5, and the integer division i / 11
                    // picks the row. The 88 in front fill 8 rows, from z = -0.75 to -4.25 relative
                    // to their crowd; stickman 25 is in column 3, row 2, at (-1, -1.75). The 10
                    // behind make one incomplete row, which stays behind the boss because their
                    // crowd starts 4 units further along z.
                    const float x = -2.5f + 0.5f * static_cast<float>(i % 11);
                    const float z = -0.75f - 0.5f * static_cast<float>(i / 11);
                    s->transform()->SetLocalPosition({x, 0.0f, z});
                }
            }
            h.Step(2, kFrame);
            boss->_animator->SetTrigger(swing);
            h.Step(120, kFrame);
            // Of the 88 in front, between 3 and 30 may fall: enough to show that the weapon's path
            // crosses the crowd, yet well under half of it.
            EXPECT_GE(front.brain->removedCount, 3);
            EXPECT_LE(front.brain->removedCount, 30) << "a blow is not a wipe-out";
            EXPECT_EQ(behind.brain->removedCount, 0);
            for (GameObject* go : {boss->gameObject(), front.root, behind.root})
                Object::Destroy(go);
            // Steps a frame after the destroys, before the next pass builds its boss and crowds in
            // the same place.
            h.Step(1, kFrame);
        }
    }
}

TEST_F(BossPartsTest, TheHealthBarJumpsOrSlidesToItsFraction) {
    GameObject* go = GameObject::Create("HP");
    go->SetActive(false);
    auto* fill = go->AddComponent<Image>();
    auto* bar = go->AddComponent<HPBarVisual>();
    bar->_mainBar = fill;
    // A starting value other than 1, so the full bar checked below must come from the component
    // and not from the image's own state.
    fill->SetFillAmount(0.3f);
    go->SetActive(true);
    h.Step(1, kFrame);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f) << "starts full";

    bar->SetBar(0.25f, false);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    bar->SetBar(0.75f, true);
    // The stored fraction takes the target at once while the visible fill is still on its way, so
    // the two differ during a slide.
    EXPECT_FLOAT_EQ(bar->_currentPercent, 0.75f);
    // After 0.1 s the slide is under way and the scale is raised; after 0.3 s in all, both have
    // settled.
    h.Step(6, kFrame);
    EXPECT_GT(fill->fillAmount(), 0.25f);
    EXPECT_LT(fill->fillAmount(), 0.75f);
    EXPECT_GT(go->transform()->localScale().x, 1.0f) << "punched";
    h.Step(12, kFrame);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.75f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
    // An undefined fraction must show an empty bar and not reach the image as NaN.
    bar->SetBar(NAN, false);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(BossPartsTest, ThePickedZoneFlashesEightTimesWhileTheGameIsFrozen) {
    GameObject* go = GameObject::Create("Board");
    go->SetActive(false);
    auto* board = go->AddComponent<BossAddStickmanBoardVisual>();
    std::vector<Image*> flashes;
    std::vector<Text*> texts;
    for (int i = 0; i < 4; ++i) {
        GameObject* zone = GameObject::Create("Zone");
        zone->transform()->SetParent(go->transform(), false);
        flashes.push_back(zone->AddComponent<Image>());
        texts.push_back(zone->AddComponent<Text>());
        // Zones are added in order, so the index given to PickSegment is also the index into
        // flashes and texts.
        board->_scoreSegments.push_back({flashes.back(), texts.back()});
    }
    go->SetActive(true);
    h.Step(1, kFrame);
    for (Image* flash : flashes)
        EXPECT_FLOAT_EQ(flash->color().a, 0.0f);

    // With the time scale at zero, scaled time stands still, so the flash can advance only on
    // unscaled time.
    Time::SetTimeScale(0.0f);
    board->PickSegment(2);
    board->PickSegment(7);  // no such zone: logged, nothing flashes
    EXPECT_TRUE(h.Logged("no segment 7"));
    // Eight fades of 0.1 s back and forth: lit at odd tenths, dark and white at the end.
    h.Step(6, kFrame);
    // Six frames are 0.1 s, the end of the first fade: the image is fully lit and the text's red
    // has dropped to 0. The neighbouring zone must stay dark.
    EXPECT_NEAR(flashes[2]->color().a, 1.0f, 0.05f);
    EXPECT_NEAR(texts[2]->color().r, 0.0f, 0.05f);
    EXPECT_FLOAT_EQ(flashes[1]->color().a, 0.0f);
    // Fifty frames in all are about 0.83 s, just past the 8 x 0.1 s of the flash. An even number
    // of fades ends where it began.
    h.Step(44, kFrame);
    EXPECT_FLOAT_EQ(flashes[2]->color().a, 0.0f);
    EXPECT_FLOAT_EQ(texts[2]->color().r, 1.0f);
    // The time scale is static, so it is put back by hand. Failed EXPECT checks do not leave the
    // test early, so this line is still reached after them.
    Time::SetTimeScale(1.0f);
}

}  // namespace
