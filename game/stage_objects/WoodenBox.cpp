/*
 * Counts hits on a crate and bursts it when they run out. SetUp gives the hit points and collects
 * the meshes, and must run before the first hit; OnTriggerEnter sends arrows and stickmen to
 * GetHit, which calls Die once. Die scatters the collected meshes with tweens and tells the parent
 * ranger pad.
 */
#include "game/stage_objects/WoodenBox.h"

#include <string>

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/RangerPad.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/physics/Collider.h"
#include "platform/tween/DOTween.h"
#include "utils/MathUtils.h"
#include "utils/SceneRefs.h"

void WoodenBox::Awake() {
    CheckSceneRefs(*this, "WoodenBox", {SCENE_REF(_model), SCENE_REF(_HPText)});
}

void WoodenBox::SetUp(int HP) {
    _HP = HP;
    _HPText->SetText(std::to_string(_HP));
    // SetUp runs again whenever the pad is set up anew, so the old list is dropped first.
    _meshes.clear();
    for (MeshRenderer* mesh : GetComponentsInChildren<MeshRenderer>(true))
        _meshes.emplace_back(mesh);
}

void WoodenBox::OnTriggerEnter(Collider* other) {
    GameObject* go = other != nullptr ? other->gameObject() : nullptr;
    if (go == nullptr) return;
    if (go->layer() == GameConstants::PLAYER_WEAPON_LAYER) {
        GetHit();
        // The arrow goes back even when the crate has already burst and GetHit ignored it.
        PoolManager::Despawn(go);
    }
    if (go->layer() == GameConstants::PLAYER_LAYER) {
        // A stickman already dying of something else has been counted once.
        auto* stickman = go->GetComponent<SingleStickmanController>();
        // Marking the stickman dead below also stops its later contacts from costing hit points.
        if (stickman != nullptr && !stickman->GetDieStatus()) {
            GetHit();
            stickman->SetStickmanDie(true);
        }
    }
    if (go->CompareTag(GameConstants::PLAYER_TAG)) {
        PlaySceneController* session = PlaySceneController::Instance();
        if (CharacterController* crowd =
                session != nullptr ? session->GetCharacterController() : nullptr)
            crowd->SlowDownGroupWhenHitBox();
    }
}

void WoodenBox::GetHit() {
    // The behaviour outlives the burst by REMOVE_DELAY; without this test a late hit would burst
    // the crate again.
    if (_isDead) return;
    --_HP;
    _HPText->SetText(std::to_string(_HP));
    if (_HP <= 0) Die();
}

void WoodenBox::Die() {
    _isDead = true;
    if (SoundVibrationManager* sound = SoundVibrationManager::Instance()) sound->PlayHitWoodSound();
    for (const Ref<MeshRenderer>& mesh : _meshes) {
        if (MeshRenderer* renderer = mesh.Get()) ScatterPiece(renderer->transform());
    }
    // Removes this component, not the crate object, so the planks stay. The delay outlasts the
    // longest plank tween, 0.8 s.
    Destroy(this, REMOVE_DELAY);
    _HPText->gameObject()->SetActive(false);
    if (Collider* trigger = GetComponent<Collider>()) trigger->SetEnabled(false);
    // The pad is found up the hierarchy, through the end part; a crate standing without one just
    // bursts.
    if (RangerPad* pad = GetComponentInParent<RangerPad>()) pad->StopSlowdownStickman();
}

void WoodenBox::ScatterPiece(Transform* piece) const {
    const Vector3 at = piece->position();
    const Vector3 r = MathUtils::GetRandomCirclePos(PIECE_SCATTER);
    const float power = Random::Range(PIECE_MIN_POWER, PIECE_MAX_POWER);
    const float jumpTime = Random::Range(PIECE_MIN_TIME, PIECE_MAX_TIME);
    // The landing height is world 0, whatever height the plank started from: from (2.5, 1, 30)
    // with an offset of 1 and -0.5 it lands at (3.5, 0, 29.5).
    DOJump(piece, {at.x + r.x, 0.0f, at.z + r.z}, power, 1, jumpTime);
    const Vector3 tumble(static_cast<float>(Random::Range(-180, 180)),
                         static_cast<float>(Random::Range(-180, 180)),
                         static_cast<float>(Random::Range(-180, 180)));
    // The tumble draws its own duration, so it may end before or after the landing.
    DORotate(piece, tumble, Random::Range(PIECE_MIN_TIME, PIECE_MAX_TIME));
}
