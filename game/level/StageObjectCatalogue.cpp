#include "game/level/StageObjectCatalogue.h"

#include <array>

namespace {

using enum RecordFieldType;

constexpr RecordField kGate[] = {
    {"Position", Vector3}, {"Rotation", Quaternion},  {"GateMultiplierType", Int},
    {"Value", Float},      {"GateSize", Float, true},
};

// Postion is spelled so in the stored records of every object below.
constexpr RecordField kObstacle[] = {
    {"Postion", Vector3},
    {"Rotation", Quaternion},
    {"Scale", Vector3},
    {"StartMoveTarget", Vector3},
    {"EndMoveTarget", Vector3},
    {"DelayTime", Float, true},
    {"MoveTime", Float, true},
    {"StopTime", Float, true},
    {"RotationSpeed", Float},
    {"TimeBetweenAction", Float, true},
    {"TimeWaitAfterAction", Float, true},
};

constexpr RecordField kBridge[] = {
    {"Postion", Vector3},
    {"Rotation", Quaternion},
    {"NumberOfBridge", Int, true},
    {"BridgeSize", Vector2},
    {"MoveDistance", Float, true},
    {"TimePerLoop", Float, true},
    {"TimeDelayBetweenBridge", Float, true},
};

constexpr RecordField kOpenableBridge[] = {
    {"Postion", Vector3},
    {"Rotation", Quaternion},
    {"ButtonLocalPostion", Vector3},
    {"BridgeLength", Float, true},
};

constexpr RecordField kJumpPad[] = {
    {"Postion", Vector3},
    {"Rotation", Quaternion},
    {"NumberOfPads", Int, true},
};

constexpr RecordField kRangerPad[] = {
    {"Postion", Vector3}, {"Rotation", Quaternion}, {"BoxesDistance", Float, true},
    {"LeftBoxHP", Int},   {"RightBoxHP", Int},
};

constexpr RecordField kEnemy[] = {
    {"Postion", Vector3},         {"Rotation", Quaternion},       {"NumberOfStickman", Int, true},
    {"NumberOfArrow", Int, true}, {"TimePerAttack", Float, true},
};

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

std::span<const StageObjectKind> StageObjectCatalogue::Entries() {
    return kKinds;
}

const StageObjectKind* StageObjectCatalogue::Find(std::string_view ID) {
    for (const StageObjectKind& kind : kKinds) {
        if (kind.ID == ID) return &kind;
    }
    return nullptr;
}
