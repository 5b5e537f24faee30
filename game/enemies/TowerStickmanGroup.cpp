/*
 * Shows a group as a tower whose height above the ground stands for its remaining number, and
 * which shoots volleys of arrows. SetUpGroup fixes how far the tower sinks per point, so it has to
 * come before UpdateGroupNumber. SetGroupAttack only stores the target, the layer and the volley's
 * terms; Update does the shooting while the brain is in its Attack state. Collisions on the stored
 * layer cost the brain one point and the stickman its life.
 */
#include "game/enemies/TowerStickmanGroup.h"

#include <charconv>
#include <string>

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/AbstractStickmansBrain.h"
#include "game/crowd/ArrowController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/session/GameConstants.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "utils/MathUtils.h"
#include "utils/SceneRefs.h"

namespace {

// The shortest text that reads back as the same float ("5", "0.5166667").
std::string Text(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

void TowerStickmanGroup::Awake() {
    CheckSceneRefs(*this, "TowerStickmanGroup",
                   {SCENE_REF(_towerBody), SCENE_REF(_arrowTemplate), SCENE_REF(ShootPoint)});
}

void TowerStickmanGroup::SetUpGroup(AbstractStickmansBrain* brain) {
    AbstractStickmanGroupVisual::SetUpGroup(brain);
    const int count = brain != nullptr ? brain->GetNumberOfStickman() : 0;
    // A tower of no hit points stands sunk (and its brain dies at once); no step divides by 0.
    _towerHPStep = count > 0 ? _towerHeight / static_cast<float>(count) : 0.0f;
    _stickmans.clear();
    for (SingleStickmanController* archer :
         _towerBody->GetComponentsInChildren<SingleStickmanController>(true)) {
        _stickmans.emplace_back(archer);
        archer->SetStickmanIdle(true);
    }
}

// The position is computed from the number itself, not from the change, so repeated calls do no
// harm. With a height of 10 and 20 points at the start, a step is 0.5: 20 stands at 0, 10 at -5
// and 0 at -10, fully sunk.
void TowerStickmanGroup::UpdateGroupNumber(int stickmanNumber, bool) {
    _towerBody->transform()->SetLocalPosition(
        {0.0f, _towerHPStep * static_cast<float>(stickmanNumber) - _towerHeight, 0.0f});
}

void TowerStickmanGroup::ClearGroup() {}
void TowerStickmanGroup::SetGroupIdle() {}
void TowerStickmanGroup::SetGroupMoving() {}

void TowerStickmanGroup::SetGroupAttack(AbstractStickmansBrain* target, int attackLayer, bool,
                                        int arrowsNumber, float shootTime) {
    // The time already counted towards the next volley is kept, so a new target may be shot at
    // sooner than one full interval.
    _attackTarget = target;
    _attackingLayer = attackLayer;
    _numberOfArrows = arrowsNumber;
    // The charge (no arrows, no time) silences the tower and keeps its interval.
    if (shootTime != 0.0f) _timePerAttack = shootTime;
}

void TowerStickmanGroup::SetGroupDie() {
    gameObject()->SetActive(false);
    Debug::Log(gameObject()->name() + "Die");
}

Vector3 TowerStickmanGroup::GetAttackTarget() const {
    return transform()->position();
}

void TowerStickmanGroup::Update() {
    const AbstractStickmansBrain* brain = _groupBrain.Get();
    if (brain == nullptr || brain->GetBrainState() != AbstractStickmansBrain::BrainState::Attack ||
        !_attackTarget)
        return;
    // Counts only while attacking with a live target, and holds its value in between. At an
    // interval of 2 seconds the volley leaves on the first frame that takes the sum past 2.
    _attackTimeCD += Time::deltaTime();
    // A tower without arrows keeps counting and never fires.
    if (_attackTimeCD > _timePerAttack && _numberOfArrows >= 1) ShootVolley();
}

// Relies on Update having just checked the target, which is used here without another test.
void TowerStickmanGroup::ShootVolley() {
    const AbstractStickmansBrain* target = _attackTarget.Get();
    GameObject* aimAt = target->GetGroupPositionObject();
    const Vector3 origin = ShootPoint->transform()->position();
    // Measured between the two objects' own positions, not from ShootPoint, so the whole volley
    // shares one rotation. A target at the tower's very position gives no direction, and the
    // tower's own rotation stands in.
    const Vector3 toTarget = target->transform()->position() - transform()->position();
    const Quaternion rotation =
        glm::length(toTarget) > 0.00001f ? Math::LookRotation(toTarget) : transform()->rotation();
    for (int i = 0; i < _numberOfArrows; ++i) {
        const Vector3 at =
            origin + MathUtils::GetRandomCirclePos(SHOOT_SPREAD) + Vector3(0.0f, SHOOT_LIFT, 0.0f);
        // One failed launch ends the volley, but the count below still restarts, so the next try
        // waits a full interval.
        if (!ArrowController::Launch(_arrowTemplate.Get(), at, rotation, aimAt,
                                     GameConstants::PLAYER_LAYER, *gameObject()))
            break;
    }
    Debug::Log("AttaciTIme " + Text(_attackTimeCD) + "/TimeperAttack " + Text(_timePerAttack));
    // Reset to zero, not reduced by the interval, so time past the interval is dropped. It follows
    // the log, which reports the time reached.
    _attackTimeCD = 0.0f;
    if (SoundVibrationManager* sound = SoundVibrationManager::Instance())
        sound->PlayArrowFlySound();
}

void TowerStickmanGroup::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    if (other == nullptr || other->layer() != _attackingLayer) return;
    auto* stickman = other->GetComponent<SingleStickmanController>();
    // A stickman already dying of something else (or of an earlier touch) has been counted.
    if (stickman == nullptr || stickman->GetDieStatus()) return;
    // Fetched before anything changes: without a brain to take the loss, the stickman is left
    // alive too.
    AbstractStickmansBrain* brain = _groupBrain.Get();
    if (brain == nullptr) return;
    brain->UpdateStickmanNumber(-1, false);
    stickman->SetStickmanDie(true);
}
