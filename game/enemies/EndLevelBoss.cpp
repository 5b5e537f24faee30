/*
 * Takes the boss end from stage set-up to the reported result, leaving the fight itself to
 * Co_Fight. SetUpData comes first, because it fixes the timings and puts in the themed models;
 * StartEndLevel then freezes the game and shows the bonus board, and the tap on its button starts
 * the coroutine, which finishes by calling WinFight or LoseFight. The flags for started, bonus
 * added and ended let each of these stages happen only once, whatever calls arrive again.
 */
#include "game/enemies/EndLevelBoss.h"

#include <cmath>
#include <string>

#include "game/crowd/CharacterController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/crowd/StickmanGroupVisual.h"
#include "game/enemies/BossAddStickmanBoardVisual.h"
#include "game/enemies/BossController.h"
#include "game/enemies/HPBarVisual.h"
#include "game/level/LevelMaker.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/StageRecordChecks.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Button.h"
#include "utils/SceneRefs.h"

// The angle is first brought into 0 to 360, so any turn gives the same pick: -300 becomes 60,
// which lies in [57, 73), zone 2, worth 80. An angle that is not finite becomes -1, which no zone
// contains.
EndLevelBoss::BonusPick EndLevelBoss::GetBonusForAngle(float angle) {
    // The board's zones, left to right as the arrow sweeps from 140 down to 39 degrees.
    const float a = std::isfinite(angle) ? Math::Repeat(angle, 360.0f) : -1.0f;
    // The lower bound belongs to a zone and the upper one does not, so neighbours never overlap:
    // exactly 95 is zone 0 and just below it is zone 1.
    for (size_t i = 0; i < BONUS_ZONE_FROM.size(); ++i) {
        if (a >= BONUS_ZONE_FROM[i] && a < BONUS_ZONE_TO[i])
            return {static_cast<int>(i), BONUS_ZONE_UNITS[i]};
    }
    return {3, BONUS_ZONE_UNITS[3]};
}

void EndLevelBoss::Awake() {
    // Lists the references that BuildBossSegment fills in. The methods below use most of them
    // without a null check, so a new one belongs both here and in the template.
    CheckSceneRefs(
        *this, "EndLevelBoss",
        {SCENE_REF(_boss), SCENE_REF(_fightPos), SCENE_REF(_castlePos),
         SCENE_REF(_bonusStickmanCanvas), SCENE_REF(_stickmanArrow), SCENE_REF(_tapToChooseButton),
         SCENE_REF(_endGameCamera), SCENE_REF(_camTarget), SCENE_REF(_bossDeathEffect),
         SCENE_REF(_stickmanAttackEffect), SCENE_REF(_bossHP)});
}

void EndLevelBoss::Start() {
    _bonusStickmanCanvas->gameObject()->SetActive(false);
}

void EndLevelBoss::SetUpData(const StageData& stageData) {
    AbstractEndLevelController::SetUpData(stageData);
    const std::string segment = stageData.EndSegment.Segment.empty() ? std::string("EndLevelBoss")
                                                                     : stageData.EndSegment.Segment;
    // The timings are set before the enabled check, so they hold usable values even on a disabled
    // component. The segment name serves to tell which stage record a bad value came from.
    _bossSurviveTime = StageRecordChecks::InRange(segment, "EndSegment.BossSurviveTime",
                                                  stageData.EndSegment.BossSurviveTime, MIN_TIME,
                                                  MAX_TIME, FALLBACK_SURVIVE_TIME);
    _timeBetweenAttackOfBoss = StageRecordChecks::InRange(
        segment, "EndSegment.BossTimeBetweenAttack", stageData.EndSegment.BossTimeBetweenAttack,
        MIN_TIME, MAX_TIME, FALLBACK_TIME_BETWEEN_ATTACK);

    if (!enabled()) return;
    // The builder that placed this end knows the stage's theme (the play session's, or the
    // level editor's own); an end placed by hand asks the play session.
    PlaySceneController* session = PlaySceneController::Instance();
    const LevelMaker* maker = GetComponentInParent<LevelMaker>();
    // The level maker above this object wins over the session, so an end built in the editor takes
    // the editor's theme even if a play session exists.
    const ThemeSetUpController* theme = maker != nullptr     ? maker->StageTheme()
                                        : session != nullptr ? session->GetThemeController()
                                                             : nullptr;
    // Without a theme the timings stay set but there is no boss model, castle or attack listener.
    // It is logged only when a play session exists, since only then was a theme to be expected.
    if (theme == nullptr) {
        if (session != nullptr)
            Debug::LogWarning("EndLevelBoss: the play scene has no theme; the boss has no model");
        return;
    }
    _boss->SetUpBossEndGame(theme->GetBossTemplate());
    _boss->OnBossAttack.AddListener(Callback<>(this, &EndLevelBoss::OnBossAttack));
    if (const GameObject* castle = theme->GetCastleTemplate()) {
        // The castle hangs under its marker; zeroing the local position drops any offset of the
        // template, and the half turn makes it face the crowd as the boss does.
        GameObject* built = Instantiate(castle, _castlePos->transform());
        built->transform()->SetLocalPosition(Vector3(0.0f));
        built->transform()->SetLocalRotation(Math::Euler(0.0f, 180.0f, 0.0f));
    }
}

void EndLevelBoss::OnBossAttack() {}

// Null when there is no play session, so callers have to check the result.
CharacterController* EndLevelBoss::Crowd() const {
    PlaySceneController* session = PlaySceneController::Instance();
    return session != nullptr ? session->GetCharacterController() : nullptr;
}

void EndLevelBoss::StartEndLevel() {
    if (_isEndLevelStarted || !enabled()) return;
    AbstractEndLevelController::StartEndLevel();
    // Frozen until Co_Fight sets the scale back to 1. Whatever has to move on the board meanwhile
    // needs SetUpdate(true), which runs a tween on unscaled time.
    Time::SetTimeScale(0.0f);

    if (const CharacterController* crowd = Crowd()) {
        if (const GameObject* group = crowd->GetStickmanGroup())
            _stickmanGroup = group->GetComponent<StickmanGroupVisual>();
    }
    // The board still opens after this error. With no group BeginFight collects no stickmen, so
    // the first step finds the crowd dead and the fight is lost.
    if (!_stickmanGroup)
        Debug::LogError("EndLevelBoss: the player's crowd has no stickman group to fight with");

    _bonusStickmanCanvas->gameObject()->SetActive(true);
    Transform* arrow = _stickmanArrow->transform();
    // The tween starts from the current angle, so the arrow is put at 140 first; the yoyo then
    // swings it to 39 and back without end, 0.7 seconds each way.
    arrow->SetLocalEulerAngles({0.0f, 0.0f, ARROW_START_ANGLE});
    DOLocalRotate(arrow, {0.0f, 0.0f, ARROW_END_ANGLE}, ARROW_SWING_TIME)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true);
    Transform* button = _tapToChooseButton->transform();
    button->SetLocalScale(Vector3(1.0f));
    DOScale(button, BUTTON_PULSE_SCALE, BUTTON_PULSE_TIME)
        .SetLoops(-1, LoopType::Yoyo)
        .SetUpdate(true);
    _tapToChooseButton->onClick.AddListener(Callback<>(this, &EndLevelBoss::OnTapToChoose));
}

void EndLevelBoss::OnTapToChoose() {
    // The flag is set before anything else happens, so a second tap cannot start a second Co_Fight
    // or add the bonus twice.
    if (_bonusUnitAdded || !_isEndLevelStarted) return;
    _bonusUnitAdded = true;
    Transform* arrow = _stickmanArrow->transform();
    // The swing is stopped before the angle is read, so the arrow stays on the zone that was paid
    // out.
    DOTween::Kill(arrow);
    const BonusPick pick = GetBonusForAngle(Math::EulerAngles(arrow->localRotation()).z);
    _bonusUnit = pick.bonus;
    _bonusStickmanCanvas->PickSegment(pick.segmentIndex);
    StartCoroutine(Co_Fight(pick.bonus));

    Transform* bar = _bossHP->transform();
    _bossHP->gameObject()->SetActive(true);
    bar->SetLocalScale(Vector3(0.0f));
    DOScale(bar, 1.0f, HP_SHOW_TIME).SetEase(Ease::OutBack);
}

// Done after the frame's updates, so the bar follows where the boss stands now. A projection that
// is not finite is skipped and the bar keeps its last place; the depth is dropped because the bar
// lies on the screen.
void EndLevelBoss::LateUpdate() {
    if (!_isEndLevelStarted || !_bossHP->gameObject()->activeSelf()) return;
    const Camera* camera = Camera::main();
    if (camera == nullptr) return;
    const Vector3 screen =
        camera->WorldToScreenPoint(_boss->transform()->position() + HP_BAR_OFFSET);
    if (!Math::Finite(screen)) return;
    _bossHP->transform()->SetPosition({screen.x, screen.y, 0.0f});
}

// ---------------------------------------------------------------------------------------------
// The result, once.

void EndLevelBoss::WinFight() {
    if (_isEndLevelEnded) return;
    FinishEndLevel();
    // Counted now, after the win delay, so the reward holds the stickmen still active at the
    // moment of reporting. Destroyed ones read as null and are left out.
    int left = 0;
    for (const Ref<SingleStickmanController>& s : _stickmanControllers) {
        const SingleStickmanController* stickman = s.Get();
        if (stickman != nullptr && stickman->gameObject()->activeInHierarchy()) ++left;
    }
    PlaySceneController* session = PlaySceneController::Instance();
    if (session == nullptr) return;
    const std::shared_ptr<RewardData>& reward = session->GetRewardData();
    reward->UnitLeft = left;
    reward->IsWin = true;
    reward->GameEndLevelType = EndLevelType::boss;
    reward->BonusUnit = _bonusUnit;
    session->WinLevel(reward);
}

void EndLevelBoss::LoseFight() {
    if (_isEndLevelEnded) return;
    FinishEndLevel();
    PlaySceneController* session = PlaySceneController::Instance();
    if (session == nullptr) return;
    // LoseLevel takes no argument: the result goes into the reward object the session hands out.
    // The unit count is left untouched here, unlike after a win.
    const std::shared_ptr<RewardData>& reward = session->GetRewardData();
    reward->IsWin = false;
    reward->GameEndLevelType = EndLevelType::boss;
    reward->BonusUnit = _bonusUnit;
    session->LoseLevel();
}
