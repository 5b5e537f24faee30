/*
 * Runs the wheel from press to new colour. A press either starts the spin at once or first goes
 * through a rewarded advert, whose result callback starts it. The spin is a coroutine that turns
 * the wheel frame by frame, hands the chosen colour to the player data and stores the spin count
 * that makes later presses cost an advert. One flag, _isChangingColor, spans advert and spin and
 * turns away further presses; an idle timer nudges the wheel when it is left alone.
 */
#include "game/session/ColorWheelController.h"

#include <cmath>

#include "game/art/UiBurst.h"
#include "game/audio/SoundVibrationManager.h"
#include "game/session/PlaySceneController.h"
#include "game/session/PlayerData.h"
#include "game/session/SaveManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Button.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/FirebaseEventNames.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/FirebaseParaNames.h"
#include "services/analytics/TrackingManager.h"
#include "utils/SceneRefs.h"

namespace {

constexpr float kWiggleAngle = 15.0f;
constexpr float kWiggleTime = 0.1f;
constexpr int kWiggleLoops = 6;

SoundVibrationManager* Sound() {
    return SoundVibrationManager::Instance();
}

}  // namespace

void ColorWheelController::Awake() {
    CheckSceneRefs(
        *this, "ColorWheelController",
        {SCENE_REF(_button), SCENE_REF(_wheel), SCENE_REF(_wheelParticle), SCENE_REF(_adIcon)});
    // With a single colour that the crowd already wears, the redraw loop in Co_Spin would never
    // find another one and would hang the game.
    if (_maxNumberOfColor < 2) {
        Debug::LogError("ColorWheelController on \"" + gameObject()->name() +
                        "\": field '_maxNumberOfColor' is " + std::to_string(_maxNumberOfColor) +
                        "; a wheel needs two colours at least");
        SetEnabled(false);
    }
}

void ColorWheelController::Start() {
    _button->onClick.AddListener(Callback<>(this, &ColorWheelController::PickRandomColor));
    // The count is written only at the end of a spin, so anything above zero means the free one
    // has been used, also after a restart.
    _changedColorTime = PlayerPrefs::GetInt(_changeColorSaveString, 0);
    _isShowingAd = _changedColorTime > 0;
    _adIcon->SetActive(_isShowingAd);
    // The wheel rests on the crowd's colour.
    if (const PlaySceneController* session = PlaySceneController::Instance()) {
        if (const PlayerData* player = session->GetPlayerData()) {
            Transform* wheel = _wheel->transform();
            const Vector3 euler = wheel->localEulerAngles();
            wheel->SetLocalEulerAngles(
                {euler.x, euler.y, RestAngle(player->GetCurrentColorIndex(), _maxNumberOfColor)});
        }
    }
}

void ColorWheelController::Update() {
    _idleTime += Time::deltaTime();
    if (_idleTime > _maxIdleTime) {
        // A nudge of 15 degrees from where the wheel rests (on the crowd's colour), there and
        // back three times; a turn to 15 degrees itself would swing the wheel round from most
        // resting places.
        Transform* wheel = _wheel->transform();
        const Vector3 rest = wheel->localEulerAngles();
        // The target is built from the present angle: a wheel resting at 126 degrees swings to 141
        // and back, each way taking 0.1 s, 0.6 s in all.
        DOLocalRotate(wheel, rest + Vector3(0.0f, 0.0f, kWiggleAngle), kWiggleTime)
            .SetLoops(kWiggleLoops, LoopType::Yoyo);
        _idleTime = 0.0f;
    }
}

float ColorWheelController::RestAngle(int c, int n) {
    // The added half puts the angle in the middle of the segment instead of on its edge. With 10
    // colours a segment is 36 degrees, so colour 0 rests at 18 and colour 3 at 126.
    return (360.0f / static_cast<float>(n)) * (static_cast<float>(c) + 0.5f);
}

void ColorWheelController::PickRandomColor() {
    if (SoundVibrationManager* sound = Sound()) sound->PlayButtonUISound();
    // The click sound comes before this check, so a press during a spin is still heard; the
    // analytics event after it counts accepted presses only.
    if (_isChangingColor) return;
    FirebaseManager::LogEvent(FirebaseEventNames::Home_Btn_ColorSpin_Tap,
                              FirebaseParaNames::session_id,
                              SaveManager::PlayerProgressData->UnlockedLevel);
    if (_isShowingAd) {
        // Set before the advert is requested, so that a second press can't ask for another one
        // while this is pending.
        _isChangingColor = true;
        AdsManager::Reward(
            AdPlacement::Reward_Common,
            RewardDelegate(
                [this](RewardResult result) {
                    if (result.type == RewardResult::Type::Finished) {
                        _isChangingColor = false;
                        TrackingManager::Instance()->TrackNumberOfRewardShownAndLogToFirebase();
                        // Time spent in the advert counted as idle; without the reset a nudge
                        // could start during the spin and fight it over the wheel's rotation.
                        _idleTime = 0.0f;
                        StartSpin();
                    } else if (result.type != RewardResult::Type::Loading) {
                        // A Loading result leaves the flag set; any other unfinished result gives
                        // the button back without a spin.
                        _isChangingColor = false;
                    }
                },
                this));
        return;
    }
    _idleTime = 0.0f;
    StartSpin();
}

void ColorWheelController::StartSpin() {
    StartCoroutine(Co_Spin());
}

Coroutine ColorWheelController::Co_Spin() {
    Transform* wheel = _wheel->transform();
    // Stops a nudge still in progress, which would otherwise keep writing the rotation that the
    // loop below sets.
    DOTween::Kill(wheel);
    _isChangingColor = true;

    PlaySceneController* session = PlaySceneController::Instance();
    PlayerData* player = session != nullptr ? session->GetPlayerData() : nullptr;
    // Without player data, -1 matches no colour, so the first draw stands.
    const int current = player != nullptr ? player->GetCurrentColorIndex() : -1;
    const int n = _maxNumberOfColor;
    int c = Random::Range(0, n);
    while (c == current)
        c = Random::Range(0, n);

    // The whole turns only lengthen the way. From colour 0 to colour 3 of 10 the angle runs from
    // 18 to 126 + 1080 = 1206, which is 1188 degrees at 792 per second.
    const float target = RestAngle(c, n) + 360.0f * static_cast<float>(EXTRA_TURNS);
    const Vector3 start = wheel->localEulerAngles();
    float angle = start.z;
    const float speed = (target - angle) / SPIN_TIME;
    // Starts full, so the first turning frame already ticks.
    float tick = TICK_TIME;
    for (;;) {
        const float dt = Time::deltaTime();
        // Stops once two frame steps or less remain, so a step never carries the wheel past the
        // target. At 792 degrees per second and a 0.01 s frame, that is within 15.84 degrees.
        if (!(std::fabs(target - angle) > 2.0f * speed * dt)) break;
        angle += speed * dt;
        wheel->SetLocalEulerAngles({start.x, start.y, angle});
        tick += dt;
        if (tick >= TICK_TIME) {
            if (SoundVibrationManager* sound = Sound()) {
                sound->Vibrate(HapticPreset::Selection);
                sound->PlayPrizeOpenPanelSound();
            }
            tick = 0.0f;
        }
        co_await NextFrame{};
    }

    // Covers the remainder and drops the extra turns: 1206 and 126 degrees are the same position,
    // and the next spin starts from the small angle.
    wheel->SetLocalEulerAngles({start.x, start.y, RestAngle(c, n)});
    if (player != nullptr) player->ChangePlayerColor(c);
    _wheelParticle->Play();
    co_await NextFrame{};

    // Released one frame after landing, so a press in the landing frame is still ignored.
    _isChangingColor = false;
    ++_changedColorTime;
    PlayerPrefs::SetInt(_changeColorSaveString, _changedColorTime);
    _isShowingAd = true;
    _adIcon->SetActive(true);
}
