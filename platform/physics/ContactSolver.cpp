// Contact solver: soft contacts in substeps (see the overview in PhysicsWorld.h), the contact
// pass in the widest form of lanes the processor runs (Lanes.h, ContactPass.h).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <xmmintrin.h>  // the floating-point mode, which the scalar form uses too
#endif

#include "platform/physics/internal/ContactPass.h"
#include "platform/physics/internal/PhysicsWorld.h"

namespace detail {

namespace {

// A settled crowd's velocities and impulses fade towards zero, into the tiny (denormal) floats
// that processors handle a hundred times slower than others; the solver treats them as zero,
// on every processor alike (so that every form of the pass gives the same numbers).
class FlushDenormals {
public:
#if defined(__SSE2__)
    FlushDenormals() : saved_(_mm_getcsr()) {
        _mm_setcsr(saved_ | 0x8040u);
    }  // FTZ | DAZ
    ~FlushDenormals() {
        _mm_setcsr(saved_);
    }

private:
    unsigned saved_;
#elif defined(__aarch64__)
    FlushDenormals() {
        __asm__ __volatile__("mrs %0, fpcr" : "=r"(saved_));
        const uint64_t flush = saved_ | (uint64_t{1} << 24);  // FZ
        __asm__ __volatile__("msr fpcr, %0" : : "r"(flush));
    }
    ~FlushDenormals() {
        __asm__ __volatile__("msr fpcr, %0" : : "r"(saved_));
    }

private:
    uint64_t saved_;
#endif
};

using namespace STICKFOLK_LANES_ISA;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The forms of the pass.

bool LanesFormRuns(LanesForm form) {
    switch (form) {
        case LanesForm::Scalar:
            return true;
        case LanesForm::Sse2:
#if defined(STICKFOLK_LANES_SSE2)
            return true;
#else
            return false;
#endif
        case LanesForm::Neon:
#if defined(STICKFOLK_LANES_NEON)
            return true;
#else
            return false;
#endif
        case LanesForm::Avx2: {
#if defined(STICKFOLK_HAVE_AVX2_PASS)
            static const bool supported = __builtin_cpu_supports("avx2");  // asked once
            return supported;
#else
            return false;
#endif
        }
    }
    return false;
}

LanesForm BestLanesForm() {
    if (LanesFormRuns(LanesForm::Avx2)) return LanesForm::Avx2;
    if (LanesFormRuns(LanesForm::Sse2)) return LanesForm::Sse2;
    if (LanesFormRuns(LanesForm::Neon)) return LanesForm::Neon;
    return LanesForm::Scalar;
}

const ContactPasses& PassesOf(LanesForm form) {
    switch (form) {
        case LanesForm::Scalar:
            break;
        case LanesForm::Sse2:
#if defined(STICKFOLK_LANES_SSE2)
            return kContactPasses<Sse2Lanes>;
#else
            break;
#endif
        case LanesForm::Neon:
#if defined(STICKFOLK_LANES_NEON)
            return kContactPasses<NeonLanes>;
#else
            break;
#endif
        case LanesForm::Avx2:
#if defined(STICKFOLK_HAVE_AVX2_PASS)
            return Avx2ContactPasses();
#else
            break;
#endif
    }
    return kContactPasses<ScalarLanes>;
}

const char* LanesFormName(LanesForm form) {
    switch (form) {
        case LanesForm::Scalar:
            return "scalar";
        case LanesForm::Sse2:
            return "SSE2";
        case LanesForm::Avx2:
            return "AVX2";
        case LanesForm::Neon:
            return "NEON";
    }
    return "?";
}

// ---------------------------------------------------------------------------------------------
// The solver.

int PhysicsWorld::ChooseSubsteps(float dt) {
    // Soft contacts sink under load by force / (mass * stiffness^2), and a substep h allows a
    // stiffness up to pi / (2 h): enough substeps that the worst-loaded contact, the share of
    // its load it carries as a preload aside (see Solve), sinks about kTargetSinkage of its
    // size. Changing the stiffness moves a crowd (a stiffer spring pushes out what a softer one
    // let sink), so the load it is chosen for rises at once but fades slowly, and the count
    // follows it smoothly.
    float worst = 0.0f;
    for (const StepBuffer<ContactCold>& cold : colouredCold_) {
        for (size_t i = 0; i < cold.size(); ++i)
            worst = std::max(worst, cold[i].force * cold[i].loadScale);
    }
    load_ = std::max(worst * (1.0f - kMaxPreload), load_ * kLoadMemory);
    const float omega = std::sqrt(load_ / kTargetSinkage);
    const float wanted = std::ceil(omega * dt / kOmegaH);
    int needed = kMinSubsteps;
    if (wanted >= static_cast<float>(kMaxSubsteps)) {
        needed = kMaxSubsteps;
    } else if (wanted > static_cast<float>(kMinSubsteps)) {
        needed = static_cast<int>(wanted);
    }
    // Up at once; down by one when two fewer would do, or when one fewer has done for a while.
    // Holding a spare substep for good after a peak would make the count depend on how the pile
    // happened to settle, not on its load; dropping it at the first chance makes it flicker.
    if (needed >= substeps_) {
        substeps_ = needed;
        calmSteps_ = 0;
    } else if (needed < substeps_ - 1 || ++calmSteps_ >= kSubstepDropSteps) {
        --substeps_;
        calmSteps_ = 0;
    }
    return substeps_;
}

void PhysicsWorld::Solve(float dt) {
    const FlushDenormals flush;
    const size_t n = bodies_.size();
    SolverBody* const bodies = solverBodies_.data();
    SolverExtra* const extra = solverExtra_.data();
    const int substeps = ChooseSubsteps(dt);
    stats_.substeps = static_cast<uint32_t>(substeps);
    const float h = dt / static_cast<float>(substeps);
    const float invH = 1.0f / h;
    // The contact spring: as stiff as the substep allows, heavily damped so that it never rings.
    const float omega = kOmegaH / h;
    const float a1 = 2.0f * kContactDamping + h * omega;
    const float a2 = h * omega * a1;
    const float a3 = 1.0f / (1.0f + a2);
    const float biasRate = omega / a1, massScale = a2 * a3, impulseScale = a3;
    const float keep = 1.0f - impulseScale;  // of an impulse, what the spring keeps
    for (size_t i = 0; i <= n; ++i) {
        SolverExtra& x = extra[i];
        x.damping = 1.0f / (1.0f + x.damping * h);
        x.px = x.py = x.pz = 0.0f;
    }
    // Last step's forces are the first guess of every substep: each substep starts by giving
    // the bodies the impulses that the contacts ended the previous substep with.
    // The spring holds a load (force per mass factor and size) up to `held` sinking at most
    // kTargetSinkage. A contact that carried more keeps that much more of its impulse from
    // substep to substep, a preload (at most kMaxPreload of its load, see ChooseSubsteps): it
    // sinks as if it carried only `held`.
    const float held = omega * omega * kTargetSinkage;
    for (int k = 0; k < kLists; ++k) {
        auto& list = coloured_[k];
        auto& cold = colouredCold_[k];
        springKeep_[k].resize(list.size());
        stepImpulse_[k].resize(list.size());
        float* keeps = springKeep_[k].data();
        float* sums = stepImpulse_[k].data();
        for (size_t i = 0; i < list.size(); ++i) {
            Contact& c = list[i];
            const float load = cold[i].force * cold[i].loadScale;
            keeps[i] = load > held ? 1.0f - held / load * impulseScale : keep;
            c.impulse = cold[i].force * h;
            sums[i] = 0.0f;
            SolverExtra& xa = extra[c.a];
            SolverExtra& xb = extra[c.b];  // nothing reads the push of an immovable body
            xa.px -= c.nx * c.impulse;
            xa.py -= c.ny * c.impulse;
            xa.pz -= c.nz * c.impulse;
            xb.px += c.nx * c.impulse;
            xb.py += c.ny * c.impulse;
            xb.pz += c.nz * c.impulse;
        }
    }
    // Moving pairs colour by colour, then the contacts with immovable things; the last list of
    // each kind one by one, since its contacts may share a body.
    const ContactPasses& wide = PassesOf(lanes_);
    const ContactPasses& single = PassesOf(LanesForm::Scalar);
    stats_.lanes = lanes_;
    const PassTuning tuning{biasRate, invH, massScale, kMaxPushSpeed};
    auto passes = [&](bool soft) {
        for (int k = 0; k < kLists; ++k) {
            auto& list = coloured_[k];
            if (list.empty()) continue;
            Contact* begin = list.data();
            Contact* const end = begin + list.size();
            float* const sums = stepImpulse_[k].data();
            const float* const keeps = springKeep_[k].data();
            const bool twoSided = k < kColours;
            const bool oneByOne = k == kColours - 1 || k == kLists - 1;
            if (!oneByOne)
                begin = wide.pass[twoSided][soft](begin, end, sums, keeps, bodies, tuning);
            const ptrdiff_t done = begin - list.data();
            single.pass[twoSided][soft](begin, end, sums + done, keeps + done, bodies, tuning);
        }
    };
    // The velocity each body had before its contacts acted in the substep: what they gave it
    // is the rest of its velocity at the end, the same as summing the impulses they ended with.
    for (size_t i = 0; i < n; ++i) {
        SolverBody& b = bodies[i];
        SolverExtra& x = extra[i];
        x.px = b.vx - b.w * x.px;
        x.py = b.vy - b.w * x.py;
        x.pz = b.vz - b.w * x.pz;
    }
    for (int sub = 0; sub < substeps; ++sub) {
        for (size_t i = 0; i < n; ++i) {
            SolverBody& b = bodies[i];
            SolverExtra& x = extra[i];
            // What the contacts gave in the last substep, they give again.
            const float cx = b.vx - x.px, cy = b.vy - x.py, cz = b.vz - x.pz;
            b.vx = (b.vx + x.gx * h) * x.damping;
            b.vy = (b.vy + x.gy * h) * x.damping;
            b.vz = (b.vz + x.gz * h) * x.damping;
            x.px = b.vx;
            x.py = b.vy;
            x.pz = b.vz;
            b.vx += cx;
            b.vy += cy;
            b.vz += cz;
            if (b.frozen != 0) b.KeepFrozen();
        }
        passes(true);
        for (size_t i = 0; i <= n; ++i) {
            SolverBody& b = bodies[i];
            b.dx += b.vx * h;
            b.dy += b.vy * h;
            b.dz += b.vz * h;
        }
        passes(false);
    }
    for (int k = 0; k < kLists; ++k) {
        auto& list = coloured_[k];
        auto& cold = colouredCold_[k];
        for (size_t i = 0; i < list.size(); ++i)
            cold[i].force = list[i].impulse * invH;
    }
}

}  // namespace detail
