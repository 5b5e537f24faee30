/*
 * Fits one step of the stair to its place and later makes it flash and throw confetti. Awake
 * checks the template's references and caches the body's renderer, which both later calls paint
 * through, so it has to run first; each of them does nothing while the component is disabled.
 */
#include "game/enemies/StairController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/DOTween.h"
#include "utils/SceneRefs.h"

void StairController::Awake() {
    if (!CheckSceneRefs(*this, "StairController",
                        {SCENE_REF(_stairModel), SCENE_REF(_stairText),
                         SceneRef{"_stairModel's MeshRenderer",
                                  _stairModel && _stairModel->GetComponent<MeshRenderer>()}}))
        return;
    _renderer = _stairModel->GetComponent<MeshRenderer>();
}

void StairController::SetUpStair(float size, std::shared_ptr<Material> color,
                                 std::string multiplierText) {
    if (!enabled()) return;  // its template is incomplete; the wake-time check said what
    Transform* body = _stairModel->transform();
    Vector3 scale = body->localScale();
    // Read before the scale changes, since the confetti offset applies `size` itself: a scale of 8
    // and a `size` of 0.5 leave the body at 4 and put the confetti 1.8 to either side. The scale
    // is multiplied in place, so a second call would compound it.
    const float fullWidth = scale.x;
    scale.x *= size;
    body->SetLocalScale(scale);
    _renderer->SetSharedMaterial(std::move(color));
    _stairText->SetText(std::move(multiplierText));
    const float x = fullWidth * CONFETTI_SPREAD * size;
    if (GameObject* left = _confetiEffectLeft.Get()) {
        left->SetActive(false);
        left->transform()->SetLocalPosition({-x, 0.0f, 0.0f});
    }
    if (GameObject* right = _confetiEffectRight.Get()) {
        right->SetActive(false);
        right->transform()->SetLocalPosition({x, 0.0f, 0.0f});
    }
}

void StairController::DoEndColorAnimation() {
    if (!enabled()) return;
    // The step's own copy of its material: the other steps of that colour stay as they are.
    DOColor(_renderer->material(), Color::white(), HIGHLIGHT_TIME).SetLoops(-1, LoopType::Yoyo);
    GameObject* left = _confetiEffectLeft.Get();
    GameObject* right = _confetiEffectRight.Get();
    if (left != nullptr && right != nullptr) {
        left->SetActive(true);
        right->SetActive(true);
    }
}
