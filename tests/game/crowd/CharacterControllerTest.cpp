/*
 * Tests the crowd's brain in two settings: alone, with a fake visual and a fake enemy, and inside
 * the loaded play scene with its session. Orders go in as direct calls or as events on the hub.
 * Results are read from the fake's records, the follower's speed, the collider, the number
 * indicator and the brain's state. Objects built by hand stay inactive until their fields are
 * filled, since activating them wakes their components. In the play scene the saved upgrade must
 * be written before the load, because it sets the starting count.
 */
#include "game/crowd/CharacterController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/StickmanNumberIndicator.h"
#include "game/session/GameConstants.h"
#include "game/session/GameEventsManager.h"
#include "game/session/GameScenes.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "game/session/SaveManager.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/SplineFollower.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

// Stands in for the stickmen: remembers what the brain asked of it.
class FakeVisual : public AbstractStickmanGroupVisual {
public:
    // Filled from a braced list in SetGroupAttack, so the order of these fields must match the
    // order used there.
    struct AttackCall {
        AbstractStickmansBrain* target;
        int layer;
        bool isRange;
        int arrows;
        float shootTime;
    };
    std::vector<int> numbers;
    std::vector<bool> types;
    std::vector<AttackCall> attacks;
    int movingCalls = 0;

    // The base still gets the call, so whatever it keeps about the group's type stays in step with
    // the record.
    void SetGroupStickmanType(bool isRange) override {
        AbstractStickmanGroupVisual::SetGroupStickmanType(isRange);
        types.push_back(isRange);
    }
    void UpdateGroupNumber(int stickmanNumber, bool) override { numbers.push_back(stickmanNumber); }
    void ClearGroup() override {}
    void SetGroupIdle() override {}
    void SetGroupMoving() override { ++movingCalls; }
    void SetGroupAttack(AbstractStickmansBrain* target, int attackLayer, bool isRange,
                        int arrowsNumber, float shootTime) override {
        attacks.push_back({target, attackLayer, isRange, arrowsNumber, shootTime});
    }
    void SetGroupDie() override {}
    // The fake has no stickmen to pick from, so its own position serves as the point to attack.
    Vector3 GetAttackTarget() const override { return transform()->position(); }
};

// An enemy group as far as the fight goes: it stands idle when the player's crowd is wiped out.
class FakeEnemy : public AbstractStickmansBrain {
public:
    int celebrations = 0;
    // Going idle here is what lets a test see that news of the player's death arrived; the counter
    // shows how often.
    void Celebrrate() override {
        ++celebrations;
        SetGroupIdle();
    }
    // Puts the enemy into the fight and subscribes it to the player's death. An enemy that skips
    // this is not told when the crowd dies and won't celebrate.
    void Notice(AbstractStickmansBrain& player) {
        _currentState = BrainState::Attack;
        player.OnGroupDie.AddListener(Callback<>(this, &FakeEnemy::Celebrrate));
    }
};

using State = AbstractStickmansBrain::BrainState;

GameObject* Child(GameObject* parent, const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
}

// Gives a crowd without art a fake visual and a count it can be read from.
void AddFakeArt(GameObject* player) {
    // Passing true includes inactive children, so art that is merely switched off isn't doubled.
    // It also makes a second call harmless, as it finds the first call's fakes.
    if (player->GetComponentInChildren<AbstractStickmanGroupVisual>(true) == nullptr)
        Child(player, "StickmanGroup")->AddComponent<FakeVisual>();
    if (player->GetComponentInChildren<StickmanNumberIndicator>(true) == nullptr) {
        GameObject* go = Child(player, "NumberIndicator");
        // This is the object's own flag, not its parent's. Under a player that is still inactive
        // it is put back to true, and the indicator wakes together with the player.
        const bool awake = go->activeSelf();
        go->SetActive(false);  // wired before it wakes
        go->AddComponent<StickmanNumberIndicator>()->_stickmanNumberText =
            go->AddComponent<TextMesh>();
        go->SetActive(awake);
    }
}

// Without an indicator this returns an empty text, so a comparison fails with a readable message
// instead of a crash.
std::string IndicatorText(const CharacterController& crowd) {
    const auto* indicator =
        crowd.gameObject()->GetComponentInChildren<StickmanNumberIndicator>(true);
    return indicator != nullptr ? indicator->_stickmanNumberText.Get()->text() : "";
}

// A crowd on its own, outside a play session.
class CharacterControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = GameObject::Create("Player");
        player->SetActive(false);  // wired before it wakes, as the scene's builder does
        player->SetTag(GameConstants::PLAYER_TAG);
        player->SetLayer(GameConstants::PLAYER_MAIN_LAYER);
        crowd = player->AddComponent<CharacterController>();
        movement = player->AddComponent<CharacterMovementController>();
        effects = player->AddComponent<CharacterEffectController>();
        follower = player->AddComponent<SplineFollower>();
        collider = player->AddComponent<SphereCollider>();
        collider->SetIsTrigger(true);
        player->AddComponent<Rigidbody>()->SetIsKinematic(true);
        AddFakeArt(player);
        visual = player->GetComponentInChildren<FakeVisual>(true);
        // These references are set by hand because no scene builder runs here. The move target and
        // the camera target are plain empty children.
        movement->_stickmanMoveTarget = Child(player, "StickmanMoveTarget");
        movement->_stickmanParent = visual->gameObject();
        movement->_cameraTarget = Child(player, "CameraTarget");
        // This speed and the 0.6 s attack time below are the values later tests look for in the
        // follower and in the recorded attacks.
        movement->_moveForwardSpeed = 13.0f;
        crowd->_movementController = movement;
        crowd->_characterEffectController = effects;
        crowd->_collider = collider;
        crowd->_timePerAttack = 0.6f;
        player->SetActive(true);
        h.Step();  // starts with one stickman: there is no player data
    }

    // Sends the difference through the normal update, so collider, visual and indicator change as
    // in play. Going from 1 to 12 adds 11, and going from 5000 to 30 adds -4970.
    void SetCount(int count) {
        crowd->UpdateStickmanNumber(count - crowd->GetNumberOfStickman(), true);
    }
    // What a multiplier gate does when the crowd touches it.
    void PassGate(int number) {
        // A busy crowd ignores the gate without any error, so a test has to read the count to
        // learn whether the gate worked.
        if (crowd->GetIsBusyStatus()) return;
        crowd->SetCharacterBusy();
        crowd->UpdateStickmanNumber(number, true);
    }
    FakeEnemy* MakeEnemy(int count) {
        auto* enemy = GameObject::Create("Enemy")->AddComponent<FakeEnemy>();
        // Written straight to the field, because this enemy has no visual or indicator to bring up
        // to date.
        enemy->_numberOfStickman = count;
        return enemy;
    }

    EngineHarness h;
    GameObject* player = nullptr;
    CharacterController* crowd = nullptr;
    CharacterMovementController* movement = nullptr;
    CharacterEffectController* effects = nullptr;
    SplineFollower* follower = nullptr;
    SphereCollider* collider = nullptr;
    FakeVisual* visual = nullptr;
};

TEST_F(CharacterControllerTest, ColliderAndLateralLimitFollowTheCrowdSize) {
    struct Case {
        int count;
        float radius, limit;
    };
    // The radius is half the square root of count / pi, kept between 1 and 15, and the limit is
    // 5.5 minus the radius but at least 1.5. For 200 stickmen, 200 / pi is 63.66, its root 7.979,
    // the radius 3.9894 and the limit 1.5106. At 12 the formula gives 0.977, which is raised to 1;
    // at 5000 it gives 19.9, which is cut to 15.
    const Case cases[] = {{1, 1.0f, 4.5f},         {12, 1.0f, 4.5f},     {13, 1.0171f, 4.4829f},
                          {200, 3.9894f, 1.5106f}, {400, 5.6419f, 1.5f}, {5000, 15.0f, 1.5f},
                          {30, 1.5451f, 3.9549f}};
    // One crowd goes through all the cases in turn, so the step from 5000 to 30 also checks that
    // it can shrink.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        SetCount(c.count);
        EXPECT_NEAR(collider->radius(), c.radius, 1e-3f);
        EXPECT_NEAR(crowd->GetColliderSize(), c.radius, 1e-3f);
        h.Step(20);  // the limit eases over 0.3 s
        EXPECT_NEAR(movement->GetHorizontalMoveLimit(), c.limit, 1e-3f);
    }
    // Stickmen dying one by one shrink it too.
    SetCount(200);
    // Each call takes one from the count without naming a stickman, and the collider has to
    // follow. 200 - 100 leaves 100, with a radius of 2.8209.
    for (int i = 0; i < 100; ++i)
        crowd->RemoveSingleStickman(nullptr);
    EXPECT_NEAR(collider->radius(), CharacterController::ColliderRadiusFor(100), 1e-5f);
    EXPECT_NEAR(collider->radius(), 2.8209f, 1e-3f);
}

// The radius function is static, so this needs neither a crowd nor an engine. Counts below zero
// matter because the formula takes a square root, which has no real value there.
TEST(CharacterControllerRadiusTest, ACountAtOrBelowZeroKeepsTheSmallestCollider) {
    for (int count : {0, -1, -50})
        EXPECT_EQ(CharacterController::ColliderRadiusFor(count), 1.0f) << count;
}

TEST_F(CharacterControllerTest, OnlyAPositiveChangeAnnouncesGrowthButEveryChangeResizes) {
    // Moved off the player's origin, so the announced place shows whether it came from the visual
    // or from the player.
    visual->transform()->SetLocalPosition({1.0f, 0.0f, 0.0f});
    std::vector<std::pair<int, Vector3>> multiplied;
    int spawned = 0;
    crowd->OnMultiplyStickmans.AddListener(
        Callback<int, Vector3>([&](int n, Vector3 at) { multiplied.emplace_back(n, at); }));
    crowd->OnSpawnNewStickman.AddListener(Callback<>([&] { ++spawned; }));

    struct Case {
        int adding;
        bool announced;
    };
    // The zero case proves that resizing doesn't depend on a change. The collider still has the
    // radius for 225 from the pass before, about 4.23, and must come back to 3.99 for 200.
    for (const Case c : {Case{25, true}, Case{0, false}, Case{-3, false}}) {
        SCOPED_TRACE(c.adding);
        multiplied.clear();
        spawned = 0;
        crowd->_numberOfStickman = 200;  // changed behind the brain's back: the call resizes
        crowd->UpdateStickmanNumber(c.adding, true);
        EXPECT_EQ(crowd->GetNumberOfStickman(), 200 + c.adding);
        EXPECT_NEAR(collider->radius(), CharacterController::ColliderRadiusFor(200 + c.adding),
                    1e-5f);
        EXPECT_EQ(visual->numbers.back(), 200 + c.adding);
        EXPECT_EQ(IndicatorText(*crowd), std::to_string(200 + c.adding));
        if (c.announced) {
            ASSERT_EQ(multiplied.size(), 1u);
            EXPECT_EQ(multiplied[0].first, c.adding);
            EXPECT_EQ(multiplied[0].second, Vector3(1.0f, 0.0f, 0.0f)) << "at the stickmen";
            EXPECT_EQ(spawned, 1);
        } else {
            EXPECT_TRUE(multiplied.empty());
            EXPECT_EQ(spawned, 0);
        }
    }
}

TEST_F(CharacterControllerTest, AfterAGateFurtherGatesAreIgnoredForHalfASecondOfGameTime) {
    SetCount(10);
    // Takes the crowd from 10 to 20 and starts the busy wait. SetCount above doesn't go through
    // the gate, so it leaves the crowd free.
    PassGate(10);
    EXPECT_TRUE(crowd->GetIsBusyStatus());
    h.Step(18, 0.02f);  // 0.36 s
    PassGate(50);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 20) << "the second gate came too soon";

    // Frozen game time does not run the wait down.
    Time::SetTimeScale(0.0f);
    // 60 frames are 1.2 s of real time, more than twice the wait, so a timer running on real time
    // would have ended it.
    h.Step(60, 0.02f);
    EXPECT_TRUE(crowd->GetIsBusyStatus());
    Time::SetTimeScale(1.0f);

    // The wait goes on from the 0.36 s reached before the freeze: 18 + 6 frames are 0.48 s, and
    // two more make 0.52 s.
    h.Step(6, 0.02f);  // 0.48 s
    EXPECT_TRUE(crowd->GetIsBusyStatus());
    h.Step(2, 0.02f);  // 0.52 s
    EXPECT_FALSE(crowd->GetIsBusyStatus());
    // The result of 25 is 20 + 5, so the gate of 50 that came too soon was dropped and not saved
    // up.
    PassGate(5);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 25);
}

TEST_F(CharacterControllerTest, TheHubDrivesTheCrowdUntilItsHandlersAreTakenBack) {
    auto* hub = GameEventsManager::Instance();
    hub->TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
    EXPECT_EQ(crowd->GetBrainState(), State::Run);
    EXPECT_EQ(follower->followSpeed(), 13.0f);
    EXPECT_EQ(visual->movingCalls, 1);

    for (GamePlayEvents stop : {GamePlayEvents::OnLevelLose, GamePlayEvents::OnLevelWin}) {
        // Set moving again on each pass, so that the second event also has a running crowd to
        // stop.
        movement->StartMoveForward();
        hub->TriggerGamePlayEvent(stop);
        EXPECT_EQ(follower->followSpeed(), 0.0f);
        EXPECT_FALSE(movement->GetIsMovable());
        EXPECT_EQ(crowd->GetBrainState(), State::Run) << "stopping leaves the state alone";
    }

    movement->StartMoveForward();
    hub->TriggerGamePlayEvent(GamePlayEvents::OnReachEndLevel);
    EXPECT_EQ(follower->followSpeed(), 0.0f);
    EXPECT_TRUE(visual->_isStopControlling) << "the end segment takes the stickmen over";
    EXPECT_FALSE(crowd->_indicator.Get()->gameObject()->activeSelf());

    // What the crowd does when its object is destroyed, done while it still lives, so that a
    // handler left behind would show.
    crowd->OnDestroy();
    // Puts the state back to idle, so that a level start still being heard would show as a change
    // to Run.
    crowd->SetGroupIdle();
    for (GamePlayEvents id : {GamePlayEvents::OnLevelStarted, GamePlayEvents::OnLevelWin,
                              GamePlayEvents::OnLevelLose, GamePlayEvents::OnReachEndLevel}) {
        // The handlers set the speed to 13 or 0, so 7 can survive only if none of them runs.
        movement->ChangeGroupSpeed(7.0f);
        hub->TriggerGamePlayEvent(id);
        EXPECT_EQ(crowd->GetBrainState(), State::Idle) << static_cast<int>(id);
        EXPECT_EQ(follower->followSpeed(), 7.0f) << static_cast<int>(id);
    }
    EXPECT_EQ(visual->movingCalls, 1);
}

TEST_F(CharacterControllerTest, ARangerPadArmsTheCrowdWhileItKeepsRunning) {
    GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
    crowd->SetStickmanToRange();
    EXPECT_EQ(crowd->GetBrainState(), State::Attack);
    EXPECT_TRUE(crowd->GetIfIsRangeGroup());
    EXPECT_EQ(visual->types.back(), true);
    // The attack is recorded during the call itself, with no frame needed. It differs from a fight
    // in that it has no target and leaves speed and steering alone.
    ASSERT_EQ(visual->attacks.size(), 1u);
    const FakeVisual::AttackCall& shot = visual->attacks[0];
    EXPECT_EQ(shot.target, nullptr) << "arrows fly straight ahead";
    EXPECT_EQ(shot.layer, GameConstants::ENEMYLAYER);
    EXPECT_TRUE(shot.isRange);
    EXPECT_EQ(shot.arrows, 0);
    EXPECT_EQ(shot.shootTime, 0.6f);
    EXPECT_EQ(follower->followSpeed(), 13.0f) << "still running";
    EXPECT_TRUE(movement->GetIsMovable());
    EXPECT_FALSE(movement->GetIsFighting());

    // Back to normal means running again, so the visual gets a second order to move; the first
    // came with the level start.
    crowd->SetStickmanToNormal();
    EXPECT_EQ(crowd->GetBrainState(), State::Run);
    EXPECT_FALSE(crowd->GetIfIsRangeGroup());
    EXPECT_EQ(visual->types.back(), false);
    EXPECT_EQ(visual->movingCalls, 2);
    EXPECT_EQ(follower->followSpeed(), 13.0f);
}

TEST_F(CharacterControllerTest, AFightHoldsTheCrowdUntilTheEnemyGroupIsWipedOut) {
    GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
    FakeEnemy* enemy = MakeEnemy(3);
    crowd->Attack(enemy);
    EXPECT_EQ(crowd->GetBrainState(), State::Attack);
    // The follower slows down instead of stopping, while steering is switched off, so the player
    // can't pull the crowd out of the fight.
    EXPECT_EQ(follower->followSpeed(), 0.5f) << "creeps into the fight";
    EXPECT_FALSE(movement->GetIsMovable());
    EXPECT_TRUE(movement->GetIsFighting());
    ASSERT_EQ(visual->attacks.size(), 1u);
    EXPECT_EQ(visual->attacks[0].target, enemy);
    EXPECT_EQ(visual->attacks[0].layer, GameConstants::ENEMYLAYER);
    EXPECT_FALSE(visual->attacks[0].isRange);

    // Three minus three leaves the enemy group empty. Nothing is called on the crowd here, so its
    // return to running comes from the enemy's death alone.
    enemy->UpdateStickmanNumber(-3, false);
    EXPECT_EQ(crowd->GetBrainState(), State::Run);
    EXPECT_EQ(follower->followSpeed(), 13.0f);
    EXPECT_TRUE(movement->GetIsMovable());
    EXPECT_FALSE(movement->GetIsFighting());
}

TEST_F(CharacterControllerTest, AWoodenBoxSlowsTheCrowdAndDisarmsIt) {
    GameEventsManager::Instance()->TriggerGamePlayEvent(GamePlayEvents::OnLevelStarted);
    // Armed first, so that there is something for the box to take away.
    crowd->SetStickmanToRange();
    crowd->SlowDownGroupWhenHitBox();
    EXPECT_EQ(follower->followSpeed(), 5.0f);
    EXPECT_FALSE(crowd->GetIfIsRangeGroup());
    EXPECT_EQ(visual->types.back(), false);
    // Being in the Attack state and being a range group are kept apart: the box clears the second
    // and changes the speed, but not the state.
    EXPECT_EQ(crowd->GetBrainState(), State::Attack) << "the box leaves the state alone";
    crowd->ReleaseGroupAfterBreakBox();
    EXPECT_EQ(follower->followSpeed(), 13.0f);
}

TEST_F(CharacterControllerTest, TheTestKeyAddsStickmenOnlyInDevelopmentBuilds) {
    crowd->addingStickman = 25;
    for (bool development : {true, false}) {
        SCOPED_TRACE(development);
        Application::SetDevelopmentBuild(development);
        // Read anew on each pass, as the development pass leaves the crowd 25 larger.
        const int before = crowd->GetNumberOfStickman();
        Input::InjectKeyDown(KeyCode::A);
        h.Step(3);  // held: it counts once
        // The key has to come up before the next pass, or its key down would not count as a new
        // press there.
        Input::InjectKeyUp(KeyCode::A);
        h.Step();
        EXPECT_EQ(crowd->GetNumberOfStickman(), before + (development ? 25 : 0));
    }
}

// The crowd in the play scene, with a fake visual where its art is missing.
class PlaySceneCrowdTest : public PlaySceneTestBase {
protected:
    CharacterController* Open(int unitLevel) {
        // Must be saved before the scene loads, as the crowd takes its starting size from it: the
        // level plus one.
        SaveManager::PlayerUpgradeData->UnitUpgradeLevel = unitLevel;
        SaveManager::SavePlayerUpgrades();
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        // Each load makes a new session, so the pointer is fetched again here. One kept from an
        // earlier Open would belong to the scene that is gone.
        session = PlaySceneController::Instance();
        CharacterController* crowd = session->GetCharacterController();
        // Added between the load and the first step, so that the visual and the indicator are in
        // place when the crowd starts.
        AddFakeArt(crowd->gameObject());
        h.Step();  // the crowd starts
        return crowd;
    }
    // The press is held for two frames and then released, with one more frame for the scene to
    // take in the release.
    void Tap() {
        Input::InjectPointerDown(0, {540.0f, 500.0f});
        h.Step(2);
        Input::InjectPointerUp(0);
        h.Step();
    }

    EngineHarness h;
    PlaySceneController* session = nullptr;
};

TEST_F(PlaySceneCrowdTest, TheUnitUpgradeSetsTheStartingCrowdAndABoughtUnitJoinsIt) {
    // Level 4 gives 4 + 1 = 5 stickmen.
    CharacterController* crowd = Open(4);
    EXPECT_EQ(crowd->GetNumberOfStickman(), 5);
    EXPECT_EQ(IndicatorText(*crowd), "5");
    // The bought unit reaches the living crowd and its indicator at once, without a reload or even
    // a frame in between.
    session->GetPlayerData()->UpgradeUnit();
    EXPECT_EQ(crowd->GetNumberOfStickman(), 6);
    EXPECT_EQ(IndicatorText(*crowd), "6");
}

TEST_F(PlaySceneCrowdTest, AWipedOutCrowdDisappearsAndLosesTheLevelUnlessItReachedTheEnd) {
    for (bool reachedEnd : {false, true}) {
        SCOPED_TRACE(reachedEnd);
        // Upgrade level 2 starts three stickmen, which is why three removals below wipe the crowd
        // out.
        CharacterController* crowd = Open(2);
        Tap();
        auto* enemy = GameObject::Create("Enemy")->AddComponent<FakeEnemy>();
        enemy->_numberOfStickman = 10;
        // The enemy has to be listening before the crowd dies, or there would be no celebration to
        // count.
        enemy->Notice(*crowd);
        crowd->Attack(enemy);
        // Must come before the deaths, because having reached the end is what keeps a wiped-out
        // crowd from losing the level.
        if (reachedEnd) session->PlayerReachEndLevel();

        for (int i = 0; i < 3; ++i)
            crowd->RemoveSingleStickman(nullptr);
        crowd->Die();  // a second death request changes nothing
        EXPECT_EQ(crowd->GetBrainState(), State::Died);
        // One celebration after two death requests shows that the death event went out a single
        // time.
        EXPECT_EQ(enemy->celebrations, 1);
        EXPECT_EQ(enemy->GetBrainState(), State::Idle);
        EXPECT_FALSE(crowd->_indicator.Get()->gameObject()->activeSelf());
        EXPECT_EQ(crowd->GetComponent<SplineFollower>()->followSpeed(), 0.0f);

        // The crowd stays in place for about half a second after its death: still there at 0.44 s,
        // gone at 0.52 s. The level is not lost any sooner either.
        h.Step(22, 0.02f);  // 0.44 s
        EXPECT_TRUE(crowd->gameObject()->activeSelf());
        EXPECT_FALSE(session->IsLevelEnded());
        h.Step(4, 0.02f);  // 0.52 s
        EXPECT_FALSE(crowd->gameObject()->activeSelf());
        EXPECT_EQ(session->IsLevelEnded(), !reachedEnd);
        EXPECT_FALSE(session->GetRewardData()->IsWin);
        h.Step(2);
        // The lose scene needs a couple of frames to appear. On the second pass its absence
        // counts, since loading the play scene again has replaced the one from the first.
        EXPECT_EQ(GameObject::Find("LoseSceneController") != nullptr, !reachedEnd);
    }
}

TEST_F(PlaySceneCrowdTest, TheSceneWiresARunningCrowd) {
    CharacterController* crowd = Open(0);
    GameObject* player = crowd->gameObject();
    EXPECT_EQ(player->tag(), GameConstants::PLAYER_TAG);
    EXPECT_EQ(player->layer(), GameConstants::PLAYER_MAIN_LAYER);
    EXPECT_TRUE(crowd->_collider.Get()->isTrigger());
    EXPECT_TRUE(player->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(6, 11));
    // Layer 7 is the one the player's arrows fly on, so they pass through whatever is on layer 6.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 6));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 8)) << "the crowds still fight";

    PlayerData* data = session->GetPlayerData();
    // An ASSERT, because the current colour index checked below is 5 and needs a list of at least
    // six.
    ASSERT_GE(data->_stickmanColors.size(), 6u);
    for (const auto& color : data->_stickmanColors) {
        EXPECT_TRUE(color->HasColor("_HColor") && color->HasColor("_SColor")) << color->name();
    }
    EXPECT_EQ(data->GetCurrentColorIndex(), 5);
    EXPECT_NE(data->GetCurrentColor()->color(), Color::white()) << "the saved default is a colour";

    const float z = player->transform()->position().z;
    h.Step(30);
    // Compared exactly and not within a margin, as a waiting crowd must not creep forward at all.
    EXPECT_EQ(player->transform()->position().z, z) << "the crowd stands in the menu";
    Tap();
    h.Step(30);
    EXPECT_GT(player->transform()->position().z, z + 5.0f) << "the first touch sets it running";
}

}  // namespace
