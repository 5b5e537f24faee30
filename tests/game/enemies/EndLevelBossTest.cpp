// The boss fight in the real play scene, headless: the crowd runs the boss fixture's short road
// (tests/fixtures/boss: a +30 gate, then the boss segment with a 10 s fight and an attack every
// 2 s) at stage 4, meets the bonus board and fights.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/crowd/CharacterController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/enemies/BossAddStickmanBoardVisual.h"
#include "game/enemies/BossController.h"
#include "game/enemies/BossPoseClip.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/HPBarVisual.h"
#include "game/level/LevelMaker.h"
#include "game/session/PlaySceneController.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tests/game/session/PlaySceneTestBase.h"

namespace {

namespace fs = std::filesystem;

// Frame length for everything outside the timed fights; at 1/60 s a wait of n frames covers n / 60
// s of real time, so 30 frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kStep = 0.02f;  // one physics step a frame

std::string Fixture() {
    return std::string(STICKFOLK_SOURCE_DIR) + "/tests/fixtures/boss";
}

// The overlay lays the fixture's level data over the game's own assets, and the fixed seed keeps a
// run's random choices the same from one run to the next.
Engine::Options WithAssets(const std::string& overlay) {
    Engine::Options options;
    options.assetOverlay = overlay;
    options.seed = 7;
    return options;
}

// Shared driver for the fights. A test calls Arrive, then Pick, then RunToFight, in that order:
// Arrive fills `session` and `boss`, which the other helpers dereference unchecked, and the game
// stands still at the board until Pick has clicked its button. After that a test steps the harness
// itself and reads the boss's state, the reward data and the analytics file.
class BossFightTest : public PlaySceneTestBase {
protected:
    explicit BossFightTest(const std::string& overlay = Fixture()) : h(WithAssets(overlay)) {}

    // Opens stage 4 with `unitLevel` bought, starts the run and lets the crowd reach the boss.
    EndLevelBoss* Arrive(int unitLevel) {
        // Both saves are written before the scene loads, so that the session opens on stage 4 with
        // the wanted upgrade.
        PlayerPrefs::SetString(
            "PlayerProgress",
            R"({"SaveName":"PlayerProgress","UnlockedLevel":4,"TimePlayedPerLevel":1})");
        // The crowd starts with `unitLevel` + 1 stickmen and the gate adds 30: level 0 arrives
        // with 31, level 20 with 51 and level 99 with 130.
        PlayerPrefs::SetString("PlayerUpgrades",
                               R"({"SaveName":"PlayerUpgrades","UnitUpgradeLevel":)" +
                                   std::to_string(unitLevel) +
                                   R"(,"IncomeUpgradeLevel":0,"CurrentColor":5})");
        h.LoadScene(PlaySceneController::GAMEPLAY_SCENE);
        session = PlaySceneController::Instance();
        // A function that returns a value can't use ASSERT, so each failed check is recorded with
        // EXPECT and a null pointer is returned; the tests stop on it with ASSERT_NE.
        EXPECT_NE(session, nullptr);
        if (session == nullptr) return nullptr;
        // The cast gives null when the stage ends in something other than a boss, which would mean
        // that the fixture's level was not the one loaded.
        boss =
            dynamic_cast<EndLevelBoss*>(session->GetLevelMakerController()->endLevelController());
        EXPECT_NE(boss, nullptr);
        if (boss == nullptr) return nullptr;
        h.Step(30, kFrame);
        // The press is held for two frames before its release, so that the game sees it as down
        // for whole frames; this touch is what starts the run.
        Input::InjectPointerDown(0, {540.0f, 700.0f});
        h.Step(2, kFrame);
        Input::InjectPointerUp(0);
        // Allows 15 s of frames for the road. On a timeout the boss is still returned, with the
        // failure already recorded.
        EXPECT_TRUE(h.RunUntil([&] { return boss->isEndLevelStarted(); }, 900, kFrame));
        return boss;
    }

    // Stops the arrow at `angle` and taps the board's button.
    void Pick(float angle) {
        // The swing is a tween on this transform, so it is killed before the angle is set; left
        // alive it could write its own angle over this one. The angle decides the bonus: in these
        // tests 60 gives 80 stickmen, 45 and 80 give 40, and 100 gives 10.
        Transform* arrow = boss->_stickmanArrow->transform();
        DOTween::Kill(arrow);
        arrow->SetLocalEulerAngles({0.0f, 0.0f, angle});
        boss->_tapToChooseButton->Click();
    }

    // Gives the boss up to 10 s to begin after the board closes; false means that the time ran
    // out.
    bool RunToFight() {
        return h.RunUntil([&] { return boss->isFighting(); }, 600, kFrame);
    }

    // Adds up the attack triggers the animator has recorded since it was created. The total only
    // grows, so a caller finds a new attack by comparing it with an earlier value.
    int Attacks() const {
        const Animator* animator = boss->_boss->_animator.Get();
        return animator->CountCalls(Animator::Call::Kind::SetTrigger, BossPoseClip::SMASH_STATE) +
               animator->CountCalls(Animator::Call::Kind::SetTrigger, BossPoseClip::SWEEP_STATE);
    }

    // Counts from the boss's own list and not from the crowd, so a stickman that was destroyed or
    // switched off drops out whatever the crowd's counter says.
    int CollectedStanding() const {
        int n = 0;
        for (const Ref<SingleStickmanController>& s : boss->_stickmanControllers)
            n += s && s->gameObject()->activeInHierarchy() ? 1 : 0;
        return n;
    }

    // Reads the analytics log back, one JSON object a line, and keeps the entries of one event in
    // the order they were written. A file that can't be opened gives an empty list.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        std::ifstream in(fs::path(h.dataDir()) / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off a broken line parses to a discarded value, which
            // is_object() turns away.
            const auto e = nlohmann::json::parse(line, nullptr, false);
            if (e.is_object() && e["event"] == name) out.push_back(e);
        }
        return out;
    }

    EngineHarness h;
    PlaySceneController* session = nullptr;
    EndLevelBoss* boss = nullptr;
};

TEST_F(BossFightTest, TheBoardFreezesTheGameAndOnlyTheFirstTapPicks) {
    ASSERT_NE(Arrive(0), nullptr);
    EXPECT_TRUE(session->GetRewardData()->ReachedEndLevel);
    const int arrived = session->GetCharacterController()->GetNumberOfStickman();
    // One starting stickman plus the gate's 30.
    EXPECT_EQ(arrived, 31);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(boss->_bonusStickmanCanvas->gameObject()->activeInHierarchy());
    // The arrow swings while the game stands still, and the boss waits.
    const float before = boss->_stickmanArrow->transform()->localEulerAngles().z;
    const Vector3 bossAt = boss->_boss->transform()->position();
    // These 12 frames are 0.2 s of real time at time scale 0: the arrow must ignore the scale,
    // while the boss must not move at all.
    h.Step(12, kFrame);
    EXPECT_NE(boss->_stickmanArrow->transform()->localEulerAngles().z, before);
    EXPECT_EQ(boss->_boss->transform()->position(), bossAt);
    EXPECT_FALSE(boss->_bossHP->gameObject()->activeSelf());

    Pick(60.0f);
    // Angle 60 falls in the board's segment 2, worth 80, and that segment's flash shows the
    // choice.
    EXPECT_EQ(boss->_bonusUnit, 80);
    EXPECT_TRUE(
        DOTween::IsTweening(boss->_bonusStickmanCanvas->_scoreSegments[2].FlashImage.Get()));
    EXPECT_TRUE(boss->_bossHP->gameObject()->activeSelf());
    // A second tap, whatever the arrow shows, changes nothing.
    Pick(100.0f);
    EXPECT_EQ(boss->_bonusUnit, 80);
    EXPECT_FALSE(
        DOTween::IsTweening(boss->_bonusStickmanCanvas->_scoreSegments[0].FlashImage.Get()));

    // 0.6 s of real time later the game runs again with the bonus in the crowd.
    h.Step(30, kFrame);
    // 30 frames make 0.5 s, still inside the pause; the next 10 bring it to about 0.67 s, just
    // past 0.6 s.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    h.Step(10, kFrame);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(session->GetCharacterController()->GetNumberOfStickman(), arrived + 80);
    EXPECT_FALSE(boss->_bonusStickmanCanvas->gameObject()->activeInHierarchy());
    ASSERT_TRUE(RunToFight());
    // The boss collects the whole crowd at the start of the fight, bonus included: 31 + 80 = 111.
    EXPECT_EQ(static_cast<int>(boss->_stickmanControllers.size()), arrived + 80);
    EXPECT_TRUE(boss->_endGameCamera->activeInHierarchy());
}

// Survive 10 s, an attack every 2 s: the first attack about 1 s into the fight, then one every
// 2 s, the boss dead at 10 s and the win 2 s later, with the survivors it collected.
TEST_F(BossFightTest, TheFightTimerIsTheBossesHealthAndAttacksComeAtTheInterval) {
    // Level 99 and the bonus of 10 make 140 stickmen, enough to outlive the boss's blows so that
    // the timer, and not a lost crowd, ends the fight.
    ASSERT_NE(Arrive(99), nullptr);
    Pick(100.0f);
    ASSERT_TRUE(RunToFight());
    const float start = Time::time();
    std::vector<float> attacks;
    // -1 stands for "not yet", so each moment is stored once, and a fight without a win fails the
    // checks below with a negative time.
    float died = -1.0f, won = -1.0f;
    int seen = Attacks();
    float lastBar = 1.0f;
    int barChanges = 0;
    // 800 steps of 0.02 s are 16 s, which leaves room past the win expected at 12 s.
    for (int i = 0; i < 800 && won < 0.0f; ++i) {
        h.Step(1, kStep);
        const float t = Time::time() - start;
        if (Attacks() != seen) {
            attacks.push_back(t);
            seen = Attacks();
        }
        // The bar moves in jumps, so only changed values are counted, and each has to be lower
        // than the one before.
        const float bar = boss->_bossHP->_currentPercent;
        if (bar != lastBar) {
            ++barChanges;
            EXPECT_LT(bar, lastBar);
            lastBar = bar;
        }
        if (died < 0.0f && boss->isBossDead()) died = t;
        if (session->IsLevelEnded()) won = t;
    }
    // Attacks at about 1, 3, 5, 7 and 9 s fit in before the boss dies; four are enough to check
    // the gaps between them.
    ASSERT_GE(attacks.size(), 4u);
    EXPECT_NEAR(attacks[0], 1.0f, 0.05f);
    for (size_t i = 1; i < attacks.size(); ++i)
        EXPECT_NEAR(attacks[i] - attacks[i - 1], 2.0f + kStep, 0.03f) << i;
    EXPECT_NEAR(died, 10.0f, 0.05f);
    EXPECT_EQ(lastBar, 0.0f);
    // Even at the slowest pace, 1.5 s a change, 10 s hold six whole changes.
    EXPECT_GE(barChanges, 6) << "a new fraction every 1 to 1.5 s, then 0";
    EXPECT_NEAR(won, 12.0f, 0.05f);
    // The trigger must not be repeated in the 2 s between the death and the win.
    EXPECT_EQ(boss->_boss->_animator->CountCalls(Animator::Call::Kind::SetTrigger, "Die"), 1);

    const RewardData& reward = *session->GetRewardData();
    EXPECT_TRUE(reward.IsWin);
    EXPECT_EQ(reward.GameEndLevelType, EndLevelType::boss);
    EXPECT_EQ(reward.BonusUnit, 10);
    EXPECT_EQ(reward.UnitLeft, CollectedStanding());
    EXPECT_GT(reward.UnitLeft, 0);
    EXPECT_LT(reward.UnitLeft, 100 + 30 + 10) << "the boss's blows killed some";
    ASSERT_EQ(Events("Gameplay_Win_Stage_4").size(), 1u);
}

TEST_F(BossFightTest, ACrowdWipedOutLosesOneAndAHalfSecondsLaterAndOnlyOnce) {
    ASSERT_NE(Arrive(0), nullptr);
    Pick(45.0f);
    ASSERT_TRUE(RunToFight());
    // 0.2 s into the fight the first attack, due at about 1 s, has not come, so the deaths below
    // are the test's own.
    h.Step(10, kStep);
    // Kills all the collected stickmen through their own death call, so the boss has to notice the
    // loss by itself.
    for (const Ref<SingleStickmanController>& s : boss->_stickmanControllers) {
        if (SingleStickmanController* stickman = s.Get()) stickman->SetStickmanDie(false);
    }
    ASSERT_TRUE(h.RunUntil([&] { return boss->isCrowdDead(); }, 5, kStep));
    const float dead = Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return session->IsLevelEnded(); }, 200, kStep));
    EXPECT_NEAR(Time::time() - dead, 1.5f, 0.05f);
    EXPECT_FALSE(boss->isBossDead());

    const RewardData& reward = *session->GetRewardData();
    EXPECT_FALSE(reward.IsWin);
    EXPECT_EQ(reward.GameEndLevelType, EndLevelType::boss);
    EXPECT_EQ(reward.BonusUnit, 40);
    // The boss's timer no longer runs: no win after the fight's time.
    h.Step(700, kStep);
    // The 700 steps are 14 s, beyond both the 10 s fight and the 2 s wait for a win. `reward`
    // refers to the session's live data, so a late win would show here.
    EXPECT_FALSE(reward.IsWin);
    const auto losses = Events("Gameplay_Lose_Stage_4");
    ASSERT_EQ(losses.size(), 1u);
    EXPECT_EQ(losses[0]["params"]["status"], "boss") << losses[0].dump();
    EXPECT_EQ(losses[0]["params"]["bonus_unit"], 40) << losses[0].dump();
    EXPECT_TRUE(Events("Gameplay_Win_Stage_4").empty());
}

TEST_F(BossFightTest, UnitsLeftCountOnlyTheStickmenCollectedAtTheStartThatStillStand) {
    ASSERT_NE(Arrive(20), nullptr);
    Pick(80.0f);
    ASSERT_TRUE(RunToFight());
    const int collected = static_cast<int>(boss->_stickmanControllers.size());
    // 21 bought, 30 from the gate and 40 from the board: 91.
    ASSERT_EQ(collected, 21 + 30 + 40);
    h.Step(5, kStep);
    // Three leave the fight without the crowd's count knowing (put away by hand): the units
    // left are the collected stickmen still standing, not the crowd's count.
    for (size_t i = 0; i < 3; ++i)
        boss->_stickmanControllers[i]->gameObject()->SetActive(false);
    ASSERT_TRUE(h.RunUntil([&] { return session->IsLevelEnded(); }, 900, kStep));
    const int standing = CollectedStanding();
    EXPECT_EQ(session->GetRewardData()->UnitLeft, standing);
    // Switching the three off by hand went past the crowd's counter, so it stays three above the
    // number standing.
    EXPECT_EQ(session->GetCharacterController()->GetNumberOfStickman(), standing + 3);
    EXPECT_LT(standing, collected - 3) << "the boss's blows killed some too";
}

TEST_F(BossFightTest, ALargeCrowdIsSteeredTwoHundredAStepFromWhereTheLastStepStopped) {
    ASSERT_NE(Arrive(299), nullptr);
    Pick(80.0f);
    ASSERT_TRUE(RunToFight());
    // 300 + 30 + 40 make 370 stickmen. The size has to lie above 200 and at most 400, so that one
    // pass over the crowd takes exactly two steps.
    const size_t count = boss->_stickmanControllers.size();
    ASSERT_GT(count, 200u);
    ASSERT_LE(count, 400u);
    // Each visited stickman turns a little towards its push; the others keep their rotation.
    const auto rotations = [&] {
        std::vector<Quaternion> out;
        for (const Ref<SingleStickmanController>& s : boss->_stickmanControllers)
            out.push_back(s->transform()->rotation());
        return out;
    };
    // Gives the indices whose rotation changed since `before`. Exact comparison works because a
    // stickman that was not visited keeps its very same value.
    const auto turned = [&](const std::vector<Quaternion>& before) {
        std::set<size_t> out;
        const std::vector<Quaternion> after = rotations();
        for (size_t i = 0; i < count; ++i) {
            if (before[i] != after[i]) out.insert(i);
        }
        return out;
    };
    // Exactly one physics step at a time.
    const auto oneStep = [&] {
        // A frame of 0.004 s is a fifth of a 0.02 s physics step, so no frame can run two of them;
        // the loop goes on until the step counter moves.
        const uint64_t steps = Time::fixedStepCount();
        while (Time::fixedStepCount() == steps)
            h.Step(1, 0.004f);
        EXPECT_EQ(Time::fixedStepCount(), steps + 1);
    };
    std::vector<Quaternion> before = rotations();
    oneStep();
    EXPECT_EQ(boss->stickmanCursor(), 200);
    std::set<size_t> first = turned(before);
    // A few stickmen may already face their push and not turn, so 190 of the 200 visited are
    // enough, but none beyond index 199 may have moved.
    EXPECT_GE(first.size(), 190u);
    for (size_t i : first)
        EXPECT_LT(i, 200u);

    before = rotations();
    oneStep();
    EXPECT_EQ(boss->stickmanCursor(), 0) << "the rest of the crowd, then back to the start";
    std::set<size_t> second = turned(before);
    // With 370 stickmen the second step visits the last 170, and 170 * 9 / 10 asks for 153 of them
    // to turn.
    EXPECT_GE(second.size(), (count - 200) * 9 / 10);
    for (size_t i : second)
        EXPECT_GE(i, 200u);
    oneStep();
    EXPECT_EQ(boss->stickmanCursor(), 200);
}

// A theme whose boss has no weapons, or that names no boss at all, still gives a fight that ends:
// nothing is killed, and the level is won once the fight's time is over.
class HarmlessBossTest : public BossFightTest, public ::testing::WithParamInterface<const char*> {
protected:
    // MakeAssets runs before the base class, and so the harness, is constructed. That is why it is
    // static and keeps its folder in a static member.
    HarmlessBossTest() : BossFightTest(MakeAssets(GetParam())) {}
    ~HarmlessBossTest() override {
        // The error_code overload reports a failed removal through `ec` and does not throw for it,
        // which matters inside a destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static std::string MakeAssets(const std::string& bossPath) {
        // The fixture is built once for each parameter, hence the "once" registration. This boss
        // has an animator with the usual poses and no weapon.
        Resources::RegisterTemplateOnce("Tests/HarmlessBoss", [] {
            GameObject* root = GameObject::Create("HarmlessBoss");
            root->AddComponent<Animator>(BossPoseClip::MakeController());
            return root;
        });
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for the tests within one process.
        dir_ =
            fs::temp_directory_path() / ("stickfolk-harmless-boss-" + std::to_string(::getpid()) +
                                         "-" + std::to_string(counter_++));
        fs::create_directories(dir_ / "LevelThemeData");
        fs::copy(fs::path(Fixture()) / "LevelData", dir_ / "LevelData");
        nlohmann::ordered_json theme;
        // Starts from the game's real theme and replaces only the boss path, so the rest of the
        // scene is built as usual.
        std::ifstream(fs::path(STICKFOLK_SOURCE_DIR) / "assets/LevelThemeData/Theme_data_0.json") >>
            theme;
        theme["_firstBoss"] = bossPath;
        // The stream is a temporary: it closes at the end of this statement, so the file is
        // complete before the engine is given the folder.
        std::ofstream(dir_ / "LevelThemeData" / "Theme_data_0.json") << theme.dump(2);
        return dir_.string();
    }

    static inline fs::path dir_;
    static inline int counter_ = 0;
};

TEST_P(HarmlessBossTest, TheFightIsWonAfterItsTimeWithEveryStickmanStanding) {
    ASSERT_NE(Arrive(0), nullptr);
    Pick(100.0f);
    ASSERT_TRUE(RunToFight());
    // 1 + 30 + 10 = 41 stickmen. None may be missing at the end, as nothing in this fight can
    // kill.
    const int collected = static_cast<int>(boss->_stickmanControllers.size());
    ASSERT_TRUE(h.RunUntil([&] { return session->IsLevelEnded(); }, 800, kStep));
    EXPECT_TRUE(boss->isBossDead());
    const RewardData& reward = *session->GetRewardData();
    EXPECT_TRUE(reward.IsWin);
    EXPECT_EQ(reward.UnitLeft, collected);
    EXPECT_EQ(reward.UnitLeft, 41);
}

// The first path is the weaponless template registered by MakeAssets; the second names a boss that
// does not exist.
INSTANTIATE_TEST_SUITE_P(Bosses, HarmlessBossTest,
                         ::testing::Values("Tests/HarmlessBoss", "Bosses/Meadow/NoSuchBoss"));

// Needs no play scene: the segment is created straight from its template and SetUpData is called
// on the same boss for each case, so values left from one case would show in the next.
TEST(BossFightData, BadTimingsAreLoggedWithTheSegmentAndFieldAndFallBack) {
    EngineHarness h;
    RegisterGameScenes();
    GameObject* go = Object::Instantiate(Resources::Load("EndSegments/Boss"));
    auto* boss = go->GetComponent<EndLevelBoss>();
    ASSERT_NE(boss, nullptr);
    struct Case {
        float survive, interval;
        float expectSurvive, expectInterval;
    };
    // Zero, negative and NaN times fall back, and so does a fight of 1e9 s. The two fields are
    // judged apart: in the last case the interval of 0.5 s is kept although the survive time is
    // replaced.
    const Case cases[] = {
        {10.0f, 2.0f, 10.0f, 2.0f},
        {-3.0f, 0.0f, EndLevelBoss::FALLBACK_SURVIVE_TIME,
         EndLevelBoss::FALLBACK_TIME_BETWEEN_ATTACK},
        {NAN, -1.0f, EndLevelBoss::FALLBACK_SURVIVE_TIME,
         EndLevelBoss::FALLBACK_TIME_BETWEEN_ATTACK},
        {0.0f, NAN, EndLevelBoss::FALLBACK_SURVIVE_TIME,
         EndLevelBoss::FALLBACK_TIME_BETWEEN_ATTACK},
        {1e9f, 0.5f, EndLevelBoss::FALLBACK_SURVIVE_TIME, 0.5f},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that a message from an earlier one can't answer for this one.
        h.ClearLog();
        StageData stage;
        stage.EndSegment.Segment = "EndSegments/Boss";
        stage.EndSegment.BossSurviveTime = c.survive;
        stage.EndSegment.BossTimeBetweenAttack = c.interval;
        boss->SetUpData(stage);
        EXPECT_FLOAT_EQ(boss->bossSurviveTime(), c.expectSurvive) << c.survive;
        EXPECT_FLOAT_EQ(boss->timeBetweenAttackOfBoss(), c.expectInterval) << c.interval;
        // A value counts as bad when the boss is expected to use another. NaN differs from
        // everything, so it comes out as bad here too.
        const bool badSurvive = c.expectSurvive != c.survive;
        const bool badInterval = c.expectInterval != c.interval;
        EXPECT_EQ(h.Logged("'EndSegments/Boss': EndSegment.BossSurviveTime"), badSurvive);
        EXPECT_EQ(h.Logged("'EndSegments/Boss': EndSegment.BossTimeBetweenAttack"), badInterval);
    }
}

}  // namespace
