#pragma once
// The stage asset: the road of one stage, its end and its stage objects.
//
// A stage is a JSON file "LevelData/StageData_Lv_<N>.json" (the format is in assets/README.md).
// Templates are named by resource path and resolved only when the level builder builds, so reading
// an asset checks its shape and nothing else: a stage that names a template nobody registered still
// reads, and the builder decides what to do with that entry.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct StageObjectData {
    // Template name under "LevelObjects/".
    std::string ObjectID;
    // The object's own record as JSON text, exactly as its ExportData writes it.
    std::string ObjectData;

    friend bool operator==(const StageObjectData&, const StageObjectData&) = default;
};

struct RoadSegment {
    // Resource path of a road-segment template; empty leaves a gap (null in the asset).
    std::string Segment;
    // Along z, in world units; a gap advances the road by it too.
    int Length = 0;

    friend bool operator==(const RoadSegment&, const RoadSegment&) = default;
};

struct EndLevelSegment {
    // Resource path of a template carrying an AbstractEndLevelController.
    std::string Segment;
    float BossSurviveTime = 0.0f;
    float BossTimeBetweenAttack = 0.0f;

    friend bool operator==(const EndLevelSegment&, const EndLevelSegment&) = default;
};

// Where a stage asset stopped reading and why.
struct StageDataError {
    std::string field;  // "_roadSegments[2].Length"; empty for the document itself
    std::string reason;
    std::string Message() const { return field.empty() ? reason : field + ": " + reason; }
};

class StageData {
public:
    // Caps on one stage. The reader refuses a stage beyond them (so the game builds stage 0 instead
    // and stagecheck reports it): they keep building a stage within its frame budget, and every
    // position along the road small enough for a float to step through in scenery spacing. The
    // longest stage shipped is 260 units with a dozen objects.
    static constexpr size_t kMaxRoadSegments = 100;
    static constexpr int kMaxRoadLength = 5000;  // the whole road, in world units
    static constexpr size_t kMaxStageObjects = 200;

    // The level editor keeps the file a save replaced under the file's name followed by this.
    static constexpr std::string_view kBackupSuffix = ".bak";

    std::vector<StageObjectData> stageObjectsDataList;
    std::vector<RoadSegment> _roadSegments;
    EndLevelSegment EndSegment;

    std::vector<StageObjectData>& GetStageObjectsData() { return stageObjectsDataList; }
    const std::vector<StageObjectData>& GetStageObjectsData() const { return stageObjectsDataList; }
    // Editing tools: the list becomes exactly `list`, in its order.
    void SaveStageObjectsData(const std::vector<StageObjectData>& list);

    // A member that is absent keeps its default and unknown members are ignored, but a member of
    // the wrong shape, or a stage beyond the caps, fails the whole read: `out` is then exactly as
    // it was and `error` says where. The end segment is the exception: a member of it that does not
    // read keeps its default (no segment path: the builder puts the stair; a time: 0) and is
    // listed in `damaged`, and the stage reads.
    static bool FromJson(const nlohmann::json& json, StageData& out,
                         StageDataError* error = nullptr,
                         std::vector<StageDataError>* damaged = nullptr);
    static bool Parse(std::string_view text, StageData& out, StageDataError* error = nullptr,
                      std::vector<StageDataError>* damaged = nullptr);
    // The asset as tools write it: members in declaration order, a gap's Segment as null.
    nlohmann::ordered_json ToJson() const;
    std::string ToJsonText(int indent = 4) const;

    friend bool operator==(const StageData&, const StageData&) = default;
};
