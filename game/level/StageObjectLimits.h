#pragma once
// The sane ranges of stage-object records: what an object on a 10-unit road can use. A value
// beyond them is a problem for stagecheck, and the object holds it to the limit or keeps the value
// it had (with a log line).
namespace StageObjectLimits {
// A gate of the default width (6) times this spans the 10-unit road.
inline constexpr float kMaxGateSize = 10.0f / 6.0f;
inline constexpr float kMaxGateValue = 1000.0f;  // added members, or the factor
inline constexpr float kMaxOffset = 50.0f;       // local positions and slides, in units
inline constexpr float kMaxScale = 10.0f;        // an obstacle's scale on any axis
inline constexpr float kMaxDuration = 60.0f;     // seconds of any wait or loop
// Half a turn in two thirds of a second: faster, a spinning arm's tip moves further in one physics
// step than a stickman is wide, and stickmen slip through it.
inline constexpr float kMaxRotationSpeed = 3.0f;
inline constexpr int kMaxBridgePlatforms = 20;     // platforms of a moving bridge
inline constexpr float kMaxBridgeSize = 20.0f;     // a platform's width or length
inline constexpr float kMaxBridgeLength = 100.0f;  // an openable bridge
inline constexpr int kMaxJumpPads = 8;             // 20 units of pads across the road
inline constexpr float kMaxPadLength = 200.0f;     // a ranger pad along the road
inline constexpr int kMaxBoxHP = 999;              // a crate's hit points: three digits on its sign
// Members of an enemy group: a formation of more, one unit apart, stands wider than the road, and
// those beyond its edges would fall without end and never be beaten.
inline constexpr int kMaxEnemyStickmen = 91;
inline constexpr int kMaxEnemyArrows = 100;  // arrows of a volley
// A boss fight's two times: what is shorter is no fight (or a swing that never lands), what is
// longer a frozen game.
inline constexpr float kMinBossTime = 0.1f;
inline constexpr float kMaxBossTime = 600.0f;
}  // namespace StageObjectLimits
