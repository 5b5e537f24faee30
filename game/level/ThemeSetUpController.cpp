#include "game/level/ThemeSetUpController.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelMaker.h"
#include "game/session/GameConstants.h"
#include "game/session/PlaySceneController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Image.h"

namespace {

// Road-side rows run this far past the road's end, and the routine rests a frame after this much
// road, so that a long stage costs a few frames instead of one long one.
constexpr float kRoadSideOverrun = 100.0f;
constexpr float kWorkPerFrame = 100.0f;
// The wide rows of large pieces cover this much beyond the road's end.
constexpr float kFarRowsReach = 300.0f;
// The object under the road hangs this far below it.
constexpr float kUnderRoadDepth = -5.0f;

// Uniform in [-1, 1].
float Jitter() {
    return Random::Range(-1.0f, 1.0f);
}

// A whole number of degrees from -40 to 39 about the vertical axis.
Quaternion RandomYaw() {
    return Math::Euler(0.0f, static_cast<float>(Random::Range(-40, 40)), 0.0f);
}

}  // namespace

int ThemeSetUpController::GetThemeIndex(int level) {
    if (level < 1) return 0;  // before the subtraction, which the smallest int would overflow
    const int block = (level - 1) / GameConstants::LEVELS_PER_THEME;
    if (block >= GameConstants::MAX_THEME_DATA)
        return (block - GameConstants::MAX_THEME_DATA) % GameConstants::MAX_THEME_DATA;
    return block;
}

void ThemeSetUpController::SetUpTheme(int level) {
    // One dressing routine at a time: a second set-up must not race the first one's rows.
    StopAllCoroutines();
    _currentLevel = level;
    _themeIndex = GetThemeIndex(level);
    _currentDistance = 0.0f;

    const std::string path = GameConstants::THEME_DATA_PATH + std::to_string(_themeIndex);
    _themeData = nullptr;
    _lookPending = false;
    if (!Resources::Exists(path)) {
        Debug::LogError("ThemeSetUpController: no theme asset at " + path + " for stage " +
                        std::to_string(level) + "; the scene keeps its default look");
        return;
    }
    _themeData = ThemeData::Load(path);
    if (!_themeData) {
        Debug::LogError("ThemeSetUpController: the theme asset " + path +
                        " could not be read; the scene keeps its default look");
        return;
    }
    Debug::Log("ThemeSetUpController: stage " + std::to_string(level) + " uses theme asset " +
               _themeData->name() + " from " + path);

    const ThemeData& theme = *_themeData;
    _xDistance = theme.GetXDistance();
    _xRandomDistance = theme.GetXRandomDistance();
    _yDistance = theme.GetYDistance();
    _yRandomDistance = theme.GetYRandomDistance();
    _zDistance = theme.GetZDistance();
    _zRandomDistance = theme.GetZRandomDistance();
    _xzRandomScale = theme.GetXZRandomScale();
    _yRandomScale = theme.GetYRandomScale();

    _lookPending = true;
    // The play session asks from its own Awake, while the rest of the scene (this object, the
    // camera) is still waking up; then the look waits for Start, when all of it is there.
    if (isActiveAndEnabled()) ApplyPendingLook();
}

void ThemeSetUpController::Start() {
    _started = true;
    ApplyPendingLook();
}

void ThemeSetUpController::OnEnable() {
    if (_started) ApplyPendingLook();
}

void ThemeSetUpController::ApplyPendingLook() {
    if (!_lookPending || !_themeData) return;
    _lookPending = false;
    StartCoroutine(Co_SetObjectAlongRoad());
    ApplyLook(*_themeData);
}

void ThemeSetUpController::ApplyLook(const ThemeData& theme) {
    const Color sky = theme.GetThemeSubColor();
    RenderSettings::SetFogColor(sky);
    if (Camera* camera = Camera::main()) {
        camera->SetBackgroundColor(sky);
    } else {
        Debug::LogWarning("ThemeSetUpController: no main camera to colour the sky of");
    }

    if (GameObject* under = theme.GetUnderRoadObject())
        PlaceAtSceneRoot(under, Vector3(0.0f, kUnderRoadDepth, 0.0f), Math::Identity());

    if (_mainRoadMaterial) {
        _mainRoadMaterial->SetMainTexture(theme.GetRoadTexture());
    } else {
        Debug::LogWarning("ThemeSetUpController: no road material set; the road keeps its look");
    }
    if (Image* overlay = _cameraFogEffect.Get()) {
        overlay->SetColor(theme.GetThemeMainColor());
    } else {
        Debug::LogWarning("ThemeSetUpController: no fog overlay set; the view stays untinted");
    }
}

bool ThemeSetUpController::ReadLevelLength(float& length) const {
    if (_levelLengthOverride) {
        length = *_levelLengthOverride;
        return true;
    }
    PlaySceneController* session = PlaySceneController::Instance();
    LevelMaker* maker = session != nullptr ? session->GetLevelMakerController() : nullptr;
    if (maker == nullptr) {
        Debug::LogWarning(
            "ThemeSetUpController: no play session with a level builder to measure the road; "
            "no scenery is placed");
        return false;
    }
    length = maker->GetLevelLength();
    return true;
}

GameObject* ThemeSetUpController::PlaceAtSceneRoot(const GameObject* original,
                                                   const Vector3& position,
                                                   const Quaternion& rotation) {
    // Made under this object and then let go, the copy lands in this controller's scene even when
    // another scene is the active one, and so goes away with the level it dresses.
    GameObject* copy = Object::Instantiate(original, position, rotation, transform());
    if (copy != nullptr) copy->transform()->SetParent(nullptr, true);
    return copy;
}

void ThemeSetUpController::PlacePiece(const ThemeData& theme, const Vector3& position,
                                      const Vector3& scale) {
    const GameObject* original = theme.GetBackGroundObject();
    const Quaternion yaw = RandomYaw();
    if (original == nullptr) return;  // the theme has reported the missing template
    if (GameObject* piece = PlaceAtSceneRoot(original, position, yaw))
        piece->transform()->SetLocalScale(scale);
}

Coroutine ThemeSetUpController::Co_SetObjectAlongRoad() {
    // The level builder lays the road after the theme is set up, in the same activation.
    co_await NextFrame();
    const std::shared_ptr<const ThemeData> theme = _themeData;
    float length = 0.0f;
    if (!theme || !ReadLevelLength(length) || !std::isfinite(length)) co_return;
    // No stage is longer; beyond it the rows could no longer step through a float's positions.
    length = std::min(length, static_cast<float>(StageData::kMaxRoadLength));
    if (_xDistance == 0.0f || _xRandomDistance == 0.0f) co_return;
    if (_zDistance < ThemeData::kMinimumZDistance) {
        Debug::LogError("ThemeSetUpController: theme " + theme->name() + " spaces its scenery " +
                        std::to_string(_zDistance) + " apart, below the smallest spacing " +
                        std::to_string(ThemeData::kMinimumZDistance) + "; no scenery is placed");
        co_return;
    }
    if (theme->themeObjects().empty()) {
        Debug::LogWarning("ThemeSetUpController: theme " + theme->name() +
                          " lists no scenery pieces");
        co_return;
    }

    float work = 0.0f;
    while (_currentDistance < length + kRoadSideOverrun) {
        for (const float side : {-0.5f, 0.5f}) {
            float x = side * _xDistance + Jitter() * _xRandomDistance;
            // Past the road's end the rows open up around the end segment.
            if (_currentDistance >= length) x *= 1.2f;
            const float y = _yDistance + Jitter() * _yRandomDistance;
            const float z = _currentDistance + Jitter() * _zRandomDistance;
            const float across = Jitter() * _xzRandomScale + 1.0f;
            const float up = Jitter() * _yRandomScale + 1.0f;
            PlacePiece(*theme, Vector3(x, y, z), Vector3(across, up, across));
        }
        _currentDistance += _zDistance;
        work += _zDistance;
        if (work >= kWorkPerFrame) {
            co_await NextFrame();
            work = 0.0f;
        }
    }

    co_await NextFrame();
    while (length <= _currentDistance && _currentDistance <= length + kFarRowsReach) {
        for (int i = 0; i < 4; ++i) {
            const float x = (static_cast<float>(i) - 1.5f) * _xDistance * 3.0f +
                            Jitter() * _xRandomDistance * 2.0f;
            const float y = _yDistance + Jitter() * _yRandomDistance * 5.0f;
            const float z = _currentDistance + Jitter() * _zRandomDistance * 2.0f;
            const float across = Jitter() * _xzRandomScale * 3.0f + 4.0f;
            const float up = Jitter() * _yRandomScale * 3.0f + 4.0f;
            PlacePiece(*theme, Vector3(x, y, z), Vector3(across, up, across));
        }
        _currentDistance += 2.0f * _zDistance;
        co_await NextFrame();
    }
}

const ThemeData& ThemeSetUpController::GetThemeData() const {
    static const ThemeData kNoTheme;
    return _themeData ? *_themeData : kNoTheme;
}

const std::string& ThemeSetUpController::GetCurrentThemeTexture() const {
    return GetThemeData().GetThemeIcon();
}

const std::string& ThemeSetUpController::GetNextThemeTexture() const {
    return GetThemeData().GetNextThemeIcon();
}

GameObject* ThemeSetUpController::GetBossTemplate() const {
    const std::string stage = std::to_string(_currentLevel);
    if (!_themeData) {
        Debug::LogWarning("ThemeSetUpController: no theme is loaded, so stage " + stage +
                          " has no boss");
        return nullptr;
    }
    const bool first =
        _currentLevel % GameConstants::LEVELS_PER_THEME == GameConstants::LEVELS_PER_BOSS;
    const std::string& path = first ? _themeData->firstBoss() : _themeData->secondBoss();
    Debug::Log("ThemeSetUpController: stage " + stage + " fights the " +
               (first ? "first" : "second") + " boss of " + _themeData->name() + ", '" + path +
               "'");
    return first ? _themeData->GetFirstBoss() : _themeData->GetSecondBoss();
}

GameObject* ThemeSetUpController::GetCastleTemplate() const {
    const std::string stage = std::to_string(_currentLevel);
    if (!_themeData) {
        Debug::LogWarning("ThemeSetUpController: no theme is loaded, so stage " + stage +
                          " has no castle");
        return nullptr;
    }
    Debug::Log("ThemeSetUpController: stage " + stage + " builds the castle of " +
               _themeData->name() + ", '" + _themeData->firstBossCastle() + "'");
    return _themeData->GetFirstBossCastle();
}
