#pragma once
// Sound out through SDL's audio queue. The mixer pushes each frame's interval from the main
// thread; the queue is kept short (about a tenth of a second) so that sound follows the picture
// even after a stall. When no output device opens, the device falls back to SDL's dummy driver
// and says so once, so the game runs and times its sounds the same without a sound card.
#include <cstdint>

#include "platform/audio/AudioDevice.h"

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override { Close(); }
    bool Open(const AudioFormat& wanted) override;
    void Close() override;
    AudioFormat format() const override { return format_; }
    bool wantsSamples() const override { return device_ != 0; }
    void Submit(std::span<const float> interleaved) override;

    bool onDummyDriver() const { return dummy_; }

private:
    bool OpenOn(const AudioFormat& wanted);

    uint32_t device_ = 0;
    AudioFormat format_;
    bool dummy_ = false;
};
