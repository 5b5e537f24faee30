/*
 * Reads a theme asset from JSON into a ThemeData and later turns the template names it holds into
 * game objects. Load fetches the JSON and passes it to FromJson, which runs ThemeDataReader::Read
 * and logs what it found; Check runs the same reader on a scratch theme and only collects the
 * problems. The reader takes each field on its own, so a bad one keeps its default and adds a line
 * to the problem list while the rest still load. Templates are looked up only when a getter is
 * called, through Resolve, which warns once for each missing path.
 */
#include "game/level/ThemeData.h"

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Json.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"

// Reads the fields of a theme asset one by one, in the asset's order, into a ThemeData.
class ThemeDataReader {
public:
    static void Read(const nlohmann::json& asset, ThemeData& out,
                     std::vector<std::string>& problems);

private:
    using Problems = std::vector<std::string>;

    // Whether a field may hold no name: with Allowed, null and "" both clear it; with Refused,
    // either one is a problem.
    enum class Empty { Refused, Allowed };

    // Gives a std::string because type_name() returns a C string, and a literal cannot be joined
    // to one with +.
    static std::string TypeName(const nlohmann::json& value) { return value.type_name(); }

    static bool ReadPath(const nlohmann::json& value, std::string_view field, Empty empty,
                         std::string& out, Problems& problems);
    static bool ReadPathList(const nlohmann::json& value, std::string_view field,
                             std::vector<std::string>& out, Problems& problems);
    static bool ReadColor(const nlohmann::json& value, std::string_view field,
                          ThemeData::Color32& out, Problems& problems);
    static bool ReadFloat(const nlohmann::json& value, std::string_view field, float lowest,
                          float& out, Problems& problems);
};

namespace {

std::string Named(std::string_view field, std::string_view what) {
    std::string line(field);
    line += ": ";
    line += what;
    return line;
}

}  // namespace

// Writes `out` only when it returns true; each refusal adds one problem and leaves the field's
// earlier value in place.
bool ThemeDataReader::ReadPath(const nlohmann::json& value, std::string_view field, Empty empty,
                               std::string& out, Problems& problems) {
    if (value.is_null() && empty == Empty::Allowed) {
        out.clear();
        return true;
    }
    if (!value.is_string()) {
        problems.push_back(Named(field, "expected a resource name, found " + TypeName(value)));
        return false;
    }
    const auto& text = value.get_ref<const std::string&>();
    if (text.empty()) {
        if (empty == Empty::Allowed) {
            out.clear();
            return true;
        }
        problems.push_back(Named(field, "is empty; it needs a resource name"));
        return false;
    }
    // Names reach the template store and the backend's texture and sprite stores, which may be
    // folders on disk: only plain relative resource paths are let through.
    if (!Resources::IsSafePath(text)) {
        problems.push_back(Named(field, "'" + text + "' is not a resource path"));
        return false;
    }
    out = text;
    return true;
}

bool ThemeDataReader::ReadPathList(const nlohmann::json& value, std::string_view field,
                                   std::vector<std::string>& out, Problems& problems) {
    if (!value.is_array()) {
        problems.push_back(
            Named(field, "expected a list of template names, found " + TypeName(value)));
        return false;
    }
    // The list is replaced even when some entries fail: of three entries with a number in the
    // middle, the two names are kept in order, `_themeObjects[1]` is reported, and the result is
    // false. An empty array gives an empty list and no problem.
    std::vector<std::string> names;
    bool clean = true;
    for (size_t i = 0; i < value.size(); ++i) {
        std::string name;
        const std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
        // A bad entry costs only itself, not the rest of the scenery.
        if (ReadPath(value[i], entry, Empty::Refused, name, problems)) {
            names.push_back(std::move(name));
        } else {
            clean = false;
        }
    }
    out = std::move(names);
    return clean;
}

bool ThemeDataReader::ReadColor(const nlohmann::json& value, std::string_view field,
                                ThemeData::Color32& out, Problems& problems) {
    // The size test comes first and `fits` guards the loop, so value[i] is reached only in an
    // array of exactly four.
    bool fits = value.is_array() && value.size() == 4;
    uint8_t channels[4] = {};
    for (size_t i = 0; fits && i < 4; ++i) {
        const auto& channel = value[i];
        // Numbers written with a fraction, such as 255.0, are refused, and so is 256. An unsigned
        // value too big for int64_t turns negative in the conversion, so the first comparison
        // catches it.
        if (!channel.is_number_integer() || channel.get<int64_t>() < 0 ||
            channel.get<int64_t>() > 255) {
            fits = false;
        } else {
            channels[i] = static_cast<uint8_t>(channel.get<int64_t>());
        }
    }
    if (!fits) {
        problems.push_back(Named(field,
                                 "expected [r, g, b, a] with whole numbers from 0 to 255, "
                                 "found " +
                                     Json::Describe(value)));
        return false;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ThemeDataReader::ReadFloat(const nlohmann::json& value, std::string_view field, float lowest,
                                float& out, Problems& problems) {
    if (!value.is_number()) {
        problems.push_back(Named(field, "expected a number, found " + TypeName(value)));
        return false;
    }
    // The range is tested as a double, before narrowing: 1e39 is a valid double but beyond the
    // largest float, and converting it would be undefined.
    const double number = value.get<double>();
    if (!std::isfinite(number) ||
        std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
        problems.push_back(Named(field, value.dump() + " is out of range"));
        return false;
    }
    // `lowest` itself is accepted. A limit of 0 gives the message "-1 is negative"; other limits
    // are named in the message.
    if (number < static_cast<double>(lowest)) {
        problems.push_back(Named(
            field, value.dump() + (lowest == 0.0f ? std::string(" is negative")
                                                  : " is below " + nlohmann::json(lowest).dump())));
        return false;
    }
    out = static_cast<float>(number);
    return true;
}

void ThemeDataReader::Read(const nlohmann::json& asset, ThemeData& out, Problems& problems) {
    if (!asset.is_object()) {
        problems.push_back("the asset is not a JSON object");
        return;
    }
    using Reader = std::function<void(const nlohmann::json&, std::string_view)>;
    // The lowest finite float, so a field with this limit takes any number that passes ReadFloat's
    // range test.
    constexpr float kAny = -std::numeric_limits<float>::max();
    // The three makers below bind a field of `out` to its reader and rule. The closures hold
    // references to that field and to `problems`, so they must not outlive this call.
    auto path = [&](std::string& field, Empty empty) -> Reader {
        return [&field, empty, &problems](const nlohmann::json& v, std::string_view name) {
            ReadPath(v, name, empty, field, problems);
        };
    };
    auto color = [&](ThemeData::Color32& field) -> Reader {
        return [&field, &problems](const nlohmann::json& v, std::string_view name) {
            ReadColor(v, name, field, problems);
        };
    };
    auto number = [&](float& field, float lowest) -> Reader {
        return [&field, lowest, &problems](const nlohmann::json& v, std::string_view name) {
            ReadFloat(v, name, lowest, field, problems);
        };
    };
    // One row for each asset field, and the row order is the order problems are listed in. A new
    // field needs a row here, or its key is reported as unknown.
    const std::pair<const char*, Reader> fields[] = {
        {"_themeIcon", path(out._themeIcon, Empty::Refused)},
        {"_nextThemeIcon", path(out._nextThemeIcon, Empty::Refused)},
        {"_roadTexture", path(out._roadTexture, Empty::Refused)},
        {"_roadColor", color(out._roadColor)},
        {"_themeMainColor", color(out._themeMainColor)},
        {"_themeSubColor", color(out._themeSubColor)},
        {"_objectDarkColor", color(out._objectDarkColor)},
        {"_objectLightColor", color(out._objectLightColor)},
        {"_themeObjects",
         [&](const nlohmann::json& v, std::string_view name) {
             ReadPathList(v, name, out._themeObjects, problems);
         }},
        {"_underRoadObject", path(out._underRoadObject, Empty::Allowed)},
        {"_xOffsetDistance", number(out._xOffsetDistance, 0.0f)},
        {"_xOffsetRandomDistance", number(out._xOffsetRandomDistance, 0.0f)},
        {"_yStartPos", number(out._yStartPos, kAny)},
        {"_yRandomPos", number(out._yRandomPos, 0.0f)},
        {"_zDistance", number(out._zDistance, ThemeData::kMinimumZDistance)},
        {"_zRandomDistance", number(out._zRandomDistance, 0.0f)},
        {"_randomScaleX", number(out._randomScaleX, 0.0f)},
        {"_randomScaleY", number(out._randomScaleY, 0.0f)},
        {"_firstBoss", path(out._firstBoss, Empty::Refused)},
        {"_firstBossCastle", path(out._firstBossCastle, Empty::Refused)},
        {"_secondBoss", path(out._secondBoss, Empty::Refused)},
        // The game never builds the second castle, so a theme may leave it out.
        {"_secondBossCastle", path(out._secondBossCastle, Empty::Allowed)},
    };
    for (const auto& [name, read] : fields) {
        const auto found = asset.find(name);
        // An absent key is a problem for every row, those marked Empty::Allowed included; that
        // mark covers only a key present with null or "".
        if (found == asset.end()) {
            problems.push_back(Named(name, "missing"));
        } else {
            read(*found, name);
        }
    }
    // The reverse check: a misspelt key shows up twice, as missing under its right name above and
    // as unknown under its own here.
    for (const auto& [key, value] : asset.items()) {
        bool known = false;
        for (const auto& field : fields)
            known = known || key == field.first;
        if (!known) problems.push_back(Named(key, "unknown field"));
    }
}

std::shared_ptr<const ThemeData> ThemeData::Load(std::string_view path) {
    nlohmann::json asset;
    if (!Resources::LoadJson(path, asset)) return nullptr;  // LoadJson has named the file
    // Checked here as well as in Read, because FromJson would answer a non-object with a theme
    // made of defaults, while Load has to return null.
    if (!asset.is_object()) {
        Debug::LogError("ThemeData: the theme asset '" + std::string(path) +
                        "' is not a JSON object");
        return nullptr;
    }
    // The theme is named after the last part of its path: "Themes/Desert" gives "Desert", and a
    // path with no slash is used whole.
    const size_t slash = path.rfind('/');
    std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    return std::make_shared<const ThemeData>(FromJson(asset, std::move(name)));
}

// Always returns a theme; problems become warnings, not a failure. The name is set apart from the
// asset's fields, which have no row for it.
ThemeData ThemeData::FromJson(const nlohmann::json& asset, std::string name) {
    ThemeData theme;
    theme._name = std::move(name);
    std::vector<std::string> problems;
    ThemeDataReader::Read(asset, theme, problems);
    for (const std::string& problem : problems)
        Debug::LogWarning("ThemeData " + theme._name + ": " + problem);
    return theme;
}

bool ThemeData::Check(const nlohmann::json& asset, std::vector<std::string>& problems) {
    ThemeData scratch;
    // The caller's list may already hold problems from other assets, so success means that this
    // read added none, not that the list is empty.
    const size_t before = problems.size();
    ThemeDataReader::Read(asset, scratch, problems);
    return problems.size() == before;
}

// Gives null for an empty path without a warning, since some fields may be empty, and null with a
// warning for a name that has no template.
GameObject* ThemeData::Resolve(std::string_view field, const std::string& path) const {
    if (path.empty()) return nullptr;
    if (GameObject* found = Resources::Load(path)) return found;
    // insert().second is true only the first time a path is added, so repeated calls do not flood
    // the log. The set is keyed by path alone: if two fields name the same missing template, only
    // the first one asked for is reported.
    if (_reportedMissing.insert(path).second) {
        Debug::LogWarning("ThemeData " + _name + ": " + std::string(field) + " names '" + path +
                          "', which is not a registered template");
    }
    return nullptr;
}

GameObject* ThemeData::GetBackGroundObject() const {
    // Leaves before a random number is drawn, as there is nothing to index. A null can also come
    // from Resolve when the picked name is not registered; no other entry is tried.
    if (_themeObjects.empty()) return nullptr;
    const int pick = Random::Range(0, static_cast<int>(_themeObjects.size()));
    return Resolve("_themeObjects", _themeObjects[static_cast<size_t>(pick)]);
}

// Null is a normal answer here, because the asset may leave this field empty.
GameObject* ThemeData::GetUnderRoadObject() const {
    return Resolve("_underRoadObject", _underRoadObject);
}
GameObject* ThemeData::GetFirstBoss() const {
    return Resolve("_firstBoss", _firstBoss);
}
GameObject* ThemeData::GetFirstBossCastle() const {
    return Resolve("_firstBossCastle", _firstBossCastle);
}
GameObject* ThemeData::GetSecondBoss() const {
    return Resolve("_secondBoss", _secondBoss);
}
// Also null without a warning when the theme names no second castle, so callers must test the
// result.
GameObject* ThemeData::GetSecondBossCastle() const {
    return Resolve("_secondBossCastle", _secondBossCastle);
}
