/*
 * Checks where a played haptic preset ends up: in the recorder's log by default, or in a device
 * handed to Haptics::UseDevice. The first test steps the headless engine between calls, reads the
 * log back, then turns vibration off and reboots. The second swaps a device in and out and
 * compares what it and the recorder received.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/Haptics.h"
#include "platform/backends/headless/EngineHarness.h"
#include "platform/core/Time.h"

namespace {

TEST(HapticsTest, RecorderKeepsPresetsWithTheirTimeAndHonoursTheCapabilitySwitch) {
    EngineHarness h;
    EXPECT_TRUE(Haptics::SupportsHaptics());
    h.Step(3, 0.1f);
    Haptics::Play(HapticPreset::Selection);
    Time::SetTimeScale(0.0f);  // a frozen game still buzzes: the record is in real time
    h.Step(2, 0.1f);
    Haptics::Play(HapticPreset::RigidImpact);

    const auto& entries = Haptics::log().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].preset, HapticPreset::Selection);
    // Three steps of 0.1 s come before the first preset and two more before the second, giving 0.3
    // and 0.5; scaled time would have stopped at 0.3.
    EXPECT_NEAR(entries[0].time, 0.3, 1e-6);
    EXPECT_EQ(entries[0].frame, 3);
    EXPECT_EQ(entries[1].preset, HapticPreset::RigidImpact);
    EXPECT_NEAR(entries[1].time, 0.5, 1e-6);

    Haptics::log().SetSupportsHaptics(false);
    EXPECT_FALSE(Haptics::SupportsHaptics());
    Haptics::Play(HapticPreset::Failure);
    EXPECT_EQ(Haptics::log().Count(HapticPreset::Failure), 0);

    // 42 lies outside the enum, and the complaint is logged even while vibration is switched off.
    Haptics::Play(static_cast<HapticPreset>(42));
    EXPECT_TRUE(h.Logged("there is no haptic preset 42"));

    // The next boot starts from a fresh recorder that can vibrate.
    h.Restart();
    EXPECT_TRUE(Haptics::SupportsHaptics());
    EXPECT_TRUE(Haptics::log().entries().empty());
}

TEST(HapticsTest, ABackendDeviceReceivesThePresetsInsteadOfTheRecorder) {
    struct Rumble : HapticDevice {
        bool supportsHaptics() const override { return true; }
        void Play(HapticPreset preset) override { played.push_back(preset); }
        std::vector<HapticPreset> played;
    } rumble;  // before the harness: the boot holds a pointer to it
    EngineHarness h;
    Haptics::UseDevice(&rumble);
    Haptics::Play(HapticPreset::Success);
    Haptics::Play(HapticPreset::LightImpact);
    EXPECT_EQ(rumble.played,
              (std::vector<HapticPreset>{HapticPreset::Success, HapticPreset::LightImpact}));
    EXPECT_TRUE(Haptics::log().entries().empty());

    // A null device hands the presets back to the recorder, so rumble stays at two.
    Haptics::UseDevice(nullptr);
    Haptics::Play(HapticPreset::Warning);
    EXPECT_EQ(Haptics::log().Count(HapticPreset::Warning), 1);
    EXPECT_EQ(rumble.played.size(), 2u);
}

}  // namespace
