#pragma once
// The game's one random source.
//
// Sequences are identical on every platform and standard library for a given seed: the generator
// (xoshiro128**, seeded through splitmix64) and every mapping to floats, integers and points are
// our own and use only exactly rounded arithmetic, never std distributions or libm. Never seeded,
// it starts from std::random_device on first use. Main thread only, like the rest of the frame.
#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

class Random {
public:
    // The whole generator state, to replay a stretch of play exactly.
    struct State {
        std::array<uint32_t, 4> words{};
        friend bool operator==(const State&, const State&) = default;
    };

    static void InitState(uint32_t seed);
    static State state();
    static void SetState(const State& state);

    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform in [min, max); answers min when max <= min.
    static int Range(int min, int max);
    // Uniform in [min, max], both ends included; the bounds may come in either order.
    static float Range(float min, float max);

    // Uniform in the unit disc / ball, boundary included.
    static glm::vec2 insideUnitCircle();
    static glm::vec3 insideUnitSphere();

private:
    static uint32_t NextBits();
};
