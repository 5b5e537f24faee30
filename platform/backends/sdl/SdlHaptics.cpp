/*
 * Plays haptic presets as rumble on one game controller, chosen when the object is made. The
 * constructor keeps the first controller that can rumble open in controller_, and Play sends it
 * the strengths and length that PatternOf gives, or logs the preset if there is none. The search
 * is not repeated, so a controller plugged in later is not used.
 */
#include "platform/backends/sdl/SdlHaptics.h"

#include <SDL.h>

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (c != nullptr && SDL_GameControllerHasRumble(c)) {
            controller_ = c;
        } else if (c != nullptr) {
            // controller_ will not hold this one for the destructor, so it is closed here.
            SDL_GameControllerClose(c);
        }
    }
}

SdlHaptics::~SdlHaptics() {
    // Closed first, while the subsystem it was opened from is still up.
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

SdlHaptics::Pattern SdlHaptics::PatternOf(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return {0.0f, 0.25f, 15};
        case HapticPreset::Success:
            return {0.3f, 0.6f, 120};
        case HapticPreset::Failure:
            return {0.7f, 0.4f, 250};
        case HapticPreset::LightImpact:
            return {0.15f, 0.35f, 25};
        case HapticPreset::MediumImpact:
            return {0.4f, 0.5f, 40};
        case HapticPreset::HeavyImpact:
            return {0.8f, 0.6f, 60};
        case HapticPreset::RigidImpact:
            return {0.2f, 0.9f, 30};
        case HapticPreset::SoftImpact:
            return {0.5f, 0.1f, 50};
        case HapticPreset::Warning:
            return {0.6f, 0.3f, 180};
    }
    return {0.0f, 0.0f, 0};
}

void SdlHaptics::Play(HapticPreset preset) {
    const Pattern p = PatternOf(preset);
    if (controller_ == nullptr) {
        SDL_LogDebug(SDL_LOG_CATEGORY_APPLICATION, "Haptics: %s (no rumble device)",
                     HapticPresetName(preset));
        return;
    }
    // SDL takes motor strengths from 0 to 65535: 0.25 becomes 16383, as the cast drops the
    // fraction. Strengths must stay within 0 to 1 to fit the 16 bits.
    SDL_GameControllerRumble(controller_, static_cast<Uint16>(p.low * 65535.0f),
                             static_cast<Uint16>(p.high * 65535.0f),
                             static_cast<Uint32>(p.milliseconds));
}
