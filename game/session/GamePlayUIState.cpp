/*
 * Shows the run's progress bar and level number. Entry grows the bar from nothing and takes the
 * level to display; the per-frame update then copies the distance travelled into the fill and
 * shrinks the bar away once, when a boss fight begins or the level ends.
 */
#include "game/session/GamePlayUIState.h"

#include <string>

#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "utils/SceneRefs.h"

namespace {
constexpr float kHideTime = 0.2f;
}

void GamePlayUIState::Awake() {
    CheckSceneRefs(
        *this, "GamePlayUIState",
        {SCENE_REF(_progressBar), SCENE_REF(_currentLevelText), SCENE_REF(_progressBarFill)});
}

void GamePlayUIState::EnterState() {
    Transform* bar = _progressBar->transform();
    bar->SetLocalScale(Vector3(0.0f));
    DOScale(bar, 1.0f, _animationTime);
    // Kept for the whole run, so the number shown and the boss test stay on the level that was
    // entered even if UnlockedLevel changes meanwhile.
    _currentLevel = SaveManager::PlayerProgressData->UnlockedLevel;
    _currentLevelText->SetText(std::to_string(_currentLevel));
    _isBarHidden = false;
}

void GamePlayUIState::DoActionUpdate() {
    const PlaySceneController* session = PlaySceneController::Instance();
    if (session == nullptr) return;
    const float progress = session->GetSessionData()->DistanceTraveledPercent;
    _progressBarFill->SetFillAmount(progress);
    // On boss stages the fight needs the top of the screen; once the run has ended the result
    // screen does.
    const bool bossFight = progress >= 1.0f && _currentLevel % GameConstants::LEVELS_PER_BOSS == 0;
    // On level 8 the bar goes when progress reaches 1; on level 7 it stays until the level ends.
    // The flag lets the shrink start once instead of anew every frame.
    if (!_isBarHidden && (bossFight || session->IsLevelEnded())) {
        _isBarHidden = true;
        Transform* bar = _progressBar->transform();
        // The growing tween from EnterState may still be running and would pull the scale back
        // towards 1.
        DOTween::Kill(bar);
        DOScale(bar, 0.0f, kHideTime);
    }
}
