#pragma once
// The main menu over the waiting crowd: level title, coins, progress map, settings, colour wheel,
// the two upgrades and the hints that depend on the stage (stage 1 shows only its own hint;
// stage 2 points at the unit upgrade once per installation).
#include "game/session/AbstractPlaySceneUIState.h"

class GameObject;
class Text;

class MainMenuUIState : public AbstractPlaySceneUIState {
public:
    static constexpr const char* INSTRUCTION_UNIT_SHOWN = "Instruction_Unit_Shown";

    // Set in the scene.
    Ref<GameObject> _backGround;
    Ref<GameObject> _instructionUI;
    Ref<GameObject> _firstLevelInstructionUI;
    Ref<GameObject> _upgradeInstruction;
    Ref<GameObject> _instructionBG;
    Ref<GameObject> _progressMap;
    Ref<GameObject> _unitUpgradeButton;    // holds the button; its parent is what is animated
    Ref<GameObject> _incomeUpgradeButton;  // likewise
    Ref<Text> _currentLevelText;
    Ref<GameObject> _coinUI;
    Ref<GameObject> _settingButton;
    Ref<GameObject> _pickColorButton;
    float _animationTime = 0.3f;

    void Awake() override;

    void EnterState() override;
    void ExitState() override;
    void DoActionUpdate() override {}

    void TurnOffUpgradeInstruction();
    int CurrentLevel() const { return _currentLevel; }

private:
    void SetUIVisibleBasedOnLevel();
    void ShowUnitUpgradeInstruction();
    void DoEnterMenuAnimation();
    void DoExitMenuAnimation();
    void OpenSetting();

    int _currentLevel = 0;
};
