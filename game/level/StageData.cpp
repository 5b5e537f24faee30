/*
 * Turns a stage's JSON into a StageData and back. Text goes through Parse to FromJson, which reads
 * the two lists with ReadList and then the end segment, all into a copy of the caller's stage that
 * replaces it only at the end. Two kinds of failure are kept apart: a fault in the document, an
 * object entry or the road stops the read with one StageDataError, while a fault in the end
 * segment resets that value and is added to `damaged`. ToJson writes the same member names that
 * the reader looks for, so a name changed on one side must change on the other.
 */
#include "game/level/StageData.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/core/Json.h"

namespace {

using nlohmann::json;

// Returns false in every case, so a reader can record the error and give up in one statement. A
// null `error` just drops the details.
bool Fail(StageDataError* error, std::string field, std::string reason) {
    if (error != nullptr) *error = {std::move(field), std::move(reason)};
    return false;
}

std::string Join(const std::string& path, std::string_view member) {
    return path.empty() ? std::string(member) : path + "." + std::string(member);
}

// An absent member keeps `out`; a present one must convert.
template <class T>
bool ReadMember(const json& object, std::string_view name, T& out, const std::string& path,
                StageDataError* error) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    std::string why;
    if (Json::Read(*it, out, &why)) return true;
    return Fail(error, Join(path, name), why);
}

// A template reference: a resource path, or null (or "") for none.
bool ReadTemplatePath(const json& object, std::string_view name, std::string& out,
                      const std::string& path, StageDataError* error) {
    const auto it = object.find(name);
    // Absent and null differ: an absent member leaves `out` alone, whereas null clears it, which
    // matters when `out` came in holding a path from the caller's stage.
    if (it == object.end() || it->is_null()) {
        if (it != object.end()) out.clear();
        return true;
    }
    if (!it->is_string()) {
        return Fail(error, Join(path, name),
                    std::string("expected a template path or null, found ") + it->type_name());
    }
    out = it->get<std::string>();
    return true;
}

bool RequireObject(const json& value, const std::string& path, StageDataError* error) {
    if (value.is_object()) return true;
    return Fail(error, path, std::string("expected an object, found ") + value.type_name());
}

// Reads an array of objects into `out`, handing each item to `readEntry` with its place, such as
// `_roadSegments[2]`, for error messages. An absent list keeps what `out` held; a present one
// replaces it whole, so an empty array empties it. The first bad entry ends the read.
template <class Entry, class ReadEntry>
bool ReadList(const json& object, std::string_view name, size_t maxEntries, std::vector<Entry>& out,
              StageDataError* error, ReadEntry readEntry) {
    const auto it = object.find(name);
    if (it == object.end()) return true;
    const std::string path(name);
    if (!it->is_array()) {
        return Fail(error, path, std::string("expected an array, found ") + it->type_name());
    }
    // Checked before anything is reserved or read, so an oversized array costs no work per entry.
    // Exactly `maxEntries` passes.
    if (it->size() > maxEntries) {
        return Fail(error, path,
                    std::to_string(it->size()) + " entries, more than the " +
                        std::to_string(maxEntries) + " a stage may have");
    }
    // Entries gather in a list of their own, each starting from its type's defaults, so a failure
    // halfway leaves `out` untouched.
    std::vector<Entry> entries;
    entries.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string at = path + "[" + std::to_string(i) + "]";
        const json& item = (*it)[i];
        Entry entry;
        if (!RequireObject(item, at, error) || !readEntry(item, entry, at)) return false;
        entries.push_back(std::move(entry));
    }
    out = std::move(entries);
    return true;
}

// The end segment is read member by member: a member of the wrong shape keeps its default (an
// unreadable segment path ends the stage in the stair, an unreadable time is 0) and is reported in
// `damaged`, so that one bad value does not cost the whole stage.
void ReadEndSegment(const json& end, EndLevelSegment& segment,
                    std::vector<StageDataError>* damaged) {
    const auto note = [&](const StageDataError& what) {
        if (damaged != nullptr) damaged->push_back(what);
    };
    StageDataError why;
    // With no object to read members from, the whole segment goes back to its defaults and one
    // error stands for it; a null EndSegment takes this path too.
    if (!RequireObject(end, "EndSegment", &why)) {
        segment = EndLevelSegment();
        note(why);
        return;
    }
    // A failed read leaves the path as it was, perhaps one from the caller's stage, so it has to
    // be cleared here.
    if (!ReadTemplatePath(end, "Segment", segment.Segment, "EndSegment", &why)) {
        segment.Segment.clear();
        note(why);
    }
    for (const auto& [name, value] :
         {std::pair<std::string_view, float*>{"BossSurviveTime", &segment.BossSurviveTime},
          std::pair<std::string_view, float*>{"BossTimeBetweenAttack",
                                              &segment.BossTimeBetweenAttack}}) {
        if (!ReadMember(end, name, *value, "EndSegment", &why)) {
            *value = 0.0f;
            note(why);
        }
    }
}

}  // namespace

void StageData::SaveStageObjectsData(const std::vector<StageObjectData>& list) {
    stageObjectsDataList.clear();
    for (const StageObjectData& entry : list)
        stageObjectsDataList.push_back(entry);
}

bool StageData::FromJson(const json& document, StageData& out, StageDataError* error,
                         std::vector<StageDataError>* damaged) {
    if (!RequireObject(document, "", error)) return false;
    // Starting from a copy of `out` lets absent members keep their values and every early return
    // leave the caller's stage as it was.
    StageData stage = out;
    int64_t roadLength = 0;
    const bool read =
        ReadList(document, "stageObjectsDataList", StageData::kMaxStageObjects,
                 stage.stageObjectsDataList, error,
                 [&](const json& item, StageObjectData& entry, const std::string& at) {
                     return ReadMember(item, "ObjectID", entry.ObjectID, at, error) &&
                            ReadMember(item, "ObjectData", entry.ObjectData, at, error);
                 }) &&
        ReadList(document, "_roadSegments", StageData::kMaxRoadSegments, stage._roadSegments, error,
                 [&](const json& item, RoadSegment& entry, const std::string& at) {
                     if (!ReadTemplatePath(item, "Segment", entry.Segment, at, error) ||
                         !ReadMember(item, "Length", entry.Length, at, error)) {
                         return false;
                     }
                     if (entry.Length > StageData::kMaxRoadLength) {
                         return Fail(error, at + ".Length",
                                     "length " + std::to_string(entry.Length) +
                                         ", longer than the whole road may be (" +
                                         std::to_string(StageData::kMaxRoadLength) + ")");
                     }
                     // Lengths -5, 10 and 20 count as 0, 10 and 20, so a negative one cannot
                     // offset a long one. Gaps count as well.
                     roadLength += std::max(entry.Length, 0);  // the builder lays a negative as 0
                     return true;
                 });
    if (!read) return false;
    // Catches roads whose pieces each pass alone: two of 3000 make 6000, over the 5000 allowed.
    if (roadLength > StageData::kMaxRoadLength) {
        return Fail(error, "_roadSegments",
                    "a road of " + std::to_string(roadLength) + " units, longer than the " +
                        std::to_string(StageData::kMaxRoadLength) + " a stage may have");
    }
    // Read last, after every check that can refuse the stage, so `damaged` gains entries only when
    // the stage is accepted.
    if (const auto end = document.find("EndSegment"); end != document.end())
        ReadEndSegment(*end, stage.EndSegment, damaged);
    out = std::move(stage);
    return true;
}

bool StageData::Parse(std::string_view text, StageData& out, StageDataError* error,
                      std::vector<StageDataError>* damaged) {
    json document;
    std::string why;
    if (!Json::Parse(text, document, &why)) return Fail(error, "", "not valid JSON: " + why);
    return FromJson(document, out, error, damaged);
}

nlohmann::ordered_json StageData::ToJson() const {
    using nlohmann::ordered_json;
    // An empty path is written as null, which ReadTemplatePath turns back into an empty path, so
    // gaps survive a round trip.
    auto templatePath = [](const std::string& path) {
        return path.empty() ? ordered_json(nullptr) : ordered_json(path);
    };
    ordered_json objects = ordered_json::array();
    for (const StageObjectData& entry : stageObjectsDataList)
        objects.push_back({{"ObjectID", entry.ObjectID}, {"ObjectData", entry.ObjectData}});
    ordered_json road = ordered_json::array();
    for (const RoadSegment& entry : _roadSegments)
        road.push_back({{"Segment", templatePath(entry.Segment)}, {"Length", entry.Length}});
    // ordered_json keeps members in the order they are inserted, so the statements below fix the
    // layout of the written file.
    ordered_json document = ordered_json::object();
    document["stageObjectsDataList"] = std::move(objects);
    document["_roadSegments"] = std::move(road);
    document["EndSegment"] = {
        {"Segment", templatePath(EndSegment.Segment)},
        {"BossSurviveTime", Json::ToValue(EndSegment.BossSurviveTime)},
        {"BossTimeBetweenAttack", Json::ToValue(EndSegment.BossTimeBetweenAttack)}};
    return document;
}

std::string StageData::ToJsonText(int indent) const {
    return Json::Dump(ToJson(), indent);
}
