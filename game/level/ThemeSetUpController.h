#pragma once
// Dresses the play scene in the theme of its stage's block of eight stages and answers the other
// systems' questions about it (boss and castle templates, progress-map icons, object colours).
//
// SetUpTheme loads "LevelThemeData/Theme_data_<index>", then colours the sky, fog, road and fog
// overlay, places the object under the road and starts Co_SetObjectAlongRoad, which scatters the
// scenery over the following frames so that no frame pays for the whole road: two road-side rows
// up to 100 units past the road's end, a frame's rest after every 100 units of road, then four
// wide rows of large pieces, one row a frame, for 300 units beyond. A missing theme asset leaves
// the scene exactly as it was built. Queries made when no theme is loaded answer empty or null.
#include <memory>
#include <optional>
#include <string>

#include "game/level/ThemeData.h"
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/math/MathTypes.h"

class GameObject;
class Image;
class Material;

class ThemeSetUpController : public Component {
public:
    // Set in the scene: the material every road piece shares, and the full-screen image over the
    // camera that tints the view.
    std::shared_ptr<Material> _mainRoadMaterial;
    Ref<Image> _cameraFogEffect;

    // Chooses, loads and applies the theme of stage `level`; the play session calls it before the
    // level is built. The theme is loaded (and the queries answer) at once; it is applied at once
    // too when this component is awake and enabled, else as soon as it has started. Calling it
    // again starts over (scenery already placed stays).
    void SetUpTheme(int level);
    // Stages 1-8 use theme 0, 9-16 theme 1, ... 25-32 theme 3, then 33-40 theme 0 again and so on;
    // stages below 1 use theme 0.
    static int GetThemeIndex(int level);

    void Start() override;
    void OnEnable() override;

    // Progress-map icons of the loaded theme and of the one after it (empty without a theme).
    const std::string& GetCurrentThemeTexture() const;
    const std::string& GetNextThemeTexture() const;
    // The boss of this stage: the theme's first boss on stages whose number modulo 8 is 4, its
    // second boss otherwise. Null, with a log line, without a theme or template.
    GameObject* GetBossTemplate() const;
    // Always the theme's first castle.
    GameObject* GetCastleTemplate() const;
    // The loaded theme; without one, a theme of neutral defaults with no templates.
    const ThemeData& GetThemeData() const;
    bool isThemeLoaded() const { return _themeData != nullptr; }

    // Scenes without a play session (tools, tests) give the road length here; otherwise the
    // scenery reads it from the play session's level builder.
    void SetLevelLengthOverride(float length) { _levelLengthOverride = length; }

    int currentLevel() const { return _currentLevel; }
    int themeIndex() const { return _themeIndex; }
    // How far along the road scenery has been placed.
    float currentDistance() const { return _currentDistance; }
    // The play session's tests ask for the stage under this older name.
    int RequestedLevel() const { return _currentLevel; }

private:
    Coroutine Co_SetObjectAlongRoad();
    bool ReadLevelLength(float& length) const;
    // A copy of `original` at the root of this controller's scene.
    GameObject* PlaceAtSceneRoot(const GameObject* original, const Vector3& position,
                                 const Quaternion& rotation);
    void PlacePiece(const ThemeData& theme, const Vector3& position, const Vector3& scale);
    void ApplyPendingLook();
    void ApplyLook(const ThemeData& theme);

    int _currentLevel = -1;
    int _themeIndex = 0;
    std::shared_ptr<const ThemeData> _themeData;
    // Placement values, copied from the theme at set-up.
    float _xDistance = 0.0f;
    float _xRandomDistance = 0.0f;
    float _yDistance = 0.0f;
    float _yRandomDistance = 0.0f;
    float _zDistance = 0.0f;
    float _zRandomDistance = 0.0f;
    float _xzRandomScale = 0.0f;
    float _yRandomScale = 0.0f;
    float _currentDistance = 0.0f;
    std::optional<float> _levelLengthOverride;
    bool _lookPending = false;  // loaded, not yet applied to the scene
    bool _started = false;
};
