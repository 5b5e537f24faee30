#pragma once
// The stair of multiplier steps that ends most levels.
//
// When its object starts it builds its steps from one step template (x1.0 to x5.0, and on to
// x10.0 for the x10 stair), each narrower than the one below, and puts the chest's platform
// after the last one. When the player's crowd reaches it, its stickmen leave the crowd for a
// carrier that runs up the stair: they stack into a human pyramid (rows of 1, 1, 2, 2, ... from
// the top, the last row completed with pooled clones of the first stickman), and the pyramid
// leaves its bottom row standing on each step it passes, speeding up as it goes. A pyramid with
// more rows than there are steps runs on to the chest. The multiplier of the step below the last
// row left (or of the last step, at the chest) goes into the session's reward, and the level is
// won, once.
//
// The stair's cameras ride on the carrier: a transition camera jumps from the running view
// behind the crowd to the climbing camera's place, which then takes over, looking at a target
// that eases up the stair a step at a time.
//
// A crowd that arrives with no stickman left has nobody to climb: the level is lost.
#include <memory>
#include <vector>

#include "game/enemies/AbstractEndLevelController.h"
#include "game/enemies/StairLayout.h"
#include "platform/core/Coroutine.h"
#include "platform/math/MathTypes.h"
#include "platform/render/Material.h"

class RewardChestController;
class SingleStickmanController;
class VirtualCamera;

class EndLevelStair : public AbstractEndLevelController {
public:
    static constexpr float CLIMB_SPEED = 18.0f;
    static constexpr float CLIMB_SPEED_UP = 1.25f;
    static constexpr float CLIMB_SPEED_PER_STEP = 0.4f;
    static constexpr float CHEST_RUN_SPEED_UP = 1.2f;
    static constexpr float CHEST_STOP_DISTANCE = 4.5f;
    // From this many stickmen on they keep the order they were found in.
    static constexpr int MAX_SORTED_STICKMEN = 300;

    // Set in the template.
    StairType _stairType = StairType::x5;
    Ref<GameObject> _stairTemplate;  // a step; its parent holds every step
    Ref<GameObject> _chestRoad;
    Ref<RewardChestController> _chest;
    Ref<GameObject> _stickmansParent;
    Ref<GameObject> _fireWorkEffect;
    std::vector<std::shared_ptr<Material>> _stairColors;
    int _currentStairColorIndex = 0;
    std::shared_ptr<Material> _chestRoadColor;
    Ref<VirtualCamera> _verticalCam;
    Ref<VirtualCamera> _stairRunningCam;
    Ref<GameObject> _camFakeTarget;
    Ref<GameObject> _camActualTarget;
    Vector3 _stairSize{12.0f, 1.6f, 2.7f};

    std::vector<Ref<GameObject>> _stairList;
    std::vector<float> _stairValues;
    std::vector<Ref<SingleStickmanController>> _stickmanControllers;
    int _numberOfStickmans = 0;
    // Element 0 is the bottom (largest) row.
    std::vector<std::vector<Ref<GameObject>>> _stickmansFormation;
    bool _isStickmansMoveToStair = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The outcome is reported by the climb itself, once.
    void FinishEndLevel() override {}

    // The stair's steps, built when its object starts (once).
    void SetUpStair();

    // How far the climb got: rows left on steps, the chest, the reward's step. Valid once the
    // level is reported.
    int rowsLeft() const { return _rowsLeft; }
    bool reachedChest() const { return _reachedChest; }
    int rewardIndex() const { return _rewardIndex; }
    // The clones that completed the last row.
    int cloneCount() const { return _cloneCount; }

protected:
    void StartEndLevel() override;

private:
    void TakeStickmans();
    void BuildFormation();
    GameObject* SpawnClone(const SingleStickmanController& first);
    void LeaveRow(int row, float stopLine);
    void ReportResult();
    Coroutine Co_MoveCamera();
    Coroutine Co_LineUpStickmans();
    Coroutine Co_MoveStickmansToStair();
    Coroutine Co_RunToChest(int fromRow);

    bool _isSetUp = false;
    bool _isLinedUp = false;
    bool _isEndStepsRun = false;
    int _rowsLeft = 0;
    bool _reachedChest = false;
    int _rewardIndex = 0;
    int _cloneCount = 0;
};
