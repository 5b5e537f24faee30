/*
 * Turns level events, gates, boxes and fights into changes of the player's crowd. The base class
 * does its part of each step first, and the overrides add collider, movement, visual and sound
 * around it. SetUp registers the handlers for the level's start and end, StartGroupMoving and
 * StopGroupMoving switch the run on and off, and Attack hooks StartGroupMoving to the enemy
 * group's death so that the run resumes. Die ends in a coroutine that records the loss.
 */
#include "game/crowd/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/AbstractStickmanGroupVisual.h"
#include "game/crowd/CharacterEffectController.h"
#include "game/crowd/CharacterMovementController.h"
#include "game/crowd/StickmanNumberIndicator.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/SplineFollower.h"
#include "platform/input/Input.h"
#include "utils/SceneRefs.h"

namespace {

// Forward speed while the crowd pushes through wooden boxes.
constexpr float kBoxSlowDownSpeed = 5.0f;
// 0 arrows per volley: one arrow per visible stickman.
constexpr int kArrowsPerVisibleStickman = 0;
// The crowd lies on the road for this long before the loss is recorded.
constexpr float kLoseDelay = 0.5f;
// The lateral range is this minus the collider radius.
constexpr float kRoadHalfWidthForLimit = 5.5f;

// The result can be null, so each caller tests it before use.
SoundVibrationManager* Sound() {
    return SoundVibrationManager::Instance();
}

}  // namespace

void CharacterController::Awake() {
    CheckSceneRefs(*this, "CharacterController",
                   {SCENE_REF(_movementController), SCENE_REF(_characterEffectController),
                    SCENE_REF(_collider)});
}

void CharacterController::Start() {
    PlaySceneController* session = PlaySceneController::Instance();
    PlayerData* playerData = session != nullptr ? session->GetPlayerData() : nullptr;
    if (playerData != nullptr) {
        // Level 0 gives a crowd of one, level 4 a crowd of five.
        _numberOfStickman = playerData->GetUnitUpgradeLevel() + 1;
        // Subscribed before the effect controller's flash, so that a bought unit already stands
        // in the crowd when it flashes.
        playerData->OnUnitUpgradeChanged.AddListener(
            Callback<int>(this, &CharacterController::UpgradeStickmanUnit));
    } else {
        Debug::LogWarning(
            "CharacterController: no player data in the play session; the crowd "
            "starts with one stickman");
        _numberOfStickman = 1;
    }
    // Comes before the crowd is set up, so that the property block already holds the player's
    // colour and the growth listener is in place.
    _characterEffectController->SetUp();
    SetUp(_numberOfStickman);
    OnSpawnNewStickman.Invoke();
}

void CharacterController::Update() {
    // A developer's shortcut, left out of players' builds.
    if (!Application::isDevelopmentBuild() && !Application::isEditor()) return;
    if (Input::GetKeyDown(KeyCode::A)) UpdateStickmanNumber(addingStickman, true);
}

void CharacterController::OnDestroy() {
    RegisterEventToMainGame(false);
}

void CharacterController::SetUp(int initialStickman) {
    AbstractStickmansBrain::SetUp(initialStickman);
    RegisterEventToMainGame(true);
}

// The base goes first because SetColliderSize reads the new count. The collider follows losses as
// well as gains, while the growth events, the sound and the vibration need a positive number. The
// order also matters to the growth effect, which takes its scale from the collider's radius and so
// must find it already updated.
void CharacterController::UpdateStickmanNumber(int addingNumber, bool isChangingVisual) {
    AbstractStickmansBrain::UpdateStickmanNumber(addingNumber, isChangingVisual);
    SetColliderSize();
    if (addingNumber <= 0) return;
    const GameObject* group = GetStickmanGroup();
    // Without a visual the effect is placed at the crowd's own position.
    const Vector3 at = group != nullptr ? group->transform()->position() : transform()->position();
    OnMultiplyStickmans.Invoke(addingNumber, at);
    OnSpawnNewStickman.Invoke();
    if (SoundVibrationManager* sound = Sound()) {
        sound->PlayGateGrowSound();
        sound->Vibrate(HapticPreset::Selection);
    }
}

void CharacterController::RemoveSingleStickman(GameObject* stickman) {
    AbstractStickmansBrain::RemoveSingleStickman(stickman);
    SetColliderSize();
}

// Runs at the level's start, after an enemy group's death and when the arrows are put away. After
// a fight StartMoveForward has two things to undo: steering was blocked and the forward speed was
// cut to a creep.
void CharacterController::StartGroupMoving() {
    AbstractStickmansBrain::StartGroupMoving();
    _movementController->StartMoveForward();
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->SetGroupMoving();
    // The camera leaves the fight position.
    _movementController->MoveCameraToFightPos(false);
    SetColliderSize();
    if (SoundVibrationManager* sound = Sound()) sound->PlayRunLoopSound(true);
}

// With a null target, as SetStickmanToRange passes, this override leaves movement and camera alone
// and only tells the visual to attack, so the player can go on steering while the crowd shoots.
// With a real group the crowd stops steering, creeps forward and the camera moves to its fight
// position.
void CharacterController::Attack(AbstractStickmansBrain* targetGroup) {
    AbstractStickmansBrain::Attack(targetGroup);
    if (targetGroup != nullptr) {
        // Run on once the enemy group is wiped out. Every fight subscribes again.
        targetGroup->OnGroupDie.AddListener(
            Callback<>(this, &CharacterController::StartGroupMoving));
        _movementController->MoveGroupToEnemyTarget(targetGroup->gameObject());
        _movementController->MoveCameraToFightPos(true);
    }
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get()) {
        // The player's crowd hurts the enemies' stickmen.
        visual->SetGroupAttack(targetGroup, GameConstants::ENEMYLAYER, _isRange,
                               kArrowsPerVisibleStickman, _timePerAttack);
    }
}

void CharacterController::Die() {
    // A crowd that is already dead must not start the loss coroutine a second time.
    if (_currentState == BrainState::Died) return;
    AbstractStickmansBrain::Die();
    _movementController->StopMoveForward();
    if (gameObject()->activeInHierarchy()) {
        StartCoroutine(Co_LoseLevel());
    } else {
        Debug::LogWarning("CharacterController: the crowd died while inactive; no loss recorded");
    }
}

// The session is asked only after the wait, so a crowd that has reached the end of the road by
// then does not lose the level. The object is switched off in every case, with or without a
// recorded loss.
Coroutine CharacterController::Co_LoseLevel() {
    co_await WaitForSeconds(kLoseDelay);
    PlaySceneController* session = PlaySceneController::Instance();
    if (session == nullptr) {
        Debug::LogWarning("CharacterController: the crowd died outside a play session");
    } else if (!session->GetIfReachedEndLevel()) {
        // After the end of the road the end segment decides the result.
        session->GetRewardData()->IsWin = false;
        // The result is written before this call, so that whatever the loss sets off already reads
        // it.
        session->LoseLevel();
    }
    gameObject()->SetActive(false);
}

void CharacterController::Celebrrate() {
    AbstractStickmansBrain::Celebrrate();
}

// Raises the flag at once and lets a coroutine clear it after _waitTimeBeforeInteraction, 0.5 s by
// default. Nothing in this class tests the flag: UpdateStickmanNumber works while it is set, so
// the code that handles a gate has to ask GetIsBusyStatus first.
void CharacterController::SetCharacterBusy() {
    _isBusy = true;
    StartCoroutine(Co_ResetReady());
}

Coroutine CharacterController::Co_ResetReady() {
    co_await WaitForSeconds(_waitTimeBeforeInteraction);
    ResetReady();
}

void CharacterController::ResetReady() {
    _isBusy = false;
}

void CharacterController::UpgradeStickmanUnit(int) {
    UpdateStickmanNumber(1, true);
}

// The speed goes straight to the spline follower and not through the movement controller, so
// steering stays as it was. The switch to contact fighting outlasts the box:
// ReleaseGroupAfterBreakBox brings back the speed but not the arrows.
void CharacterController::SlowDownGroupWhenHitBox() {
    if (SplineFollower* follower = GetComponent<SplineFollower>())
        follower->SetFollowSpeed(kBoxSlowDownSpeed);
    _isRange = false;
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->SetGroupStickmanType(false);
}

void CharacterController::ReleaseGroupAfterBreakBox() {
    _movementController->StartMoveForward();
}

// _isRange has to be set before Attack, which passes it on to the visual.
void CharacterController::SetStickmanToRange() {
    _isRange = true;
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->SetGroupStickmanType(true);
    Attack(nullptr);
    if (SoundVibrationManager* sound = Sound()) sound->PlayChangeToArrowSound();
}

void CharacterController::SetStickmanToNormal() {
    _isRange = false;
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->SetGroupStickmanType(false);
    // Also takes the visual out of the attack that SetStickmanToRange began, by telling it to move
    // again.
    StartGroupMoving();
}

void CharacterController::StopGroupMoving() {
    _movementController->StopMoveForward();
    if (SoundVibrationManager* sound = Sound()) sound->PlayRunLoopSound(false);
}

void CharacterController::StopControllingStickman() {
    if (AbstractStickmanGroupVisual* visual = _stickmanGroupVisualController.Get())
        visual->StopControllingGroup();
    if (StickmanNumberIndicator* indicator = _indicator.Get())
        indicator->gameObject()->SetActive(false);
}

// The callbacks are built when registering and kept in fields, because unregistering has to pass
// the same ones. The first of them doubles as the mark that registration took place, so a crowd
// destroyed before SetUp does not touch the hub.
void CharacterController::RegisterEventToMainGame(bool isRegister) {
    if (isRegister) {
        _startGroupMovingEvent = GameEventsManager::GamePlayCallback(
            this, &CharacterController::OnStartGroupMovingEvent);
        _stopGroupMovingEvent =
            GameEventsManager::GamePlayCallback(this, &CharacterController::OnStopGroupMovingEvent);
        _stopControllingStickmanEvent = GameEventsManager::GamePlayCallback(
            this, &CharacterController::OnStopControllingStickmanEvent);
    } else if (!_startGroupMovingEvent) {
        return;  // never registered: nothing to take back
    }
    GameEventsManager* hub = GameEventsManager::Instance();
    // One list of calls serves both directions, so a handler added to it is also taken back.
    const auto apply = [&](GamePlayEvents id, const GameEventsManager::GamePlayCallback& handler) {
        if (isRegister) {
            hub->RegisterGamePlayEvent(id, handler);
        } else {
            hub->UnRegisterGamePlayEvent(id, handler);
        }
    };
    apply(GamePlayEvents::OnLevelStarted, _startGroupMovingEvent);
    apply(GamePlayEvents::OnLevelLose, _stopGroupMovingEvent);
    apply(GamePlayEvents::OnLevelWin, _stopGroupMovingEvent);
    apply(GamePlayEvents::OnReachEndLevel, _stopGroupMovingEvent);
    // The end of the road has two handlers: one stops the run, this one gives up control of the
    // stickmen and hides the count.
    apply(GamePlayEvents::OnReachEndLevel, _stopControllingStickmanEvent);
}

void CharacterController::OnStartGroupMovingEvent(const std::any&) {
    StartGroupMoving();
}
void CharacterController::OnStopGroupMovingEvent(const std::any&) {
    StopGroupMoving();
}
void CharacterController::OnStopControllingStickmanEvent(const std::any&) {
    StopControllingStickman();
}

// The root makes the circle's area grow in proportion to the count. A crowd of 100 gets 0.5 *
// sqrt(31.83), about 2.82. Ten would give 0.89 and are raised to 1; the lower bound holds up to 12
// stickmen, and the upper one takes over from about 2,828.
float CharacterController::ColliderRadiusFor(int count) {
    // A dead crowd's count can go below zero; it keeps the smallest collider.
    const float n = static_cast<float>(std::max(count, 0));
    return std::clamp(0.5f * std::sqrt(n / Math::kPi), 1.0f, 15.0f);
}

void CharacterController::SetColliderSize() {
    const float radius = ColliderRadiusFor(_numberOfStickman);
    _collider->SetRadius(radius);
    _movementController->SetHorizontalMoveLimit(kRoadHalfWidthForLimit - radius);
}

GameObject* CharacterController::GetStickmanGroup() const {
    return GetGroupPositionObject();
}
float CharacterController::GetColliderSize() const {
    return _collider->radius();
}
CharacterEffectController* CharacterController::GetCharacterEffectController() const {
    return _characterEffectController.Get();
}
