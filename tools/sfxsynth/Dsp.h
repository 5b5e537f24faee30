#pragma once
// The few signal pieces the effects are made of: a buffer to mix into, a seeded noise source,
// envelopes, oscillators with a gliding frequency, simple filters and a plucked string.
//
// Everything is plain double arithmetic driven by fixed seeds, so a build renders the same bytes
// every time on the same toolchain.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace sfx {

inline constexpr int kSampleRate = 22050;
inline constexpr double kTau = 2.0 * std::numbers::pi;

// A mono mix in -1..1 (before the final level), `seconds` long. With `wrap` set, sound written
// past the end comes back in at the start, so a loop's tails ring into its next round.
struct Buffer {
    explicit Buffer(double seconds, bool wrapAround = false)
        : samples(static_cast<size_t>(std::lround(seconds * kSampleRate)), 0.0), wrap(wrapAround) {}

    std::vector<double> samples;
    bool wrap;

    size_t size() const { return samples.size(); }
    double seconds() const { return static_cast<double>(size()) / kSampleRate; }

    void Add(long index, double value) {
        const long n = static_cast<long>(size());
        if (n == 0) return;
        if (wrap) {
            index %= n;
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        samples[static_cast<size_t>(index)] += value;
    }
};

inline long SampleAt(double seconds) {
    return std::lround(seconds * kSampleRate);
}

// xorshift32: white noise in -1..1 and uniform draws, from a fixed seed.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    uint32_t Bits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    double Uniform() { return static_cast<double>(Bits() >> 8) / static_cast<double>(1u << 24); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    double White() { return Uniform() * 2.0 - 1.0; }

private:
    uint32_t state_;
};

// Linear attack, then exponential decay with time constant `decay`.
inline double Percussive(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Attack, hold at full level, release: for held notes.
inline double Held(double t, double attack, double hold, double release) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    if (t < attack + hold) return 1.0;
    const double r = t - attack - hold;
    return r < release ? 1.0 - r / release : 0.0;
}

enum class Wave { Sine, Triangle, Saw, Square };

// Naive waveforms; at these levels and rates the aliasing is part of the toy character.
inline double Shape(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTau * p);
        case Wave::Triangle:
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Saw:
            return 2.0 * p - 1.0;
        case Wave::Square:
            return p < 0.5 ? 1.0 : -1.0;
    }
    return 0.0;
}

using Curve = std::function<double(double)>;  // of the time since the voice began

// One oscillator voice written into `out` from `start` for `duration` seconds: frequency and
// level follow their curves, so glides, vibrato and envelopes are all just curves.
inline void Tone(Buffer& out, double start, double duration, Wave wave, const Curve& frequency,
                 const Curve& level, double phase = 0.0) {
    const long first = SampleAt(start);
    const long count = SampleAt(duration);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out.Add(first + i, Shape(wave, phase) * level(t));
        phase += frequency(t) / kSampleRate;
    }
}

// A steady frequency, for Tone.
inline Curve Hz(double f) {
    return [f](double) { return f; };
}
// An exponential glide from `from` to `to` over `time` seconds, then steady.
inline Curve Glide(double from, double to, double time) {
    return [=](double t) { return from * std::pow(to / from, std::min(t / time, 1.0)); };
}

// RBJ biquads: the filters of noise bursts and tone colour.
class Biquad {
public:
    static Biquad LowPass(double cutoff, double q = 0.707) { return Make(cutoff, q, 0); }
    static Biquad HighPass(double cutoff, double q = 0.707) { return Make(cutoff, q, 1); }
    static Biquad BandPass(double centre, double q) { return Make(centre, q, 2); }

    // Re-tunes a band-pass in place (for sweeps), keeping its state.
    void TuneBandPass(double centre, double q) { *this = WithState(Make(centre, q, 2)); }

    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    static Biquad Make(double f, double q, int kind) {
        f = std::clamp(f, 10.0, kSampleRate * 0.45);
        const double w = kTau * f / kSampleRate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double c = std::cos(w);
        Biquad b;
        double a0 = 1.0 + alpha;
        if (kind == 0) {
            b.b0_ = (1.0 - c) / 2.0;
            b.b1_ = 1.0 - c;
            b.b2_ = (1.0 - c) / 2.0;
        } else if (kind == 1) {
            b.b0_ = (1.0 + c) / 2.0;
            b.b1_ = -(1.0 + c);
            b.b2_ = (1.0 + c) / 2.0;
        } else {
            b.b0_ = alpha;
            b.b1_ = 0.0;
            b.b2_ = -alpha;
        }
        b.a1_ = -2.0 * c;
        b.a2_ = 1.0 - alpha;
        b.b0_ /= a0;
        b.b1_ /= a0;
        b.b2_ /= a0;
        b.a1_ /= a0;
        b.a2_ /= a0;
        return b;
    }
    Biquad WithState(Biquad b) const {
        b.x1_ = x1_;
        b.x2_ = x2_;
        b.y1_ = y1_;
        b.y2_ = y2_;
        return b;
    }

    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// Filtered noise written from `start` for `duration` seconds at `level(t)`.
inline void NoiseBurst(Buffer& out, double start, double duration, Noise& noise, Biquad filter,
                       const Curve& level) {
    const long first = SampleAt(start);
    const long count = SampleAt(duration);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        out.Add(first + i, filter(noise.White()) * level(t));
    }
}

// Karplus-Strong plucked string: a noise-filled delay line averaged into itself. `damping` near 1
// rings long; `brightness` (0..1) is how much of the raw excitation is kept over its smoothing.
inline void Pluck(Buffer& out, double start, double duration, double frequency, double level,
                  double damping, double brightness, Noise& noise) {
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kSampleRate / frequency));
    std::vector<double> line(period);
    double previous = 0.0;
    for (double& s : line) {
        const double raw = noise.White();
        s = brightness * raw + (1.0 - brightness) * previous;
        previous = s;
    }
    const long first = SampleAt(start);
    const long count = SampleAt(duration);
    size_t at = 0;
    for (long i = 0; i < count; ++i) {
        const size_t next = (at + 1) % period;
        const double s = line[at];
        line[at] = damping * 0.5 * (line[at] + line[next]);
        out.Add(first + i, s * level);
        at = next;
    }
}

// Frequencies of equal-tempered notes by MIDI number (69 = A4 = 440 Hz).
inline double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace sfx
