#pragma once
// The boss fight that ends every fourth level.
//
// The level builder hands it the stage data: the fight's length (the boss's health, in seconds)
// and the interval between the boss's attacks; the theme gives the boss model and its castle.
// When the crowd arrives the game freezes (time scale 0) under a bonus board whose arrow swings
// on real time; the first tap stops it and its angle picks 10, 40 or 80 extra stickmen. Then the
// game runs again, the crowd and the boss move into place and the fight runs once per physics
// step: at most STEER_BUDGET stickmen are pushed towards the boss per step, round robin, the boss
// swings at its interval (the first after half of it), sparks fly and the health bar falls with
// the timer. The boss dies when the timer runs out (a win, however few stickmen stand); the crowd
// loses if none of the stickmen visited in a step is still standing. Each result is reported once.
//
// Timings that are not a positive number of seconds (negative, zero, not a number) or are absurdly
// long are logged naming the segment and the field and replaced by FALLBACK_SURVIVE_TIME and
// FALLBACK_TIME_BETWEEN_ATTACK.
#include <array>
#include <vector>

#include "game/enemies/AbstractEndLevelController.h"
#include "game/level/StageObjectLimits.h"
#include "platform/core/Coroutine.h"
#include "platform/math/MathTypes.h"

class BossController;
class BossAddStickmanBoardVisual;
class Button;
class CharacterController;
class HPBarVisual;
class SingleStickmanController;
class StickmanGroupVisual;

class EndLevelBoss : public AbstractEndLevelController {
public:
    // The arrow swings between these local z angles on real time, back and forth.
    static constexpr float ARROW_START_ANGLE = 140.0f;
    static constexpr float ARROW_END_ANGLE = 39.0f;
    static constexpr float ARROW_SWING_TIME = 0.7f;
    static constexpr float BUTTON_PULSE_SCALE = 1.2f;
    static constexpr float BUTTON_PULSE_TIME = 0.2f;
    static constexpr float HP_SHOW_TIME = 0.3f;
    // Where the health bar floats above the boss.
    static constexpr Vector3 HP_BAR_OFFSET{0.0f, 7.0f, 0.0f};

    // The intro, in order.
    static constexpr float BOARD_LINGER_TIME = 0.6f;  // real time, the game still frozen
    static constexpr float BONUS_SETTLE_TIME = 0.02f;
    static constexpr float CROWD_MOVE_TIME = 2.0f;
    static constexpr Vector3 CROWD_FIGHT_OFFSET{0.0f, 0.0f, -5.0f};
    static constexpr float BOSS_WAIT_TIME = 0.7f;
    static constexpr float BOSS_RUN_TIME = 1.3f;
    static constexpr Vector3 BOSS_FIGHT_OFFSET{0.0f, 0.0f, 3.0f};

    // The fight.
    static constexpr int STEER_BUDGET = 200;
    static constexpr float STEER_FORCE = 30.0f;
    static constexpr float STEER_AHEAD = 2.0f;  // the crowd aims this far in front of the boss
    static constexpr float ATTACK_REACH = 4.0f;
    static constexpr float HP_BAR_MIN_TIME = 1.0f;
    static constexpr float HP_BAR_MAX_TIME = 1.5f;
    static constexpr float FIRST_SPARK_TIME = 0.2f;
    static constexpr float SPARK_MIN_TIME = 0.15f;
    static constexpr float SPARK_MAX_TIME = 0.2f;
    static constexpr float SPARK_RADIUS = 2.5f;
    static constexpr Vector3 SPARK_OFFSET{0.0f, 1.0f, -2.5f};
    static constexpr float SPARK_MIN_SCALE = 0.9f;
    static constexpr float SPARK_MAX_SCALE = 1.3f;
    static constexpr float SPARK_LIFETIME = 2.0f;
    static constexpr Vector3 DEATH_EFFECT_OFFSET{0.0f, 2.5f, 0.0f};
    static constexpr float DEATH_EFFECT_LIFETIME = 3.0f;  // then back to its pool
    static constexpr float WIN_DELAY = 2.0f;
    static constexpr float LOSE_DELAY = 1.5f;

    // Bad timings in the stage data.
    static constexpr float MIN_TIME = StageObjectLimits::kMinBossTime;
    static constexpr float MAX_TIME = StageObjectLimits::kMaxBossTime;
    static constexpr float FALLBACK_SURVIVE_TIME = 10.0f;
    static constexpr float FALLBACK_TIME_BETWEEN_ATTACK = 2.0f;

    // The board's zones as local z angles of the arrow, degrees: zone i of the first three covers
    // [BONUS_ZONE_FROM[i], BONUS_ZONE_TO[i]); zone 3 is every other angle (on the board, the
    // rest of the arrow's swing, down to ARROW_END_ANGLE).
    static constexpr std::array<float, 3> BONUS_ZONE_FROM{95.0f, 73.0f, 57.0f};
    static constexpr std::array<float, 3> BONUS_ZONE_TO{140.0f, 95.0f, 73.0f};
    static constexpr std::array<int, 4> BONUS_ZONE_UNITS{10, 40, 80, 40};

    // What the board's arrow gives at a local z angle (degrees, any turn).
    struct BonusPick {
        int segmentIndex = 3;
        int bonus = 40;
    };
    static BonusPick GetBonusForAngle(float angle);

    // Set in the template.
    Ref<BossController> _boss;
    Ref<GameObject> _fightPos;
    Ref<GameObject> _castlePos;
    Ref<BossAddStickmanBoardVisual> _bonusStickmanCanvas;
    Ref<GameObject> _stickmanArrow;
    Ref<Button> _tapToChooseButton;
    Ref<GameObject> _endGameCamera;
    Ref<GameObject> _camTarget;
    Ref<GameObject> _bossDeathEffect;       // template
    Ref<GameObject> _stickmanAttackEffect;  // template
    Ref<HPBarVisual> _bossHP;

    float _bossSurviveTime = 0.0f;
    float _timeBetweenAttackOfBoss = 0.0f;
    std::vector<Ref<SingleStickmanController>> _stickmanControllers;
    Ref<StickmanGroupVisual> _stickmanGroup;
    int _bonusUnit = 0;
    bool _bonusUnitAdded = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SetUpData(const StageData& stageData) override;
    void StartEndLevel() override;

    // The board's button: the first tap picks the bonus, later ones do nothing.
    void OnTapToChoose();

    // One physics step of the fight; public for the tests. Answers false once a side is dead.
    bool FightStep(float stepTime);

    float bossSurviveTime() const { return _bossSurviveTime; }
    float timeBetweenAttackOfBoss() const { return _timeBetweenAttackOfBoss; }
    bool isFighting() const { return _isFighting; }
    bool isBossDead() const { return _isBossDead; }
    bool isCrowdDead() const { return _isCrowdDead; }
    int stickmanCursor() const { return _stickmanCursor; }
    float attackTimer() const { return _attackTimer; }

private:
    Coroutine Co_Fight(int bonus);
    void BeginFight();
    void SteerStickmen(float stepTime);
    void SpawnSpark();
    void KillBoss();
    void WinFight();
    void LoseFight();
    void OnBossAttack();
    CharacterController* Crowd() const;

    bool _isFighting = false;
    bool _isCrowdDead = false;
    bool _isBossDead = false;
    float _attackTimer = 0.0f;
    float _maxHealth = 0.0f;
    float _hpBarTimer = 0.0f;
    float _sparkTimer = 0.0f;
    int _stickmanCursor = 0;
};
