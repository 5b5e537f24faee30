#pragma once
// A few floats side by side, worked on at once: the type the contact pass is written over, so
// that it is written once and runs one, four or eight contacts at a time.
//
// Written here rather than taken from a library: the pass needs a dozen operations (load and
// store, + - * /, min and max, a square root, compares and selects, and turning rows of records
// into columns), and Debian packages no SIMD library that fits; xsimd, Highway and the like are
// not needed for that.
//
// The forms:
//   ScalarLanes  one lane, plain floats: always there, and what STICKFOLK_NO_SIMD builds use;
//   Sse2Lanes    four lanes, on x86-64 (SSE2 is part of it);
//   NeonLanes    four lanes, on aarch64 (NEON is part of it);
//   Avx2Lanes    eight lanes, where the translation unit is compiled for AVX2 (the contact
//                pass has one of its own, ContactPassAvx2.cpp, chosen at run time).
// Every form does the same operations with the same rounding, lane by lane, so all of them give
// the same numbers: min and max answer as SSE does (the second operand unless the first is
// smaller, or larger), and multiplies and adds are never fused (the build says
// -ffp-contract=off).
//
// Everything here lies in a namespace named after the instruction set its translation unit is
// compiled for (detail::STICKFOLK_LANES_ISA): the AVX2 unit's copies of these inline functions
// can then never stand in for the other units' at link time.
#include <cstdint>
#include <cstring>

#if !defined(STICKFOLK_NO_SIMD) && defined(__SSE2__)
#include <immintrin.h>
#define STICKFOLK_LANES_SSE2 1
#if defined(__AVX2__)
#define STICKFOLK_LANES_AVX2 1
#endif
#elif !defined(STICKFOLK_NO_SIMD) && defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define STICKFOLK_LANES_NEON 1
#endif

#if defined(__AVX2__)
#define STICKFOLK_LANES_ISA avx2
#elif defined(__SSE2__)
#define STICKFOLK_LANES_ISA sse2
#elif defined(__ARM_NEON)
#define STICKFOLK_LANES_ISA neon
#else
#define STICKFOLK_LANES_ISA plain
#endif

#define STICKFOLK_LANES_INLINE [[gnu::always_inline]] inline

namespace detail {
namespace STICKFOLK_LANES_ISA {

// ---------------------------------------------------------------------------------------------
// One lane.

struct ScalarMask {
    uint32_t bits;  // all ones or none
};

struct ScalarLanes {
    static constexpr int kWidth = 1;
    using Mask = ScalarMask;
    float v;

    ScalarLanes() = default;
    STICKFOLK_LANES_INLINE ScalarLanes(float x) : v(x) {}
    STICKFOLK_LANES_INLINE static ScalarLanes Load(const float* p) { return *p; }
    STICKFOLK_LANES_INLINE static ScalarLanes LoadAligned(const float* p) { return *p; }
    STICKFOLK_LANES_INLINE void Store(float* p) const { *p = v; }
};

STICKFOLK_LANES_INLINE uint32_t BitsOf(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
STICKFOLK_LANES_INLINE float FromBits(uint32_t bits) {
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

STICKFOLK_LANES_INLINE ScalarLanes operator+(ScalarLanes a, ScalarLanes b) {
    return a.v + b.v;
}
STICKFOLK_LANES_INLINE ScalarLanes operator-(ScalarLanes a, ScalarLanes b) {
    return a.v - b.v;
}
STICKFOLK_LANES_INLINE ScalarLanes operator*(ScalarLanes a, ScalarLanes b) {
    return a.v * b.v;
}
STICKFOLK_LANES_INLINE ScalarLanes operator/(ScalarLanes a, ScalarLanes b) {
    return a.v / b.v;
}
STICKFOLK_LANES_INLINE ScalarLanes Min(ScalarLanes a, ScalarLanes b) {
    return a.v < b.v ? a.v : b.v;
}
STICKFOLK_LANES_INLINE ScalarLanes Max(ScalarLanes a, ScalarLanes b) {
    return a.v > b.v ? a.v : b.v;
}
STICKFOLK_LANES_INLINE ScalarLanes Sqrt(ScalarLanes a) {
    return __builtin_sqrtf(a.v);
}
STICKFOLK_LANES_INLINE ScalarMask operator>=(ScalarLanes a, ScalarLanes b) {
    return {a.v >= b.v ? ~0u : 0u};
}
STICKFOLK_LANES_INLINE ScalarMask operator<=(ScalarLanes a, ScalarLanes b) {
    return {a.v <= b.v ? ~0u : 0u};
}
STICKFOLK_LANES_INLINE ScalarMask operator<(ScalarLanes a, ScalarLanes b) {
    return {a.v < b.v ? ~0u : 0u};
}
STICKFOLK_LANES_INLINE ScalarMask operator&(ScalarMask a, ScalarMask b) {
    return {a.bits & b.bits};
}
// Written with bits, not a branch: crowded contacts sit right at the boundary of their choices,
// where a branch would be mispredicted half the time.
STICKFOLK_LANES_INLINE ScalarLanes Select(ScalarMask m, ScalarLanes yes, ScalarLanes no) {
    return FromBits((m.bits & BitsOf(yes.v)) | (~m.bits & BitsOf(no.v)));
}
STICKFOLK_LANES_INLINE bool AllTrue(ScalarMask m) {
    return m.bits != 0;
}
// Whether any lane holds a nonzero bit pattern (flags stored in float fields; read as floats
// they would be tiny ones, which count as zero).
STICKFOLK_LANES_INLINE bool AnyBits(ScalarLanes a) {
    return BitsOf(a.v) != 0;
}
STICKFOLK_LANES_INLINE ScalarLanes BitOr(ScalarLanes a, ScalarLanes b) {
    return FromBits(BitsOf(a.v) | BitsOf(b.v));
}
// Rows of eight floats (one per lane) as eight columns: out[k] holds float k of every row.
STICKFOLK_LANES_INLINE void LoadColumns(const float* const rows[1], ScalarLanes out[8]) {
    for (int k = 0; k < 8; ++k)
        out[k] = rows[0][k];
}
// The first four floats of each row from four columns.
STICKFOLK_LANES_INLINE void StoreColumns(float* const rows[1], ScalarLanes x, ScalarLanes y,
                                         ScalarLanes z, ScalarLanes w) {
    rows[0][0] = x.v;
    rows[0][1] = y.v;
    rows[0][2] = z.v;
    rows[0][3] = w.v;
}

#if defined(STICKFOLK_LANES_SSE2)
// ---------------------------------------------------------------------------------------------
// Four lanes, SSE2.

struct Sse2Mask {
    __m128 bits;
};

struct Sse2Lanes {
    static constexpr int kWidth = 4;
    using Mask = Sse2Mask;
    __m128 v;

    Sse2Lanes() = default;
    STICKFOLK_LANES_INLINE Sse2Lanes(__m128 x) : v(x) {}
    STICKFOLK_LANES_INLINE Sse2Lanes(float x) : v(_mm_set1_ps(x)) {}
    STICKFOLK_LANES_INLINE static Sse2Lanes Load(const float* p) { return _mm_loadu_ps(p); }
    // From an address aligned to the whole width.
    STICKFOLK_LANES_INLINE static Sse2Lanes LoadAligned(const float* p) { return _mm_load_ps(p); }
    STICKFOLK_LANES_INLINE void Store(float* p) const { _mm_storeu_ps(p, v); }
};

STICKFOLK_LANES_INLINE Sse2Lanes operator+(Sse2Lanes a, Sse2Lanes b) {
    return _mm_add_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Sse2Lanes operator-(Sse2Lanes a, Sse2Lanes b) {
    return _mm_sub_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Sse2Lanes operator*(Sse2Lanes a, Sse2Lanes b) {
    return _mm_mul_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Sse2Lanes operator/(Sse2Lanes a, Sse2Lanes b) {
    return _mm_div_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Sse2Lanes Min(Sse2Lanes a, Sse2Lanes b) {
    return _mm_min_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Sse2Lanes Max(Sse2Lanes a, Sse2Lanes b) {
    return _mm_max_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Sse2Lanes Sqrt(Sse2Lanes a) {
    return _mm_sqrt_ps(a.v);
}
STICKFOLK_LANES_INLINE Sse2Mask operator>=(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_cmpge_ps(a.v, b.v)};
}
STICKFOLK_LANES_INLINE Sse2Mask operator<=(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_cmple_ps(a.v, b.v)};
}
STICKFOLK_LANES_INLINE Sse2Mask operator<(Sse2Lanes a, Sse2Lanes b) {
    return {_mm_cmplt_ps(a.v, b.v)};
}
STICKFOLK_LANES_INLINE Sse2Mask operator&(Sse2Mask a, Sse2Mask b) {
    return {_mm_and_ps(a.bits, b.bits)};
}
STICKFOLK_LANES_INLINE Sse2Lanes Select(Sse2Mask m, Sse2Lanes yes, Sse2Lanes no) {
    return _mm_or_ps(_mm_and_ps(m.bits, yes.v), _mm_andnot_ps(m.bits, no.v));
}
STICKFOLK_LANES_INLINE bool AllTrue(Sse2Mask m) {
    return _mm_movemask_ps(m.bits) == 0xF;
}
STICKFOLK_LANES_INLINE bool AnyBits(Sse2Lanes a) {
    const __m128i bits = _mm_castps_si128(a.v);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_setzero_si128())) != 0xFFFF;
}
STICKFOLK_LANES_INLINE Sse2Lanes BitOr(Sse2Lanes a, Sse2Lanes b) {
    return _mm_or_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE void LoadColumns(const float* const rows[4], Sse2Lanes out[8]) {
    for (int half = 0; half < 8; half += 4) {
        __m128 r0 = _mm_loadu_ps(rows[0] + half), r1 = _mm_loadu_ps(rows[1] + half);
        __m128 r2 = _mm_loadu_ps(rows[2] + half), r3 = _mm_loadu_ps(rows[3] + half);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        out[half] = r0;
        out[half + 1] = r1;
        out[half + 2] = r2;
        out[half + 3] = r3;
    }
}
STICKFOLK_LANES_INLINE void StoreColumns(float* const rows[4], Sse2Lanes x, Sse2Lanes y,
                                         Sse2Lanes z, Sse2Lanes w) {
    _MM_TRANSPOSE4_PS(x.v, y.v, z.v, w.v);
    _mm_storeu_ps(rows[0], x.v);
    _mm_storeu_ps(rows[1], y.v);
    _mm_storeu_ps(rows[2], z.v);
    _mm_storeu_ps(rows[3], w.v);
}
#endif

#if defined(STICKFOLK_LANES_AVX2)
// ---------------------------------------------------------------------------------------------
// Eight lanes, AVX2.

struct Avx2Mask {
    __m256 bits;
};

struct Avx2Lanes {
    static constexpr int kWidth = 8;
    using Mask = Avx2Mask;
    __m256 v;

    Avx2Lanes() = default;
    STICKFOLK_LANES_INLINE Avx2Lanes(__m256 x) : v(x) {}
    STICKFOLK_LANES_INLINE Avx2Lanes(float x) : v(_mm256_set1_ps(x)) {}
    STICKFOLK_LANES_INLINE static Avx2Lanes Load(const float* p) { return _mm256_loadu_ps(p); }
    STICKFOLK_LANES_INLINE static Avx2Lanes LoadAligned(const float* p) {
        return _mm256_load_ps(p);
    }
    STICKFOLK_LANES_INLINE void Store(float* p) const { _mm256_storeu_ps(p, v); }
};

STICKFOLK_LANES_INLINE Avx2Lanes operator+(Avx2Lanes a, Avx2Lanes b) {
    return _mm256_add_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Avx2Lanes operator-(Avx2Lanes a, Avx2Lanes b) {
    return _mm256_sub_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Avx2Lanes operator*(Avx2Lanes a, Avx2Lanes b) {
    return _mm256_mul_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Avx2Lanes operator/(Avx2Lanes a, Avx2Lanes b) {
    return _mm256_div_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Avx2Lanes Min(Avx2Lanes a, Avx2Lanes b) {
    return _mm256_min_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Avx2Lanes Max(Avx2Lanes a, Avx2Lanes b) {
    return _mm256_max_ps(a.v, b.v);
}
STICKFOLK_LANES_INLINE Avx2Lanes Sqrt(Avx2Lanes a) {
    return _mm256_sqrt_ps(a.v);
}
STICKFOLK_LANES_INLINE Avx2Mask operator>=(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_GE_OQ)};
}
STICKFOLK_LANES_INLINE Avx2Mask operator<=(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_LE_OQ)};
}
STICKFOLK_LANES_INLINE Avx2Mask operator<(Avx2Lanes a, Avx2Lanes b) {
    return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)};
}
STICKFOLK_LANES_INLINE Avx2Mask operator&(Avx2Mask a, Avx2Mask b) {
    return {_mm256_and_ps(a.bits, b.bits)};
}
STICKFOLK_LANES_INLINE Avx2Lanes Select(Avx2Mask m, Avx2Lanes yes, Avx2Lanes no) {
    return _mm256_blendv_ps(no.v, yes.v, m.bits);
}
STICKFOLK_LANES_INLINE bool AllTrue(Avx2Mask m) {
    return _mm256_movemask_ps(m.bits) == 0xFF;
}
STICKFOLK_LANES_INLINE bool AnyBits(Avx2Lanes a) {
    const __m256i bits = _mm256_castps_si256(a.v);
    return !_mm256_testz_si256(bits, bits);
}
STICKFOLK_LANES_INLINE Avx2Lanes BitOr(Avx2Lanes a, Avx2Lanes b) {
    return _mm256_or_ps(a.v, b.v);
}
// A record of eight floats is one row of a register, so eight rows turn into columns in one
// transpose.
STICKFOLK_LANES_INLINE void LoadColumns(const float* const rows[8], Avx2Lanes out[8]) {
    __m256 r[8];
    for (int l = 0; l < 8; ++l)
        r[l] = _mm256_loadu_ps(rows[l]);
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    out[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    out[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    out[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    out[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    out[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    out[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    out[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    out[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}
STICKFOLK_LANES_INLINE void StoreColumns(float* const rows[8], Avx2Lanes x, Avx2Lanes y,
                                         Avx2Lanes z, Avx2Lanes w) {
    const __m256 t0 = _mm256_unpacklo_ps(x.v, y.v), t1 = _mm256_unpackhi_ps(x.v, y.v);
    const __m256 t2 = _mm256_unpacklo_ps(z.v, w.v), t3 = _mm256_unpackhi_ps(z.v, w.v);
    const __m256 r04 = _mm256_shuffle_ps(t0, t2, 0x44), r15 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 r26 = _mm256_shuffle_ps(t1, t3, 0x44), r37 = _mm256_shuffle_ps(t1, t3, 0xEE);
    _mm_storeu_ps(rows[0], _mm256_castps256_ps128(r04));
    _mm_storeu_ps(rows[1], _mm256_castps256_ps128(r15));
    _mm_storeu_ps(rows[2], _mm256_castps256_ps128(r26));
    _mm_storeu_ps(rows[3], _mm256_castps256_ps128(r37));
    _mm_storeu_ps(rows[4], _mm256_extractf128_ps(r04, 1));
    _mm_storeu_ps(rows[5], _mm256_extractf128_ps(r15, 1));
    _mm_storeu_ps(rows[6], _mm256_extractf128_ps(r26, 1));
    _mm_storeu_ps(rows[7], _mm256_extractf128_ps(r37, 1));
}
#endif

#if defined(STICKFOLK_LANES_NEON)
// ---------------------------------------------------------------------------------------------
// Four lanes, NEON.

struct NeonMask {
    uint32x4_t bits;
};

struct NeonLanes {
    static constexpr int kWidth = 4;
    using Mask = NeonMask;
    float32x4_t v;

    NeonLanes() = default;
    STICKFOLK_LANES_INLINE NeonLanes(float32x4_t x) : v(x) {}
    STICKFOLK_LANES_INLINE NeonLanes(float x) : v(vdupq_n_f32(x)) {}
    STICKFOLK_LANES_INLINE static NeonLanes Load(const float* p) { return vld1q_f32(p); }
    STICKFOLK_LANES_INLINE static NeonLanes LoadAligned(const float* p) { return vld1q_f32(p); }
    STICKFOLK_LANES_INLINE void Store(float* p) const { vst1q_f32(p, v); }
};

STICKFOLK_LANES_INLINE NeonLanes operator+(NeonLanes a, NeonLanes b) {
    return vaddq_f32(a.v, b.v);
}
STICKFOLK_LANES_INLINE NeonLanes operator-(NeonLanes a, NeonLanes b) {
    return vsubq_f32(a.v, b.v);
}
STICKFOLK_LANES_INLINE NeonLanes operator*(NeonLanes a, NeonLanes b) {
    return vmulq_f32(a.v, b.v);
}
STICKFOLK_LANES_INLINE NeonLanes operator/(NeonLanes a, NeonLanes b) {
    return vdivq_f32(a.v, b.v);
}
// As SSE answers (the second unless the first is smaller), not as vminq (which prefers -0 and
// NaN): the forms must agree to the bit.
STICKFOLK_LANES_INLINE NeonLanes Min(NeonLanes a, NeonLanes b) {
    return vbslq_f32(vcltq_f32(a.v, b.v), a.v, b.v);
}
STICKFOLK_LANES_INLINE NeonLanes Max(NeonLanes a, NeonLanes b) {
    return vbslq_f32(vcgtq_f32(a.v, b.v), a.v, b.v);
}
STICKFOLK_LANES_INLINE NeonLanes Sqrt(NeonLanes a) {
    return vsqrtq_f32(a.v);
}
STICKFOLK_LANES_INLINE NeonMask operator>=(NeonLanes a, NeonLanes b) {
    return {vcgeq_f32(a.v, b.v)};
}
STICKFOLK_LANES_INLINE NeonMask operator<=(NeonLanes a, NeonLanes b) {
    return {vcleq_f32(a.v, b.v)};
}
STICKFOLK_LANES_INLINE NeonMask operator<(NeonLanes a, NeonLanes b) {
    return {vcltq_f32(a.v, b.v)};
}
STICKFOLK_LANES_INLINE NeonMask operator&(NeonMask a, NeonMask b) {
    return {vandq_u32(a.bits, b.bits)};
}
STICKFOLK_LANES_INLINE NeonLanes Select(NeonMask m, NeonLanes yes, NeonLanes no) {
    return vbslq_f32(m.bits, yes.v, no.v);
}
STICKFOLK_LANES_INLINE bool AllTrue(NeonMask m) {
    return vminvq_u32(m.bits) != 0;
}
STICKFOLK_LANES_INLINE bool AnyBits(NeonLanes a) {
    return vmaxvq_u32(vreinterpretq_u32_f32(a.v)) != 0;
}
STICKFOLK_LANES_INLINE NeonLanes BitOr(NeonLanes a, NeonLanes b) {
    return vreinterpretq_f32_u32(vorrq_u32(vreinterpretq_u32_f32(a.v), vreinterpretq_u32_f32(b.v)));
}
// Four rows of four as four columns.
STICKFOLK_LANES_INLINE void Transpose4(float32x4_t& r0, float32x4_t& r1, float32x4_t& r2,
                                       float32x4_t& r3) {
    const float32x4x2_t t01 = vtrnq_f32(r0, r1);  // r0[0] r1[0] r0[2] r1[2] | r0[1] r1[1] ...
    const float32x4x2_t t23 = vtrnq_f32(r2, r3);
    r0 = vcombine_f32(vget_low_f32(t01.val[0]), vget_low_f32(t23.val[0]));
    r1 = vcombine_f32(vget_low_f32(t01.val[1]), vget_low_f32(t23.val[1]));
    r2 = vcombine_f32(vget_high_f32(t01.val[0]), vget_high_f32(t23.val[0]));
    r3 = vcombine_f32(vget_high_f32(t01.val[1]), vget_high_f32(t23.val[1]));
}
STICKFOLK_LANES_INLINE void LoadColumns(const float* const rows[4], NeonLanes out[8]) {
    for (int half = 0; half < 8; half += 4) {
        float32x4_t r0 = vld1q_f32(rows[0] + half), r1 = vld1q_f32(rows[1] + half);
        float32x4_t r2 = vld1q_f32(rows[2] + half), r3 = vld1q_f32(rows[3] + half);
        Transpose4(r0, r1, r2, r3);
        out[half] = r0;
        out[half + 1] = r1;
        out[half + 2] = r2;
        out[half + 3] = r3;
    }
}
STICKFOLK_LANES_INLINE void StoreColumns(float* const rows[4], NeonLanes x, NeonLanes y,
                                         NeonLanes z, NeonLanes w) {
    Transpose4(x.v, y.v, z.v, w.v);
    vst1q_f32(rows[0], x.v);
    vst1q_f32(rows[1], y.v);
    vst1q_f32(rows[2], z.v);
    vst1q_f32(rows[3], w.v);
}
#endif

// The widest form of four lanes this unit has, for loops that work four numbers at a time.
#if defined(STICKFOLK_LANES_SSE2)
using Lanes4 = Sse2Lanes;
#define STICKFOLK_LANES_FOUR 1
#elif defined(STICKFOLK_LANES_NEON)
using Lanes4 = NeonLanes;
#define STICKFOLK_LANES_FOUR 1
#endif

}  // namespace STICKFOLK_LANES_ISA
}  // namespace detail
