#pragma once
// The look of one block of eight stages: road texture, sky and fog colours, stage-object colours,
// the scenery and the object under the road, the progress-map icons and the two bosses with their
// castle. Read from "LevelThemeData/Theme_data_N" (the format is in assets/README.md).
//
// Reading never fails half-way: every field is read on its own, and one that is missing or
// malformed logs a warning naming it and keeps its default, so a typo in one colour costs that
// colour, not the whole theme. Check() runs the same reader and only collects the problems, for
// the stage checker. Templates are kept by resource path and looked up when asked for; a path that
// nobody registered answers null and is reported once per loaded theme.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Color.h"

class GameObject;

class ThemeData {
public:
    // A colour as the assets write it: four 8-bit channels.
    struct Color32 {
        uint8_t r = 255, g = 255, b = 255, a = 255;

        // Each channel divided by 255.
        Color ToColor() const { return Color::FromBytes(r, g, b, a); }
        operator Color() const { return ToColor(); }
        friend bool operator==(const Color32&, const Color32&) = default;
    };

    // Scenery spacing below this would pile up pieces without end (and at 0 never finish the road),
    // so a theme that asks for it gets no scenery.
    static constexpr float kMinimumZDistance = 0.5f;

    // The asset at `path`; null, with an error naming it, when it is missing, does not parse or is
    // not a JSON object. Field problems are logged as warnings and fall back to the defaults.
    static std::shared_ptr<const ThemeData> Load(std::string_view path);
    // Reads an already parsed asset; `name` labels the log lines.
    static ThemeData FromJson(const nlohmann::json& asset, std::string name);
    // Appends one line per problem, each naming its field; true when there is none.
    static bool Check(const nlohmann::json& asset, std::vector<std::string>& problems);

    // The asset's file name ("Theme_data_2"), or empty for a theme made in code.
    const std::string& name() const { return _name; }

    const std::string& GetThemeIcon() const { return _themeIcon; }
    const std::string& GetNextThemeIcon() const { return _nextThemeIcon; }
    const std::string& GetRoadTexture() const { return _roadTexture; }
    Color32 GetRoadColor() const { return _roadColor; }
    Color32 GetThemeMainColor() const { return _themeMainColor; }
    Color32 GetThemeSubColor() const { return _themeSubColor; }
    Color32 GetObjectDarkColor() const { return _objectDarkColor; }
    Color32 GetObjectLight() const { return _objectLightColor; }

    // A uniformly random scenery template (engine Random); null when the list is empty or the
    // picked path is not registered.
    GameObject* GetBackGroundObject() const;
    // Null when the theme has none.
    GameObject* GetUnderRoadObject() const;

    float GetXDistance() const { return _xOffsetDistance; }
    float GetXRandomDistance() const { return _xOffsetRandomDistance; }
    float GetYDistance() const { return _yStartPos; }
    float GetYRandomDistance() const { return _yRandomPos; }
    float GetZDistance() const { return _zDistance; }
    float GetZRandomDistance() const { return _zRandomDistance; }
    float GetXZRandomScale() const { return _randomScaleX; }
    float GetYRandomScale() const { return _randomScaleY; }

    GameObject* GetFirstBoss() const;
    GameObject* GetFirstBossCastle() const;
    GameObject* GetSecondBoss() const;
    GameObject* GetSecondBossCastle() const;

    // Resource paths of the templates, as the asset names them.
    const std::vector<std::string>& themeObjects() const { return _themeObjects; }
    const std::string& underRoadObject() const { return _underRoadObject; }
    const std::string& firstBoss() const { return _firstBoss; }
    const std::string& firstBossCastle() const { return _firstBossCastle; }
    const std::string& secondBoss() const { return _secondBoss; }
    const std::string& secondBossCastle() const { return _secondBossCastle; }

private:
    friend class ThemeDataReader;

    // The template registered under `path`; null for an empty path, and null with a warning
    // (once per path) for one nobody registered.
    GameObject* Resolve(std::string_view field, const std::string& path) const;

    std::string _name;

    std::string _themeIcon;
    std::string _nextThemeIcon;
    std::string _roadTexture;
    Color32 _roadColor{128, 128, 128, 255};
    Color32 _themeMainColor{255, 255, 255, 0};  // an untinted, see-through overlay
    Color32 _themeSubColor{49, 77, 121, 255};   // the camera's own default sky
    Color32 _objectDarkColor{96, 96, 96, 255};
    Color32 _objectLightColor{200, 200, 200, 255};
    std::vector<std::string> _themeObjects;
    std::string _underRoadObject;
    float _xOffsetDistance = 0.0f;
    float _xOffsetRandomDistance = 0.0f;
    float _yStartPos = 0.0f;
    float _yRandomPos = 0.0f;
    float _zDistance = 0.0f;
    float _zRandomDistance = 0.0f;
    float _randomScaleX = 0.0f;
    float _randomScaleY = 0.0f;
    std::string _firstBoss;
    std::string _firstBossCastle;
    std::string _secondBoss;
    std::string _secondBossCastle;

    mutable std::set<std::string, std::less<>> _reportedMissing;
};
