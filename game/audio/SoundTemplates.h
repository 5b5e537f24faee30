#pragma once
// The sound and vibration manager as a resource template: the manager, its three audio sources
// (the one-shot template, kept inactive, the footsteps source and the looping boss-fight source)
// and its clips, loaded from "Sounds/<Name>" (the build renders them; see tools/sfxsynth).
// A clip that does not load is logged and left null, and the manager stays silent for it.
#include <memory>
#include <span>

#include "platform/audio/AudioClip.h"

class SoundVibrationManager;

inline constexpr const char* SOUND_VIBRATION_MANAGER_TEMPLATE = "SoundVibrationManager";

// Which clip resource fills which clip field of the manager.
struct SoundClipSlot {
    std::shared_ptr<AudioClip> SoundVibrationManager::*field;
    const char* path;
};
std::span<const SoundClipSlot> SoundClipSlots();

// Registers the template above; registering again replaces it, so a second call is harmless.
void RegisterSoundTemplates();

// The live manager, made from the template (registering it if needed) when there is none yet.
// Null, with an error logged, only when the template builds nothing.
SoundVibrationManager* EnsureSoundVibrationManager();
