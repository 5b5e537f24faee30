/*
 * Builds a rising line of steps with a chest platform behind it, then plays the end of the level
 * on it. StartEndLevel moves the crowd's live stickmen under a carrier, sorts them into rows and
 * starts three coroutines side by side: one moves the cameras, one stacks the rows, one drives the
 * carrier forward and leaves the lowest remaining row at each step. The last two share
 * _stickmansFormation, which must be filled before they start, and _isLinedUp, which holds the
 * climb back until the stack stands. Rows left over run on to the chest before the win is
 * reported.
 */
#include "game/enemies/EndLevelStair.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/audio/SoundVibrationManager.h"
#include "game/crowd/CharacterController.h"
#include "game/crowd/SingleStickmanController.h"
#include "game/enemies/RewardChestController.h"
#include "game/enemies/StairController.h"
#include "game/session/PlaySceneController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gameplay/PoolManager.h"
#include "platform/render/VirtualCamera.h"
#include "platform/tween/DOTween.h"
#include "utils/MathUtils.h"
#include "utils/SceneRefs.h"

namespace {

// Line-up: a row flattens onto the carrier's line in this time, then rises to its height.
constexpr float kFlattenTime = 0.2f;
// 40 rows rise at 40 * 0.9 = 36 units a second. Up to 16 rows (14.4) the minimum applies, and from
// 112 rows on (100.8) the maximum does.
constexpr float kLineUpSpeedPerRow = 0.9f;
constexpr float kMinLineUpSpeed = 15.0f;
constexpr float kMaxLineUpSpeed = 100.0f;
// Has to be above zero: the climb leaves a row as soon as the carrier's z is equal to the stop
// line.
constexpr float kHoldShort = 0.01f;

// Cameras: the transition camera's arc to the climbing camera's place.
constexpr float kCameraJumpPower = 10.0f;
constexpr float kCameraMoveTime = 2.7f;
// Half a second less than the arc takes, so the transition camera is still moving when the running
// camera is switched on.
constexpr float kRunningCameraDelay = 2.2f;
constexpr float kCameraTargetEasing = 10.0f;

// At the chest: the hop up onto its platform, and how high above it they land.
constexpr float kChestJumpPower = 2.0f;
constexpr float kChestJumpMinTime = 0.3f;
constexpr float kChestJumpMaxTime = 0.5f;
constexpr float kChestLandingHeight = 2.0f;
constexpr float kJumpingAbove = 0.5f;
// The circle they land in: at least this radius, wide enough for the crowd, but on the platform.
constexpr float kChestLandingRadius = 1.0f;
constexpr float kMaxChestLandingRadius = 4.0f;
// 20 stickmen ask for an area of 7 square units; the radius that follows is then held between the
// two limits above.
constexpr float kChestAreaPerStickman = 0.35f;

constexpr float kFirstWinWait = 2.0f;
constexpr float kSecondWinWait = 1.0f;

constexpr float kRunStairPitchBase = 0.7f;
constexpr float kRunStairPitchPerStep = 0.05f;

SoundVibrationManager* Sound() {
    return SoundVibrationManager::Instance();
}

// A stickman on the stair is placed, never pushed: its collider is off until it lands on the
// chest's platform (a pyramid of thousands pressed together would otherwise cost the physics a
// pair test for every neighbour, every step). The pool switches it on again.
void Carry(SingleStickmanController& stickman) {
    stickman._stickmanCollider->SetEnabled(false);
}

}  // namespace

void EndLevelStair::Awake() {
    // SetUpStair creates its copies under the template's parent and calls StairController on each
    // one without a null test, so both are checked here along with the plain references.
    CheckSceneRefs(
        *this, "EndLevelStair",
        {SCENE_REF(_stairTemplate),
         SceneRef{"_stairTemplate's StairController",
                  _stairTemplate && _stairTemplate->GetComponent<StairController>()},
         SceneRef{"_stairTemplate's parent",
                  _stairTemplate && _stairTemplate->transform()->parent() != nullptr},
         SCENE_REF(_chestRoad), SCENE_REF(_chest), SCENE_REF(_stickmansParent),
         SCENE_REF(_fireWorkEffect), SCENE_REF(_chestRoadColor), SCENE_REF(_verticalCam),
         SCENE_REF(_stairRunningCam), SCENE_REF(_camFakeTarget), SCENE_REF(_camActualTarget)});
}

void EndLevelStair::Start() {
    SetUpStair();
}

// ---------------------------------------------------------------------------------------------
// Building the stair.

void EndLevelStair::SetUpStair() {
    // Start and StartEndLevel both come through here, and whichever is first builds. The flag also
    // keeps a late Start from hiding the fireworks that StartEndLevel has already switched on.
    if (_isSetUp || !enabled()) return;  // an incomplete template: the wake-time check said what
    _isSetUp = true;
    _stairValues = StairLayout::Multipliers(_stairType);
    GameObject* original = _stairTemplate.Get();
    // The template is only a source of copies and stays hidden; the lowest step is a copy as well,
    // placed at the parent's origin.
    if (original->activeSelf()) original->SetActive(false);
    Transform* steps = original->transform()->parent();
    const int count = static_cast<int>(_stairValues.size());
    for (int i = 0; i < count; ++i) {
        GameObject* step = Instantiate(original, steps);
        step->SetActive(true);
        // With the default size, step 3 sits 3 * 1.6 = 4.8 up and 3 * 2.7 = 8.1 forward. The climb
        // depends on this even spacing, because rows are stacked at the same height interval.
        step->transform()->SetLocalPosition(
            {0.0f, _stairSize.y * static_cast<float>(i), _stairSize.z * static_cast<float>(i)});
        std::shared_ptr<Material> color = _chestRoadColor;
        // The last step takes the chest road's colour, as does every step when the palette is
        // empty. The others cycle: three colours from index 0 give 0, 1, 2, 0 and so on. The
        // modulo on reading also brings a starting index past the end back into the palette.
        if (i + 1 < count && !_stairColors.empty()) {
            const size_t next = static_cast<size_t>(_currentStairColorIndex) % _stairColors.size();
            color = _stairColors[next];
            _currentStairColorIndex = static_cast<int>((next + 1) % _stairColors.size());
        }
        step->GetComponent<StairController>()->SetUpStair(
            StairLayout::WidthFactor(i, count), std::move(color),
            StairLayout::Label(_stairValues[static_cast<size_t>(i)]));
        _stairList.emplace_back(step);
    }
    const Vector3 last = _stairList.back()->transform()->position();
    // With the default size the platform's origin lies 0.4 below the last step's and 1.35 beyond
    // it. back() needs at least one step, so the multiplier list must not be empty.
    _chestRoad->transform()->SetPosition(last +
                                         Vector3(0.0f, _stairSize.y - 2.0f, _stairSize.z * 0.5f));
    _chest->SetUpChest();
    _fireWorkEffect->SetActive(false);
}

// ---------------------------------------------------------------------------------------------
// The end starts.

void EndLevelStair::StartEndLevel() {
    // The crowd is taken over once: a second touch of the entrance finds nobody left in it.
    if (_isEndStepsRun) return;
    AbstractEndLevelController::StartEndLevel();
    if (!enabled()) return;
    SetUpStair();  // reached before its first frame
    _isEndStepsRun = true;

    TakeStickmans();
    // Nothing has been started yet, so no climb can report a win after this loss, and the ended
    // flag would stop ReportResult in any case.
    if (_numberOfStickmans == 0) {
        Debug::LogWarning("EndLevelStair on \"" + name() +
                          "\": the crowd reached the stair with no stickman left; the level is "
                          "lost");
        _isEndLevelEnded = true;
        if (PlaySceneController* session = PlaySceneController::Instance()) {
            session->GetRewardData()->IsWin = false;
            session->LoseLevel();
        }
        return;
    }
    StartCoroutine(Co_MoveCamera());
    // Both coroutines below read the number of rows once, when they begin, and the climb indexes
    // row 0 straight away, so the rows must be complete by now.
    BuildFormation();
    StartCoroutine(Co_LineUpStickmans());
    StartCoroutine(Co_MoveStickmansToStair());

    // Lets Update begin easing the camera target.
    _isStickmansMoveToStair = true;
    _fireWorkEffect->SetActive(true);
    if (SoundVibrationManager* sound = Sound()) sound->PlayFireworkSound();
}

void EndLevelStair::TakeStickmans() {
    _stickmanControllers.clear();
    PlaySceneController* session = PlaySceneController::Instance();
    const CharacterController* crowd =
        session != nullptr ? session->GetCharacterController() : nullptr;
    const GameObject* group = crowd != nullptr ? crowd->GetStickmanGroup() : nullptr;
    if (group == nullptr) {
        Debug::LogWarning("EndLevelStair on \"" + name() + "\": no player crowd to take over");
        _numberOfStickmans = 0;
        return;
    }
    Transform* carrier = _stickmansParent->transform();
    struct Taken {
        SingleStickmanController* stickman;
        float distance;
    };
    // The visual keeps its stickmen as its own children.
    std::vector<Taken> taken;
    // The stickmen are collected before any of them is moved, because reparenting during this loop
    // would shift the child indexes it walks over.
    const Transform* from = group->transform();
    const int children = from->childCount();
    taken.reserve(static_cast<size_t>(children));
    for (int i = 0; i < children; ++i) {
        const GameObject* child = from->GetChild(i)->gameObject();
        if (!child->activeInHierarchy()) continue;
        auto* stickman = child->GetComponent<SingleStickmanController>();
        // One already dying goes back to its pool by itself.
        if (stickman == nullptr || stickman->GetDieStatus()) continue;
        taken.push_back({stickman, 0.0f});
    }
    // The last child first: each leaves the end of its parent's list, which is cheap.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        // The world position is kept, so nobody visibly jumps, and the local position then
        // measures the offset from the carrier that the sort below uses.
        it->stickman->transform()->SetParent(carrier, true);
        it->stickman->MoveToStair();
        Carry(*it->stickman);
    }
    _numberOfStickmans = static_cast<int>(taken.size());
    // Nearest to the carrier comes first, and equal distances keep their child order. Since rows
    // are cut from the top, the nearest stickmen form the peak and the farthest the base. With 300
    // or more the sort is skipped and the distances stay unused.
    if (_numberOfStickmans < MAX_SORTED_STICKMEN) {
        for (Taken& t : taken)
            t.distance = glm::length(t.stickman->transform()->localPosition());
        std::stable_sort(taken.begin(), taken.end(),
                         [](const Taken& a, const Taken& b) { return a.distance < b.distance; });
    }
    for (const Taken& t : taken)
        _stickmanControllers.emplace_back(t.stickman);
}

void EndLevelStair::BuildFormation() {
    _stickmansFormation.clear();
    const std::vector<int> sizes = StairLayout::RowSizes(_numberOfStickmans);
    // Needs at least one stickman; StartEndLevel returns before this call when there is none.
    const SingleStickmanController& first = *_stickmanControllers.front();
    // Cut top first; each finished row goes to the front, so the largest ends up at 0.
    std::vector<std::vector<Ref<GameObject>>> topFirst;
    // Real stickmen are used up first and clones only fill what remains. Five stickmen in rows of
    // 1, 1, 2, 2 need one clone, which completes the last row cut, the one that ends up at the
    // bottom.
    size_t next = 0;
    _cloneCount = 0;
    for (const int size : sizes) {
        std::vector<Ref<GameObject>> row;
        for (int i = 0; i < size; ++i) {
            if (next < _stickmanControllers.size()) {
                row.emplace_back(_stickmanControllers[next++]->gameObject());
            } else if (GameObject* clone = SpawnClone(first)) {
                // A failed spawn adds no entry, so the row is just shorter, and the line-up spaces
                // it by its actual size.
                row.emplace_back(clone);
                ++_cloneCount;
            }
        }
        topFirst.push_back(std::move(row));
    }
    _stickmansFormation.assign(std::make_move_iterator(topFirst.rbegin()),
                               std::make_move_iterator(topFirst.rend()));
}

GameObject* EndLevelStair::SpawnClone(const SingleStickmanController& first) {
    // A clone is one more stickman of the first one's pool, in its colour.
    const GameObject* source = first.gameObject();
    // An object that belongs to no known pool is handed to PoolManager directly as the source to
    // spawn from.
    Pool* pool = PoolManager::PoolOf(source);
    GameObject* clone = pool != nullptr ? pool->Spawn(_stickmansParent->transform())
                                        : PoolManager::Spawn(source, _stickmansParent->transform());
    if (clone == nullptr) return nullptr;
    // Clones begin at the carrier's origin and spread out from there when their row is lined up.
    clone->transform()->SetLocalPosition(Vector3(0.0f));
    clone->transform()->SetLocalRotation(first.transform()->localRotation());
    if (auto* stickman = clone->GetComponent<SingleStickmanController>()) {
        if (const MeshRenderer* renderer = first.GetMeshRenderer())
            stickman->ChangeSingleStickmanColor(renderer->propertyBlock());
        // The running pose, and carried like the others rather than falling off the carrier.
        stickman->MoveToStair();
        Carry(*stickman);
    }
    return clone;
}

// ---------------------------------------------------------------------------------------------
// Routines.

Coroutine EndLevelStair::Co_LineUpStickmans() {
    // Rows are stacked one step height apart, so row y already stands at the height of step y.
    // That is why the carrier only ever has to move forward during the climb and no row is lifted
    // onto its step.
    const float columnSpacing = _stairSize.y;
    const int rows = static_cast<int>(_stickmansFormation.size());
    const int steps = static_cast<int>(_stairList.size());
    const float speed =
        std::clamp(static_cast<float>(rows) * kLineUpSpeedPerRow, kMinLineUpSpeed, kMaxLineUpSpeed);
    const float interval = columnSpacing / speed;
    // The rows start one interval apart on one clock: an interval shorter than a frame would
    // otherwise take a whole frame each, and a big pyramid would still be forming on the stair.
    float elapsed = 0.0f;
    float due = 0.0f;
    // The top row starts first because it has farthest to rise. Row y starts after (rows - 1 - y)
    // intervals, flattens for 0.2 seconds and rises for y intervals, so the total is the same for
    // each row. With 40 rows an interval is 1.6 / 36, about 0.044 seconds, and the stack stands
    // after roughly 1.9 seconds.
    for (int y = rows - 1; y >= 0; --y) {
        // Several rows can fall due within one frame; the loop then passes through them without
        // waiting.
        while (elapsed + static_cast<float>(kWaitTolerance) < due) {
            co_await NextFrame();
            elapsed += Time::deltaTime();
        }
        const std::vector<Ref<GameObject>>& row = _stickmansFormation[static_cast<size_t>(y)];
        const int n = static_cast<int>(row.size());
        const float spacing = StairLayout::RowSpacing(n, y, steps, _stairSize.x);
        const float height = columnSpacing * static_cast<float>(y);
        for (int e = 0; e < n; ++e) {
            GameObject* go = row[static_cast<size_t>(e)].Get();
            if (go == nullptr) continue;
            go->SetName("Stickman_" + std::to_string(y) + "_" + std::to_string(e));
            const float x =
                -spacing * static_cast<float>(n) * 0.5f + spacing * static_cast<float>(e);
            Transform* t = go->transform();
            const Tween flatten = DOLocalMove(t, {x, 0.0f, 0.0f}, kFlattenTime);
            // The bottom row belongs at height 0, so flattening already puts it in place.
            if (y > 0) {
                flatten.OnComplete(Callback<>(
                    [t, x, height, speed] {
                        DOLocalMove(t, {x, height, 0.0f}, height / speed);
                    },
                    t));
            }
        }
        due += interval;
    }
    // Every row reaches its place at the same moment: the bottom one's flattening ends it.
    co_await WaitForSeconds(kFlattenTime);
    _isLinedUp = true;
}

Coroutine EndLevelStair::Co_MoveCamera() {
    _verticalCam->gameObject()->SetActive(true);
    _stairRunningCam->gameObject()->SetActive(false);
    Transform* carrier = _stickmansParent->transform();
    Transform* vertical = _verticalCam->transform();
    Transform* running = _stairRunningCam->transform();
    // Once both cameras are children of the carrier, their local positions share one space. The
    // jump below can therefore aim at the running camera's place as a fixed point, even though the
    // carrier is moving.
    vertical->SetParent(carrier, true);
    running->SetParent(carrier, true);
    for (Transform* target : {_camActualTarget->transform(), _camFakeTarget->transform()}) {
        target->SetParent(carrier, true);
        target->SetLocalPosition(Vector3(0.0f));
    }
    DOLocalJump(vertical, running->localPosition(), kCameraJumpPower, 1, kCameraMoveTime)
        .SetEase(Ease::InOutQuad);
    DOLocalRotateQuaternion(vertical, running->localRotation(), kCameraMoveTime)
        .SetEase(Ease::InOutQuad);
    co_await WaitForSeconds(kRunningCameraDelay);
    _stairRunningCam->gameObject()->SetActive(true);
}

void EndLevelStair::Update() {
    if (!_isStickmansMoveToStair) return;
    Transform* fake = _camFakeTarget->transform();
    const Vector3 from = fake->position();
    // At 60 frames a second the target covers about a sixth of the remaining gap each frame. The
    // clamp makes a frame of 0.1 seconds or longer land exactly on the target instead of
    // overshooting it.
    const float t = std::clamp(Time::deltaTime() * kCameraTargetEasing, 0.0f, 1.0f);
    fake->SetPosition(from + (_camActualTarget->transform()->position() - from) * t);
}

void EndLevelStair::LeaveRow(int row, float stopLine) {
    for (const Ref<GameObject>& ref : _stickmansFormation[static_cast<size_t>(row)]) {
        GameObject* go = ref.Get();
        if (go == nullptr) continue;
        Transform* t = go->transform();
        // A line-up move still under way would carry on in the stair's space.
        DOTween::Kill(t);
        if (auto* stickman = go->GetComponent<SingleStickmanController>())
            stickman->SetStickmanIdle(false);
        // Under the stair instead of the carrier, the row stays behind while the rest run on. Its
        // x and height are kept, and z is set to the stop line so that the distance the carrier
        // overshot in this frame doesn't show.
        t->SetParent(transform(), true);
        Vector3 p = t->localPosition();
        p.z = stopLine;
        t->SetLocalPosition(p);
    }
}

Coroutine EndLevelStair::Co_MoveStickmansToStair() {
    Transform* carrier = _stickmansParent->transform();
    // With the default size this is 1.35 + 1 = 2.35 in front of the step's origin.
    const float stopDistance = _stairSize.z * 0.5f + 1.0f;
    // The steps' z is local to their parent, so the parent's own z is added before comparing with
    // the carrier's local z.
    const float stepsZ = _stairTemplate->transform()->parent()->localPosition().z;
    const int steps = static_cast<int>(_stairList.size());
    const int rows = static_cast<int>(_stickmansFormation.size());
    // Counts the rows already left, and so is also the index of both the next row and the next
    // step.
    int k = 0;
    bool moving = true;
    while (moving) {
        co_await NextFrame();
        const float dt = Time::deltaTime();
        // The first approach runs at 18 units a second. After five steps the speed is 18 * 1.25 +
        // 5 * 0.4 = 24.5.
        const float advance = k > 0 ? dt * CLIMB_SPEED * CLIMB_SPEED_UP +
                                          static_cast<float>(k) * CLIMB_SPEED_PER_STEP * dt
                                    : dt * CLIMB_SPEED;
        const float stopLine = _stairList[static_cast<size_t>(k)]->transform()->localPosition().z -
                               stopDistance + stepsZ;
        Vector3 p = carrier->localPosition();
        p.z += advance;
        // A pyramid too big to form on the run-up waits at the foot of the stair until it stands.
        if (k == 0 && !_isLinedUp) p.z = std::min(p.z, stopLine - kHoldShort);
        carrier->SetLocalPosition(p);
        // At most one row is left per frame; after a long frame the next stop line is tested in
        // the next one.
        if (p.z >= stopLine) {
            LeaveRow(k, stopLine);
            ++k;
            // Ends when either the steps or the rows run out, which keeps k a valid index into
            // both lists at the top of the loop.
            if (k > steps - 1 || k >= rows) moving = false;
            if (SoundVibrationManager* sound = Sound()) {
                sound->PlayRunStairSound(static_cast<float>(k) * kRunStairPitchPerStep +
                                         kRunStairPitchBase);
                sound->Vibrate(HapticPreset::Selection);
            }
        }
        // The carrier stays at its height, so the camera target is raised within it, one step
        // height per row left; Update makes the visible target follow smoothly.
        _camActualTarget->transform()->SetLocalPosition(
            {0.0f, _stairSize.y * static_cast<float>(k), 0.0f});
    }
    _rowsLeft = k;
    // Equal numbers of rows and steps leave nobody over, so the chest takes at least one row more
    // than there are steps.
    _reachedChest = steps < rows;
    if (_reachedChest) co_await Co_RunToChest(k);

    _rewardIndex = StairLayout::RewardIndex(k, steps, _reachedChest);
    if (_reachedChest) {
        _chest->OpenChest();
        if (SoundVibrationManager* sound = Sound()) sound->PlayOpenTreasure();
    } else {
        _stairList[static_cast<size_t>(_rewardIndex)]
            ->GetComponent<StairController>()
            ->DoEndColorAnimation();
        if (SoundVibrationManager* sound = Sound()) sound->PlayStickmanOnStairSound();
    }
    // Together the two waits leave three seconds for the chest or step effect before the result is
    // reported.
    co_await WaitForSeconds(kFirstWinWait);
    co_await WaitForSeconds(kSecondWinWait);
    ReportResult();
}

Coroutine EndLevelStair::Co_RunToChest(int fromRow) {
    if (SoundVibrationManager* sound = Sound()) sound->PlayTreasureWinSound();
    std::vector<Transform*> remaining;
    for (size_t r = static_cast<size_t>(fromRow); r < _stickmansFormation.size(); ++r) {
        for (const Ref<GameObject>& ref : _stickmansFormation[r]) {
            if (GameObject* go = ref.Get()) remaining.push_back(go->transform());
        }
    }
    // Many stickmen in a circle of one unit would lie on each other and burst apart.
    const float radius = std::clamp(
        MathUtils::GetRadiusOfCircle(static_cast<float>(remaining.size()) * kChestAreaPerStickman),
        kChestLandingRadius, kMaxChestLandingRadius);
    // The platform was set 2 below the height of one further step, and the landing height of 2
    // cancels that: they come down one step height above the last step.
    const float landing = _chestRoad->transform()->position().y + kChestLandingHeight;
    for (Transform* t : remaining) {
        // Anyone already close to the carrier's floor keeps running without a hop. Row 1 stands at
        // 1.6 by default, so the stacked rows above the bottom one do jump.
        if (t->localPosition().y <= kJumpingAbove) continue;
        const Vector3 spot = MathUtils::GetRandomCirclePos(radius);
        DOTween::Kill(t);
        // The target is local to the carrier, so the landing circle travels along with it. The
        // random duration keeps the stickmen from all landing in the same instant.
        DOLocalJump(t, {spot.x, landing, spot.z}, kChestJumpPower, 1,
                    Random::Range(kChestJumpMinTime, kChestJumpMaxTime));
        if (auto* stickman = t->GetComponent<SingleStickmanController>()) {
            // From take-off on they collide and respond to physics again, which is why the landing
            // circle has to grow with their number.
            stickman->_stickmanCollider->SetEnabled(true);
            stickman->_rigidBody->SetIsKinematic(false);
        }
    }
    Transform* carrier = _stickmansParent->transform();
    const Vector3 chest = _chest->transform()->position();
    const auto horizontalDistance = [&] {
        const Vector3 d = chest - carrier->position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    };
    // The carrier moves along z only, so the chest must lie ahead of it and less than the stop
    // distance to the side for this loop to end.
    while (horizontalDistance() > CHEST_STOP_DISTANCE) {
        co_await NextFrame();
        Vector3 p = carrier->localPosition();
        p.z += Time::deltaTime() * CLIMB_SPEED * CHEST_RUN_SPEED_UP;
        carrier->SetLocalPosition(p);
    }
    Vector3 at = carrier->position();
    // The final frame may have carried it too far, so z is set exactly to the stop distance in
    // front of the chest.
    at.z = chest.z - CHEST_STOP_DISTANCE;
    carrier->SetPosition(at);
    for (Transform* t : remaining) {
        if (auto* stickman = t->GetComponent<SingleStickmanController>()) stickman->StopAtChest();
    }
    if (SoundVibrationManager* sound = Sound()) sound->Vibrate(HapticPreset::Selection);
}

void EndLevelStair::ReportResult() {
    if (_isEndLevelEnded) return;
    // Set before the session is looked up, so a climb without a session warns once and isn't
    // reported later.
    _isEndLevelEnded = true;
    PlaySceneController* session = PlaySceneController::Instance();
    if (session == nullptr) {
        Debug::LogWarning("EndLevelStair on \"" + name() +
                          "\": the climb ended outside a play session");
        return;
    }
    const std::shared_ptr<RewardData>& reward = session->GetRewardData();
    reward->IsWin = true;
    reward->IsReachedChest = _reachedChest;
    // Counts the stickmen taken from the crowd; the clones that filled up the last row are left
    // out.
    reward->BaseUnitCount = static_cast<float>(_numberOfStickmans);
    reward->StairMultiplier = _stairValues[static_cast<size_t>(_rewardIndex)];
    session->WinLevel(reward);
}
