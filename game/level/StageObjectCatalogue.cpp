/*
 * Holds fixed tables of the members that each kind of stage object stores, and looks up kinds and
 * members by name. Each kind in kKinds points to one record table, and kinds that store the same
 * members share one. A caller goes from an identifier through Find to a kind, then through Member
 * to a field's type and limits. All of it is constant data with static storage, so the spans and
 * pointers handed out stay valid for the whole run.
 */
#include "game/level/StageObjectCatalogue.h"

#include <array>

namespace {

using enum RecordFieldType;
namespace L = StageObjectLimits;

// MultiplierGate::GateType's values, by name.
constexpr std::string_view kGateTypes[] = {"Add", "Multiply"};

// The columns are name, type, nonNegative, limit and choices. Position and rotation must stay the
// first two rows, here and below, because positionMember and rotationMember read record[0] and
// record[1]. The Enum row spells out a limit of 0 (none) only to reach the choices, where 0 is Add
// and 1 is Multiply.
constexpr RecordField kGate[] = {
    {"Position", Vec3},
    {"Rotation", Quat},
    {"GateMultiplierType", Enum, false, 0.0f, kGateTypes},
    {"Value", Float, false, L::kMaxGateValue},
    {"GateSize", Float, true, L::kMaxGateSize},
};

// Postion is spelled so in the stored records of every object below.
constexpr RecordField kObstacle[] = {
    {"Postion", Vec3},
    {"Rotation", Quat},
    {"Scale", Vec3, false, L::kMaxScale},
    {"StartMoveTarget", Vec3, false, L::kMaxOffset},
    {"EndMoveTarget", Vec3, false, L::kMaxOffset},
    {"DelayTime", Float, true, L::kMaxDuration},
    {"MoveTime", Float, true, L::kMaxDuration},
    {"StopTime", Float, true, L::kMaxDuration},
    {"RotationSpeed", Float, false, L::kMaxRotationSpeed},
    {"TimeBetweenAction", Float, true, L::kMaxDuration},
    {"TimeWaitAfterAction", Float, true, L::kMaxDuration},
};

// Whole-number caps are cast because every limit is stored as a float; counts this small, such as
// 20, are held exactly.
constexpr RecordField kBridge[] = {
    {"Postion", Vec3},
    {"Rotation", Quat},
    {"NumberOfBridge", Int, true, static_cast<float>(L::kMaxBridgePlatforms)},
    {"BridgeSize", Vec2, false, L::kMaxBridgeSize},
    {"MoveDistance", Float, true, L::kMaxOffset},
    {"TimePerLoop", Float, true, L::kMaxDuration},
    {"TimeDelayBetweenBridge", Float, true, L::kMaxDuration},
};

constexpr RecordField kOpenableBridge[] = {
    {"Postion", Vec3},
    {"Rotation", Quat},
    {"ButtonLocalPostion", Vec3, false, L::kMaxOffset},
    {"BridgeLength", Float, true, L::kMaxBridgeLength},
};

constexpr RecordField kJumpPad[] = {
    {"Postion", Vec3},
    {"Rotation", Quat},
    {"NumberOfPads", Int, true, static_cast<float>(L::kMaxJumpPads)},
};

constexpr RecordField kRangerPad[] = {
    {"Postion", Vec3},
    {"Rotation", Quat},
    {"BoxesDistance", Float, true, L::kMaxPadLength},
    {"LeftBoxHP", Int, false, static_cast<float>(L::kMaxBoxHP)},
    {"RightBoxHP", Int, false, static_cast<float>(L::kMaxBoxHP)},
};

constexpr RecordField kEnemy[] = {
    {"Postion", Vec3},
    {"Rotation", Quat},
    {"NumberOfStickman", Int, true, static_cast<float>(L::kMaxEnemyStickmen)},
    {"NumberOfArrow", Int, true, static_cast<float>(L::kMaxEnemyArrows)},
    {"TimePerAttack", Float, true, L::kMaxDuration},
};

// Three obstacles share kObstacle and three enemies share kEnemy, so a row added to either table
// changes all three kinds.
constexpr std::array kKinds = {
    StageObjectKind{"MultiplierGate", "gate that adds to or multiplies the crowd", kGate},
    StageObjectKind{"SpinningObstacle", "obstacle whose blade spins", kObstacle},
    StageObjectKind{"SlidingObstacle", "obstacle that slides across the road", kObstacle},
    StageObjectKind{"HammerObstacle", "obstacle that swings on an animation loop", kObstacle},
    StageObjectKind{"MovingBridge", "platforms sliding across a gap", kBridge},
    StageObjectKind{"OpenableBridge", "drawbridge lowered by its button", kOpenableBridge},
    StageObjectKind{"JumpPad", "row of pads that make stickmen jump", kJumpPad},
    StageObjectKind{"RangerPad", "stretch where the crowd shoots, ending in wooden boxes",
                    kRangerPad},
    StageObjectKind{"MeleeEnemy", "enemy group that charges", kEnemy},
    StageObjectKind{"ArcherEnemy", "enemy group that shoots, then charges", kEnemy},
    StageObjectKind{"EnemyTower", "tower that shoots and sinks as it is hit", kEnemy},
};

}  // namespace

// Names must match exactly: on a gate, `Position` is found and `Postion` gives null.
const RecordField* StageObjectKind::Member(std::string_view name) const {
    for (const RecordField& field : record) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

std::span<const StageObjectKind> StageObjectCatalogue::Entries() {
    return kKinds;
}

// Compares the whole identifier, case included, without the "LevelObjects/" prefix.
const StageObjectKind* StageObjectCatalogue::Find(std::string_view ID) {
    for (const StageObjectKind& kind : kKinds) {
        if (kind.ID == ID) return &kind;
    }
    return nullptr;
}
