#include "Effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "Dsp.h"

namespace sfx {
namespace {

// A bell-like note: a sine with a quieter inharmonic partial that dies first.
void Bell(Buffer& b, double at, double f, double level, double decay) {
    Tone(b, at, decay * 6.0, Wave::Sine, Hz(f),
         [=](double t) { return level * Percussive(t, 0.002, decay); });
    Tone(b, at, decay * 3.0, Wave::Sine, Hz(f * 2.76),
         [=](double t) { return level * 0.3 * Percussive(t, 0.001, decay * 0.4); });
}

// A coin: two bright, slightly detuned partials and a glassy overtone, very short.
void Clink(Buffer& b, double at, double f, double level) {
    Tone(b, at, 0.35, Wave::Sine, Hz(f),
         [=](double t) { return level * Percussive(t, 0.001, 0.07); });
    Tone(b, at, 0.3, Wave::Sine, Hz(f * 1.503),
         [=](double t) { return level * 0.6 * Percussive(t, 0.001, 0.05); });
    Tone(b, at, 0.2, Wave::Sine, Hz(f * 2.71),
         [=](double t) { return level * 0.25 * Percussive(t, 0.0005, 0.025); });
}

// A brassy note: a saw through a low-pass, with a soft attack and release.
void Brass(Buffer& b, double at, double hold, double f, double level, double vibrato = 0.0) {
    const double release = 0.08;
    Buffer note(hold + 0.03 + release);
    Tone(
        note, 0.0, note.seconds(), Wave::Saw,
        [=](double t) {
            return f * (1.0 + vibrato * std::sin(kTau * 5.5 * t) * std::min(t / 0.2, 1.0));
        },
        [=](double t) { return level * Held(t, 0.03, hold, release); });
    Biquad lp = Biquad::LowPass(f * 4.0, 0.8);
    const long first = SampleAt(at);
    for (size_t i = 0; i < note.size(); ++i)
        b.Add(first + static_cast<long>(i), lp(note.samples[i]));
}

// A drum: a sine whose pitch drops fast, with a noise attack.
void Drum(Buffer& b, double at, double from, double to, double decay, double level, Noise& noise,
          double noiseLevel, double noiseCutoff) {
    Tone(b, at, decay * 6.0, Wave::Sine, Glide(from, to, decay * 0.8),
         [=](double t) { return level * Percussive(t, 0.001, decay); });
    NoiseBurst(b, at, decay * 3.0, noise, Biquad::LowPass(noiseCutoff),
               [=](double t) { return noiseLevel * Percussive(t, 0.0005, decay * 0.3); });
}

std::vector<double> GateGrow() {
    // A rising major arpeggio with a shimmer on top: the crowd got bigger.
    Buffer b(0.7);
    const std::array<int, 4> notes = {72, 76, 79, 84};
    for (size_t i = 0; i < notes.size(); ++i)
        Bell(b, 0.07 * static_cast<double>(i), Note(notes[i]), 0.5,
             0.12 + 0.03 * static_cast<double>(i));
    Tone(b, 0.0, 0.45, Wave::Triangle, Glide(Note(84), Note(96), 0.4),
         [](double t) { return 0.08 * Held(t, 0.05, 0.2, 0.2); });
    return b.samples;
}

std::vector<double> UnitDie() {
    // A soft, low pop: a quick downward blip with a muffled puff.
    Buffer b(0.14);
    Noise noise(11);
    Tone(b, 0.0, 0.14, Wave::Sine, Glide(620.0, 140.0, 0.06),
         [](double t) { return 0.8 * Percussive(t, 0.002, 0.028); });
    NoiseBurst(b, 0.0, 0.05, noise, Biquad::LowPass(1200.0),
               [](double t) { return 0.3 * Percussive(t, 0.001, 0.008); });
    return b.samples;
}

std::vector<double> RunStep() {
    // A footstep: a dull thud and a little scuff of grit.
    Buffer b(0.25);
    Noise noise(23);
    Tone(b, 0.0, 0.25, Wave::Sine, Glide(120.0, 55.0, 0.05),
         [](double t) { return 0.9 * Percussive(t, 0.002, 0.045); });
    NoiseBurst(b, 0.0, 0.12, noise, Biquad::LowPass(900.0),
               [](double t) { return 0.5 * Percussive(t, 0.001, 0.025); });
    NoiseBurst(b, 0.015, 0.08, noise, Biquad::BandPass(2500.0, 1.5),
               [](double t) { return 0.12 * Percussive(t, 0.005, 0.02); });
    return b.samples;
}

std::vector<double> ArrowFly() {
    // A bow: the string twangs, and the arrow hisses away.
    Buffer b(0.5);
    Noise noise(37);
    Pluck(b, 0.0, 0.5, 165.0, 0.8, 0.994, 0.6, noise);
    Pluck(b, 0.0, 0.3, 330.5, 0.25, 0.99, 0.8, noise);
    Biquad band = Biquad::BandPass(2000.0, 2.0);
    const long first = SampleAt(0.02);
    const long count = SampleAt(0.3);
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        band.TuneBandPass(2000.0 + 9000.0 * t, 2.0);
        b.Add(first + i, band(noise.White()) * 0.35 * std::sin(std::numbers::pi * t / 0.3));
    }
    return b.samples;
}

std::vector<double> ChangeToArrow() {
    // A whoosh: air swept up and back down through a band-pass.
    Buffer b(0.65);
    Noise noise(41);
    Biquad band = Biquad::BandPass(300.0, 1.2);
    const double length = b.seconds();
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double x = t / length;
        band.TuneBandPass(300.0 + 2800.0 * std::sin(std::numbers::pi * std::pow(x, 0.8)), 1.2);
        const double swell = std::pow(std::sin(std::numbers::pi * x), 2.0);
        b.samples[i] += band(noise.White()) * swell;
    }
    // A metallic ring at the end: the bows come out.
    Bell(b, 0.42, 1760.0, 0.12, 0.06);
    return b.samples;
}

std::vector<double> Jump() {
    // A boing: a spring's wobbling pitch that climbs.
    Buffer b(0.5);
    Tone(
        b, 0.0, 0.5, Wave::Triangle,
        [](double t) {
            return 180.0 * (1.0 + 1.6 * t / 0.5) *
                   (1.0 + 0.18 * std::sin(kTau * 16.0 * t) * std::exp(-t / 0.25));
        },
        [](double t) { return 0.7 * Percussive(t, 0.004, 0.18); });
    Tone(b, 0.0, 0.4, Wave::Sine, Glide(90.0, 200.0, 0.3),
         [](double t) { return 0.3 * Percussive(t, 0.004, 0.1); });
    return b.samples;
}

std::vector<double> BossHit() {
    // A heavy thump with a gritty crunch, slightly overdriven.
    Buffer b(0.65);
    Noise noise(53);
    Drum(b, 0.0, 95.0, 32.0, 0.16, 1.0, noise, 0.7, 500.0);
    NoiseBurst(b, 0.0, 0.15, noise, Biquad::BandPass(1500.0, 0.9),
               [](double t) { return 0.35 * Percussive(t, 0.001, 0.03); });
    for (double& s : b.samples)
        s = std::tanh(1.8 * s);
    return b.samples;
}

std::vector<double> ObstacleButton() {
    // A floor switch: click, a clunk, then a short rising "on" tone.
    Buffer b(0.32);
    Noise noise(61);
    NoiseBurst(b, 0.0, 0.006, noise, Biquad::HighPass(3000.0), [](double) { return 0.6; });
    Tone(b, 0.01, 0.12, Wave::Square, Glide(220.0, 160.0, 0.05),
         [](double t) { return 0.25 * Percussive(t, 0.001, 0.03); });
    Tone(b, 0.08, 0.22, Wave::Triangle, Glide(420.0, 840.0, 0.12),
         [](double t) { return 0.4 * Held(t, 0.01, 0.1, 0.08); });
    return b.samples;
}

std::vector<double> HitWood() {
    // A plank cracking: a sharp noise crack over hollow wooden modes, and a splinter after.
    Buffer b(0.38);
    Noise noise(71);
    for (double at : {0.0, 0.035}) {
        const double level = at == 0.0 ? 1.0 : 0.45;
        NoiseBurst(b, at, 0.08, noise, Biquad::BandPass(1300.0, 1.8),
                   [=](double t) { return level * 1.2 * Percussive(t, 0.0005, 0.012); });
        const std::array<double, 3> modes = {410.0, 960.0, 1620.0};
        for (size_t i = 0; i < modes.size(); ++i) {
            const double decay = 0.07 / static_cast<double>(i + 1);
            Tone(b, at, decay * 6.0, Wave::Sine, Hz(modes[i] * (at == 0.0 ? 1.0 : 1.08)),
                 [=](double t) { return level * 0.35 * Percussive(t, 0.0005, decay); });
        }
    }
    return b.samples;
}

std::vector<double> CoinReward() {
    // A shower of coins: many clinks at scattered times and pitches, thinning out.
    Buffer b(1.25);
    Noise noise(83);
    for (int i = 0; i < 14; ++i) {
        const double at =
            0.9 * std::pow(static_cast<double>(i) / 14.0, 1.3) + noise.Range(0.0, 0.03);
        Clink(b, at, noise.Range(2200.0, 3400.0), 0.35 * (1.0 - 0.03 * i));
    }
    return b.samples;
}

std::vector<double> CoinFly() {
    // One coin landing in the counter: ting-ting.
    Buffer b(0.3);
    Clink(b, 0.0, 2637.0, 0.5);
    Clink(b, 0.055, 3520.0, 0.35);
    return b.samples;
}

std::vector<double> OnStair() {
    // A gentle ding when a step lights up.
    Buffer b(0.45);
    Tone(b, 0.0, 0.45, Wave::Sine, Hz(Note(81)),
         [](double t) { return 0.6 * Percussive(t, 0.006, 0.1); });
    Tone(b, 0.0, 0.3, Wave::Sine, Hz(Note(93)),
         [](double t) { return 0.15 * Percussive(t, 0.004, 0.05); });
    return b.samples;
}

std::vector<double> TreasureWin() {
    // A sparkle: glittering grains on a pentatonic scale and a rising glissando under them.
    Buffer b(1.05);
    Noise noise(97);
    const std::array<int, 5> scale = {0, 2, 4, 7, 9};
    for (int i = 0; i < 28; ++i) {
        const double at = 0.85 * static_cast<double>(i) / 28.0 + noise.Range(0.0, 0.02);
        const int note =
            84 + scale[noise.Bits() % scale.size()] + 12 * static_cast<int>(noise.Bits() % 2);
        Tone(b, at, 0.2, Wave::Sine, Hz(Note(note)),
             [](double t) { return 0.22 * Percussive(t, 0.002, 0.04); });
    }
    Tone(b, 0.0, 0.8, Wave::Triangle, Glide(Note(72), Note(96), 0.7),
         [](double t) { return 0.12 * Held(t, 0.05, 0.55, 0.2); });
    return b.samples;
}

std::vector<double> OpenTreasure() {
    // A lid creaks open, then a bright chord swells out of the chest.
    Buffer b(1.3);
    Noise noise(101);
    Buffer creak(0.35);
    Tone(
        creak, 0.0, 0.35, Wave::Saw,
        [](double t) { return 85.0 + 30.0 * t + 12.0 * std::sin(kTau * 23.0 * t); },
        [](double t) { return 0.5 * Held(t, 0.03, 0.25, 0.07); });
    Biquad body = Biquad::BandPass(900.0, 3.0);
    for (size_t i = 0; i < creak.size(); ++i)
        b.Add(static_cast<long>(i), body(creak.samples[i]) * 2.0);
    const std::array<int, 4> chord = {72, 76, 79, 84};
    for (size_t i = 0; i < chord.size(); ++i) {
        Tone(b, 0.3 + 0.02 * static_cast<double>(i), 0.95, Wave::Triangle, Hz(Note(chord[i])),
             [](double t) {
                 return 0.16 * Held(t, 0.08, 0.45, 0.4) * (1.0 + 0.25 * std::sin(kTau * 7.0 * t));
             });
    }
    for (int i = 0; i < 10; ++i)
        Bell(b, 0.35 + 0.07 * i + noise.Range(0.0, 0.02), Note(96 + (i % 3) * 4), 0.08, 0.05);
    return b.samples;
}

std::vector<double> Win() {
    // A short fanfare up to a held major chord.
    Buffer b(1.6);
    const std::array<int, 4> run = {67, 72, 76, 79};
    for (size_t i = 0; i < run.size(); ++i)
        Brass(b, 0.12 * static_cast<double>(i), 0.08, Note(run[i]), 0.45);
    for (int note : {72, 76, 79, 84})
        Brass(b, 0.5, 0.85, Note(note), 0.22, 0.006);
    Bell(b, 0.5, Note(96), 0.15, 0.2);
    return b.samples;
}

std::vector<double> Lose() {
    // A descending, deflating phrase that sags at the end.
    Buffer b(1.7);
    const std::array<int, 4> fall = {67, 66, 65, 64};
    for (size_t i = 0; i < fall.size(); ++i) {
        const bool last = i + 1 == fall.size();
        Brass(b, 0.32 * static_cast<double>(i), last ? 0.55 : 0.22, Note(fall[i]) * 0.5, 0.55,
              last ? 0.03 : 0.0);
    }
    Tone(b, 0.96, 0.7, Wave::Sine, Glide(Note(52), Note(45), 0.6),
         [](double t) { return 0.2 * Held(t, 0.05, 0.4, 0.25); });
    return b.samples;
}

std::vector<double> BossWin() {
    // A triumphant fanfare with timpani and a cymbal wash: the boss is down.
    Buffer b(1.9);
    Noise noise(113);
    for (int i = 0; i < 3; ++i)
        Brass(b, 0.1 * i, 0.05, Note(74), 0.4);
    Brass(b, 0.3, 0.18, Note(81), 0.45);
    Brass(b, 0.52, 0.12, Note(79), 0.4);
    for (int note : {74, 78, 81, 86})
        Brass(b, 0.7, 1.0, Note(note), 0.2, 0.007);
    for (double at : {0.0, 0.3, 0.7})
        Drum(b, at, 110.0, 70.0, 0.2, 0.6, noise, 0.2, 400.0);
    NoiseBurst(b, 0.7, 1.15, noise, Biquad::HighPass(5000.0),
               [](double t) { return 0.25 * Percussive(t, 0.003, 0.35); });
    return b.samples;
}

std::vector<double> Firework() {
    // A rocket bursts: a deep boom of noise, then crackle that scatters and fades.
    Buffer b(1.5);
    Noise noise(127);
    NoiseBurst(b, 0.0, 0.9, noise, Biquad::LowPass(700.0),
               [](double t) { return 1.0 * Percussive(t, 0.004, 0.18); });
    Tone(b, 0.0, 0.8, Wave::Sine, Glide(80.0, 40.0, 0.3),
         [](double t) { return 0.6 * Percussive(t, 0.003, 0.15); });
    for (int i = 0; i < 90; ++i) {
        const double at = 0.12 + 1.2 * std::pow(noise.Uniform(), 1.6);
        const double level = noise.Range(0.2, 0.6) * (1.0 - (at - 0.12) / 1.3);
        NoiseBurst(b, at, 0.004, noise, Biquad::HighPass(noise.Range(2500.0, 6000.0)),
                   [=](double t) { return level * Percussive(t, 0.0002, 0.0012); });
    }
    return b.samples;
}

std::vector<double> CollectHuman() {
    // A short bright blip; the stair plays it higher at every step.
    Buffer b(0.18);
    Tone(b, 0.0, 0.18, Wave::Triangle, Glide(Note(72), Note(79), 0.04),
         [](double t) { return 0.6 * Percussive(t, 0.002, 0.04); });
    Tone(b, 0.0, 0.12, Wave::Sine, Glide(Note(84), Note(91), 0.04),
         [](double t) { return 0.25 * Percussive(t, 0.002, 0.03); });
    return b.samples;
}

std::vector<double> ButtonClick() {
    // A crisp interface click.
    Buffer b(0.08);
    Noise noise(131);
    NoiseBurst(b, 0.0, 0.004, noise, Biquad::HighPass(4000.0), [](double) { return 0.5; });
    Tone(b, 0.0, 0.06, Wave::Sine, Glide(1800.0, 1300.0, 0.015),
         [](double t) { return 0.6 * Percussive(t, 0.0005, 0.009); });
    return b.samples;
}

std::vector<double> PrizePanel() {
    // A tick and a bright ding: short enough to repeat as the prize wheel turns.
    Buffer b(0.35);
    Noise noise(137);
    NoiseBurst(b, 0.0, 0.003, noise, Biquad::HighPass(2500.0), [](double) { return 0.4; });
    Bell(b, 0.005, Note(79), 0.45, 0.07);
    Bell(b, 0.005, Note(86), 0.2, 0.05);
    return b.samples;
}

std::vector<double> FightBossLoop() {
    // A bar of war drums at 120 beats a minute on a sixteenth grid, ending in a tom fill that
    // leads back to the first beat; tails wrap into the next round, so the loop has no seam.
    constexpr double kStep = 60.0 / 120.0 / 4.0;  // a sixteenth
    Buffer b(16 * kStep, true);
    Noise noise(149);
    for (int s : {0, 3, 8, 10})
        Drum(b, s * kStep, 140.0, 48.0, 0.13, 0.9, noise, 0.3, 600.0);
    for (int s : {4, 12}) {
        Drum(b, s * kStep, 220.0, 170.0, 0.06, 0.35, noise, 0.0, 1000.0);
        NoiseBurst(b, s * kStep, 0.25, noise, Biquad::BandPass(1900.0, 0.8),
                   [](double t) { return 0.6 * Percussive(t, 0.001, 0.05); });
    }
    for (int s = 0; s < 16; s += 2) {
        const double level = s % 4 == 0 ? 0.22 : 0.14;
        NoiseBurst(b, s * kStep, 0.06, noise, Biquad::HighPass(7000.0),
                   [=](double t) { return level * Percussive(t, 0.0005, 0.012); });
    }
    for (int s : {13, 14, 15})
        Drum(b, s * kStep, 180.0 - 25.0 * (s - 13), 90.0, 0.09, 0.55, noise, 0.2, 800.0);
    return b.samples;
}

const std::array<Effect, 22> kEffects = {{
    {"FightBossLoop", "boss-fight drum loop, one 2 s bar, seamless", true, 0.8f, FightBossLoop},
    {"RunStep", "footstep thud of the running crowd", false, 0.7f, RunStep},
    {"GateGrow", "rising chime when the crowd grows", false, 0.8f, GateGrow},
    {"UnitDie", "soft pop of a stickman dying", false, 0.7f, UnitDie},
    {"ArrowFly", "bow twang and arrow hiss", false, 0.8f, ArrowFly},
    {"ChangeToArrow", "whoosh as the crowd turns archers", false, 0.8f, ChangeToArrow},
    {"Jump", "boing of a jump pad", false, 0.8f, Jump},
    {"BossHit", "heavy thump of a boss hit", false, 0.9f, BossHit},
    {"ObstacleButton", "floor button clicking on", false, 0.8f, ObstacleButton},
    {"HitWood", "wooden box cracking", false, 0.85f, HitWood},
    {"CoinReward", "shower of coins", false, 0.8f, CoinReward},
    {"CoinFly", "one coin into the counter", false, 0.7f, CoinFly},
    {"OnStair", "ding of a lit stair step", false, 0.7f, OnStair},
    {"TreasureWin", "sparkle on the way to the chest", false, 0.8f, TreasureWin},
    {"OpenTreasure", "chest creaking open with a chord", false, 0.85f, OpenTreasure},
    {"Win", "win fanfare", false, 0.85f, Win},
    {"Lose", "descending lose phrase", false, 0.85f, Lose},
    {"BossWin", "boss-win fanfare with drums", false, 0.9f, BossWin},
    {"Firework", "firework burst and crackle", false, 0.9f, Firework},
    {"CollectHuman", "blip of the pyramid passing a step", false, 0.7f, CollectHuman},
    {"ButtonClick", "interface click", false, 0.6f, ButtonClick},
    {"PrizePanel", "tick and ding of the prize panel", false, 0.75f, PrizePanel},
}};

}  // namespace

std::span<const Effect> Effects() {
    return kEffects;
}

std::vector<int16_t> Finish(const Effect& effect, std::vector<double> mix) {
    double peak = 0.0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    const double gain = peak > 0.0 ? static_cast<double>(effect.peak) / peak : 0.0;
    // The fade-in is kept to half a millisecond so that it rounds off a click without blunting
    // the attack that most of these effects are about.
    const size_t fadeIn = effect.loop ? 0 : std::min<size_t>(mix.size() / 8, kSampleRate / 2000);
    const size_t fadeOut =
        effect.loop ? 0 : std::min<size_t>(mix.size() / 4, kSampleRate * 4 / 1000);
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        double s = mix[i] * gain;
        if (i < fadeIn) s *= static_cast<double>(i) / static_cast<double>(fadeIn);
        if (const size_t left = mix.size() - 1 - i; left < fadeOut)
            s *= static_cast<double>(left) / static_cast<double>(fadeOut);
        out[i] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
    }
    return out;
}

}  // namespace sfx
