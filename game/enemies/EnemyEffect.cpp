#include "game/enemies/EnemyEffect.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/DOTween.h"
#include "utils/MathUtils.h"
#include "utils/SceneRefs.h"

void EnemyEffect::Awake() {
    CheckSceneRefs(*this, "EnemyEffect", {SCENE_REF(_auraEffect)});
}

void EnemyEffect::Start() {
    _stickmanBrain = GetComponentInParent<AbstractStickmansBrain>();
    AbstractStickmansBrain* brain = _stickmanBrain.Get();
    if (brain == nullptr) {
        _auraEffect->SetActive(false);
        return;
    }
    if (_changingSize)
        _auraEffect->transform()->SetLocalScale(Vector3(AuraScale(brain->GetNumberOfStickman())));
    brain->OnGroupDie.AddListener(Callback<>(this, &EnemyEffect::OnGroupDie));
}

float EnemyEffect::AuraScale(int count) {
    const float n = static_cast<float>(std::max(count, 0));
    return std::clamp(MathUtils::GetRadiusOfCircle(n), MIN_AURA_SCALE, MAX_AURA_SCALE);
}

void EnemyEffect::OnGroupDie() {
    GameObject* aura = _auraEffect.Get();
    if (aura == nullptr) return;
    // It stays where the group stood when the group's object goes.
    aura->transform()->SetParent(nullptr, true);
    auto* sprite = aura->GetComponentInChildren<MeshRenderer>();
    if (sprite == nullptr) return;
    Transform* t = sprite->transform();
    DOScale(t, t->localScale() * DIE_GROWTH, DIE_FADE_TIME)
        .OnComplete(Callback<>(this, &EnemyEffect::OnFadeEnded));
    // Its own copies of the materials, so that the other groups' auras stay as they are.
    const std::vector<std::shared_ptr<Material>> materials = sprite->materials();
    for (const std::shared_ptr<Material>& material : materials)
        DOFade(material, 0.0f, DIE_FADE_TIME);
}

void EnemyEffect::OnFadeEnded() {
    // Faded out, it would still be drawn.
    if (GameObject* aura = _auraEffect.Get()) aura->SetActive(false);
}
