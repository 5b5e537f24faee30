#pragma once
// Checks the level's data assets before they ship: every stage asset under "LevelData" and every
// theme asset under "LevelThemeData" of an asset folder.
//
// A problem is something that builds wrongly or not at all: a file the game would not read (no
// regular file, too large), a file that is not JSON or does not read as its kind of asset (a stage
// beyond the caps included), a name the game never loads, a template path or stage-object
// identifier nobody knows, an object record that does not read, a negative length, a number no
// float holds or beyond its object's sane range (StageObjectLimits), an end segment member that
// does not read, a boss fight without its times, a boss stage (a number that is a multiple of 4)
// without the boss end or the boss end on any other stage, a boss stage whose theme has no boss
// for it. A note builds
// fine but deserves a look: a catalogued stage object whose template is not registered yet (the
// builder skips it), a record not written the way ExportData writes it, or an object standing off
// the road. Stages are read with
// the game's own reader first, so a stage the game would refuse is reported as such and nothing
// more is said about it.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

struct StageObjectKind;

struct AssetFinding {
    std::string file;   // under the asset folder: "LevelData/StageData_Lv_3.json"
    std::string field;  // "_roadSegments[2].Length"; empty for the file as a whole
    std::string message;
    bool isNote = false;

    // "file: field: message", notes with "note: " before the field.
    std::string ToString() const;
};

class LevelAssetCheck {
public:
    // Whether a template path is registered; Resources::IsRegistered when none is given.
    using IsRegistered = std::function<bool(std::string_view path)>;

    explicit LevelAssetCheck(IsRegistered isRegistered = {});

    void CheckFolder(const std::filesystem::path& assetRoot);
    // One stage on its own, as the level editor saves it: the stage's checks and, for a boss
    // stage, its theme's boss, the theme read as the game reads it (Resources).
    void CheckStage(std::string_view text, const std::string& file);
    void CheckStageText(std::string_view text, const std::string& file);
    void CheckThemeText(std::string_view text, const std::string& file);

    // An object standing off the road is a problem rather than a note. The editor asks for it:
    // its moves keep objects on the road, so one off it was typed by hand and is refused before
    // it reaches a file, while stagecheck only notes what the game builds anyway.
    void SetObjectsOffTheRoadAreProblems(bool problems) { _offRoadIsProblem = problems; }

    const std::vector<AssetFinding>& findings() const { return _findings; }
    int problemCount() const;
    int noteCount() const;
    int filesChecked() const { return _filesChecked; }

private:
    void Problem(const std::string& file, std::string field, std::string message);
    void Note(const std::string& file, std::string field, std::string message);
    void CheckStageObject(const StageObjectKind& kind, const std::string& record,
                          const std::string& file, const std::string& field, float roadLength);
    // A note (a problem, when asked) when a record's position stands beside the road or before
    // or beyond it.
    void CheckOnTheRoad(const StageObjectKind& kind, const nlohmann::json& record,
                        const std::string& file, const std::string& field, float roadLength);
    void CheckFiles(const std::filesystem::path& assetRoot, std::string_view folder,
                    std::string_view prefix, bool stages);
    // A boss stage whose theme names no registered boss for it.
    void CheckBossThemes();

    IsRegistered _isRegistered;
    std::vector<AssetFinding> _findings;
    // Found while checking a folder: the boss stages (file, number) and each theme's two bosses.
    std::vector<std::pair<std::string, int>> _bossStages;
    std::map<int, std::pair<std::string, std::string>> _themeBosses;
    int _filesChecked = 0;
    bool _offRoadIsProblem = false;
};
