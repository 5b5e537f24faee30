#include "game/editor/LevelEditorCameraMovement.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

void LevelEditorCameraMovement::Start() {
    _startPos = transform()->position();
}

void LevelEditorCameraMovement::Update() {
    Transform* t = transform();
    const float step = kUnitsPerSecond * _cameraMoveSpeed * Time::deltaTime();
    if (Input::GetKey(KeyCode::W)) t->SetPosition(t->position() + Vector3(0.0f, 0.0f, step));
    if (Input::GetKey(KeyCode::S)) t->SetPosition(t->position() - Vector3(0.0f, 0.0f, step));
    if (Input::GetKeyDown(KeyCode::R)) t->SetPosition(_startPos);
}
