/*
 * Decides from the saved level which menu widgets and hints show, brings them in with short tweens
 * and shrinks them away when the run starts. Awake hooks up the buttons; EnterState reads the
 * level, settles visibility and only then animates, since visibility depends on the level just
 * read. The upgrade hint is governed by a PlayerPrefs flag that one method reads and the upgrade
 * buttons' handler writes. Leaving stops the running tweens before it starts its own on the same
 * objects.
 */
#include "game/session/MainMenuUIState.h"

#include <string>

#include "game/session/PlaySceneController.h"
#include "game/session/SaveManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/Popups/SettingController.h"
#include "shell/ScenesManager/Manager.h"
#include "utils/SceneRefs.h"

namespace {

constexpr float kExitTime = 0.1f;
constexpr float kPointerPulseTime = 0.3f;
constexpr float kPointerPulseScale = 1.1f;
// Offsets from the resting place, which SlideIn takes to be anchored position zero: settings come
// in from 400 units to the left, coins from 400 and the colour button from 300 to the right.
const Vector2 kSettingStart{-400.0f, 0.0f};
const Vector2 kCoinStart{400.0f, 0.0f};
const Vector2 kColorButtonStart{300.0f, 0.0f};

// The button must have a parent, as callers use the result unchecked.
Transform* ContainerOf(GameObject* button) {
    return button->transform()->parent();
}

// Tweens are killed by their target. Scaling is started on the Transform and sliding on the
// RectTransform, so both are named here.
void StopTweens(GameObject* go) {
    DOTween::Kill(go->transform());
    DOTween::Kill(go->GetComponent<RectTransform>());
}

void StopTweens(Transform* t) {
    StopTweens(t->gameObject());
}

void ScaleIn(Transform* t, float duration) {
    t->SetLocalScale(Vector3(0.0f));
    DOScale(t, 1.0f, duration);
}

// Hands the tween back so that the caller can choose its ease. A widget placed anywhere but zero
// in the scene would still end at zero.
Tween SlideIn(GameObject* go, Vector2 from, float duration) {
    RectTransform* rect = go->GetComponent<RectTransform>();
    rect->SetAnchoredPosition(from);
    return DOAnchorPos(rect, Vector2(0.0f), duration);
}

}  // namespace

void MainMenuUIState::Awake() {
    // With a reference missing, the hooking below is skipped, since it would go through that
    // reference.
    if (!CheckSceneRefs(
            *this, "MainMenuUIState",
            {SCENE_REF(_backGround), SCENE_REF(_instructionUI), SCENE_REF(_firstLevelInstructionUI),
             SCENE_REF(_upgradeInstruction), SCENE_REF(_instructionBG), SCENE_REF(_progressMap),
             SCENE_REF(_unitUpgradeButton), SCENE_REF(_incomeUpgradeButton),
             SCENE_REF(_currentLevelText), SCENE_REF(_coinUI), SCENE_REF(_settingButton),
             SCENE_REF(_pickColorButton)}))
        return;
    _settingButton->GetComponent<Button>()->onClick.AddListener(
        Callback<>(this, &MainMenuUIState::OpenSetting));
    // Either upgrade button dismisses the hint, although it points only at the unit one.
    for (GameObject* upgrade : {_unitUpgradeButton.Get(), _incomeUpgradeButton.Get()}) {
        upgrade->GetComponent<Button>()->onClick.AddListener(
            Callback<>(this, &MainMenuUIState::TurnOffUpgradeInstruction));
    }
}

void MainMenuUIState::EnterState() {
    _currentLevel = SaveManager::PlayerProgressData->UnlockedLevel;
    SetUIVisibleBasedOnLevel();
    DoEnterMenuAnimation();
    const PlaySceneController* session = PlaySceneController::Instance();
    // The title follows the session's stage, while visibility follows the saved level. With level
    // 12 unlocked and stage 7 being played, it reads "Level 7" over the layout for level 3 and up.
    const int shown = session != nullptr ? session->GetSessionData()->StageID : _currentLevel;
    _currentLevelText->SetText("Level " + std::to_string(shown));
}

// Each branch touches only what differs at that level; a widget it does not name keeps the state
// it already had.
void MainMenuUIState::SetUIVisibleBasedOnLevel() {
    if (_currentLevel == 1) {
        for (GameObject* go :
             {_backGround.Get(), _currentLevelText->gameObject(), _settingButton.Get(),
              _coinUI.Get(), _progressMap.Get(), _pickColorButton.Get(), _instructionUI.Get(),
              _upgradeInstruction.Get(), _unitUpgradeButton.Get(), _incomeUpgradeButton.Get()})
            go->SetActive(false);
        _firstLevelInstructionUI->SetActive(true);
    } else if (_currentLevel == 2) {
        _pickColorButton->SetActive(false);
        _firstLevelInstructionUI->SetActive(false);
        ShowUnitUpgradeInstruction();
    } else {
        _upgradeInstruction->SetActive(false);
        _firstLevelInstructionUI->SetActive(false);
    }
}

void MainMenuUIState::ShowUnitUpgradeInstruction() {
    if (PlayerPrefs::GetInt(INSTRUCTION_UNIT_SHOWN, 0) != 0) return;
    _instructionBG->SetActive(true);
    // Later siblings draw on top, so the order of these calls is the stacking: dimming first, then
    // the button's container, then the pointer.
    _instructionBG->transform()->SetAsLastSibling();
    // Over the dimming: the unit button's container and the pointer, moved up to this object.
    Transform* container = ContainerOf(_unitUpgradeButton.Get());
    // Only the container changes parent. The button stays inside it, so ContainerOf still finds
    // the right object for the enter and exit animations.
    container->SetParent(transform(), false);
    container->SetAsLastSibling();
    _upgradeInstruction->transform()->SetParent(transform(), false);
    _upgradeInstruction->transform()->SetAsLastSibling();
    _upgradeInstruction->SetActive(true);
    Transform* pointer = _upgradeInstruction->transform();
    // A pulse stopped halfway leaves the pointer between 1 and 1.1. Starting again from 1.05, say,
    // would swing only between 1.05 and 1.1, so the scale is reset first.
    pointer->SetLocalScale(Vector3(1.0f));
    // Loops without end, 0.3 seconds each way, until the exit animation kills it.
    DOScale(pointer, kPointerPulseScale, kPointerPulseTime).SetLoops(-1, LoopType::Yoyo);
}

// Runs on every press of either button, whether or not the hint is up, so a press at level 3 sets
// the flag as well.
void MainMenuUIState::TurnOffUpgradeInstruction() {
    _instructionBG->SetActive(false);
    _upgradeInstruction->SetActive(false);
    PlayerPrefs::SetInt(INSTRUCTION_UNIT_SHOWN, 1);
}

// Hidden widgets get their tweens too, but stay inactive, so the level's visibility choices hold.
void MainMenuUIState::DoEnterMenuAnimation() {
    const float t = _animationTime;
    ScaleIn(_instructionUI->transform(), t);
    SlideIn(_settingButton.Get(), kSettingStart, t).SetEase(Ease::OutBack);
    SlideIn(_coinUI.Get(), kCoinStart, t).SetEase(Ease::OutBack);
    ScaleIn(_progressMap->transform(), t);
    ScaleIn(_currentLevelText->transform(), t);
    SlideIn(_pickColorButton.Get(), kColorButtonStart, t);
    ScaleIn(ContainerOf(_unitUpgradeButton.Get()), t);
    ScaleIn(ContainerOf(_incomeUpgradeButton.Get()), t);
}

void MainMenuUIState::ExitState() {
    DoExitMenuAnimation();
}

void MainMenuUIState::DoExitMenuAnimation() {
    _backGround->SetActive(false);
    // The dimming goes with the menu too: a run that starts before the pointer was answered
    // must not stay dimmed (the pointer comes back on the next visit).
    _instructionBG->SetActive(false);
    Transform* unitContainer = ContainerOf(_unitUpgradeButton.Get());
    Transform* incomeContainer = ContainerOf(_incomeUpgradeButton.Get());
    // Leaving within the 0.3 second entrance would otherwise have two tweens pulling the same
    // scale, one towards 1 and one towards 0. The pointer is in this list because its pulse never
    // ends by itself.
    for (Transform* t :
         {_instructionUI->transform(), _settingButton->transform(), _progressMap->transform(),
          _upgradeInstruction->transform(), _pickColorButton->transform(), unitContainer,
          incomeContainer, _currentLevelText->transform()})
        StopTweens(t);
    // These are shrunk to zero but left active.
    for (Transform* t : {_instructionUI->transform(), _firstLevelInstructionUI->transform(),
                         _settingButton->transform(), _progressMap->transform(), unitContainer,
                         incomeContainer, _currentLevelText->transform()})
        DOScale(t, 0.0f, kExitTime);
    // The pointer and the colour button are switched off at once instead of shrinking.
    _upgradeInstruction->SetActive(false);
    _pickColorButton->SetActive(false);
}

void MainMenuUIState::OpenSetting() {
    Kestrelway::ScenesManager::Manager::Add(SettingController::SETTING_SCENE_NAME);
}
