#pragma once
// The level editor's free camera: W flies it down the road (+z), S back, both at 10 units a
// second times the speed, on the game's clock; R puts it back where it started.
#include "platform/core/Component.h"
#include "platform/math/MathTypes.h"

class LevelEditorCameraMovement : public Component {
public:
    static constexpr float kUnitsPerSecond = 10.0f;

    // May be set in the scene.
    float _cameraMoveSpeed = 1.0f;

    void Start() override;
    void Update() override;

    const Vector3& startPosition() const { return _startPos; }

private:
    Vector3 _startPos{0.0f};
};
