// The boss fight itself: the intro after the bonus pick, then one step per physics step until a
// side is dead, then the result after a pause.
#include <cmath>

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/enemies/BossAddStickmanBoardVisual.h"
#include "game/enemies/BossController.h"
#include "game/enemies/EndLevelBoss.h"
#include "game/enemies/HPBarVisual.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/tween/DOTween.h"

namespace {

// May be null, so each caller tests it and the fight runs without sound.
SoundVibrationManager* Sound() {
    return SoundVibrationManager::Instance();
}

}  // namespace

// Each wait below lets the previous step take effect before the next one starts. The order matters
// most at the beginning: the first wait must use real time, since the time scale is still 0 and a
// scaled wait would never end.
Coroutine EndLevelBoss::Co_Fight(int bonus) {
    co_await WaitForSecondsRealtime(BOARD_LINGER_TIME);
    Time::SetTimeScale(1.0f);
    CharacterController* crowd = Crowd();
    if (crowd != nullptr) crowd->UpdateStickmanNumber(bonus, false);
    _bonusStickmanCanvas->gameObject()->SetActive(false);
    co_await WaitForSeconds(BONUS_SETTLE_TIME);

    if (crowd != nullptr) {
        if (CharacterEffectController* effects = crowd->GetCharacterEffectController())
            effects->DoFlashingEffect(bonus);
    }
    co_await NextFrame();

    _endGameCamera->SetActive(true);
    // A local position under the segment root. The crowd is therefore moved under this same root
    // before its tween, and the boss already hangs there, so both targets are in one space.
    const Vector3 fightPos = _fightPos->transform()->localPosition();
    if (StickmanGroupVisual* group = _stickmanGroup.Get()) {
        Transform* t = group->transform();
        t->SetParent(transform(), true);
        // Keeping its world position, the target now travels with the crowd, and the fight camera
        // with it.
        _camTarget->transform()->SetParent(t, true);
        DOLocalMove(t, fightPos + CROWD_FIGHT_OFFSET, CROWD_MOVE_TIME);
    }
    // The boss starts 0.7 seconds after the crowd and runs for 1.3, so both arrive when the
    // crowd's 2.0 seconds are over. Changing one of these times alone breaks that.
    co_await WaitForSeconds(BOSS_WAIT_TIME);

    DOLocalMove(_boss->transform(), fightPos + BOSS_FIGHT_OFFSET, BOSS_RUN_TIME);
    _boss->SetRunning();
    co_await WaitForSeconds(BOSS_RUN_TIME);

    BeginFight();
    // The wait comes before the step, so the first step already falls on a physics update, as the
    // forces on the stickmen need.
    do {
        co_await WaitForFixedUpdate();
    } while (FightStep(Time::fixedDeltaTime()));

    if (SoundVibrationManager* sound = Sound()) sound->PlayFightBossLoopSound(false);
    // The boss's death is tested first: if the timer runs out in the same step in which the crowd
    // falls, it counts as a win.
    if (_isBossDead) {
        if (SoundVibrationManager* sound = Sound()) sound->PlayBossWinSound();
        co_await WaitForSeconds(WIN_DELAY);
        WinFight();
    } else {
        co_await WaitForSeconds(LOSE_DELAY);
        LoseFight();
    }
}

void EndLevelBoss::BeginFight() {
    if (SoundVibrationManager* sound = Sound()) sound->PlayFightBossLoopSound(true);
    _boss->SetIdle();
    // The list is taken once, after the bonus was added, and is not refreshed during the fight.
    // Stickmen that fall keep their entry and are skipped when visited.
    _stickmanControllers.clear();
    if (const StickmanGroupVisual* group = _stickmanGroup.Get()) {
        for (SingleStickmanController* stickman :
             group->GetComponentsInChildren<SingleStickmanController>())
            _stickmanControllers.emplace_back(stickman);
    }
    _isCrowdDead = false;
    _isBossDead = false;
    _attackTimer = _timeBetweenAttackOfBoss * 0.5f;
    // The survive time itself is counted down as the boss's health, so its full value is kept here
    // for the bar: 4 seconds left of 10 show as 0.4.
    _maxHealth = _bossSurviveTime;
    _hpBarTimer = Random::Range(HP_BAR_MIN_TIME, HP_BAR_MAX_TIME);
    _sparkTimer = FIRST_SPARK_TIME;
    _stickmanCursor = 0;
    _isFighting = true;
}

bool EndLevelBoss::FightStep(float stepTime) {
    if (!_isFighting) return false;
    // Steering comes first because it also decides whether the crowd is dead, which the end of
    // this step reads.
    SteerStickmen(stepTime);

    _attackTimer += stepTime;
    // Starting from half the interval, an interval of 2 gives the first swing just after 1 second
    // and later ones just over 2 seconds apart. The timer restarts from 0, so the overshoot is not
    // carried over.
    if (_attackTimer > _timeBetweenAttackOfBoss) {
        _attackTimer = 0.0f;
        _boss->SetAttack();
    }

    _sparkTimer -= stepTime;
    if (_sparkTimer <= 0.0f) {
        _sparkTimer = Random::Range(SPARK_MIN_TIME, SPARK_MAX_TIME);
        SpawnSpark();
    }

    _bossSurviveTime -= stepTime;
    _hpBarTimer -= stepTime;
    // The bar is refreshed only every 1 to 1.5 seconds, so it falls in visible jumps while the
    // health drops at every step.
    if (_hpBarTimer <= 0.0f) {
        _hpBarTimer = Random::Range(HP_BAR_MIN_TIME, HP_BAR_MAX_TIME);
        _bossHP->SetBar(_bossSurviveTime / _maxHealth, true);
    }
    if (_bossSurviveTime <= 0.0f) KillBoss();

    if (_isBossDead || _isCrowdDead) _isFighting = false;
    return _isFighting;
}

void EndLevelBoss::SteerStickmen(float stepTime) {
    // The crowd is dead when none of the stickmen this step visits stands any more.
    _isCrowdDead = true;
    const int count = static_cast<int>(_stickmanControllers.size());
    if (count == 0) return;
    if (_stickmanCursor >= count) _stickmanCursor = 0;
    const Vector3 boss = _boss->transform()->position();
    // With 450 stickmen the steps visit 200, 200 and then the last 50, as a pass stops at the end
    // of the list. A small crowd is thus visited once per step, never twice.
    for (int visited = 0; visited < STEER_BUDGET; ++visited) {
        SingleStickmanController* stickman =
            _stickmanControllers[static_cast<size_t>(_stickmanCursor)].Get();
        if (stickman != nullptr && stickman->gameObject()->activeInHierarchy()) {
            _isCrowdDead = false;
            Transform* t = stickman->transform();
            const Vector3 at = t->position();
            // Offsets to a point 2 units in front of the boss. With the boss at z 25 and x 0, a
            // stickman at z 20 and x 1 gets a = 3 and b = 1, a distance of about 3.2, so it
            // attacks; its force is (30, 0, 90), weaker the closer it stands.
            const float a = boss.z - STEER_AHEAD - at.z;
            const float b = boss.x - at.x;
            if (std::sqrt(a * a + b * b) < ATTACK_REACH) stickman->SetStickmanAttack();
            const Vector3 force(STEER_FORCE * b, 0.0f, STEER_FORCE * a);
            stickman->AddForceToTarget(force);
            // A force near zero has no direction to face. Otherwise the stickman turns by the
            // fraction stepTime of the remaining angle, 2 percent for a step of 0.02.
            if (glm::dot(force, force) > 1e-8f)
                t->SetRotation(glm::slerp(t->rotation(), Math::LookRotation(force), stepTime));
        }
        if (++_stickmanCursor >= count) {
            _stickmanCursor = 0;
            break;
        }
    }
}

void EndLevelBoss::SpawnSpark() {
    // The offset moves the centre of the sphere 1 up and 2.5 towards the crowd, so sparks appear
    // on the side where the stickmen strike.
    const Vector3 at =
        _boss->transform()->position() + Random::insideUnitSphere() * SPARK_RADIUS + SPARK_OFFSET;
    GameObject* spark = PoolManager::Spawn(_stickmanAttackEffect.Get(), at, Math::Identity());
    if (spark == nullptr) return;
    // Pooled sparks are reused with their last scale, so it is set at every spawn.
    spark->transform()->SetLocalScale(Vector3(Random::Range(SPARK_MIN_SCALE, SPARK_MAX_SCALE)));
    PoolManager::Despawn(spark, SPARK_LIFETIME);
}

void EndLevelBoss::KillBoss() {
    // The last periodic refresh may be over a second old, so the bar is emptied here explicitly.
    _bossHP->SetBar(0.0f, true);
    _isBossDead = true;
    _boss->SetDie();
    const GameObject* effect = _bossDeathEffect.Get();
    if (GameObject* burst =
            PoolManager::Spawn(effect, _boss->transform()->position() + DEATH_EFFECT_OFFSET,
                               effect->transform()->rotation()))
        PoolManager::Despawn(burst, DEATH_EFFECT_LIFETIME);
}
