#pragma once
// The level editor's free camera: W flies it down the road (+z), S back, both at 10 units a
// second times the speed, on the game's clock; R puts it back where it started. Keys held with
// Ctrl are the editor's shortcuts and do not move it.
#include <optional>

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
    // Flies the camera back to where it was when the editor was left (R still goes to the start).
    void ComeBackTo(const Vector3& position);

private:
    Vector3 _startPos{0.0f};
    std::optional<Vector3> _comeBackTo;
    bool _started = false;
};
