#pragma once
// The physics settings of one engine boot (see Physics.h): made with the defaults when first
// asked for in a boot, freed with it.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/core/BootService.h"
#include "platform/math/MathTypes.h"

namespace detail {

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t collides[32];  // bit b of collides[a]: layers a and b meet
    bool queriesHitTriggers = true;

    PhysicsSettings() { std::fill(std::begin(collides), std::end(collides), ~0u); }

    // This boot's settings, to change; null while no engine runs.
    static PhysicsSettings* Edit() { return BootService<PhysicsSettings>::Get(); }
    // This boot's settings; the defaults while no engine runs.
    static const PhysicsSettings& Read() {
        if (const PhysicsSettings* live = Edit()) return *live;
        static const PhysicsSettings defaults;
        return defaults;
    }
};

}  // namespace detail
