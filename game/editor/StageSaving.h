#pragma once
// Writes the edited stage back into its asset file.
//
// The stage is first written out as text, every object's record as its ExportData answers it, and
// checked with stagecheck's own checks (LevelAssetCheck), objects off the road counted as
// problems: a stage with any problem is not written, and the answer lists them. A stage that
// passes is written atomically (TextFile::WriteAtomically: a reader sees the old file or the new
// one), after the file it replaces was kept next to it under the stage's name + ".bak". The
// file is written into the folder the stage was read from (a tester's --assets folder when it
// came from there, else the game's asset folder), which a log line says.
//
// The text is the stage asset as the shipped stages are written: StageData::ToJsonText with
// members in their order, four spaces of indent, a newline at the end, so that a stage loaded
// and saved unchanged is the same file byte for byte.
#include <string>
#include <vector>

#include "game/level/LevelAssetCheck.h"

class StageDocument;
class StageData;

struct StageSaveResult {
    bool saved = false;
    std::string file;    // the stage's file (written or not)
    std::string backup;  // the previous file kept, empty when there was none
    // Why the stage was not written: the check's problems, or the write's failure.
    std::vector<AssetFinding> problems;
    std::string failure;

    // One line per reason, for the panel.
    std::string Reason() const;
};

namespace StageSaving {

// The asset file's text of `stage`.
std::string AssetText(const StageData& stage);
// The file a save of `document` writes.
std::string TargetFile(const StageDocument& document);
StageSaveResult Save(const StageDocument& document);

}  // namespace StageSaving
