/*
 * Keeps one property block with the crowd's colours and puts it on the stickmen. SetUp fills the
 * block from the player's colour and subscribes to colour changes, bought units and growth. A
 * flash tweens the block's main colour to white and back and pushes the block to the stickmen at
 * each step, which is also how a newly chosen colour reaches those already standing. _currentColor
 * holds the colour that a flash starts from and returns to.
 */
#include "game/crowd/CharacterEffectController.h"

#include <cstdio>
#include <string>

#include "game/crowd/CharacterController.h"
#include "game/crowd/EffectParticleColorSetter.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "platform/core/Debug.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/DOTween.h"

namespace {

constexpr float FLASH_TIME = 0.17f;
// The number must stay even: each yoyo loop runs one way, so an odd one would leave the crowd
// white. The whole flash takes 4 * 0.17 = 0.68 s.
constexpr int FLASH_LOOPS = 4;  // white and back, twice
constexpr float NUMBER_EFFECT_LIFETIME = 3.0f;

std::string ToString(const Color& c) {
    char text[64];
    std::snprintf(text, sizeof text, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(c.r),
                  static_cast<double>(c.g), static_cast<double>(c.b), static_cast<double>(c.a));
    return text;
}

// The template's own rotation, for effects spawned as the template stands.
Quaternion RotationOf(const GameObject* prefab) {
    return prefab->transform()->rotation();
}

}  // namespace

void CharacterEffectController::SetUp() {
    const PlaySceneController* session = PlaySceneController::Instance();
    if (PlayerData* playerData = session != nullptr ? session->GetPlayerData() : nullptr) {
        SetMaterialPropertyBlock(playerData->GetCurrentColor());
        playerData->OnStickmanColorChanged.AddListener(Callback<std::shared_ptr<Material>>(
            this, &CharacterEffectController::ChangeStickmanColor));
        playerData->OnUnitUpgradeChanged.AddListener(
            Callback<int>(this, &CharacterEffectController::DoFlashingEffect));
    }
    // Outside the test for player data, so that growth effects also work without it.
    characterController = GetComponent<CharacterController>();
    if (CharacterController* crowd = characterController.Get()) {
        crowd->OnMultiplyStickmans.AddListener(
            Callback<int, Vector3>(this, &CharacterEffectController::PlayAddStickmanEffect));
    }
}

void CharacterEffectController::SetMaterialPropertyBlock(
    const std::shared_ptr<Material>& material) {
    if (material == nullptr) {
        Debug::LogWarning(
            "CharacterEffectController: no colour material; keeping the current colours");
        return;
    }
    // A fresh block replaces the old one as a whole, so a highlight or shadow colour of the
    // previous material does not linger when the new material has none.
    MaterialPropertyBlock block;
    block.SetColor("_Color", material->color());
    // A material without a highlight or shadow colour leaves the stickman material's own.
    if (material->HasColor("_HColor")) block.SetColor("_HColor", material->GetColor("_HColor"));
    if (material->HasColor("_SColor")) block.SetColor("_SColor", material->GetColor("_SColor"));
    _stickmanMaterialPropertyBlock = block;
    _currentColor = material->color();
}

// The block and _currentColor are set first because the flash starts from them. With a null
// material the flash and the growth effect still play, in the old colour, and only the recolouring
// of the death and blood effects is left out.
void CharacterEffectController::ChangeStickmanColor(std::shared_ptr<Material> material) {
    SetMaterialPropertyBlock(material);
    DoFlashingEffect(0);
    if (const GameObject* growth = _addStickmanEffect.Get()) {
        if (GameObject* effect =
                PoolManager::Spawn(growth, transform()->position() + Vector3(0.0f, 0.5f, 0.0f),
                                   RotationOf(growth), transform()))
            effect->transform()->SetLocalScale(Vector3(1.0f));
    }
    if (material == nullptr) return;
    // The colour is set on the templates, not on effects already in the scene.
    for (const Ref<GameObject>& prefab : {_unitDeathEffect, _bloodPoolEffect}) {
        GameObject* go = prefab.Get();
        if (go == nullptr) continue;
        if (auto* setter = go->GetComponent<EffectParticleColorSetter>())
            setter->SetParticleColor(material->color());
    }
}

// The list is gathered anew for each flash, so that members who joined since the last one are
// included. The argument is not used; it lets the method listen to OnUnitUpgradeChanged directly.
void CharacterEffectController::DoFlashingEffect(int) {
    Debug::Log("Current Color Is " + ToString(_currentColor));
    Debug::Log("Do Flashing Effect");
    _stickmans.clear();
    for (SingleStickmanController* stickman : GetComponentsInChildren<SingleStickmanController>())
        _stickmans.emplace_back(stickman);
    // A flash still running is stopped and the working colour set back to the real one. Starting
    // from the half-white colour of an interrupted flash would make the new one return to that
    // colour.
    _flashTween.Kill();
    _flashColor = _currentColor;
    _flashTween = DOTween::To([this] { return _flashColor; },
                              [this](Color c) { ApplyFlashColor(c); }, Color::white(), FLASH_TIME)
                      .SetLoops(FLASH_LOOPS, LoopType::Yoyo)
                      .SetTarget(this);
}

// The shared block itself carries the working colour, so GetCurrentPropertyBlock gives the flash's
// momentary colour until the flash ends. An empty reference in the list is skipped.
void CharacterEffectController::ApplyFlashColor(Color color) {
    _flashColor = color;
    _stickmanMaterialPropertyBlock.SetColor("_Color", color);
    for (const Ref<SingleStickmanController>& s : _stickmans) {
        if (SingleStickmanController* stickman = s.Get())
            stickman->ChangeSingleStickmanColor(_stickmanMaterialPropertyBlock);
    }
}

// The growth effect scales with the crowd: radius 1 gives 0.4 * 1 + 0.3 = 0.7, radius 2.82 gives
// about 1.43. Either effect is left out if its template is not set.
void CharacterEffectController::PlayAddStickmanEffect(int addingNumber, Vector3 position) {
    const CharacterController* crowd = characterController.Get();
    const float radius = crowd != nullptr ? crowd->GetColliderSize() : 1.0f;
    if (const GameObject* growth = _addStickmanEffect.Get()) {
        if (GameObject* effect = PoolManager::Spawn(growth, position + Vector3(0.0f, 1.0f, 0.0f),
                                                    RotationOf(growth), transform()))
            effect->transform()->SetLocalScale(Vector3(0.4f * radius + 0.3f));
    }
    if (const GameObject* number = _numberTextEffect.Get()) {
        GameObject* effect = PoolManager::Spawn(number, position + Vector3(0.0f, 4.0f, 1.0f),
                                                Math::Identity(), transform());
        if (effect != nullptr) {
            PoolManager::Despawn(effect, NUMBER_EFFECT_LIFETIME);
            // The text is written on every spawn, since a pooled copy may still show an earlier
            // number. Inactive children are searched too.
            if (auto* text = effect->GetComponentInChildren<TextMesh>(true))
                text->SetText("+" + std::to_string(addingNumber));
        }
    }
}

void CharacterEffectController::OnDestroy() {
    PoolManager::DespawnAll();
}
