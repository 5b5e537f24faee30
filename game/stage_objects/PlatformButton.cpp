/*
 * Turns the first player-layer contact into one Activate call on the linked object, then plays the
 * sound and shows the press. Awake checks the link beforehand, because the press uses it without
 * testing it.
 */
#include "game/stage_objects/PlatformButton.h"

#include "game/audio/SoundVibrationManager.h"
#include "game/session/GameConstants.h"
#include "game/stage_objects/IOpenableWithButton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/DOTween.h"
#include "utils/SceneRefs.h"

void PlatformButton::Awake() {
    // Both the object and its IOpenableWithButton must be there for the reference to count as set.
    const bool opens =
        _ObjectToOpen && _ObjectToOpen->GetComponent<IOpenableWithButton>() != nullptr;
    CheckSceneRefs(*this, "PlatformButton", {{"_ObjectToOpen", opens}});
}

void PlatformButton::OnTriggerEnter(Collider* other) {
    if (_isActivated || other == nullptr) return;
    if (other->gameObject()->layer() != GameConstants::PLAYER_LAYER) return;
    // Set before Activate, so a contact arriving during the opening is already refused.
    _isActivated = true;
    _ObjectToOpen->GetComponent<IOpenableWithButton>()->Activate();
    if (SoundVibrationManager* sound = SoundVibrationManager::Instance())
        sound->PlayObstacleButtonSound();
    ShowPressed();
}

void PlatformButton::ShowPressed() {
    GameObject* top = _buttonTop.Get();
    if (top == nullptr) return;
    Transform* t = top->transform();
    // A tween still moving the top would fight the sinking one.
    DOTween::Kill(t);
    DOLocalMove(t, t->localPosition() - Vector3(0.0f, PRESS_DEPTH, 0.0f), PRESS_TIME)
        .SetEase(Ease::OutQuad);
    if (auto* model = top->GetComponent<MeshRenderer>()) {
        MaterialPropertyBlock block;
        // Reading the block first keeps its other properties; only this renderer changes colour,
        // not the shared material.
        model->GetPropertyBlock(block);
        block.SetColor("_Color", _pressedColor);
        model->SetPropertyBlock(block);
    }
}
