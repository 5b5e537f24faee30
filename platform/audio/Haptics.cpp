/*
 * Sends haptic presets to the current boot's device, or to a recorder when none was handed in.
 * Haptics looks up the per-boot HapticState on each call and works through its output(), so play
 * and capability checks reach the same device. Unlike the audio recorder, this one sees only what
 * is played while it is the output itself.
 */
#include "platform/audio/Haptics.h"

#include "platform/core/BootService.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {

struct HapticState {
    HapticLog recorder;
    HapticDevice* device = nullptr;  // null: the recorder

    HapticDevice& output() { return device != nullptr ? *device : recorder; }
};

using HapticService = BootService<HapticState>;

// An enum can carry a value outside its names through a cast. The test relies on Selection being
// first and Warning last; a preset added after Warning is refused until the bound moves.
bool IsPreset(HapticPreset preset) {
    const int value = static_cast<int>(preset);
    return value >= static_cast<int>(HapticPreset::Selection) &&
           value <= static_cast<int>(HapticPreset::Warning);
}

}  // namespace

const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
        case HapticPreset::Warning:
            return "Warning";
    }
    // Reached only by values that match no preset.
    return "?";
}

void HapticLog::Play(HapticPreset preset) {
    entries_.push_back({preset, Time::realtimeSinceStartupAsDouble(), Time::frameCount()});
}

int HapticLog::Count(HapticPreset preset) const {
    int n = 0;
    for (const Entry& e : entries_)
        n += e.preset == preset ? 1 : 0;
    return n;
}

void Haptics::Play(HapticPreset preset) {
    if (!IsPreset(preset)) {
        Debug::LogWarning("Haptics.Play: there is no haptic preset " +
                          std::to_string(static_cast<int>(preset)));
        return;
    }
    HapticState* s = HapticService::Get();
    if (s == nullptr) return;
    HapticDevice& device = s->output();
    // An unsupported preset is dropped without a log line, and the recorder keeps no entry when
    // told it lacks support.
    if (!device.supportsHaptics()) return;
    device.Play(preset);
}

bool Haptics::SupportsHaptics() {
    HapticState* s = HapticService::Get();
    return s != nullptr && s->output().supportsHaptics();
}

void Haptics::UseDevice(HapticDevice* device) {
    // Only the pointer is stored; nothing is opened or closed here.
    if (HapticState* s = HapticService::Get()) s->device = device;
}

HapticLog& Haptics::log() {
    static HapticLog idle;  // between boots: nothing is played there
    HapticState* s = HapticService::Get();
    return s != nullptr ? s->recorder : idle;
}
