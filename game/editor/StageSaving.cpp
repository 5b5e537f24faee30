/*
 * Turns the edited stage into text, checks that text and puts it on disk. Save works out the path
 * and the text first and runs the check before it touches a file; then it reads the old file's
 * permissions, keeps its content as a backup, and only after that replaces it. One StageSaveResult
 * is filled along the way, so an early return still tells the target path and what stopped the
 * save.
 */
#include "game/editor/StageSaving.h"

#include <filesystem>

#include "game/editor/StageDocument.h"
#include "game/level/StageData.h"
#include "game/session/GameConstants.h"
#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/core/TextFile.h"

namespace {

// Cuts the folder off the same path AssetName builds, so the two agree on the name: stage 2 gives
// "StageData_Lv_2.json".
std::string StageFileName(int stage) {
    return std::filesystem::path(GameConstants::STAGEDATA_PATH + std::to_string(stage) + ".json")
        .filename()
        .string();
}

// "LevelData/StageData_Lv_2.json", as stagecheck names the files it checks.
std::string AssetName(int stage) {
    return std::string(GameConstants::STAGEDATA_PATH) + std::to_string(stage) + ".json";
}

}  // namespace

std::string StageSaveResult::Reason() const {
    std::string out;
    for (const AssetFinding& finding : problems)
        out += (out.empty() ? "" : "\n") + finding.ToString();
    if (!failure.empty()) out += (out.empty() ? "" : "\n") + failure;
    return out;
}

namespace StageSaving {

std::string AssetText(const StageData& stage) {
    return stage.ToJsonText(4) + "\n";
}

// The folder comes from the source file but the name from the stage number: stage 7 read from
// "a/StageData_Lv_0.json" goes to "a/StageData_Lv_7.json" and leaves the file it was built from
// alone.
std::string TargetFile(const StageDocument& document) {
    const std::string name = StageFileName(document.stageNumber());
    if (!document.sourceFile().empty())
        return (std::filesystem::path(document.sourceFile()).parent_path() / name).string();
    // Built from no file at all: the game's own asset folder.
    return (std::filesystem::path(Resources::assetRoot()) / AssetName(document.stageNumber()))
        .string();
}

StageSaveResult Save(const StageDocument& document) {
    StageSaveResult result;
    result.file = TargetFile(document);
    // Made once: the string that passes the check is the very one written below.
    const std::string text = AssetText(document.Snapshot());

    LevelAssetCheck check;
    check.SetObjectsOffTheRoadAreProblems(true);
    check.CheckStage(text, AssetName(document.stageNumber()));
    for (const AssetFinding& finding : check.findings()) {
        if (!finding.isNote) result.problems.push_back(finding);
    }
    if (!result.problems.empty()) {
        Debug::LogWarning("StageSaving: stage " + std::to_string(document.stageNumber()) +
                          " is not saved: " + result.Reason());
        return result;
    }

    // The atomic write's file is its owner's alone; a stage asset is shared as the file it
    // replaces was (readable by everyone when it is new).
    namespace fs = std::filesystem;
    std::error_code error;
    // Read before any write, while the path still names the old file. A missing file yields an
    // error or unknown permissions, and both lead to the default below, 0644 in octal.
    fs::perms shared = fs::status(result.file, error).permissions();
    if (error || shared == fs::perms::unknown)
        shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                 fs::perms::others_read;

    const TextFileRead previous = TextFile::Read(result.file, Resources::kMaxAssetBytes);
    if (previous.ok()) {
        const std::string backup = result.file + std::string(StageData::kBackupSuffix);
        // A failed backup ends the save here, with the old file still in place.
        if (!TextFile::WriteAtomically(backup, previous.text, result.failure)) {
            result.failure = "the previous file could not be kept: " + result.failure;
            Debug::LogError("StageSaving: " + result.failure);
            return result;
        }
        result.backup = backup;
        fs::permissions(backup, shared, error);
    } else if (previous.status != TextFileRead::Status::Missing) {
        // Missing is the one failed read that lets the save go on; any other means a file is there
        // that would be replaced without a backup.
        result.failure = "the file there cannot be read (" + previous.reason + ")";
        Debug::LogError("StageSaving: " + result.file + ": " + result.failure);
        return result;
    }
    if (!TextFile::WriteAtomically(result.file, text, result.failure)) {
        Debug::LogError("StageSaving: stage " + std::to_string(document.stageNumber()) +
                        " is not saved: " + result.failure);
        return result;
    }
    result.saved = true;
    fs::permissions(result.file, shared, error);
    const std::string from = document.sourceFile().empty() ? std::string("built from no file")
                                                           : "read from " + document.sourceFile();
    Debug::Log("StageSaving: stage " + std::to_string(document.stageNumber()) + " saved to " +
               result.file + " (the stage was " + from + ")" +
               (result.backup.empty() ? "" : "; the previous file is kept as " + result.backup));
    return result;
}

}  // namespace StageSaving
