#pragma once
// A gate across the road that adds a number of members to the player's crowd, or multiplies it,
// once: when the crowd's main collider enters the gate's trigger. Then the gate disappears.
//
// The gate holds its stage record and the rules; its GateVisualController, on a child object,
// sizes the posts, the face and the trigger and shows the label. The level builder hands the gate
// its record through ImportData; a gate placed by hand takes its own transform as its record when
// it starts.
//
// A crowd that has just passed a gate is busy for a moment (CharacterController's interaction
// wait) and gates ignore it meanwhile: of two gates side by side at the same distance only the
// first one it touches counts, and the other stays where it is.
#include <cstdint>
#include <string>

#include "game/level/IStageObject.h"
#include "platform/core/Component.h"
#include "platform/core/Json.h"
#include "platform/math/MathTypes.h"

class GateVisualController;

class MultiplierGate : public Component, public IStageObject {
public:
    enum class GateType : int32_t { Add = 0, Multiply = 1 };

    // The gate's record as the stage data stores it. Position's y is always stored as 0.
    struct MultiplierGateSaveData {
        Vector3 Position{0.0f};
        Quaternion Rotation = Math::Identity();
        GateType GateMultiplierType = GateType::Multiply;
        float Value = 2.0f;     // the number added, or the factor
        float GateSize = 1.0f;  // width factor: 1 is the visual's default width
        JSON_RECORD(Position, Rotation, GateMultiplierType, Value, GateSize)
    };

    // The narrowest gate a crowd still sees and can aim at.
    static constexpr float MIN_GATE_SIZE = 0.25f;

    std::string _objectID;
    Ref<GateVisualController> _gateVisual;
    MultiplierGateSaveData _customParameters;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider* other) override;

    void ImportData(std::string data) override;
    void ExportData(std::string& ID, std::string& data) override;

    float GetGateSize() const { return _customParameters.GateSize; }
    float GetGateValue() const { return _customParameters.Value; }
    GateType GetGateType() const { return _customParameters.GateMultiplierType; }

    // The nearest whole number; exact halves go to the even neighbour (2.5 gives 2, 3.5 gives 4,
    // -2.5 gives -2). Held within int's range; NaN gives 0. The label shows what this gives.
    static int RoundToWhole(float value);

private:
    void SetUpGate();
    // The gate moves down onto the road and its record takes its transform.
    void SetSaveDataInfo();
    // Values no gate can stand on are logged and replaced from `fallback` or held to the limits.
    void KeepRecordSafe(const MultiplierGateSaveData& fallback);
    // What a crowd of `count` gains (or loses) through this gate.
    int NumberToAdd(int count) const;
};
