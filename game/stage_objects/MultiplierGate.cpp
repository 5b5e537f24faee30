/*
 * Changes the crowd's size when its main collider enters, by an amount worked out from the gate's
 * record. ImportData reads the record, has KeepRecordSafe repair it and passes it to SetUpGate,
 * which moves the gate and lets the visual copy it. Start goes the other way and first takes the
 * record's place from the transform. A contact counts only while the crowd is not busy; it marks
 * the crowd busy, applies NumberToAdd and then hides the gate.
 */
#include "game/stage_objects/MultiplierGate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/crowd/CharacterController.h"
#include "game/level/LevelTemplates.h"
#include "game/level/StageObjectLimits.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "game/stage_objects/GateVisualController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "utils/SceneRefs.h"

namespace {

// The shortest text that reads back as `value`.
std::string Number(float value) {
    // Room enough for the shortest form of any float, sign and exponent included. to_chars writes
    // no terminating null, so the string is built from the two pointers.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

void MultiplierGate::Awake() {
    _gateVisual = GetComponentInChildren<GateVisualController>();
    CheckSceneRefs(*this, "MultiplierGate", {SCENE_REF(_gateVisual)});
}

void MultiplierGate::Start() {
    // A gate placed by hand takes its transform as its record.
    SetSaveDataInfo();
    SetUpGate();
}

void MultiplierGate::OnTriggerEnter(Collider* other) {
    if (other->layer() != GameConstants::PLAYER_MAIN_LAYER) return;
    PlaySceneController* session = PlaySceneController::Instance();
    CharacterController* crowd = session != nullptr ? session->GetCharacterController() : nullptr;
    if (crowd == nullptr) {
        Debug::LogWarning("MultiplierGate: a crowd entered the gate outside a play session");
        return;
    }
    // Just through another gate (the one beside this, most often): this one stays.
    if (crowd->GetIsBusyStatus()) return;
    // Set before the count changes, so that another gate touched meanwhile is turned away by the
    // check above.
    crowd->SetCharacterBusy();
    // NumberToAdd gives a difference, not a new total: 10 stickmen at an x3 gate give 20.
    crowd->UpdateStickmanNumber(NumberToAdd(crowd->GetNumberOfStickman()), true);
    GateVisualController* visual = _gateVisual.Get();
    if (visual != nullptr && visual->enabled()) {
        visual->DoGateUsedEffect();
    } else {
        gameObject()->SetActive(false);  // used all the same
    }
}

void MultiplierGate::ImportData(std::string data) {
    // Copied before the read, because ReadRecord fills the live record and its former values would
    // be gone when a repair needs them.
    const MultiplierGateSaveData fallback = _customParameters;
    if (ReadRecord(_objectID, data, _customParameters)) KeepRecordSafe(fallback);
    SetUpGate();
}

void MultiplierGate::ExportData(std::string& ID, std::string& data) {
    ID = _objectID;
    SetSaveDataInfo();
    data = WriteRecord(_customParameters);
}

// Rounds to the nearest whole number, ties going to the even one, and holds results beyond int's
// range at its ends. NaN gives 0, because it would pass both range checks and has no defined
// conversion to int.
int MultiplierGate::RoundToWhole(float value) {
    if (std::isnan(value)) return 0;
    float whole = std::round(value);  // halves away from zero, then corrected
    // Halving, rounding and doubling lands a tie on its even neighbour: 2.5 goes to 1.25, 1 and
    // then 2, while 3.5 goes to 1.75, 2 and then 4.
    if (std::fabs(value - std::trunc(value)) == 0.5f) whole = 2.0f * std::round(value * 0.5f);
    // The limits are doubles because a float cannot hold int's highest value exactly and would
    // round it up.
    constexpr double kHighest = std::numeric_limits<int>::max();
    constexpr double kLowest = std::numeric_limits<int>::min();
    const double wide = static_cast<double>(whole);
    if (wide >= kHighest) return std::numeric_limits<int>::max();
    if (wide <= kLowest) return std::numeric_limits<int>::min();
    return static_cast<int>(wide);
}

void MultiplierGate::SetUpGate() {
    transform()->SetPositionAndRotation(_customParameters.Position, _customParameters.Rotation);
    _gateVisual = GetComponentInChildren<GateVisualController>();
    // A gate or visual that found its parts missing when it woke has said so; a visual switches
    // itself off.
    GateVisualController* visual = _gateVisual.Get();
    if (visual != nullptr && visual->enabled()) visual->SetUpGateVisual(this);
}

// Sets the gate down to height 0 first and reads the place back afterwards, so that record and
// transform agree. An export therefore moves a raised gate too.
void MultiplierGate::SetSaveDataInfo() {
    Vector3 onRoad = transform()->position();
    onRoad.y = 0.0f;
    transform()->SetPosition(onRoad);
    _customParameters.Position = transform()->position();
    _customParameters.Rotation = transform()->rotation();
}

// Replaces unusable numbers and logs each one with the gate's place. A size or value that is not
// finite, or a size of zero or less, goes back to the fallback, which is not checked itself; one
// out of range moves to the nearest limit. An unknown type is only reported, and NumberToAdd then
// yields 0.
void MultiplierGate::KeepRecordSafe(const MultiplierGateSaveData& fallback) {
    MultiplierGateSaveData& record = _customParameters;
    const Vector3& at = record.Position;
    const std::string gate =
        _objectID + " at (" + Number(at.x) + ", " + Number(at.y) + ", " + Number(at.z) + "): ";
    auto replace = [&](float& field, const char* fieldName, float safe, const char* why) {
        // Logged before the field is overwritten, because the message quotes the old number.
        Debug::LogError(gate + fieldName + " " + Number(field) + " " + why + "; it uses " +
                        Number(safe));
        field = safe;
    };

    const float size = record.GateSize;
    // The finite test has to come first: NaN fails every comparison and would slip past the limits
    // below.
    if (!std::isfinite(size) || size <= 0.0f) {
        replace(record.GateSize, "GateSize", fallback.GateSize, "is no width");
    } else if (size < MIN_GATE_SIZE) {
        replace(record.GateSize, "GateSize", MIN_GATE_SIZE, "is too narrow to see");
    } else if (size > StageObjectLimits::kMaxGateSize) {
        replace(record.GateSize, "GateSize", StageObjectLimits::kMaxGateSize,
                "is wider than the road");
    }

    const float value = record.Value;
    if (!std::isfinite(value)) {
        replace(record.Value, "Value", fallback.Value, "is no number");
    } else if (std::fabs(value) > StageObjectLimits::kMaxGateValue) {
        // The sign is kept, so a value far below zero becomes the lowest one allowed, not the
        // highest.
        replace(record.Value, "Value", std::copysign(StageObjectLimits::kMaxGateValue, value),
                "is out of range");
    }

    const GateType type = record.GateMultiplierType;
    if (type != GateType::Add && type != GateType::Multiply) {
        Debug::LogError(gate + "GateMultiplierType " + std::to_string(static_cast<int32_t>(type)) +
                        " is neither 0 (add) nor 1 (multiply); the gate changes nothing");
    }
}

int MultiplierGate::NumberToAdd(int count) const {
    int number = 0;
    switch (_customParameters.GateMultiplierType) {
        case GateType::Add:
            number = RoundToWhole(_customParameters.Value);
            break;
        case GateType::Multiply: {
            // In single precision, as the count's growth has always been reckoned.
            const float growth = (_customParameters.Value - 1.0f) * static_cast<float>(count);
            // A factor of 1.5 with 5 stickmen gives 2.5, rounded to 2, so the crowd becomes 7; a
            // factor of 0 gives -5.
            number = RoundToWhole(growth);
            break;
        }
    }
    // A gate takes at most the whole crowd, and the count stays an int.
    count = std::max(count, 0);
    // Add -10 with 4 stickmen comes out as -4. The count is raised to 0 first because a negative
    // one would overflow the subtraction in the upper bound.
    return std::clamp(number, -count, std::numeric_limits<int>::max() - count);
}
