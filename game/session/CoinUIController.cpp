/*
 * Mirrors the player's coin total into a text. Start shows the current total and subscribes to its
 * change event, each change then rewrites the text and restarts the punch, and OnDestroy
 * unsubscribes.
 */
#include "game/session/CoinUIController.h"

#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Text.h"
#include "utils/MathUtils.h"
#include "utils/SceneRefs.h"

namespace {
constexpr float kPunch = 0.1f;
constexpr float kPunchTime = 0.15f;
}  // namespace

void CoinUIController::Awake() {
    CheckSceneRefs(*this, "CoinUIController", {SCENE_REF(_coinText), SCENE_REF(_coinParent)});
}

void CoinUIController::Start() {
    const PlaySceneController* session = PlaySceneController::Instance();
    if (session == nullptr) return;
    _playerData = session->GetPlayerData();
    if (!_playerData) return;
    // The starting total goes through ShowValue directly, so the counter doesn't punch when it
    // first appears.
    ShowValue(_playerData->GetCoin());
    _playerData->OnCoinChanged.AddListener(
        Callback<float>(this, &CoinUIController::CoinChangeValue));
}

void CoinUIController::OnDestroy() {
    // Null when Start found no session or player data, in which case there is no listener to
    // remove.
    if (PlayerData* data = _playerData.Get())
        data->OnCoinChanged.RemoveListener(
            Callback<float>(this, &CoinUIController::CoinChangeValue));
}

void CoinUIController::ShowValue(float value) {
    std::string text = MathUtils::GetConvertedNumberToString(value);
    // Different totals can shorten to the same string; the text is then left untouched.
    if (_coinText->text() != text) _coinText->SetText(std::move(text));
}

void CoinUIController::CoinChangeValue(float value) {
    ShowValue(value);
    Transform* t = _coinParent->transform();
    // Order matters: a punch stopped halfway leaves the scale off 1, and the next punch would
    // start from there, so quick coin gains could make the counter drift in size.
    DOTween::Kill(t);
    t->SetLocalScale(Vector3(1.0f));
    DOPunchScale(t, Vector3(kPunch), kPunchTime, 0, 0.0f);
}
