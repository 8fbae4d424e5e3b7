// Two doubles side by side in one SSE2 register, with the operators of a
// double, so that one template of a computation serves one pixel (double) and
// two pixels at once (QuadrillLanes). Every lane rounds each operation as the
// scalar operation rounds it, and the template fixes the order of the
// operations, so both forms give the same bits. Comparisons give a mask that
// Select reads, where the scalar form has a bool.
#ifndef PLUGINS_QUADRILL_QUADRILLLANES_H
#define PLUGINS_QUADRILL_QUADRILLLANES_H

#include <emmintrin.h>

#include <cstdint>

struct QuadrillLanes {
    __m128d v;

    QuadrillLanes() = default;
    explicit QuadrillLanes(__m128d x) : v(x) {}
    // A constant in both lanes.
    QuadrillLanes(double x) : v(_mm_set1_pd(x)) {}
    static QuadrillLanes Of(double f0, double f1) { return QuadrillLanes(_mm_set_pd(f1, f0)); }
    double Lane0() const { return _mm_cvtsd_f64(v); }
    double Lane1() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
    static QuadrillLanes Load(const double* p) { return QuadrillLanes(_mm_loadu_pd(p)); }
    void Store(double* p) const { _mm_storeu_pd(p, v); }
};

struct QuadrillLaneMask {
    __m128d m;
};

inline QuadrillLanes operator+(QuadrillLanes a, QuadrillLanes b) { return QuadrillLanes(_mm_add_pd(a.v, b.v)); }
inline QuadrillLanes operator-(QuadrillLanes a, QuadrillLanes b) { return QuadrillLanes(_mm_sub_pd(a.v, b.v)); }
inline QuadrillLanes operator*(QuadrillLanes a, QuadrillLanes b) { return QuadrillLanes(_mm_mul_pd(a.v, b.v)); }
inline QuadrillLanes operator/(QuadrillLanes a, QuadrillLanes b) { return QuadrillLanes(_mm_div_pd(a.v, b.v)); }
// The sign flipped, as the scalar negation does (0 - x would turn -0 into +0).
inline QuadrillLanes operator-(QuadrillLanes a) { return QuadrillLanes(_mm_xor_pd(a.v, _mm_set1_pd(-0.0))); }
inline QuadrillLaneMask operator>(QuadrillLanes a, QuadrillLanes b) { return {_mm_cmpgt_pd(a.v, b.v)}; }
inline QuadrillLaneMask operator>=(QuadrillLanes a, QuadrillLanes b) { return {_mm_cmpge_pd(a.v, b.v)}; }

// a where the mask is set, b elsewhere.
inline QuadrillLanes Select(QuadrillLaneMask c, QuadrillLanes a, QuadrillLanes b)
{
    return QuadrillLanes(_mm_or_pd(_mm_and_pd(c.m, a.v), _mm_andnot_pd(c.m, b.v)));
}
inline double Select(bool c, double a, double b) { return c ? a : b; }

// The value truncated toward zero, as a double; |t| < 2^31.
inline double QuadrillTrunc(double t) { return static_cast<double>(static_cast<int32_t>(t)); }
inline QuadrillLanes QuadrillTrunc(QuadrillLanes t) { return QuadrillLanes(_mm_cvtepi32_pd(_mm_cvttpd_epi32(t.v))); }

// floor(t), exactly, without a call into the maths library; |t| < 2^31.
inline double QuadrillFloor(double t)
{
    const double k = QuadrillTrunc(t);
    return k > t ? k - 1.0 : k;
}
inline QuadrillLanes QuadrillFloor(QuadrillLanes t)
{
    const QuadrillLanes k = QuadrillTrunc(t);
    return QuadrillLanes(_mm_sub_pd(k.v, _mm_and_pd(_mm_cmpgt_pd(k.v, t.v), _mm_set1_pd(1.0))));
}

// X[(k + nOffset) x nStride + c] of a whole-numbered position k (|k| < 2^31),
// in each lane.
inline double QuadrillGather(const double* X, double k, int64_t nOffset, int nStride)
{
    return X[(static_cast<int64_t>(static_cast<int32_t>(k)) + nOffset) * nStride];
}
inline QuadrillLanes QuadrillGather(const double* X, QuadrillLanes k, int64_t nOffset, int nStride)
{
    const __m128i i = _mm_cvttpd_epi32(k.v);
    const int64_t i0 = _mm_cvtsi128_si32(i) + nOffset;
    const int64_t i1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(i, 1)) + nOffset;
    return QuadrillLanes(_mm_loadh_pd(_mm_load_sd(X + i0 * nStride), X + i1 * nStride));
}

// Where a whole-numbered position's record lies in each lane, as an element
// offset: one read position's place, worked out once and then read in any
// sum and value.
template <class V>
struct QuadrillLaneOffsets;
template <>
struct QuadrillLaneOffsets<double> {
    int64_t i0;
};
template <>
struct QuadrillLaneOffsets<QuadrillLanes> {
    int64_t i0;
    int64_t i1;
};

// floor(t), as QuadrillFloor gives it, and the offset (floor(t) + nOffset) x
// nStride of its record in each lane; |t| < 2^31.
inline double QuadrillFloorOffsets(double t, int64_t nOffset, int nStride, QuadrillLaneOffsets<double>& o)
{
    const double k = QuadrillFloor(t);
    o.i0 = (static_cast<int64_t>(static_cast<int32_t>(k)) + nOffset) * nStride;
    return k;
}
inline QuadrillLanes QuadrillFloorOffsets(QuadrillLanes t, int64_t nOffset, int nStride,
                                          QuadrillLaneOffsets<QuadrillLanes>& o)
{
    const __m128i i = _mm_cvttpd_epi32(t.v);
    const __m128d k = _mm_cvtepi32_pd(i);
    const __m128d above = _mm_cmpgt_pd(k, t.v);
    // The mask's lanes are -1 where the truncation lies above t.
    const __m128i j = _mm_add_epi32(i, _mm_shuffle_epi32(_mm_castpd_si128(above), _MM_SHUFFLE(0, 0, 2, 0)));
    o.i0 = (_mm_cvtsi128_si32(j) + nOffset) * nStride;
    o.i1 = (_mm_cvtsi128_si32(_mm_shuffle_epi32(j, 1)) + nOffset) * nStride;
    return QuadrillLanes(_mm_sub_pd(k, _mm_and_pd(above, _mm_set1_pd(1.0))));
}

// The same for a t known not to be negative, whose floor is its
// truncation.
inline double QuadrillTruncOffsets(double t, int64_t nOffset, int nStride, QuadrillLaneOffsets<double>& o)
{
    const int32_t i = static_cast<int32_t>(t);
    o.i0 = (static_cast<int64_t>(i) + nOffset) * nStride;
    return static_cast<double>(i);
}
inline QuadrillLanes QuadrillTruncOffsets(QuadrillLanes t, int64_t nOffset, int nStride,
                                          QuadrillLaneOffsets<QuadrillLanes>& o)
{
    const __m128i i = _mm_cvttpd_epi32(t.v);
    o.i0 = (_mm_cvtsi128_si32(i) + nOffset) * nStride;
    o.i1 = (_mm_cvtsi128_si32(_mm_shuffle_epi32(i, 1)) + nOffset) * nStride;
    return QuadrillLanes(_mm_cvtepi32_pd(i));
}

// X[offset + d] in each lane.
inline double QuadrillLoadAt(const double* X, const QuadrillLaneOffsets<double>& o, int64_t d)
{
    return X[o.i0 + d];
}
inline QuadrillLanes QuadrillLoadAt(const double* X, const QuadrillLaneOffsets<QuadrillLanes>& o, int64_t d)
{
    return QuadrillLanes(_mm_loadh_pd(_mm_load_sd(X + o.i0 + d), X + o.i1 + d));
}

// Whether every lane of a equals x.
inline bool QuadrillAllEqual(double a, double x) { return a == x; }
inline bool QuadrillAllEqual(QuadrillLanes a, double x)
{
    return _mm_movemask_pd(_mm_cmpeq_pd(a.v, _mm_set1_pd(x))) == 3;
}

#endif
