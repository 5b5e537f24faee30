/*
 * Collects what is wrong with stage and theme JSON into _findings, each entry a problem or a note.
 * CheckFolder has CheckFiles read both asset folders and pass each text to CheckStageText or
 * CheckThemeText; a stage's object records go on to CheckStageObject, which measures them against
 * the catalogue's list of fields. On the way, boss stages gather in _bossStages and the themes'
 * bosses in _themeBosses, so CheckBossThemes, which pairs the two, has to run last. CheckFolder
 * and CheckStage empty those two collections at their start, while the findings and the file count
 * keep adding up over calls.
 */
#include "game/level/LevelAssetCheck.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "game/level/LevelTemplates.h"
#include "game/level/StageData.h"
#include "game/level/StageObjectCatalogue.h"
#include "game/level/StageObjectLimits.h"
#include "game/level/ThemeData.h"
#include "game/level/ThemeSetUpController.h"
#include "game/session/GameConstants.h"
#include "platform/core/Json.h"
#include "platform/core/Resources.h"
#include "platform/core/TextFile.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Takes any range whose elements convert to std::string, so the same helper serves the template
// lists, vectors of string_view and vectors of string.
std::string Join(const auto& names) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) out += ", ";
        out += std::string(name);
    }
    return out;
}

// "StageData_Lv_12.json" with prefix "StageData_Lv_": 12. Leading zeros, signs and anything else
// are names the game never asks for.
std::optional<int> NumberedName(const std::string& name, std::string_view prefix) {
    constexpr std::string_view kExtension = ".json";
    // The length test comes first so that prefix and extension cannot overlap and at least one
    // character is left between them for the number.
    if (name.size() <= prefix.size() + kExtension.size() || !name.starts_with(prefix) ||
        !name.ends_with(kExtension)) {
        return std::nullopt;
    }
    const std::string digits =
        name.substr(prefix.size(), name.size() - prefix.size() - kExtension.size());
    // Nine digits at most keep std::stoi below from overflowing: 999999999 still fits a 32-bit
    // int. A lone "0" passes because stage 0 is a real name, while "00" and "07" are refused.
    if (digits.size() > 9 || (digits.size() > 1 && digits.front() == '0') ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoi(digits);
}

// The order of the letters matters: Canonical writes a vector's members in this order. Scalar
// types have no components and give an empty view.
std::string_view VectorComponents(RecordFieldType type) {
    switch (type) {
        case RecordFieldType::Vec2:
            return "xy";
        case RecordFieldType::Vec3:
            return "xyz";
        case RecordFieldType::Quat:
            return "xyzw";
        default:
            return "";
    }
}

// Why `value` cannot be a field of `type`; empty when it can.
std::string ShapeProblem(const json& value, RecordFieldType type) {
    // The test is on how the number is written: 3 parses as an integer, but 3.0 parses as a
    // floating-point number and is refused here.
    if (type == RecordFieldType::Int || type == RecordFieldType::Enum) {
        return value.is_number_integer()
                   ? ""
                   : std::string("expected an integer, found ") + value.type_name();
    }
    if (type == RecordFieldType::Float) {
        return value.is_number() ? ""
                                 : std::string("expected a number, found ") + value.type_name();
    }
    const std::string_view components = VectorComponents(type);
    std::string expected = "expected an object of the numbers";
    for (char c : components)
        expected += std::string(" ") + c;
    // Comparing the member count as well as looking up each name refuses extra members: for a
    // Vec2, {"x":1,"y":2,"z":3} has three members against two and fails, although x and y are both
    // there.
    if (!value.is_object() || value.size() != components.size()) return expected;
    for (char c : components) {
        const auto it = value.find(std::string(1, c));
        if (it == value.end() || !it->is_number()) return expected;
    }
    return "";
}

// Rebuilds a value the way a record would write it. The value must have passed ShapeProblem for
// the same type, since the vector branch reads each component with at(), which throws when one is
// missing.
ordered_json Canonical(const json& value, RecordFieldType type) {
    const auto asFloat = [](const json& number) {
        // Narrowing to float first gives the digits a float field would be written with, rather
        // than those of the double the parser made.
        return Json::ToValue(static_cast<float>(number.get<double>()));
    };
    if (type == RecordFieldType::Int || type == RecordFieldType::Enum) return ordered_json(value);
    if (type == RecordFieldType::Float) return asFloat(value);
    // An ordered object keeps x, y, z, w as inserted. A plain json object sorts its keys, which
    // would put a quaternion's w first and make the text comparison in CheckStageObject fail.
    ordered_json out = ordered_json::object();
    for (char c : VectorComponents(type)) {
        const std::string name(1, c);
        out[name] = asFloat(value.at(name));
    }
    return out;
}

// Answers false for vectors, so a field's nonNegative flag has an effect on plain numbers only.
bool IsNegative(const json& value) {
    return value.is_number() && value.get<double>() < 0.0;
}

// The numbers of a value: itself, or a vector's components.
std::vector<double> NumbersOf(const json& value) {
    std::vector<double> out;
    if (value.is_number()) {
        out.push_back(value.get<double>());
    } else if (value.is_object()) {
        for (const auto& item : value.items()) {
            if (item.value().is_number()) out.push_back(item.value().get<double>());
        }
    }
    return out;
}

// What is wrong with the size of a value's numbers, or empty: every record number lands in a float.
std::string RangeProblem(const json& value, const RecordField& field) {
    // Expects a value that ShapeProblem has already accepted, so an Enum is known to be an integer
    // here. With three choices 0, 1 and 2 pass and 3 is refused; the sign is tested before the
    // cast to unsigned, which would turn -1 into a huge number.
    if (field.type == RecordFieldType::Enum) {
        const int64_t v = value.get<int64_t>();
        if (v >= 0 && static_cast<uint64_t>(v) < field.choices.size()) return "";
        std::string names;
        for (size_t i = 0; i < field.choices.size(); ++i)
            names += (i == 0 ? "" : ", ") + std::to_string(i) + " " + std::string(field.choices[i]);
        return "the value " + value.dump() + " is none of the choices (" + names + ")";
    }
    // Vectors are judged component by component, and the first one out of range reports the whole
    // value.
    for (const double v : NumbersOf(value)) {
        if (!std::isfinite(v) || std::abs(v) > static_cast<double>(FLT_MAX))
            return "the number " + value.dump() + " is beyond what a float holds";
        // A limit of zero or less means the field has none, and only the float test above applies.
        // The limit holds for both signs: with 50, both 50 and -50 pass and -50.5 does not.
        if (field.limit > 0.0f && std::abs(v) > static_cast<double>(field.limit)) {
            return "the value " + value.dump() + " is beyond the sane range (at most " +
                   Json::Dump(json(field.limit)) + " in size); the object would hold it there";
        }
    }
    return "";
}

// A theme's first and second boss template paths (empty where it names none).
std::pair<std::string, std::string> ThemeBosses(const json& theme) {
    // A missing member and one that is not a string both become an empty path, which
    // CheckBossThemes reports as not set.
    const auto path = [&](const char* name) {
        const auto it = theme.find(name);
        return it != theme.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    return {path("_firstBoss"), path("_secondBoss")};
}

}  // namespace

// With every part present the line reads "LevelData/StageData_Lv_3.json: note:
// _roadSegments[2].Length: message"; a finding about the file as a whole leaves the field and its
// colon out.
std::string AssetFinding::ToString() const {
    std::string line = file + ": ";
    if (isNote) line += "note: ";
    if (!field.empty()) line += field + ": ";
    return line + message;
}

// An empty function is replaced by the lookup in Resources, so _isRegistered can be called without
// a test. Passing another function lets a caller run the checks against its own set of templates.
LevelAssetCheck::LevelAssetCheck(IsRegistered isRegistered)
    : _isRegistered(isRegistered ? std::move(isRegistered)
                                 : IsRegistered([](std::string_view path) {
                                       return Resources::IsRegistered(path);
                                   })) {}

// Counted from the findings on each call, so there is no separate counter to keep in step;
// noteCount is the remainder.
int LevelAssetCheck::problemCount() const {
    return static_cast<int>(std::count_if(_findings.begin(), _findings.end(),
                                          [](const AssetFinding& f) { return !f.isNote; }));
}

int LevelAssetCheck::noteCount() const {
    return static_cast<int>(_findings.size()) - problemCount();
}

void LevelAssetCheck::Problem(const std::string& file, std::string field, std::string message) {
    _findings.push_back({file, std::move(field), std::move(message), false});
}

void LevelAssetCheck::Note(const std::string& file, std::string field, std::string message) {
    _findings.push_back({file, std::move(field), std::move(message), true});
}

// Both folders must be gone through before CheckBossThemes, because it looks up each boss stage's
// theme in what the theme files left behind.
void LevelAssetCheck::CheckFolder(const std::filesystem::path& assetRoot) {
    _bossStages.clear();
    _themeBosses.clear();
    CheckFiles(assetRoot, "LevelData", "StageData_Lv_", true);
    CheckFiles(assetRoot, "LevelThemeData", "Theme_data_", false);
    CheckBossThemes();
}

// The file name matters here, not just the text: the stage number is taken from it, and without a
// name like StageData_Lv_8.json no boss stage is recorded and the loop below has nothing to do.
void LevelAssetCheck::CheckStage(std::string_view text, const std::string& file) {
    _bossStages.clear();
    _themeBosses.clear();
    ++_filesChecked;
    CheckStageText(text, file);
    for (const auto& [stageFile, stage] : _bossStages) {
        const int theme = ThemeSetUpController::GetThemeIndex(stage);
        nlohmann::json asset;
        // The theme comes through Resources, as no asset folder is given. When it cannot be loaded
        // or is no object, no entry is made, and CheckBossThemes then reports the theme as
        // unreadable.
        const std::string path = GameConstants::THEME_DATA_PATH + std::to_string(theme);
        if (Resources::Exists(path) && Resources::LoadJson(path, asset) && asset.is_object())
            _themeBosses[theme] = ThemeBosses(asset);
    }
    CheckBossThemes();
}

// Expects _bossStages and _themeBosses to be filled. It reports against the stage's file rather
// than the theme's, so one faulty theme gives a problem for each boss stage that needs the boss.
void LevelAssetCheck::CheckBossThemes() {
    for (const auto& [file, stage] : _bossStages) {
        const int theme = ThemeSetUpController::GetThemeIndex(stage);
        // The theme's first boss on stages 4, 12, 20, ... of the theme cycle, its second otherwise.
        const bool first =
            stage % GameConstants::LEVELS_PER_THEME == GameConstants::LEVELS_PER_BOSS;
        const std::string which = first ? "_firstBoss" : "_secondBoss";
        const std::string themeFile =
            "LevelThemeData/Theme_data_" + std::to_string(theme) + ".json";
        const auto it = _themeBosses.find(theme);
        // No entry means that the theme file was absent, could not be read, did not parse or held
        // something other than an object.
        if (it == _themeBosses.end()) {
            Problem(file, "EndSegment.Segment",
                    "a boss stage of theme " + std::to_string(theme) + ", which has no readable " +
                        themeFile + ": the fight would have no boss");
            continue;
        }
        // Only the boss this stage would fight is checked. Going by the cycle above, stage 12
        // needs the first boss and stage 8 the second, so a theme lacking its second boss does not
        // trouble stage 12.
        const std::string& path = first ? it->second.first : it->second.second;
        if (path.empty() || !_isRegistered(path)) {
            Problem(
                file, "EndSegment.Segment",
                "a boss stage of theme " + std::to_string(theme) + ", whose " + which +
                    (path.empty() ? " is not set" : " '" + path + "' is no registered template") +
                    " in " + themeFile + ": the fight would have no boss");
        }
    }
}

// Walks one folder for either kind of asset; `stages` picks the text check and turns on the
// demands that hold for stages alone, the folder itself and a stage 0.
void LevelAssetCheck::CheckFiles(const std::filesystem::path& assetRoot, std::string_view folder,
                                 std::string_view prefix, bool stages) {
    const std::filesystem::path dir = assetRoot / folder;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        // A game without themes keeps the scene's own look; a game without stages cannot start.
        if (stages) {
            Problem(std::string(folder), "", "the folder is missing under " + assetRoot.string());
        } else {
            Note(std::string(folder), "", "the folder is missing under " + assetRoot.string());
        }
        return;
    }
    // Everything but folders: a FIFO or a device under an asset's name is reported, not read.
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_directory(ec)) files.push_back(entry.path());
    }
    // Directory order is unspecified, so sorting keeps the report the same from run to run. The
    // order is that of text, not numbers: StageData_Lv_10 comes before StageData_Lv_2.
    std::sort(files.begin(), files.end());

    bool hasStageZero = false;
    for (const std::filesystem::path& path : files) {
        const std::string name = path.filename().string();
        const std::string file = std::string(folder) + "/" + name;
        const std::optional<int> number = NumberedName(name, prefix);
        // The level editor keeps the file it replaced beside it; the game never asks for it.
        if (!number && name.ends_with(StageData::kBackupSuffix) &&
            NumberedName(name.substr(0, name.size() - StageData::kBackupSuffix.size()), prefix)) {
            // Only the backup of a properly numbered asset is passed over. Any other name with
            // that suffix falls through and is reported as never loaded.
            continue;
        }
        if (!number) {
            Problem(file, "",
                    "never loaded: the game reads " + std::string(prefix) +
                        "<number>.json, the number in decimal without leading zeros");
            continue;
        }
        // Noted before the file is read, so a stage 0 that cannot be read is reported for that
        // alone and not as missing too.
        hasStageZero = hasStageZero || *number == 0;
        // Read the way the game reads assets, so that what it would refuse is reported.
        const TextFileRead read = TextFile::Read(path.string(), Resources::kMaxAssetBytes);
        // Counts files that fail to read as well, but not the backups and misnamed files passed
        // over above.
        ++_filesChecked;
        if (!read.ok()) {
            Problem(file, "", "cannot be read (" + read.reason + "); the game would not read it");
            continue;
        }
        if (stages) {
            CheckStageText(read.text, file);
        } else {
            CheckThemeText(read.text, file);
        }
    }
    if (stages && !hasStageZero) {
        Problem(std::string(folder) + "/" + std::string(prefix) + "0.json", "",
                "missing: stage 0 is built for every stage that has no asset");
    }
}

// Records the theme's bosses besides checking it, so CheckBossThemes depends on this having run
// for the themes concerned.
void LevelAssetCheck::CheckThemeText(std::string_view text, const std::string& file) {
    json asset;
    std::string why;
    if (!Json::Parse(text, asset, &why)) {
        Problem(file, "", "not valid JSON: " + why);
        return;
    }
    std::vector<std::string> problems;
    ThemeData::Check(asset, problems);
    for (std::string& problem : problems)
        Problem(file, "", std::move(problem));
    const std::optional<int> number =
        NumberedName(std::filesystem::path(file).filename().string(), "Theme_data_");
    // The bosses are kept even when the check above found problems. Otherwise each boss stage of
    // the theme would also be told that its theme is unreadable.
    if (number && asset.is_object()) _themeBosses[*number] = ThemeBosses(asset);
}

// Text that does not parse, or that StageData refuses, ends the check with one problem, since
// there is no stage to look into. After that the checks carry on past each finding, so one run
// lists them all.
void LevelAssetCheck::CheckStageText(std::string_view text, const std::string& file) {
    json asset;
    std::string why;
    if (!Json::Parse(text, asset, &why)) {
        Problem(file, "", "not valid JSON: " + why);
        return;
    }
    StageData stage;
    StageDataError error;
    std::vector<StageDataError> damaged;
    // There are two grades of failure: `error` goes with a stage refused as a whole, while
    // `damaged` lists members that did not read in a stage that is still usable.
    if (!StageData::FromJson(asset, stage, &error, &damaged)) {
        Problem(file, error.field,
                error.reason + " (the stage does not read; the game would build stage 0)");
        return;
    }

    if (stage._roadSegments.empty()) Problem(file, "_roadSegments", "the stage has no road");
    for (size_t i = 0; i < stage._roadSegments.size(); ++i) {
        const RoadSegment& entry = stage._roadSegments[i];
        const std::string at = "_roadSegments[" + std::to_string(i) + "]";
        // An empty Segment is a gap in the road and needs no template.
        if (!entry.Segment.empty() && !LevelTemplates::IsRoadSegment(entry.Segment)) {
            Problem(file, at + ".Segment",
                    "unknown road-segment template '" + entry.Segment + "' (road pieces are " +
                        Join(LevelTemplates::ROAD_SEGMENTS) + ", or null for a gap)");
        }
        // A negative length is wrong for pieces and gaps alike, but a length of 0 is reported for
        // pieces only; a gap of length 0 passes.
        if (entry.Length < 0) {
            Problem(file, at + ".Length", "negative length " + std::to_string(entry.Length));
        } else if (entry.Length == 0 && !entry.Segment.empty()) {
            Problem(file, at + ".Length", "a road piece of length 0");
        }
    }

    const EndLevelSegment& end = stage.EndSegment;
    if (end.Segment.empty()) {
        Problem(file, "EndSegment.Segment", "no end segment (the game would put the stair)");
    } else if (!LevelTemplates::IsEndSegment(end.Segment)) {
        Problem(file, "EndSegment.Segment",
                "unknown end-segment template '" + end.Segment + "' (ends are " +
                    Join(LevelTemplates::END_SEGMENTS) + ")");
    }
    for (const StageDataError& field : damaged)
        Problem(file, field.field, field.reason + " (the game keeps its default)");
    const bool boss = end.Segment == LevelTemplates::BOSS_END;
    // Both times go through the same tests, and the name doubles as the key that is looked up
    // among the damaged fields.
    for (const auto& [name, time] :
         {std::pair<const char*, float>{"EndSegment.BossSurviveTime", end.BossSurviveTime},
          std::pair<const char*, float>{"EndSegment.BossTimeBetweenAttack",
                                        end.BossTimeBetweenAttack}}) {
        // A time that did not read has already been reported and holds its default here; testing
        // that default against the boss range would report the same member twice. The init-capture
        // copies `name` because some compilers refuse to capture a structured binding directly.
        const bool unreadable =
            std::any_of(damaged.begin(), damaged.end(),
                        [name = name](const StageDataError& d) { return d.field == name; });
        namespace L = StageObjectLimits;
        // A negative time is a problem for any end segment, whereas the range matters only where
        // there is a boss fight. The else keeps a negative time from being reported a second time
        // as out of range.
        if (time < 0.0f) {
            Problem(file, name, "negative time");
        } else if (boss && !unreadable && (time < L::kMinBossTime || time > L::kMaxBossTime)) {
            Problem(file, name,
                    "the time " + Json::Dump(Json::ToValue(time)) + " is outside " +
                        Json::Dump(Json::ToValue(L::kMinBossTime)) + " to " +
                        Json::Dump(Json::ToValue(L::kMaxBossTime)) +
                        " s, which a boss fight needs; the fight would take its own");
        }
    }
    // Stage 0 is the stand-in for any stage without an asset; every other stage whose number is
    // a multiple of 4 is scored as a boss stage, so it must end in the boss, and no other may.
    const std::optional<int> number =
        NumberedName(std::filesystem::path(file).filename().string(), "StageData_Lv_");
    // Text checked under a name that is not a numbered stage skips this rule, as there is no
    // number to judge by.
    if (number && *number > 0) {
        // Stage 12 leaves no remainder by 4 and must end in the boss; stage 6 leaves 2 and must
        // not.
        const bool bossStage = *number % GameConstants::LEVELS_PER_BOSS == 0;
        if (bossStage && !boss) {
            Problem(file, "EndSegment.Segment",
                    "stage " + std::to_string(*number) + " is a boss stage (a multiple of " +
                        std::to_string(GameConstants::LEVELS_PER_BOSS) + ") but ends in '" +
                        end.Segment + "', not " + LevelTemplates::BOSS_END);
        } else if (!bossStage && boss) {
            Problem(file, "EndSegment.Segment",
                    "only stages whose number is a multiple of " +
                        std::to_string(GameConstants::LEVELS_PER_BOSS) +
                        " end in the boss; stage " + std::to_string(*number) +
                        " would be scored as a stair stage");
        }
        // Only stages where number and end agree are queued for CheckBossThemes; a mismatch has
        // its own problem already.
        if (bossStage && boss) _bossStages.emplace_back(file, *number);
    }

    // Gaps count towards the length, since objects are placed along the whole run. Negative
    // lengths count as 0, so entries of 10, -3 and 5 give 15 and one bad entry does not shift the
    // bounds for the objects.
    float roadLength = 0.0f;
    for (const RoadSegment& entry : stage._roadSegments)
        roadLength += static_cast<float>(std::max(0, entry.Length));

    // One note per template rather than per entry: a stage holds many gates.
    std::map<std::string, std::vector<std::string>> unregistered;
    for (size_t i = 0; i < stage.stageObjectsDataList.size(); ++i) {
        const StageObjectData& entry = stage.stageObjectsDataList[i];
        const std::string at = "stageObjectsDataList[" + std::to_string(i) + "]";
        const StageObjectKind* kind = StageObjectCatalogue::Find(entry.ObjectID);
        // Without a catalogue entry there is no list of fields to hold the record against, so the
        // entry's data is left unchecked.
        if (kind == nullptr) {
            std::vector<std::string_view> known;
            for (const StageObjectKind& k : StageObjectCatalogue::Entries())
                known.push_back(k.ID);
            Problem(file, at + ".ObjectID",
                    "'" + entry.ObjectID + "' is no stage object (known: " + Join(known) + ")");
            continue;
        }
        // An unregistered template does not stop the record check below, so mistakes in the record
        // show up before the template exists.
        if (!_isRegistered(GameConstants::STAGEOBJECT_PATH + entry.ObjectID))
            unregistered[entry.ObjectID].push_back(std::to_string(i));
        CheckStageObject(*kind, entry.ObjectData, file, at + ".ObjectData", roadLength);
    }
    for (const auto& [id, entries] : unregistered) {
        Note(file, "stageObjectsDataList",
             "the template '" + std::string(GameConstants::STAGEOBJECT_PATH) + id +
                 "' is not registered yet; the game skips " +
                 (entries.size() == 1 ? "entry " : "entries ") + Join(entries));
    }
}

// Expects a record whose members have passed ShapeProblem, because reading x and z with value()
// throws on anything but an object. A record without the position member is passed over here; the
// caller notes the missing member.
void LevelAssetCheck::CheckOnTheRoad(const StageObjectKind& kind, const json& record,
                                     const std::string& file, const std::string& field,
                                     float roadLength) {
    const auto at = record.find(kind.positionMember());
    if (at == record.end()) return;
    const float x = at->value("x", 0.0f);
    const float z = at->value("z", 0.0f);
    // The road is centred on x 0, so half its width counts to each side. On a road 10 wide, x 5
    // still stands on it and 5.1 does not.
    const float half = LevelTemplates::ROAD_WIDTH * 0.5f;
    const auto report = [&](const std::string& where, std::string message) {
        if (_offRoadIsProblem) {
            Problem(file, where, std::move(message));
        } else {
            Note(file, where, std::move(message));
        }
    };
    if (std::abs(x) > half) {
        report(field + "." + at.key(), "stands off the road (x " + Json::Dump(json(x)) +
                                           "; the road spans " + Json::Dump(json(-half)) + " to " +
                                           Json::Dump(json(half)) + ")");
    }
    // Both ends count as on the road. This test is separate from the one on x, so an object off in
    // both directions gets two findings.
    if (z < 0.0f || z > roadLength) {
        report(field + "." + at.key(),
               "stands off the road (z " + Json::Dump(json(z)) + "; the road runs from 0 to " +
                   Json::Dump(json(roadLength)) + " before its end segment)");
    }
}

// The record is JSON held as text inside the stage's own JSON, which is why it is parsed again
// here. The checks run from shape to range to position to spelling, each relying on the ones
// before.
void LevelAssetCheck::CheckStageObject(const StageObjectKind& kind, const std::string& text,
                                       const std::string& file, const std::string& field,
                                       float roadLength) {
    json record;
    std::string why;
    if (!Json::Parse(text, record, &why)) {
        Problem(file, field, "the record does not parse: " + why);
        return;
    }
    if (!record.is_object()) {
        Problem(file, field,
                std::string("the record is ") + record.type_name() + ", not a JSON object");
        return;
    }
    // Cleared by unknown members and wrong shapes only. A value that is negative or too large can
    // still be read, so the later checks go on with it.
    bool readable = true;
    for (const auto& item : record.items()) {
        const std::string& name = item.key();
        const auto& value = item.value();
        const auto known = std::find_if(kind.record.begin(), kind.record.end(),
                                        [&](const RecordField& f) { return f.name == name; });
        if (known == kind.record.end()) {
            std::vector<std::string_view> names;
            for (const RecordField& f : kind.record)
                names.push_back(f.name);
            Problem(
                file, field + "." + name,
                "not a member of the " + std::string(kind.ID) + " record (" + Join(names) + ")");
            readable = false;
            continue;
        }
        // Shape must come first: RangeProblem reads an Enum with get<int64_t>(), which throws on a
        // value that is not a number. The chain gives at most one finding for each member.
        if (std::string shape = ShapeProblem(value, known->type); !shape.empty()) {
            Problem(file, field + "." + name, shape);
            readable = false;
        } else if (known->nonNegative && IsNegative(value)) {
            Problem(file, field + "." + name, "negative value " + value.dump());
        } else if (std::string range = RangeProblem(value, *known); !range.empty()) {
            Problem(file, field + "." + name, range);
        }
    }
    // Canonical and CheckOnTheRoad read members without testing them, so a record with a wrong
    // shape must not get past this point.
    if (!readable) return;
    CheckOnTheRoad(kind, record, file, field, roadLength);

    // Filled in the order of the kind's field list, not the order in the text, so a record with
    // the right members in another order is noted below.
    ordered_json canonical = ordered_json::object();
    for (const RecordField& f : kind.record) {
        const auto it = record.find(std::string(f.name));
        if (it == record.end()) {
            Note(file, field, "no " + std::string(f.name) + " member; the object keeps its own");
            // One missing member is enough to stop: a full canonical text cannot be built without
            // it, and a comparison would only repeat the finding.
            return;
        }
        canonical[std::string(f.name)] = Canonical(*it, f.type);
    }
    const std::string expected = Json::Dump(canonical);
    // Compared as exact text, so extra spaces, another member order or a number spelled
    // differently all give the note, even where the values are equal. The note carries the
    // expected text, ready to be pasted in.
    if (expected != text) {
        Note(file, field, "not written the way ExportData writes it, which is " + expected);
    }
}
