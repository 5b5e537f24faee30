#pragma once
// The look of a multiplier gate, on a child of the gate: two posts with a face between them, the
// trigger that detects the crowd, and the label ("x2", "+10"). It sizes them to the gate's width
// factor, shows the record's number and colours the face: one look for a gate that grows the
// crowd, another for one that shrinks it.
#include <memory>

#include "game/stage_objects/MultiplierGate.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

class GateVisualController : public Component {
public:
    // The gate's width at width factor 1, in world units.
    static constexpr float DEFAULT_GATE_SIZE = 6.0f;
    // The trigger's height and depth.
    static constexpr float GATE_COLLIDER_HEIGHT = 4.0f;
    static constexpr float GATE_COLLIDER_DEPTH = 0.5f;

    float _defaultGateSize = DEFAULT_GATE_SIZE;
    Ref<GameObject> _leftColum;
    Ref<GameObject> _rightColum;
    Ref<GameObject> _middleFace;
    Ref<BoxCollider> _mainGateCollider;
    Ref<TextMesh> _valueText;
    float _scale = 1.0f;
    MultiplierGate::GateType _gateType = MultiplierGate::GateType::Multiply;
    float _value = 0.0f;
    Ref<MultiplierGate> _mainGate;
    // The face's looks, shared by every gate: a gate that adds or multiplies by 1 or more, and one
    // that takes members away (a negative number, a factor below 1).
    std::shared_ptr<Material> _growthFaceMaterial;
    std::shared_ptr<Material> _lossFaceMaterial;

    void Awake() override;

    void SetUpGateVisual(MultiplierGate* gate);
    // Posts at the face's edges, the face and the trigger `size` times the default width.
    void SetGateSize(float size);
    // "x2", "+10", "-3": the value as a whole number. Any other type leaves the label as it is.
    void SetGateValueText(MultiplierGate::GateType type, float value);
    // The gate has been used: it disappears.
    void DoGateUsedEffect();

    // Whether the copied record takes members away.
    bool IsLosingGate() const;

private:
    Ref<MeshRenderer> _faceRenderer;
};
