#pragma once
// The contact pass, written once over a lanes type (Lanes.h): one, four or eight contacts of one
// colour at a time. A contact's update is a long chain of dependent operations, so several
// chains side by side keep the processor busy where one would leave it waiting; the contacts of
// one colour touch no moving body twice, so their updates are independent.
//
// One pass of the soft contact: apart, bodies may close the gap within the substep and no more.
// Overlapping (Soft), a stiff, damped spring pushes them apart; what it may add to the push that
// holds the present load is bounded, so that deep overlaps part gently while a contact in the
// middle of a crowd still carries what it must. Without Soft (the relax pass) overlaps get no
// push: the speed that undid them does not stay in the bodies, and the final impulses become the
// next substep's first guess (and are summed over the step in `sums`). Clamps and choices are
// selects: crowded contacts sit right at zero, where branches would be mispredicted half the
// time. TwoSided: both bodies move; otherwise only the first does, and the second is never
// written.
#include <cstddef>

#include "platform/physics/internal/ContactSolver.h"
#include "platform/physics/internal/Lanes.h"

namespace detail {
namespace STICKFOLK_LANES_ISA {

template <class L, bool TwoSided, bool Soft>
Contact* ContactPass(Contact* begin, Contact* end, float* sums, const float* keeps,
                     SolverBody* bodies, const PassTuning& tuning) {
    constexpr int kWidth = L::kWidth;
    constexpr size_t kSlots = static_cast<size_t>(kWidth);  // array bounds
    const L zero(0.0f), springBias(tuning.bias), closeRate(tuning.closeRate);
    const L softScale(tuning.softScale), maxPush(tuning.maxPush);
    Contact* c = begin;
    for (; end - c >= kWidth; c += kWidth, sums += kWidth, keeps += kWidth) {
        const float* rows[kSlots];
        float* a[kSlots];
        float* b[kSlots];
        for (int l = 0; l < kWidth; ++l) {
            rows[l] = reinterpret_cast<const float*>(c + l);
            a[l] = reinterpret_cast<float*>(bodies + c[l].a);
            b[l] = reinterpret_cast<float*>(bodies + c[l].b);
        }
        // Columns of the contacts (a, b, nx, ny, nz, separation, impulse, massFactor) and of
        // the bodies (vx, vy, vz, w, dx, dy, dz, frozen).
        L contact[8], ba[8], bb[8];
        LoadColumns(rows, contact);
        LoadColumns(a, ba);
        LoadColumns(b, bb);
        const L nx = contact[2], ny = contact[3], nz = contact[4];
        const L separation = contact[5], impulse = contact[6], massFactor = contact[7];
        const L sep =
            separation + ((nx * (bb[4] - ba[4]) + ny * (bb[5] - ba[5])) + nz * (bb[6] - ba[6]));
        const L vn = (nx * (bb[0] - ba[0]) + ny * (bb[1] - ba[1])) + nz * (bb[2] - ba[2]);
        L total;
        if constexpr (Soft) {
            // Inside, the spring's push, or the capped push: whichever asks less. (Capped, the
            // bias is the cap plus what holds the present impulse, which cancels the spring's
            // leak exactly.)
            const L softMass = massFactor * softScale;
            const L spring = impulse * L::Load(keeps) - softMass * (vn + springBias * sep);
            const L capped = impulse - softMass * (vn - maxPush);
            const L inside = Min(spring, capped);
            const L apart = impulse - massFactor * (vn + sep * closeRate);
            total = Max(Select(sep >= zero, apart, inside), zero);
        } else {
            total = Max(impulse - massFactor * (vn + Max(sep, zero) * closeRate), zero);
        }
        alignas(32) float totals[kSlots];
        total.Store(totals);
        for (int l = 0; l < kWidth; ++l)
            c[l].impulse = totals[l];
        const L change = total - impulse;
        const L px = nx * change, py = ny * change, pz = nz * change;
        StoreColumns(a, ba[0] - ba[3] * px, ba[1] - ba[3] * py, ba[2] - ba[3] * pz, ba[3]);
        if constexpr (TwoSided)
            StoreColumns(b, bb[0] + bb[3] * px, bb[1] + bb[3] * py, bb[2] + bb[3] * pz, bb[3]);
        // Frozen axes are rare: mended after the fact, lane by lane.
        if (AnyBits(TwoSided ? BitOr(ba[7], bb[7]) : ba[7])) {
            for (int l = 0; l < kWidth; ++l) {
                reinterpret_cast<SolverBody*>(a[l])->KeepFrozen();
                if constexpr (TwoSided) reinterpret_cast<SolverBody*>(b[l])->KeepFrozen();
            }
        }
        if constexpr (!Soft) (L::Load(sums) + total).Store(sums);
    }
    return c;
}

// The four passes of one lanes type.
template <class L>
constexpr ContactPasses kContactPasses{
    {{&ContactPass<L, false, false>, &ContactPass<L, false, true>},
     {&ContactPass<L, true, false>, &ContactPass<L, true, true>}},
    L::kWidth};

}  // namespace STICKFOLK_LANES_ISA
}  // namespace detail
