/*
 * Gives the editor a view of the stage that the builder holds, without a copy of its own: reads
 * and changes go to the builder's stage data and to the live objects built from it. An entry and
 * its object share an index. Where an entry has a live stage object, that object is the source of
 * its record, and the stored text is refreshed from its export after each insertion or record
 * change. Snapshot reads the objects again, so it carries their present state.
 */
#include "game/editor/StageDocument.h"

#include <algorithm>
#include <cassert>

#include "game/level/IStageObject.h"
#include "game/level/LevelMaker.h"
#include "game/level/StageObjectCatalogue.h"
#include "game/session/GameConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"

namespace {

IStageObject* StageObjectOf(GameObject* object) {
    return object != nullptr ? object->GetComponent<IStageObject>() : nullptr;
}

}  // namespace

StageDocument::StageDocument(LevelMaker& maker) : _maker(&maker) {
    _stageNumber = maker.BuiltStageAsset();
    if (maker.loadedStage() != LevelMaker::BUILT_IN_STAGE) {
        const std::string path =
            GameConstants::STAGEDATA_PATH + std::to_string(maker.loadedStage());
        // The built-in stage has no file to look for, and a file that is not found leaves
        // _sourceFile as it was.
        if (const auto file = Resources::FindFile(path, ".json")) _sourceFile = *file;
    }
    // From here on the stored text of every built entry is what its object exports.
    for (size_t i = 0; i < objectCount(); ++i) {
        if (StageObjectOf(liveObject(i)) != nullptr)
            mutableStage().stageObjectsDataList[i].ObjectData = ReadRecord(i);
    }
}

const StageData& StageDocument::stage() const {
    // A document lives in the editor's scene with its builder; a builder gone is a programmer's
    // mistake.
    assert(_maker.Get() != nullptr);
    return _maker->GetCurrentStageData();
}

StageData& StageDocument::mutableStage() {
    assert(_maker.Get() != nullptr);
    return _maker->GetCurrentStageData();
}

GameObject* StageDocument::liveObject(size_t index) const {
    const auto& objects = _maker->entryObjects();
    // An index past the end gives null, which callers take as an entry without an object.
    return index < objects.size() ? objects[index].Get() : nullptr;
}

const StageObjectKind* StageDocument::kind(size_t index) const {
    return StageObjectCatalogue::Find(entry(index).ObjectID);
}

std::string StageDocument::ReadRecord(size_t index) const {
    IStageObject* object = StageObjectOf(liveObject(index));
    // An entry with no live stage object answers with its stored text, so its record is not lost
    // from a snapshot.
    if (object == nullptr) return entry(index).ObjectData;
    std::string id;
    std::string data;
    object->ExportData(id, data);
    return data;
}

StageData StageDocument::Snapshot() const {
    StageData out = stage();
    for (size_t i = 0; i < out.stageObjectsDataList.size(); ++i)
        out.stageObjectsDataList[i].ObjectData = ReadRecord(i);
    return out;
}

float StageDocument::roadLength() const {
    float length = 0.0f;
    // A negative length counts as 0: lengths of 30, -5 and 20 make 50.
    for (const RoadSegment& segment : stage()._roadSegments)
        length += static_cast<float>(std::max(segment.Length, 0));
    return length;
}

bool StageDocument::OnlyThePoseDiffers(size_t index, const std::string& record) const {
    const StageObjectKind* objectKind = kind(index);
    nlohmann::json before;
    nlohmann::json after;
    // An unknown kind or a text that is no JSON object answers false, which sends SetRecord to the
    // full rebuild.
    if (objectKind == nullptr || !Json::Parse(entry(index).ObjectData, before) ||
        !Json::Parse(record, after) || !before.is_object() || !after.is_object()) {
        return false;
    }
    // With the position and rotation members taken out of both sides, equal remains mean that only
    // the place changed, or nothing at all.
    for (const std::string_view member :
         {objectKind->positionMember(), objectKind->rotationMember()}) {
        before.erase(std::string(member));
        after.erase(std::string(member));
    }
    return before == after;
}

void StageDocument::SetRecord(size_t index, const std::string& record) {
    IStageObject* object = StageObjectOf(liveObject(index));
    // With no object to show the change, the text is stored as given.
    if (object == nullptr) {
        mutableStage().stageObjectsDataList[index].ObjectData = record;
        return;
    }
    if (OnlyThePoseDiffers(index, record)) {
        object->ImportData(record);
    } else {
        // An object builds its parts from its record once, when it starts (an enemy group its
        // formation, which only ever grows after that), so a change of anything but its place
        // is shown by building it again from the new record, as the stage's build would.
        const StageObjectData rebuilt{entry(index).ObjectID, record};
        // The rebuilt entry is made before this removal, because afterwards entry(index) no longer
        // stands for this object. Inserting at the same index keeps the other entries' indices.
        _maker->RemoveStageObject(index);
        _maker->InsertStageObject(index, rebuilt);
    }
    // Stores the object's own export and not the text passed in, so the next comparison sets a new
    // record against what the object really holds.
    mutableStage().stageObjectsDataList[index].ObjectData = ReadRecord(index);
}

void StageDocument::InsertObject(size_t index, const StageObjectData& entry) {
    _maker->InsertStageObject(index, entry);
    if (StageObjectOf(liveObject(index)) != nullptr)
        mutableStage().stageObjectsDataList[index].ObjectData = ReadRecord(index);
}

void StageDocument::RemoveObject(size_t index) {
    _maker->RemoveStageObject(index);
}

void StageDocument::SetRoad(const std::vector<RoadSegment>& road, const EndLevelSegment& end) {
    // RelayRoad is passed nothing, so both the segments and the end must be in the stage data
    // before it is called.
    mutableStage()._roadSegments = road;
    mutableStage().EndSegment = end;
    _maker->RelayRoad();
}
