#pragma once
// Turns a stage asset into the road, the end segment and the stage objects, once per scene.
//
// It always builds something. It uses the asset of the stage asked for when that exists and
// reads (a stage beyond StageData's caps does not), else stage 0's, and when stage 0 itself is
// missing or broken a built-in straight 100-unit road with a stair end, so that a run never starts
// on nothing. Within an asset, bad entries are logged and built safely: a road template that is
// unknown leaves a gap, a negative length counts as 0, a missing or unusable end segment becomes
// the stair, and a stage object whose template is not registered is skipped.
//
// Road pieces are children of the builder placed in world coordinates, laid end to end along +z
// from the origin; every gap gets a fall zone (a FallDetector) of its own, also a child of the
// builder; the end segment is a child at the builder's local position of the road's end; stage
// objects stand at the scene's root where their templates stand. The builder is expected
// at the world origin. The crowd's spline follower (the one set here, else the play session's
// crowd's) is given a straight spline from z = 0 to the end segment.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level/StageData.h"
#include "platform/core/Component.h"
#include "platform/gameplay/Spline.h"

class AbstractEndLevelController;
class RoadSegmentController;
class SplineFollower;
class ThemeSetUpController;

class LevelMaker : public Component {
public:
    // What loadedStage() answers when the built-in road was built.
    static constexpr int BUILT_IN_STAGE = -1;

    // Set in the scene, optional: the follower that runs along the road. Without it, the play
    // session's crowd's follower is used.
    Ref<SplineFollower> _roadFollower;
    // Set in the scene, optional: the theme the stage is dressed in, which gives the end segment
    // its boss and castle. Without it, the play session's theme.
    Ref<ThemeSetUpController> _themeMaker;

    // Builds the stage once; a second call is refused with a warning.
    void SetUp(int stageID);

    // The level editor's stage in editing, for one boot: while it is held, a builder asked for
    // that stage builds this data instead of reading its asset, as though read from the asset of
    // `loadedStage` (the stage's own, or 0 for a new stage). The editor holds its stage when it
    // plays it, so that the play scene plays the edits, saved or not, and the editor finds them
    // again when it comes back.
    static void HoldEditedStage(int stageID, int loadedStage, StageData stage);
    static void ReleaseEditedStage();
    // The stage number held, or nothing.
    static std::optional<int> editedStage();

    const StageData& GetCurrentStageData() const { return _stageData; }
    StageData& GetCurrentStageData() { return _stageData; }
    // Total road length minus 10 (0 until a road is laid).
    float GetLevelLength() const { return _levelLength; }
    // From z = 0 to the end segment; null until SetUp.
    const std::shared_ptr<Spline>& GetRoadSpline() const { return _roadSpline; }

    // The stage number SetUp was given; -1 before.
    int BuiltStageAsset() const { return _builtStageAsset; }
    // The asset that was built: the stage asked for, 0 when it fell back, or BUILT_IN_STAGE.
    int loadedStage() const { return _loadedStage; }
    const std::vector<Ref<RoadSegmentController>>& roadSegments() const { return _segments; }
    AbstractEndLevelController* endLevelController() const;
    // The theme set here, else the play session's; null without either.
    ThemeSetUpController* StageTheme() const;
    // The stage objects that were built, in the order of their entries.
    const std::vector<Ref<GameObject>>& stageObjects() const { return _stageObjects; }
    // One per entry of the stage's list, in its order: the entry's live object, null where the
    // builder skipped the entry (no registered template) or the object is gone.
    const std::vector<Ref<GameObject>>& entryObjects() const { return _entryObjects; }

    // Editing tools. The stage's list and the live objects change together: an entry inserted at
    // `index` is built at once (null when the builder skips it), one removed is destroyed.
    GameObject* InsertStageObject(size_t index, const StageObjectData& entry);
    void RemoveStageObject(size_t index);
    // Lays the road, its gaps and the end again from the stage's road and end as they are now.
    void RelayRoad();

private:
    void LoadStageData(int stageID);
    void GenerateLevel();
    void PlaceEndSegment(const Vector3& localPosition);
    void GenerateLevelObject();
    // The live object of one entry, or null (logged; a missing template is added to `missing`).
    GameObject* BuildStageObject(const StageObjectData& entry, size_t index,
                                 std::map<std::string, std::vector<size_t>>& missing);
    void HandOverRoadSpline();

    StageData _stageData;
    std::vector<RoadSegment> _roadSegments;
    EndLevelSegment _endSegment;
    float _levelLength = 0.0f;

    std::shared_ptr<Spline> _roadSpline;
    int _builtStageAsset = -1;
    int _loadedStage = BUILT_IN_STAGE;
    bool _isSetUp = false;
    std::vector<Ref<RoadSegmentController>> _segments;
    Ref<AbstractEndLevelController> _endLevelController;
    std::vector<Ref<GameObject>> _stageObjects;
    std::vector<Ref<GameObject>> _entryObjects;
};
