/*
 * Turns a stage record into a row of sliding platforms. Start takes the pose from the transform,
 * ImportData takes the whole record from a string, and both end in SetUp. That checks the record,
 * copies it into working fields, places the bridge, makes and arranges the platforms, and starts
 * the coroutine that launches their tweens one by one. ExportData goes the other way and writes
 * the current pose and the record back to text.
 */
#include "game/stage_objects/Bridge.h"
#include "game/level/StageObjectLimits.h"

#include <string>

#include "game/level/ThemeData.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/StageRecordChecks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/DOTween.h"
#include "utils/SceneRefs.h"

void Bridge::Awake() {
    CheckSceneRefs(*this, "Bridge", {SCENE_REF(_bridgeTemplate)});
}

void Bridge::Start() {
    // SetUp writes the record's pose to the transform, so the pose is read first; otherwise a
    // bridge placed by its transform would jump to the pose in its record.
    RefreshFromTransform();
    SetUp();
}

void Bridge::ImportData(std::string data) {
    ReadRecord(_objectID, data, _customParameters);
    SetUp();
}

void Bridge::ExportData(std::string& ID, std::string& data) {
    RefreshFromTransform();
    ID = _objectID;
    data = WriteRecord(_customParameters);
}

void Bridge::RefreshFromTransform() {
    _customParameters.Postion = transform()->position();
    _customParameters.Rotation = transform()->rotation();
}

void Bridge::CheckRecord() {
    using namespace StageRecordChecks;
    // A default-built record supplies the replacement values.
    const BridgeData fallback;
    BridgeData& r = _customParameters;
    r.Postion = Position(_objectID, "Postion", r.Postion, fallback.Postion);
    r.Rotation = Rotation(_objectID, "Rotation", r.Rotation);
    // Fewer than none takes the template's count; too many, the most there may be.
    r.NumberOfBridge = InRange(
        _objectID, "NumberOfBridge", r.NumberOfBridge, 0, StageObjectLimits::kMaxBridgePlatforms,
        r.NumberOfBridge < 0 ? fallback.NumberOfBridge : StageObjectLimits::kMaxBridgePlatforms);
    // The lower bound keeps the scale that ArrangeSegments sets above zero, so a platform is
    // neither flattened nor mirrored.
    r.BridgeSize.x = InRange(_objectID, "BridgeSize.x", r.BridgeSize.x, 0.01f,
                             StageObjectLimits::kMaxBridgeSize, fallback.BridgeSize.x);
    r.BridgeSize.y = InRange(_objectID, "BridgeSize.y", r.BridgeSize.y, 0.01f,
                             StageObjectLimits::kMaxBridgeSize, fallback.BridgeSize.y);
    r.MoveDistance =
        InRange(_objectID, "MoveDistance", r.MoveDistance, -StageObjectLimits::kMaxOffset,
                StageObjectLimits::kMaxOffset, fallback.MoveDistance);
}

// The order matters: the record is checked before it is copied, platforms exist before they are
// arranged, and arranging ends the old tweens before new ones start.
void Bridge::SetUp() {
    if (!enabled()) return;  // its template lacks the platform: said so when it woke
    // Without a session or a theme controller the colours already in _bridgeColors stay.
    if (PlaySceneController* session = PlaySceneController::Instance()) {
        if (const ThemeSetUpController* theme = session->GetThemeController()) {
            const ThemeData& look = theme->GetThemeData();
            _bridgeColors = {look.GetObjectLight().ToColor(), look.GetObjectDarkColor().ToColor()};
        }
    }

    CheckRecord();
    _numberOfBridge = _customParameters.NumberOfBridge;
    _bridgeSize = _customParameters.BridgeSize;
    _moveDistance = _customParameters.MoveDistance;
    _timePerLoop = _customParameters.TimePerLoop;
    _timeDelayBetweenBridge = _customParameters.TimeDelayBetweenBridge;
    transform()->SetPositionAndRotation(_customParameters.Postion, _customParameters.Rotation);

    CreateSegments();
    ArrangeSegments();

    // A routine left from an earlier set-up would go on launching slides beside the new one. The
    // handle is cleared too, since an inactive bridge gets no new one below.
    StopCoroutine(_moveRoutine.handle);
    _moveRoutine.handle = {};
    // An object not yet in play starts its platforms when it starts.
    if (gameObject()->activeInHierarchy()) _moveRoutine.handle = StartCoroutine(Co_MoveBridge());
}

void Bridge::CreateSegments() {
    // With three platforms in the list and a record of five, only indices 3 and 4 are made; a
    // record of two makes none.
    for (int i = 0; i < _numberOfBridge; ++i) {
        const auto index = static_cast<size_t>(i);
        if (index < _existingBridgeSegments.size() && _existingBridgeSegments[index]) continue;
        GameObject* segment = Instantiate(_bridgeTemplate.Get(), transform());
        segment->SetName("BridgeSegment_" + std::to_string(i));
        // One destroyed from outside is made again where it stood.
        if (index < _existingBridgeSegments.size()) {
            _existingBridgeSegments[index] = segment;
        } else {
            _existingBridgeSegments.emplace_back(segment);
        }
    }
    if (_bridgeTemplate->activeSelf()) _bridgeTemplate->SetActive(false);
}

void Bridge::ArrangeSegments() {
    // Every tween ends first, those of platforms about to be hidden included, because a running
    // slide would overwrite the positions set below.
    for (const Ref<GameObject>& segment : _existingBridgeSegments) {
        if (segment) DOTween::Kill(segment->transform());
    }
    for (size_t i = 0; i < _existingBridgeSegments.size(); ++i) {
        GameObject* segment = _existingBridgeSegments[i].Get();
        if (segment == nullptr) continue;
        // A record of no platforms hides them all, like any platform beyond the record's count.
        if (static_cast<int>(i) >= _numberOfBridge) {
            segment->SetActive(false);
            continue;
        }
        segment->SetActive(true);
        Transform* t = segment->transform();
        // The size's y runs along the road, which is the local z axis; the height keeps scale 1,
        // so the thickness does not change with the size.
        t->SetLocalScale({_bridgeSize.x, 1.0f, _bridgeSize.y});
        // Half a length puts the first platform's near edge at the origin. With a length of 3 the
        // centres lie at 1.5, 4.5 and 7.5, so the edges meet at 3 and 6.
        t->SetLocalPosition(
            {-_moveDistance, 0.0f, _bridgeSize.y * 0.5f + _bridgeSize.y * static_cast<float>(i)});
        ColorSegment(*segment);
    }
}

void Bridge::ColorSegment(GameObject& segment) {
    if (_bridgeColors.empty()) return;
    // The list is public and can have become shorter since the index was stored.
    if (_colorIndex < 0 || static_cast<size_t>(_colorIndex) >= _bridgeColors.size())
        _colorIndex = 0;
    if (auto* model = segment.GetComponentInChildren<MeshRenderer>(true)) {
        // A block, not a material of its own: every platform still draws in one batch.
        MaterialPropertyBlock block;
        // The present block is read first so that its other properties survive the colour change.
        model->GetPropertyBlock(block);
        block.SetColor("_Color", _bridgeColors[static_cast<size_t>(_colorIndex)]);
        model->SetPropertyBlock(block);
    }
    // With two colours, three platforms take 0, 1, 0 and leave the index at 1, where the next
    // set-up begins.
    _colorIndex = (_colorIndex + 1) % static_cast<int>(_bridgeColors.size());
}

Coroutine Bridge::Co_MoveBridge() {
    // Negated comparisons also catch NaN. Without a slide the platforms rest where ArrangeSegments
    // put them.
    if (!(_moveDistance > 0.0f) || !(_timePerLoop > 0.0f)) co_return;
    for (int i = 0; i < _numberOfBridge; ++i) {
        const auto index = static_cast<size_t>(i);
        if (index >= _existingBridgeSegments.size()) co_return;
        if (GameObject* segment = _existingBridgeSegments[index].Get()) {
            Transform* t = segment->transform();
            DOTween::Kill(t);
            const float z = t->localPosition().z;
            // One loop is one crossing, so 2 seconds per loop brings a platform back to its start
            // after 4. With a delay of 0.5 the third platform sets off 1 second after the first.
            DOLocalMove(t, {_moveDistance, 0.0f, z}, _timePerLoop)
                .From(Vector3(-_moveDistance, 0.0f, z))
                .SetLoops(-1, LoopType::Yoyo);
        }
        // The wait also follows a platform that is gone, so the later ones keep their timing.
        co_await WaitForSeconds(_timeDelayBetweenBridge);
    }
}
