#pragma once
// A drawbridge over a gap in the road, in two halves hinged at the gap's two edges. The halves
// hang open, their colliders off, until a player stickman presses the bridge's floor button; then
// both swing shut in 0.8 s (with a small bounce past level) and carry the crowd. Nothing opens
// the bridge again during play.
//
// Each half is a door (the hinge, its pivot at the gap's edge) holding a model one unit long along
// the road: set-up places each model at a quarter of the bridge's length from its hinge and
// stretches it to half the length, so the two meet in the middle. The back door stands at the far
// edge, turned to face the front one.
#include <string>

#include "game/level/IStageObject.h"
#include "game/stage_objects/IOpenableWithButton.h"
#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/math/MathTypes.h"

class GameObject;

class OpenableBridge : public Component, public IStageObject, public IOpenableWithButton {
public:
    struct OpenableBridgeData {
        Vector3 Postion{0.0f};
        Quaternion Rotation = Math::Identity();
        Vector3 ButtonLocalPostion{0.0f};  // relative to the bridge
        float BridgeLength = 10.0f;        // along the road
        JSON_RECORD(Postion, Rotation, ButtonLocalPostion, BridgeLength)
    };

    static constexpr float DOOR_TURN_TIME = 0.8f;

    // Set on the template.
    std::string _objectID = "OpenableBridge";
    float _bridgeLength = 10.0f;
    Ref<GameObject> _frontBridgeDoor;
    Ref<GameObject> _frontBridgeModel;
    Ref<GameObject> _backBridgeDoor;
    Ref<GameObject> _backBridgeModel;
    Ref<GameObject> _button;
    bool _isActivated = false;  // whether the bridge starts shut

    void Awake() override;
    void Start() override;

    void ImportData(std::string data) override;
    void ExportData(std::string& ID, std::string& data) override;

    void SetUp();
    // Swings both halves shut and makes them walkable. Leaves _isActivated as it is.
    void Activate() override;
    // Swings both halves open and takes their colliders away.
    void Deactivate() override;

    const OpenableBridgeData& customParameters() const { return _customParameters; }
    bool currentIsActivated() const { return _currentIsActivated; }

private:
    void RefreshFromTransform();
    void CheckRecord();
    void TurnDoors(const Vector3& frontEuler, const Vector3& backEuler);
    void SetModelCollidersEnabled(bool enabled);

    OpenableBridgeData _customParameters;
    bool _currentIsActivated = false;
};
