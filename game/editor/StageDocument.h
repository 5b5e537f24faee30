#pragma once
// The stage being edited: its asset's record (the level builder's StageData) and the live objects
// the builder made from it, kept in step.
//
// The record is the builder's own: the document changes it and the live scene together, so that
// what is seen is what is saved. A stage object's record is changed through its ImportData (a
// move or a turn on the live object; any other member on the object built again from the
// template, as the stage's build makes it) and read back through its ExportData, and the stored
// text is always what ExportData answered, so an object that holds a value to its limits shows in
// the record as it stands. Entries the builder skipped (no registered template) keep their stored
// text as it is. The road is laid again by the builder whenever it changes. These are the plain
// steps; StageEditor makes undoable edits of them.
#include <cstddef>
#include <string>
#include <vector>

#include "game/level/StageData.h"
#include "platform/core/Object.h"

class GameObject;
class LevelMaker;
struct StageObjectKind;

class StageDocument {
public:
    // The stage `maker` has built (its SetUp has run).
    explicit StageDocument(LevelMaker& maker);

    // The stage number the builder was asked for: the file a save writes.
    int stageNumber() const { return _stageNumber; }
    // The file the stage was read from, or empty when it was built from no file (a new stage
    // starts from stage 0's file, or from the built-in road when even that is missing).
    const std::string& sourceFile() const { return _sourceFile; }

    const StageData& stage() const;
    size_t objectCount() const { return stage().stageObjectsDataList.size(); }
    const StageObjectData& entry(size_t index) const { return stage().stageObjectsDataList[index]; }
    // Null when the builder skipped the entry.
    GameObject* liveObject(size_t index) const;
    // The catalogue's description of the entry's kind; null for an identifier it does not list.
    const StageObjectKind* kind(size_t index) const;
    // The entry's record as its live object holds it now, else the stored text.
    std::string ReadRecord(size_t index) const;
    // Every entry's record as ReadRecord answers it: the stage a save writes.
    StageData Snapshot() const;
    // How long the road is before its end segment.
    float roadLength() const;

    // The entry takes `record` (through its object's ImportData), and the stored text becomes
    // what the object then exports.
    void SetRecord(size_t index, const std::string& record);
    void InsertObject(size_t index, const StageObjectData& entry);
    void RemoveObject(size_t index);
    void SetRoad(const std::vector<RoadSegment>& road, const EndLevelSegment& end);

private:
    StageData& mutableStage();
    // Whether `record` differs from the entry's only in the object's position and rotation.
    bool OnlyThePoseDiffers(size_t index, const std::string& record) const;

    Ref<LevelMaker> _maker;
    int _stageNumber = 0;
    std::string _sourceFile;
};
