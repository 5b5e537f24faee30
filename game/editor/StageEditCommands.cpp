/*
 * Holds the three commands the edit history applies and reverts: one swaps an entry's record text,
 * one inserts or removes an entry, and one swaps the road together with the records of the objects
 * it carried along. They keep values and list indices, not pointers to live objects, since the
 * document may build an object again. An index is therefore right only while commands run in
 * history order, each on the stage as its neighbour left it. The classes stay private here; the
 * functions at the end hand them out as EditCommand.
 */
#include "game/editor/StageEditCommands.h"

#include "game/editor/StageDocument.h"

namespace StageEditCommands {
namespace {

class RecordCommand : public EditCommand {
public:
    RecordCommand(std::string label, size_t index, std::string before, std::string after,
                  int gesture)
        : EditCommand(std::move(label)),
          _index(index),
          _before(std::move(before)),
          _after(std::move(after)),
          _gesture(gesture) {}

    void Apply(StageDocument& document) override { document.SetRecord(_index, _after); }
    void Revert(StageDocument& document) override { document.SetRecord(_index, _before); }
    bool Absorb(const EditCommand& next) override {
        const auto* step = dynamic_cast<const RecordCommand*>(&next);
        // A step folds in only when both share a gesture other than 0 and the same index;
        // otherwise this command is left as it was.
        if (step == nullptr || _gesture == 0 || step->_gesture != _gesture ||
            step->_index != _index) {
            return false;
        }
        // _before is kept, so a step from 1 to 2 and one from 2 to 3 become a single edit from 1
        // to 3, and one revert goes back to 1.
        _after = step->_after;
        return true;
    }

private:
    size_t _index;
    std::string _before;
    std::string _after;
    int _gesture;
};

class EntryCommand : public EditCommand {
public:
    EntryCommand(std::string label, size_t index, StageObjectData entry, bool inserted)
        : EditCommand(std::move(label)),
          _index(index),
          _entry(std::move(entry)),
          _inserted(inserted) {}

    void Apply(StageDocument& document) override { Set(document, _inserted); }
    void Revert(StageDocument& document) override { Set(document, !_inserted); }

private:
    // Serves both directions: an insertion applies with `present` true and reverts with false, a
    // deletion the other way round.
    void Set(StageDocument& document, bool present) {
        if (present) {
            document.InsertObject(_index, _entry);
        } else {
            // What the object holds when it goes is what comes back.
            _entry.ObjectData = document.ReadRecord(_index);
            document.RemoveObject(_index);
        }
    }

    size_t _index;
    StageObjectData _entry;
    bool _inserted;
};

class RoadCommand : public EditCommand {
public:
    RoadCommand(std::string label, Road before, Road after, std::vector<Carried> carried)
        : EditCommand(std::move(label)),
          _before(std::move(before)),
          _after(std::move(after)),
          _carried(std::move(carried)) {}

    void Apply(StageDocument& document) override {
        // The road goes first, so that each carried record is set while the road it was worked out
        // for is in place.
        document.SetRoad(_after.segments, _after.end);
        for (const Carried& c : _carried)
            document.SetRecord(c.index, c.after);
    }
    void Revert(StageDocument& document) override {
        document.SetRoad(_before.segments, _before.end);
        for (const Carried& c : _carried)
            document.SetRecord(c.index, c.before);
    }

private:
    Road _before;
    Road _after;
    std::vector<Carried> _carried;
};

}  // namespace

std::unique_ptr<EditCommand> Record(std::string label, size_t index, std::string before,
                                    std::string after, int gesture) {
    return std::make_unique<RecordCommand>(std::move(label), index, std::move(before),
                                           std::move(after), gesture);
}

std::unique_ptr<EditCommand> Entry(std::string label, size_t index, StageObjectData entry,
                                   bool inserted) {
    return std::make_unique<EntryCommand>(std::move(label), index, std::move(entry), inserted);
}

std::unique_ptr<EditCommand> RoadChange(std::string label, Road before, Road after,
                                        std::vector<Carried> carried) {
    return std::make_unique<RoadCommand>(std::move(label), std::move(before), std::move(after),
                                         std::move(carried));
}

}  // namespace StageEditCommands
