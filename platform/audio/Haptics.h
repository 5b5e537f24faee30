#pragma once
// Short vibration patterns by preset, the way phone haptics libraries offer them.
//
// The device behind them is per boot: a backend hands in its own (mapping presets to rumble or
// the phone's feedback generator) with UseDevice; without one, the headless recorder keeps every
// preset played with the time, for tests, and answers the capability test as it is told (yes by
// default). On a device without haptics, Play does nothing.
#include <string_view>
#include <vector>

enum class HapticPreset {
    Selection,
    Success,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    Warning
};

const char* HapticPresetName(HapticPreset preset);

class HapticDevice {
public:
    virtual ~HapticDevice() = default;
    // Whether the device can play the presets as distinct patterns.
    virtual bool supportsHaptics() const = 0;
    virtual void Play(HapticPreset preset) = 0;
};

class HapticLog final : public HapticDevice {
public:
    struct Entry {
        HapticPreset preset;
        double time;  // real seconds since start-up
        int frame;
    };

    bool supportsHaptics() const override { return supports_; }
    void Play(HapticPreset preset) override;

    void SetSupportsHaptics(bool supports) { supports_ = supports; }
    const std::vector<Entry>& entries() const { return entries_; }
    int Count(HapticPreset preset) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    bool supports_ = true;
};

class Haptics {
public:
    // Plays the preset on this boot's device; an unknown preset value is logged and ignored.
    static void Play(HapticPreset preset);
    static bool SupportsHaptics();

    // Not owned; it must outlive the boot or be replaced. Null goes back to the recorder.
    static void UseDevice(HapticDevice* device);
    static HapticLog& log();
};
