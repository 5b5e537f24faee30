#pragma once
// Every stage-object template the game has, by the identifier stage assets use for it (the
// template is "LevelObjects/" + ID), with the shape of its record, so that stage assets can be
// checked before they ship. The level builder itself does not consult it: it builds whatever is
// registered and skips the rest.
#include <span>
#include <string_view>

enum class RecordFieldType { Int, Float, Vector2, Vector3, Quaternion };

struct RecordField {
    std::string_view name;
    RecordFieldType type;
    bool nonNegative = false;  // a length, a count or a duration
    // The largest size a number (or each component of a vector) may have; 0 for no limit. The
    // objects hold their values to the same limits when a record goes beyond them.
    float limit = 0.0f;
};

// The sane ranges of stage-object records: what an object on a 10-unit road can use. A value
// beyond them is a problem for stagecheck, and the object holds it to the limit (with a log line).
namespace StageObjectLimits {
inline constexpr float kMaxGateSize = 2.0f;        // a gate 12 units wide already spans the road
inline constexpr float kMaxGateValue = 1000.0f;    // added members, or the factor
inline constexpr float kMaxOffset = 50.0f;         // local positions and slides, in units
inline constexpr float kMaxScale = 10.0f;          // an obstacle's scale on any axis
inline constexpr float kMaxDuration = 60.0f;       // seconds of any wait or loop
inline constexpr float kMaxRotationSpeed = 20.0f;  // ten turns a second
inline constexpr int kMaxBridgePlatforms = 20;     // platforms of a moving bridge
inline constexpr float kMaxBridgeSize = 20.0f;     // a platform's width or length
inline constexpr float kMaxBridgeLength = 100.0f;  // an openable bridge
inline constexpr int kMaxJumpPads = 8;             // 20 units of pads across the road
inline constexpr float kMaxPadLength = 200.0f;     // a ranger pad along the road
inline constexpr int kMaxBoxHP = 10000;            // a wooden box's hit points
inline constexpr int kMaxEnemyStickmen = 2000;     // members of an enemy group
inline constexpr int kMaxEnemyArrows = 100;        // arrows of a volley
}  // namespace StageObjectLimits

struct StageObjectKind {
    std::string_view ID;
    std::string_view description;
    // The record's members in declaration order, which is the order ExportData writes them in.
    std::span<const RecordField> record;
};

class StageObjectCatalogue {
public:
    static std::span<const StageObjectKind> Entries();
    // Null for an identifier that is not in the catalogue.
    static const StageObjectKind* Find(std::string_view ID);
};
