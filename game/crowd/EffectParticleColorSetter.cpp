#include "game/crowd/EffectParticleColorSetter.h"

#include <cmath>

#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"

namespace {

// Through 8 bits per channel and back, as the colour reaches the particles on the device.
float ToByteAndBack(float channel) {
    const float clamped = std::fmin(std::fmax(channel, 0.0f), 1.0f);
    return std::round(clamped * 255.0f) / 255.0f;
}

}  // namespace

void EffectParticleColorSetter::OnEnable() {
    const PlaySceneController* session = PlaySceneController::Instance();
    PlayerData* playerData = session != nullptr ? session->GetPlayerData() : nullptr;
    if (playerData == nullptr) return;
    // The chosen colour's material as last handed out; a fresh copy only when there is none yet.
    std::shared_ptr<Material> material = playerData->_currentStickmanColor;
    if (material == nullptr) material = playerData->GetCurrentColor();
    const Color c = material->color();
    SetParticleColor(
        Color(ToByteAndBack(c.r), ToByteAndBack(c.g), ToByteAndBack(c.b), ToByteAndBack(c.a)));
}

void EffectParticleColorSetter::SetParticleColor(Color c) {
    _particleSystems.clear();
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>(true)) {
        _particleSystems.emplace_back(system);
        system->main().startColor = ParticleSystem::MinMaxGradient(
            Color(c.r + COLOR_SPREAD, c.g + COLOR_SPREAD, c.b + COLOR_SPREAD, 1.0f),
            Color(c.r - COLOR_SPREAD, c.g - COLOR_SPREAD, c.b - COLOR_SPREAD, 1.0f));
    }
}
