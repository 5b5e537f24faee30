#pragma once
// Haptic presets as rumble on the first game controller that has it. Without one, each preset is
// written to SDL's log at debug priority (SDL_LOG_PRIORITY=debug shows them), never to the game's
// log: a desktop without a controller is normal, not worth a line per tap.
#include "platform/audio/Haptics.h"

struct _SDL_GameController;

class SdlHaptics final : public HapticDevice {
public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // The presets are always taken: played as rumble or logged.
    bool supportsHaptics() const override { return true; }
    void Play(HapticPreset preset) override;
    bool hasRumble() const { return controller_ != nullptr; }

    // Rumble strength (0..1, low and high frequency motors) and length of each preset.
    struct Pattern {
        float low, high;
        int milliseconds;
    };
    static Pattern PatternOf(HapticPreset preset);

private:
    _SDL_GameController* controller_ = nullptr;
};
