#pragma once
// The templates the level builder lays: three road pieces and the three level ends (the x5 stair,
// the x10 stair and the boss fight, built in game/enemies), by the resource paths that stage
// assets name them with.
//
// Road pieces are ROAD_WIDTH wide with their top at y = 0 and their body modelled
// SEGMENT_BASE_LENGTH long; the body is the ground the crowd runs on (a box collider on the ground
// layer). A hole piece's body is HOLE_WIDTH narrower, on the side away from its hole, and over the
// hole sits a trigger volume ("FallZone") for the fall detector. Every piece draws with
// RoadMaterial().
#include <array>
#include <string_view>

class LevelTemplates {
public:
    static constexpr const char* STRAIGHT_SEGMENT = "RoadSegments/Straight";
    static constexpr const char* LEFT_HOLE_SEGMENT = "RoadSegments/LeftHole";
    static constexpr const char* RIGHT_HOLE_SEGMENT = "RoadSegments/RightHole";
    static constexpr const char* STAIR_END = "EndSegments/Stair";
    static constexpr const char* STAIR_X10_END = "EndSegments/StairX10";
    static constexpr const char* BOSS_END = "EndSegments/Boss";

    static constexpr std::array<const char*, 3> ROAD_SEGMENTS = {
        STRAIGHT_SEGMENT, LEFT_HOLE_SEGMENT, RIGHT_HOLE_SEGMENT};
    static constexpr std::array<const char*, 3> END_SEGMENTS = {STAIR_END, STAIR_X10_END, BOSS_END};

    static constexpr float ROAD_WIDTH = 10.0f;
    static constexpr float ROAD_THICKNESS = 1.0f;
    static constexpr float HOLE_WIDTH = 4.0f;
    static constexpr float SEGMENT_BASE_LENGTH = 10.0f;

    static bool IsRoadSegment(std::string_view path);
    static bool IsEndSegment(std::string_view path);
};

// Registers every template above (the ends through RegisterEndSegmentTemplates). Registering again
// is harmless.
void RegisterLevelTemplates();
