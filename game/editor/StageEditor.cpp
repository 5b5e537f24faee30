/*
 * Turns requests to change a stage into checked, undoable edits. Object changes are written into a
 * copy of the entry's record text, given to the document and pushed to the history with the text
 * from before and after; road changes go through one routine that checks the whole new road, works
 * out which objects shift with it, then lays it. The document is changed first and the command
 * pushed afterwards, so a command records what the document really stored. Refusals come before
 * the document is touched, and an edit that changes nothing leaves no entry in the history.
 */
#include "game/editor/StageEditor.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/editor/StageEditCommands.h"
#include "game/editor/StagePicking.h"
#include "game/level/LevelTemplates.h"
#include "game/level/StageObjectCatalogue.h"
#include "game/session/GameConstants.h"
#include "game/stage_objects/GateVisualController.h"
#include "platform/core/Resources.h"

namespace {

// Gestures whose steps fold into one edit.
enum Gesture : int { kNoGesture = 0, kMoveGesture = 1, kTurnGesture = 2 };

std::string Number(size_t index) {
    return std::to_string(index);
}

// A turn about the vertical axis, its components that are nearly 0 or ±1 made exact so that a
// quarter or half turn is written as the stored stages write it ({"y":1.0,"w":0.0}).
Quaternion Yawed(float degrees) {
    // For a half turn the computed w is a tiny rounding remainder, not 0; the loop below replaces
    // it with 0 and leaves components such as a quarter turn's 0.7071 alone.
    Quaternion q = Math::AngleAxis(degrees, Math::kUp);
    for (glm::length_t i = 0; i < 4; ++i) {
        for (const float exact : {0.0f, 1.0f, -1.0f}) {
            if (std::abs(q[i] - exact) < 1e-6f) q[i] = exact;
        }
    }
    return q;
}

// Copies both parts, so the result stays as it was after the document's road is replaced.
StageEditCommands::Road RoadOf(const StageData& stage) {
    return {stage._roadSegments, stage.EndSegment};
}

}  // namespace

StageEditor::StageEditor(LevelMaker& maker, EditHistory history)
    : _document(maker), _history(std::move(history)) {}

// The index is tested before the kind, because the kind is looked up through the entry. After a
// Done answer, callers dereference kind(index) without testing it again.
EditResult StageEditor::CheckObject(size_t index) const {
    if (index >= _document.objectCount())
        return EditResult::Refused("there is no stage object " + Number(index));
    if (_document.kind(index) == nullptr) {
        return EditResult::Refused("'" + _document.entry(index).ObjectID +
                                   "' is no stage object the editor knows");
    }
    return EditResult::Done(index);
}

// Both texts are read from the document around SetRecord. `after` can differ from `record`, since
// the object may limit or rewrite what it was given, and redo has to reproduce the stored form.
EditResult StageEditor::EditRecord(size_t index, const std::string& record, std::string label,
                                   int gesture, bool continuing) {
    const std::string before = _document.entry(index).ObjectData;
    _document.SetRecord(index, record);
    const std::string after = _document.entry(index).ObjectData;
    // An object that holds the value where it was (a drag against the road's edge) has nothing
    // to undo.
    if (after == before) return EditResult::Done(index);
    _history.Push(StageEditCommands::Record(std::move(label), index, before, after, gesture),
                  continuing);
    return EditResult::Done(index);
}

float StageEditor::AcrossLimit(size_t index) const {
    const float half = LevelTemplates::ROAD_WIDTH * 0.5f;
    const StageObjectKind* kind = _document.kind(index);
    // Other kinds are limited by their position alone, so their middle may stand right on the
    // road's edge.
    if (kind == nullptr || kind->ID != "MultiplierGate") return half;
    // A gate keeps its whole width on the road.
    const RecordField* size = kind->Member("GateSize");
    const auto value = size ? RecordMembers::Read(_document.entry(index).ObjectData, *size)
                            : std::optional<MemberValue>();
    // A gate whose size cannot be read counts as factor 1, the default width.
    const float factor = value ? std::get<float>(*value) : 1.0f;
    // Half the gate's width comes off: a GateSize of 2 takes off 2 * 0.5, one whole
    // DEFAULT_GATE_SIZE. A gate wider than the road would give a negative limit, and std::clamp in
    // MoveObject needs its lower bound no higher than its upper, so the limit stops at 0 and such
    // a gate stays in the middle.
    return std::max(0.0f, half - GateVisualController::DEFAULT_GATE_SIZE * factor * 0.5f);
}

std::span<const RecordField> StageEditor::Members(size_t index) const {
    if (!CheckObject(index)) return {};
    return _document.kind(index)->record;
}

// Gives nothing alike for an index out of range, an unlisted kind, a member the kind lacks and a
// value that cannot be read from the stored text.
std::optional<MemberValue> StageEditor::Member(size_t index, std::string_view member) const {
    if (!CheckObject(index)) return std::nullopt;
    const RecordField* field = _document.kind(index)->Member(member);
    if (field == nullptr) return std::nullopt;
    return RecordMembers::Read(_document.entry(index).ObjectData, *field);
}

std::optional<Vector3> StageEditor::Position(size_t index) const {
    if (!CheckObject(index)) return std::nullopt;
    const StageObjectKind& kind = *_document.kind(index);
    // The member's name differs by kind, so the kind supplies it. Each kind must list its own
    // position member, as the looked-up field is dereferenced at once; the same holds for the
    // rotation member in Yaw.
    const auto value =
        RecordMembers::Read(_document.entry(index).ObjectData, *kind.Member(kind.positionMember()));
    if (!value) return std::nullopt;
    return std::get<Vector3>(*value);
}

std::optional<float> StageEditor::Yaw(size_t index) const {
    if (!CheckObject(index)) return std::nullopt;
    const StageObjectKind& kind = *_document.kind(index);
    const auto value =
        RecordMembers::Read(_document.entry(index).ObjectData, *kind.Member(kind.rotationMember()));
    if (!value) return std::nullopt;
    // Only the vertical angle is reported; a tilt in the stored rotation does not show here, and
    // RotateObject replaces it with a plain turn.
    return Math::EulerAngles(std::get<Quaternion>(*value)).y;
}

EditResult StageEditor::EditMember(size_t index, std::string_view member, const MemberValue& value,
                                   std::string label, int gesture, bool continuing) {
    if (EditResult check = CheckObject(index); !check) return check;
    const RecordField* field = _document.kind(index)->Member(member);
    if (field == nullptr) {
        return EditResult::Refused("the " + _document.entry(index).ObjectID + " record has no " +
                                   std::string(member));
    }
    // The new value goes into a copy of the text, so a refused write leaves both the record and
    // the live object alone.
    std::string record = _document.entry(index).ObjectData;
    std::string why;
    if (!RecordMembers::Write(record, *field, value, why)) return EditResult::Refused(why);
    return EditRecord(index, record, std::move(label), gesture, continuing);
}

EditResult StageEditor::MoveObject(size_t index, float across, float along, bool continuing) {
    if (EditResult check = CheckObject(index); !check) return check;
    // Clamping would not catch a NaN, because its comparisons are false and std::clamp hands it
    // back unchanged.
    if (!std::isfinite(across) || !std::isfinite(along))
        return EditResult::Refused("a position takes finite numbers only");
    const std::optional<Vector3> at = Position(index);
    const float limit = AcrossLimit(index);
    // The height is kept from the record, or 0 when no position can be read. With a limit of 5, an
    // `across` of 8 becomes 5, and an `along` of -3 becomes 0.
    const Vector3 to(std::clamp(across, -limit, limit), at ? at->y : 0.0f,
                     std::clamp(along, 0.0f, _document.roadLength()));
    const StageObjectKind& kind = *_document.kind(index);
    return EditMember(index, kind.positionMember(), to, "Move " + _document.entry(index).ObjectID,
                      kMoveGesture, continuing);
}

EditResult StageEditor::RotateObject(size_t index, float yawDegrees, bool continuing) {
    if (EditResult check = CheckObject(index); !check) return check;
    if (!std::isfinite(yawDegrees)) return EditResult::Refused("a turn takes a finite number");
    const StageObjectKind& kind = *_document.kind(index);
    // A turn has its own gesture number, so a drag followed by a turn of the same object remains
    // two undo steps.
    return EditMember(index, kind.rotationMember(), Yawed(yawDegrees),
                      "Turn " + _document.entry(index).ObjectID, kTurnGesture, continuing);
}

EditResult StageEditor::SetMember(size_t index, std::string_view member, const MemberValue& value) {
    // Checked here as well as in EditMember, because the label below already reads the entry while
    // the arguments are being built.
    if (EditResult check = CheckObject(index); !check) return check;
    // No gesture is given, so two settings of the same member in a row are two undo steps.
    return EditMember(index, member, value,
                      "Set " + _document.entry(index).ObjectID + "." + std::string(member),
                      kNoGesture, false);
}

EditResult StageEditor::SetChoice(size_t index, std::string_view member, std::string_view choice) {
    if (EditResult check = CheckObject(index); !check) return check;
    const RecordField* field = _document.kind(index)->Member(member);
    if (field == nullptr || field->type != RecordFieldType::Enum)
        return EditResult::Refused(std::string(member) + " is no enumeration");
    // The record holds an enumeration as a number; the name is turned into it here, and the rest
    // is an ordinary SetMember.
    const std::optional<int> value = RecordMembers::Choice(*field, choice);
    if (!value) {
        return EditResult::Refused("'" + std::string(choice) + "' is none of the choices of " +
                                   std::string(member));
    }
    return SetMember(index, member, *value);
}

std::vector<std::string_view> StageEditor::Palette() {
    std::vector<std::string_view> out;
    for (const StageObjectKind& kind : StageObjectCatalogue::Entries()) {
        // The same test as in AddObject, so an identifier offered here is not refused there for
        // want of a template.
        if (Resources::IsRegistered(GameConstants::STAGEOBJECT_PATH + std::string(kind.ID)))
            out.push_back(kind.ID);
    }
    return out;
}

EditResult StageEditor::Insert(size_t index, StageObjectData entry, std::string label) {
    // Tested before inserting: with one place left the object still goes in, and a full stage
    // refuses. AddObject and DuplicateObject both pass through here.
    if (_document.objectCount() >= StageData::kMaxStageObjects) {
        return EditResult::Refused("a stage holds at most " +
                                   std::to_string(StageData::kMaxStageObjects) + " objects");
    }
    _document.InsertObject(index, entry);
    // Redo builds the object from its whole record, as it was exported.
    _history.Push(StageEditCommands::Entry(std::move(label), index, _document.entry(index), true));
    return EditResult::Done(index);
}

EditResult StageEditor::AddObject(std::string_view objectID, float along) {
    const StageObjectKind* kind = StageObjectCatalogue::Find(objectID);
    const std::string id(objectID);
    if (kind == nullptr) return EditResult::Refused("'" + id + "' is no stage object");
    if (!Resources::IsRegistered(GameConstants::STAGEOBJECT_PATH + id))
        return EditResult::Refused("the template of '" + id + "' is not registered");
    if (!std::isfinite(along)) return EditResult::Refused("a distance takes a finite number");
    along = std::clamp(along, 0.0f, _document.roadLength());
    // After the last object that stands no further down the road, so that a list in road order
    // stays so.
    size_t index = 0;
    // Scans the whole list and keeps the last match. With objects at 10, 20 and 30, an `along` of
    // 20 gives index 2, after its equal. In an unordered list 10, 40, 15 it gives 3, because 15
    // comes last. Entries without a readable position are passed over, and with no match the
    // object goes first.
    for (size_t i = 0; i < _document.objectCount(); ++i) {
        const std::optional<Vector3> at = Position(i);
        if (at && at->z <= along) index = i + 1;
    }
    // Every member but the position is the template's own.
    std::string record = "{}";
    std::string why;
    RecordMembers::Write(record, *kind->Member(kind->positionMember()), Vector3(0.0f, 0.0f, along),
                         why);
    return Insert(index, {id, record}, "Add " + id);
}

EditResult StageEditor::DuplicateObject(size_t index) {
    if (EditResult check = CheckObject(index); !check) return check;
    StageObjectData copy = _document.entry(index);
    const StageObjectKind& kind = *_document.kind(index);
    if (std::optional<Vector3> at = Position(index)) {
        // Held to the road's end: on a road of 100, an original at 98 gets its copy at 100 instead
        // of 102. When no position can be read, the copy keeps the original's record as it is.
        at->z = std::min(at->z + kDuplicateOffset, _document.roadLength());
        std::string why;
        RecordMembers::Write(copy.ObjectData, *kind.Member(kind.positionMember()), *at, why);
    }
    return Insert(index + 1, copy, "Duplicate " + copy.ObjectID);
}

EditResult StageEditor::DeleteObject(size_t index) {
    // Only the index is checked, not the kind, so an entry the catalogue does not list can still
    // be deleted.
    if (index >= _document.objectCount())
        return EditResult::Refused("there is no stage object " + Number(index));
    StageObjectData entry = _document.entry(index);
    // Read before the removal, while a live object can still answer for its record; undo inserts
    // this text.
    entry.ObjectData = _document.ReadRecord(index);
    _document.RemoveObject(index);
    _history.Push(
        StageEditCommands::Entry("Delete " + entry.ObjectID, index, std::move(entry), false));
    return EditResult::Done(index);
}

// Finds for each object the old segment it stood on and its distance into it, then puts it at the
// same distance from where that segment begins now. Only changed records are returned; nothing is
// applied here. The document must still hold the old road.
std::vector<StageEditCommands::Carried> StageEditor::CarriedBy(
    const std::vector<RoadSegment>& road, const std::vector<std::optional<size_t>>& placeOf) const {
    std::vector<StageEditCommands::Carried> carried;
    // A road that had no segments arrives here with no places too, so adding its first segment
    // moves no object.
    if (placeOf.empty()) return carried;
    const std::vector<RoadSegment>& was = _document.stage()._roadSegments;
    const auto starts = [](const std::vector<RoadSegment>& segments) {
        // One more entry than there are segments: lengths 10, 20 and 5 give 0, 10, 30, 35, where
        // the last is the road's length.
        std::vector<float> out(segments.size() + 1, 0.0f);
        for (size_t i = 0; i < segments.size(); ++i)
            out[i + 1] = out[i] + static_cast<float>(std::max(segments[i].Length, 0));
        return out;
    };
    const std::vector<float> oldStart = starts(was);
    const std::vector<float> newStart = starts(road);
    // Where an old segment begins on the new road: its own place there, or for a removed one
    // where the segments after it now begin.
    const auto beginsAt = [&](size_t i) {
        // Removing the middle of 10, 20, 5 leaves starts 0, 10, 15. An object at 25 was 15 into
        // the removed segment, which now counts as beginning at 10, so it stays at 25.
        return placeOf[i] ? newStart[*placeOf[i]] : newStart[std::min(i, road.size())];
    };
    for (size_t index = 0; index < _document.objectCount(); ++index) {
        const std::optional<Vector3> at = Position(index);
        if (!at) continue;
        float z = at->z + (newStart.back() - oldStart.back());  // past the end: with the end
        for (size_t i = 0; i < was.size(); ++i) {
            // A point on a boundary belongs to the segment that begins there; only the last
            // segment also owns its end point. If the first segment grows from 10 to 16, an object
            // at 12 is 2 into the second and moves to 18.
            if (at->z < oldStart[i + 1] || (i + 1 == was.size() && at->z <= oldStart[i + 1])) {
                z = beginsAt(i) + (at->z - oldStart[i]);
                break;
            }
        }
        // Leaves out objects that do not move, so their records are not set again for nothing.
        if (z == at->z) continue;
        const StageObjectKind& kind = *_document.kind(index);
        std::string record = _document.entry(index).ObjectData;
        std::string why;
        // Only z changes. An object that stood before the road's start has a negative distance
        // into the first segment, and the result is held at 0.
        if (!RecordMembers::Write(record, *kind.Member(kind.positionMember()),
                                  Vector3(at->x, at->y, std::max(z, 0.0f)), why)) {
            continue;
        }
        carried.push_back({index, _document.entry(index).ObjectData, std::move(record)});
    }
    return carried;
}

// All road and end changes meet here. The checks run first, then the carried records and the old
// road are gathered, then the new road is laid, and last the command is pushed. `at` is only
// handed back as the answer's index.
EditResult StageEditor::EditRoad(std::vector<RoadSegment> road, EndLevelSegment end,
                                 std::string label, size_t at,
                                 const std::vector<std::optional<size_t>>& placeOf) {
    if (road.size() > StageData::kMaxRoadSegments) {
        return EditResult::Refused("a road has at most " +
                                   std::to_string(StageData::kMaxRoadSegments) + " segments");
    }
    for (const RoadSegment& segment : road) {
        // An empty path is a gap and passes; any other must be a known road piece.
        if (!segment.Segment.empty() && !LevelTemplates::IsRoadSegment(segment.Segment))
            return EditResult::Refused("'" + segment.Segment + "' is no road piece");
        if (segment.Length < 0) return EditResult::Refused("a length is never negative");
    }
    // Summed after negative lengths are refused, so one segment cannot hide the excess of another.
    const long total =
        std::accumulate(road.begin(), road.end(), 0L,
                        [](long sum, const RoadSegment& s) { return sum + s.Length; });
    if (total > StageData::kMaxRoadLength) {
        return EditResult::Refused("a road is at most " +
                                   std::to_string(StageData::kMaxRoadLength) + " units long");
    }
    // The finite test is needed beside the sign test, because a NaN is not less than 0 and would
    // pass it.
    if (!std::isfinite(end.BossSurviveTime) || !std::isfinite(end.BossTimeBetweenAttack) ||
        end.BossSurviveTime < 0.0f || end.BossTimeBetweenAttack < 0.0f) {
        return EditResult::Refused("the boss's times are never negative");
    }
    if (road == _document.stage()._roadSegments && end == _document.stage().EndSegment)
        return EditResult::Done(at);  // nothing to undo
    // Must come before SetRoad, as it compares against the road the document still holds, and
    // before `road` is moved from below.
    std::vector<StageEditCommands::Carried> carried = CarriedBy(road, placeOf);
    StageEditCommands::Road before = RoadOf(_document.stage());
    StageEditCommands::Road after{std::move(road), std::move(end)};
    _document.SetRoad(after.segments, after.end);
    // Same order as RoadCommand::Apply: the road first, then the records.
    for (StageEditCommands::Carried& c : carried) {
        _document.SetRecord(c.index, c.after);
        // Stored as the object took it.
        c.after = _document.entry(c.index).ObjectData;
    }
    _history.Push(StageEditCommands::RoadChange(std::move(label), std::move(before),
                                                std::move(after), std::move(carried)));
    return EditResult::Done(at);
}

EditResult StageEditor::AddRoadSegment(size_t at, const RoadSegment& segment) {
    std::vector<RoadSegment> road = _document.stage()._roadSegments;
    // `at` may equal the number of segments, which appends.
    if (at > road.size()) return EditResult::Refused("there is no road segment " + Number(at));
    road.insert(road.begin() + static_cast<std::ptrdiff_t>(at), segment);
    // One place for each old segment, hence one fewer than the new road has. Inserting at 1 among
    // three sends 0 to 0, 1 to 2 and 2 to 3.
    std::vector<std::optional<size_t>> placeOf(road.size() - 1);
    for (size_t i = 0; i < placeOf.size(); ++i)
        placeOf[i] = i < at ? i : i + 1;
    return EditRoad(std::move(road), _document.stage().EndSegment, "Add road segment", at, placeOf);
}

EditResult StageEditor::RemoveRoadSegment(size_t at) {
    std::vector<RoadSegment> road = _document.stage()._roadSegments;
    if (at >= road.size()) return EditResult::Refused("there is no road segment " + Number(at));
    road.erase(road.begin() + static_cast<std::ptrdiff_t>(at));
    // Sized for the old road again. Removing 1 of three sends 0 to 0 and 2 to 1, and 1 keeps no
    // place, which marks it as removed.
    std::vector<std::optional<size_t>> placeOf(road.size() + 1);
    for (size_t i = 0; i < placeOf.size(); ++i) {
        if (i != at) placeOf[i] = i < at ? i : i - 1;
    }
    return EditRoad(std::move(road), _document.stage().EndSegment, "Remove road segment", at,
                    placeOf);
}

EditResult StageEditor::MoveRoadSegment(size_t from, size_t to) {
    std::vector<RoadSegment> road = _document.stage()._roadSegments;
    if (from >= road.size() || to >= road.size())
        return EditResult::Refused("there is no road segment " + Number(std::max(from, to)));
    // A copy, since the erase destroys the original. `to` is the segment's place in the finished
    // road, counted after it was taken out.
    const RoadSegment moved = road[from];
    road.erase(road.begin() + static_cast<std::ptrdiff_t>(from));
    road.insert(road.begin() + static_cast<std::ptrdiff_t>(to), moved);
    // Repeats the same erase and insert on indices, then inverts the result. Moving 0 to 2 among
    // three gives the order 1, 2, 0, so old 0 is now at 2, old 1 at 0 and old 2 at 1.
    std::vector<size_t> order(road.size());  // old indices in their new order
    std::iota(order.begin(), order.end(), size_t{0});
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(from));
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(to), from);
    std::vector<std::optional<size_t>> placeOf(road.size());
    for (size_t place = 0; place < order.size(); ++place)
        placeOf[order[place]] = place;
    return EditRoad(std::move(road), _document.stage().EndSegment, "Move road segment", to,
                    placeOf);
}

EditResult StageEditor::ResizeRoadSegment(size_t at, int length) {
    if (at >= _document.stage()._roadSegments.size())
        return EditResult::Refused("there is no road segment " + Number(at));
    // Keeps the segment's piece and changes its length only; a negative length is refused in
    // EditRoad.
    RoadSegment segment = _document.stage()._roadSegments[at];
    segment.Length = length;
    return SetRoadSegment(at, segment);
}

EditResult StageEditor::SetRoadSegment(size_t at, const RoadSegment& segment) {
    std::vector<RoadSegment> road = _document.stage()._roadSegments;
    if (at >= road.size()) return EditResult::Refused("there is no road segment " + Number(at));
    road[at] = segment;
    std::vector<std::optional<size_t>> placeOf(road.size());
    // Each segment keeps its place, yet the list must be passed: left empty, it would keep objects
    // further along from following a change of length.
    std::iota(placeOf.begin(), placeOf.end(), size_t{0});
    return EditRoad(std::move(road), _document.stage().EndSegment, "Change road segment", at,
                    placeOf);
}

EditResult StageEditor::SetEndSegment(const std::string& path) {
    // Checked here because EditRoad does not look at the end's path.
    if (!LevelTemplates::IsEndSegment(path)) return EditResult::Refused("'" + path + "' is no end");
    EndLevelSegment end = _document.stage().EndSegment;
    end.Segment = path;
    // The segments stay the same, so no places are passed and no object is carried along.
    return EditRoad(_document.stage()._roadSegments, std::move(end), "Change the end", 0);
}

EditResult StageEditor::SetBossTimes(float surviveTime, float timeBetweenAttack) {
    EndLevelSegment end = _document.stage().EndSegment;
    end.BossSurviveTime = surviveTime;
    end.BossTimeBetweenAttack = timeBetweenAttack;
    // EditRoad refuses times that are negative or not finite, and answers Done without an edit
    // when neither differs.
    return EditRoad(_document.stage()._roadSegments, std::move(end), "Change the boss's times", 0);
}

std::optional<size_t> StageEditor::Pick(const Ray& ray) const {
    return StagePicking::Pick(_document, ray);
}

StageSaveResult StageEditor::Save() {
    StageSaveResult saved = StageSaving::Save(_document);
    // A save that did not go through leaves the history's saved mark where it was.
    if (saved.saved) _history.MarkSaved();
    return saved;
}
