/*
 * Carries the bridge's record between JSON and the scene, and turns its two halves between hanging
 * and level. Start and ImportData both end in SetUp, which checks the record, places the parts and
 * then calls Activate or Deactivate according to _isActivated. Those two share one path: a tween
 * on each door and a switch of the models' colliders. SetUp can run more than once, so it assigns
 * absolute values and replaces running tweens.
 */
#include "game/stage_objects/OpenableBridge.h"
#include "game/level/StageObjectLimits.h"

#include "game/stage_objects/StageRecordChecks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/tween/DOTween.h"
#include "utils/SceneRefs.h"

namespace {

// Shut, the halves lie along the road; open, they hang straight down from their hinges.
const Vector3 kFrontShut{0.0f, 0.0f, 0.0f};
// The half turn about y points this half's own +z back at the front hinge, so both models take the
// same positive local offset in SetUp.
const Vector3 kBackShut{0.0f, 180.0f, 0.0f};
const Vector3 kFrontOpen{90.0f, 0.0f, 0.0f};
const Vector3 kBackOpen{90.0f, 180.0f, 0.0f};

}  // namespace

void OpenableBridge::Awake() {
    CheckSceneRefs(*this, "OpenableBridge",
                   {SCENE_REF(_frontBridgeDoor), SCENE_REF(_frontBridgeModel),
                    SCENE_REF(_backBridgeDoor), SCENE_REF(_backBridgeModel), SCENE_REF(_button)});
}

void OpenableBridge::Start() {
    // The pose in the scene wins over the one in the record, while BridgeLength stays as recorded.
    // After an import that ran SetUp the two poses already agree.
    RefreshFromTransform();
    SetUp();
}

void OpenableBridge::ImportData(std::string data) {
    ReadRecord(_objectID, data, _customParameters);
    SetUp();
}

void OpenableBridge::ExportData(std::string& ID, std::string& data) {
    RefreshFromTransform();
    ID = _objectID;
    data = WriteRecord(_customParameters);
}

void OpenableBridge::RefreshFromTransform() {
    _customParameters.Postion = transform()->position();
    _customParameters.Rotation = transform()->rotation();
    // Start and ExportData come here without SetUp's enabled() test, so the button may be missing;
    // its recorded position then stays.
    if (_button) _customParameters.ButtonLocalPostion = _button->transform()->localPosition();
}

void OpenableBridge::CheckRecord() {
    using namespace StageRecordChecks;
    const OpenableBridgeData fallback;
    OpenableBridgeData& r = _customParameters;
    r.Postion = Position(_objectID, "Postion", r.Postion, fallback.Postion);
    r.Rotation = Rotation(_objectID, "Rotation", r.Rotation);
    r.ButtonLocalPostion = Position(_objectID, "ButtonLocalPostion", r.ButtonLocalPostion,
                                    fallback.ButtonLocalPostion);
    // A bridge of no length would squash its halves to nothing, colliders and all.
    r.BridgeLength = InRange(_objectID, "BridgeLength", r.BridgeLength, 0.01f,
                             StageObjectLimits::kMaxBridgeLength, fallback.BridgeLength);
}

void OpenableBridge::SetUp() {
    if (!enabled()) return;  // a part is missing from its template: said so when it woke
    CheckRecord();
    transform()->SetPositionAndRotation(_customParameters.Postion, _customParameters.Rotation);
    _button->transform()->SetLocalPosition(_customParameters.ButtonLocalPostion);

    _bridgeLength = _customParameters.BridgeLength;
    _currentIsActivated = _isActivated;

    for (GameObject* model : {_frontBridgeModel.Get(), _backBridgeModel.Get()}) {
        Transform* t = model->transform();
        t->SetLocalPosition({0.0f, 0.0f, 0.25f * _bridgeLength});
        const Vector3 scale = t->localScale();
        // For a length of 10 the model's centre is 2.5 from its hinge and its z scale 5, so it
        // spans 0 to 5, and the back half covers 10 down to 5. The scale is set, not multiplied,
        // so repeating SetUp does not stretch it further.
        t->SetLocalScale({scale.x, scale.y, 0.5f * _bridgeLength});
    }
    _backBridgeDoor->transform()->SetLocalPosition({0.0f, 0.0f, _bridgeLength});

    if (_isActivated) {
        Activate();
    } else {
        Deactivate();
    }
}

void OpenableBridge::Activate() {
    TurnDoors(kFrontShut, kBackShut);
    // The colliders come on as the swing begins, not when the tween ends.
    SetModelCollidersEnabled(true);
}

void OpenableBridge::Deactivate() {
    // Clearing the flag makes a later SetUp leave the bridge open, even one that started shut.
    _isActivated = false;
    TurnDoors(kFrontOpen, kBackOpen);
    SetModelCollidersEnabled(false);
}

void OpenableBridge::TurnDoors(const Vector3& frontEuler, const Vector3& backEuler) {
    // Turned by the shortest arc between the two rotations: Euler angles at a quarter turn about
    // x have no single reading, and interpolating them could twist a half about the road's axis.
    for (const auto& [door, euler] : {std::pair{_frontBridgeDoor.Get(), frontEuler},
                                      std::pair{_backBridgeDoor.Get(), backEuler}}) {
        Transform* t = door->transform();
        // An earlier turn may still be running, for instance when Start follows an import at once;
        // two tweens would fight over the same rotation.
        DOTween::Kill(t);
        DOLocalRotateQuaternion(t, Math::Euler(euler), DOOR_TURN_TIME).SetEase(Ease::OutBack);
    }
}

void OpenableBridge::SetModelCollidersEnabled(bool enabled) {
    for (const GameObject* model : {_frontBridgeModel.Get(), _backBridgeModel.Get()}) {
        for (Collider* collider : model->GetComponentsInChildren<Collider>(true))
            collider->SetEnabled(enabled);
    }
}
