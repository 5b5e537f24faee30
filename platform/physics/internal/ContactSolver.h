#pragma once
// What the contact solver works on: bodies and contacts as 32-byte records, and the contact pass
// in each of its forms (see Lanes.h), one of which Solve chooses (ContactSolver.cpp).
#include <cstdint>

#include "platform/math/MathTypes.h"

namespace detail {

// What the solver's passes touch, 32 bytes per body so that a crowd's bodies stay in the
// processor's nearer caches while the contacts stream past: velocity, inverse mass,
// displacement in this step, and the position axes frozen (bit per axis; their velocity is
// kept at zero, which is what an inverse mass of zero along them would do). The solver's
// loops are written out per axis, which compiles to far fewer instructions than vector types.
struct alignas(32) SolverBody {
    float vx = 0, vy = 0, vz = 0;
    float w = 0;
    float dx = 0, dy = 0, dz = 0;
    uint32_t frozen = 0;
    Vector3 velocity() const { return {vx, vy, vz}; }
    Vector3 displacement() const { return {dx, dy, dz}; }
    void SetVelocity(const Vector3& v) {
        vx = v.x;
        vy = v.y;
        vz = v.z;
    }
    // The inverse mass that a push along unit `n` meets.
    float InverseMassAlong(const Vector3& n) const {
        if (frozen == 0) return w;
        float free = 1.0f;
        if ((frozen & 1u) != 0) free -= n.x * n.x;
        if ((frozen & 2u) != 0) free -= n.y * n.y;
        if ((frozen & 4u) != 0) free -= n.z * n.z;
        return w * free;
    }
    // Always inlined: the AVX2 unit's pass calls it too, and must leave no copy of it, compiled
    // for AVX2, that the linker could take for everyone's.
    [[gnu::always_inline]] void KeepFrozen() {
        if ((frozen & 1u) != 0) vx = 0.0f;
        if ((frozen & 2u) != 0) vy = 0.0f;
        if ((frozen & 4u) != 0) vz = 0.0f;
    }
};

// What the solver reads once per substep.
struct SolverExtra {
    float gx = 0, gy = 0, gz = 0;  // gravity and forces, as an acceleration
    float damping = 0;             // the drag, then the factor of one substep
    // First the impulses the contacts start the step with; then, in each substep, the
    // velocity the body had before its contacts acted (see Solve).
    float px = 0, py = 0, pz = 0;
};

// A contact as the passes see it, 32 bytes; the rest of it lies in ContactCold at the same
// index of the parallel list.
struct Contact {
    uint32_t a, b;     // dense body indices; bodyCount is the static world
    float nx, ny, nz;  // the normal, from a towards b
    float separation;  // at the start of the step
    float impulse;     // of the current substep
    float massFactor;  // 1 / (effective inverse mass along the normal)
    Vector3 normal() const { return {nx, ny, nz}; }
};

struct ContactCold {
    float force;                    // carried from the last step; this step's at the end
    float loadScale;                // 1 / (mass factor * the size its sinkage is measured against)
    uint32_t colliderA, colliderB;  // dense, in the contact's order (a's, then b's)
    uint32_t remembered;            // index into the pairs of this step
    bool wasTouching;
};

static_assert(sizeof(Contact) == 32 && sizeof(SolverBody) == 32,
              "the passes read contacts and bodies as rows of eight floats");

// The constants of one substep's contact passes.
struct PassTuning {
    float bias;       // the spring's push per unit of overlap
    float closeRate;  // 1 / substep: a gap may close within the substep
    float softScale;  // of the contact's mass, what the spring uses
    float maxPush;    // overlaps part no faster than this
};

// One pass over contacts [begin, end) of one list; see ContactPass.h. `sums` and `keeps` run
// parallel to the contacts. A form of more than one lane stops before the last contacts that do
// not fill all its lanes and answers where it stopped; the one-lane form does them all.
using ContactPassFunction = Contact* (*)(Contact* begin, Contact* end, float* sums,
                                         const float* keeps, SolverBody* bodies,
                                         const PassTuning& tuning);

// The four passes of one form: [two-sided][soft].
struct ContactPasses {
    ContactPassFunction pass[2][2];
    int width;
};

enum class LanesForm : uint8_t { Scalar, Sse2, Avx2, Neon };

// Whether this build has the form and this processor runs it (the scalar form always).
bool LanesFormRuns(LanesForm form);
// The widest form that runs here: AVX2 where the processor has it, else SSE2 on x86-64, NEON on
// aarch64; scalar in a STICKFOLK_NO_SIMD build.
LanesForm BestLanesForm();
// The passes of a form that runs here.
const ContactPasses& PassesOf(LanesForm form);
const char* LanesFormName(LanesForm form);

#if defined(STICKFOLK_HAVE_AVX2_PASS)
// ContactPassAvx2.cpp, compiled for AVX2.
const ContactPasses& Avx2ContactPasses();
#endif

}  // namespace detail
