/*
 * Moves the camera by key each frame and keeps two places apart: the one the scene gave it, which
 * R restores, and a return place that may arrive before or after Start.
 */
#include "game/editor/LevelEditorCameraMovement.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

void LevelEditorCameraMovement::Start() {
    _startPos = transform()->position();
    _started = true;
    // Comes after _startPos is taken, so R still leads to the scene's own place and not to the
    // restored one.
    if (_comeBackTo) transform()->SetPosition(*_comeBackTo);
}

void LevelEditorCameraMovement::ComeBackTo(const Vector3& position) {
    // Before Start, the scene's own place is still to be taken as the start.
    if (_started) {
        transform()->SetPosition(position);
    } else {
        _comeBackTo = position;
    }
}

void LevelEditorCameraMovement::Update() {
    if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) return;
    Transform* t = transform();
    const float step = kUnitsPerSecond * _cameraMoveSpeed * Time::deltaTime();
    if (Input::GetKey(KeyCode::W)) t->SetPosition(t->position() + Vector3(0.0f, 0.0f, step));
    if (Input::GetKey(KeyCode::S)) t->SetPosition(t->position() - Vector3(0.0f, 0.0f, step));
    if (Input::GetKeyDown(KeyCode::R)) t->SetPosition(_startPos);
}
