#pragma once
// The level editor's edit operations, the layer under its panel: every change to the stage is
// an undoable edit of the StageDocument, and the panel calls nothing else to change a stage.
//
//   StageEditor editor(*levelMaker);                  // on the stage the builder built
//   editor.MoveObject(i, 2.5f, 40.0f);                // across, along the road
//   editor.SetMember(i, "Value", 3.0f);
//   editor.Undo();
//   StageSaveResult saved = editor.Save();            // checked, then written
//
// An edit that cannot be made changes nothing and answers why. Objects stay on the road: a move
// holds the object's position within the road's length and width, a gate with the whole of its
// width on the road. An edit to an entry without a live object (its template is not registered)
// changes its stored record only.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/editor/EditHistory.h"
#include "game/editor/RecordMembers.h"
#include "game/editor/StageDocument.h"
#include "game/editor/StageEditCommands.h"
#include "game/editor/StageSaving.h"
#include "platform/render/Camera.h"

struct EditResult {
    bool done = false;
    std::string why;   // when not done: for the panel
    size_t index = 0;  // the entry or road segment the edit made or moved

    explicit operator bool() const { return done; }
    static EditResult Done(size_t at = 0) { return {true, {}, at}; }
    static EditResult Refused(std::string reason) { return {false, std::move(reason), 0}; }
};

class StageEditor {
public:
    // `history`: the edits that led to the stage the builder built (handed back by TakeHistory
    // when the editor comes back to a stage it played), so that they can still be undone.
    explicit StageEditor(LevelMaker& maker, EditHistory history = {});

    StageDocument& document() { return _document; }
    const StageDocument& document() const { return _document; }

    // Stage objects. `continuing` folds the step into the edit the gesture (a drag, a dial)
    // started, so that one undo takes the whole gesture back.
    EditResult MoveObject(size_t index, float across, float along, bool continuing = false);
    // About the vertical axis, in degrees; the turn replaces the one the object had.
    EditResult RotateObject(size_t index, float yawDegrees, bool continuing = false);
    EditResult SetMember(size_t index, std::string_view member, const MemberValue& value);
    // An enumeration's member by the name of its choice ("Multiply").
    EditResult SetChoice(size_t index, std::string_view member, std::string_view choice);
    // A new object at the road's middle, `along` units down the road, with its template's record;
    // the answer's index is the new entry's (placed in the list by its distance).
    EditResult AddObject(std::string_view objectID, float along);
    // A copy a little further down the road, right after the original in the list.
    EditResult DuplicateObject(size_t index);
    EditResult DeleteObject(size_t index);

    // For the panel: the members of the entry's record in their order, each with its type and,
    // for an enumeration, the names of its choices (empty for a kind the catalogue does not
    // list), and a member's value as the record holds it now.
    std::span<const RecordField> Members(size_t index) const;
    std::optional<MemberValue> Member(size_t index, std::string_view member) const;
    // The object's position and its turn about the vertical axis, in degrees, as its record holds.
    std::optional<Vector3> Position(size_t index) const;
    std::optional<float> Yaw(size_t index) const;
    // What AddObject takes: the catalogue's identifiers whose templates are registered.
    static std::vector<std::string_view> Palette();

    // The road. A segment is a road-piece template path, or empty for a gap. The objects on the
    // road keep their place on their segment: those after a segment added, removed, moved or
    // resized move along the road with it; those on a removed segment stay where they are, on
    // what follows it.
    EditResult AddRoadSegment(size_t at, const RoadSegment& segment);
    EditResult RemoveRoadSegment(size_t at);
    EditResult MoveRoadSegment(size_t from, size_t to);
    EditResult ResizeRoadSegment(size_t at, int length);
    EditResult SetRoadSegment(size_t at, const RoadSegment& segment);
    EditResult SetEndSegment(const std::string& path);
    EditResult SetBossTimes(float surviveTime, float timeBetweenAttack);

    bool Undo() { return _history.Undo(_document); }
    bool Redo() { return _history.Redo(_document); }
    const EditHistory& history() const { return _history; }
    // The history, leaving this editor with none.
    EditHistory TakeHistory() { return std::move(_history); }

    // The entry whose object the ray meets first (StagePicking).
    std::optional<size_t> Pick(const Ray& ray) const;
    // A stage written becomes the history's saved state.
    StageSaveResult Save();

    // How far down the road a duplicate is placed from its original.
    static constexpr float kDuplicateOffset = 4.0f;

private:
    EditResult CheckObject(size_t index) const;
    EditResult EditRecord(size_t index, const std::string& record, std::string label, int gesture,
                          bool continuing);
    EditResult EditMember(size_t index, std::string_view member, const MemberValue& value,
                          std::string label, int gesture, bool continuing);
    EditResult Insert(size_t index, StageObjectData entry, std::string label);
    // `placeOf` says, for each segment of the road as it is, which segment of `road` it became
    // (nothing for one removed): the objects on a segment move with it, those past the road's
    // end with the end. Empty leaves every object where it stands.
    EditResult EditRoad(std::vector<RoadSegment> road, EndLevelSegment end, std::string label,
                        size_t at, const std::vector<std::optional<size_t>>& placeOf = {});
    // The records of the objects a new road carries along, as placeOf says.
    std::vector<StageEditCommands::Carried> CarriedBy(
        const std::vector<RoadSegment>& road,
        const std::vector<std::optional<size_t>>& placeOf) const;
    // Where an object may stand across the road (the most |x| its position may have).
    float AcrossLimit(size_t index) const;

    StageDocument _document;
    EditHistory _history;
};
