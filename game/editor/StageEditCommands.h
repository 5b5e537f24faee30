#pragma once
// The undoable edits StageEditor pushes: each holds the stage's state before and after it, both
// taken from the document, so that undo and redo put back exactly what was there.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "game/editor/EditHistory.h"
#include "game/level/StageData.h"

namespace StageEditCommands {

// An entry's record replaced. Steps of one gesture (`gesture` other than 0: the same kind of
// drag) on the same entry fold into one.
std::unique_ptr<EditCommand> Record(std::string label, size_t index, std::string before,
                                    std::string after, int gesture);
// An entry inserted at `index` (and the reverse: `inserted` false removes it).
std::unique_ptr<EditCommand> Entry(std::string label, size_t index, StageObjectData entry,
                                   bool inserted);
struct Road {
    std::vector<RoadSegment> segments;
    EndLevelSegment end;
};
// An entry's record before and after a change of the road carried its object along.
struct Carried {
    size_t index = 0;
    std::string before;
    std::string after;
};
std::unique_ptr<EditCommand> RoadChange(std::string label, Road before, Road after,
                                        std::vector<Carried> carried = {});

}  // namespace StageEditCommands
