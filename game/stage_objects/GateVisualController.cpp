/*
 * Copies a gate's size, type and value and applies them to the posts, face, trigger and label.
 * Awake must have found the face's renderer before SetUpGateVisual runs, because that call swaps
 * the renderer's material. SetGateSize and SetGateValueText work from their arguments and the
 * wired parts, without the copied record.
 */
#include "game/stage_objects/GateVisualController.h"

#include <string>

#include "platform/core/Transform.h"
#include "utils/SceneRefs.h"

void GateVisualController::Awake() {
    // Leaving when a wired part is missing keeps the next step from reading through an empty face.
    if (!CheckSceneRefs(*this, "GateVisualController",
                        {SCENE_REF(_leftColum), SCENE_REF(_rightColum), SCENE_REF(_middleFace),
                         SCENE_REF(_mainGateCollider), SCENE_REF(_growthFaceMaterial),
                         SCENE_REF(_lossFaceMaterial)}))
        return;
    _faceRenderer = _middleFace->GetComponent<MeshRenderer>();
    _valueText = GetComponentInChildren<TextMesh>();
    CheckSceneRefs(*this, "GateVisualController",
                   {SCENE_REF(_faceRenderer), SCENE_REF(_valueText)});
}

void GateVisualController::SetUpGateVisual(MultiplierGate* gate) {
    _mainGate = gate;
    _valueText = GetComponentInChildren<TextMesh>();
    _scale = gate->GetGateSize();
    SetGateSize(_scale);
    _gateType = gate->GetGateType();
    _value = gate->GetGateValue();
    SetGateValueText(_gateType, _value);
    _faceRenderer->SetSharedMaterial(IsLosingGate() ? _lossFaceMaterial : _growthFaceMaterial);
}

void GateVisualController::SetGateSize(float size) {
    // At size 1.5 the posts stand at x -4.5 and 4.5 and the trigger is 9 wide. The face takes the
    // bare factor, since its mesh is already built at the default width.
    const float width = _defaultGateSize * size;
    _leftColum->transform()->SetLocalPosition({-0.5f * width, 0.0f, 0.0f});
    _rightColum->transform()->SetLocalPosition({0.5f * width, 0.0f, 0.0f});
    Transform* face = _middleFace->transform();
    const Vector3 faceScale = face->localScale();
    face->SetLocalScale({size, faceScale.y, faceScale.z});
    _mainGateCollider->SetSize({width, GATE_COLLIDER_HEIGHT, GATE_COLLIDER_DEPTH});
}

void GateVisualController::SetGateValueText(MultiplierGate::GateType type, float value) {
    const int whole = MultiplierGate::RoundToWhole(value);
    switch (type) {
        case MultiplierGate::GateType::Multiply:
            _valueText->SetText("x" + std::to_string(whole));
            break;
        case MultiplierGate::GateType::Add:
            // A gate that takes members away reads "-3", not "+-3".
            _valueText->SetText((whole < 0 ? "" : "+") + std::to_string(whole));
            break;
    }
}

void GateVisualController::DoGateUsedEffect() {
    _mainGate->gameObject()->SetActive(false);
}

bool GateVisualController::IsLosingGate() const {
    switch (_gateType) {
        case MultiplierGate::GateType::Add:
            // Judged after rounding, so -0.4 counts as 0 and keeps the growth face, while -0.6
            // becomes -1 and gets the loss face.
            return MultiplierGate::RoundToWhole(_value) < 0;
        case MultiplierGate::GateType::Multiply:
            // A factor is compared unrounded: 0.9 rounds to 1 but still takes 1 from a crowd of
            // 10.
            return _value < 1.0f;
    }
    // Reached when the type is neither of the two, which a record can leave it as.
    return false;
}
