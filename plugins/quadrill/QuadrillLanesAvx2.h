// Four doubles side by side, the AVX2 form of QuadrillLanes, with the same
// operators and helpers. They are written with the compiler's generic
// vectors rather than AVX intrinsics: a function of these is then compiled
// for whatever the function it is inlined into targets, so one template of
// a computation is compiled for AVX2 only inside a function that carries
// the AVX2 target (and is called only where the processor has it), while
// the rest of the build needs no AVX. Every lane rounds each operation as
// the scalar operation rounds it (no fused multiply-add: AVX2 alone does not
// bring it, and the build forbids contraction), so all forms give the same
// bits.
#ifndef PLUGINS_QUADRILL_QUADRILLLANESAVX2_H
#define PLUGINS_QUADRILL_QUADRILLLANESAVX2_H

#include "QuadrillLanes.h"
#include "QuadrillTransfer.h"

#include <cstdint>

// These are passed by value only into functions that are inlined into the
// AVX2 function, never across a call, so the note that a 32-byte argument is
// passed differently without AVX does not concern them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"

typedef double QuadrillDouble4 __attribute__((vector_size(32)));
typedef int64_t QuadrillMask4 __attribute__((vector_size(32)));
typedef int32_t QuadrillInt4 __attribute__((vector_size(16)));

struct QuadrillLanes4 {
    QuadrillDouble4 v;

    QuadrillLanes4() = default;
    [[gnu::always_inline]] explicit QuadrillLanes4(QuadrillDouble4 x) : v(x) {}
    // A constant in all lanes.
    [[gnu::always_inline]] QuadrillLanes4(double x) : v(QuadrillDouble4{x, x, x, x}) {}
    // Copied whole, so that each is one move of the four (built lane by
    // lane it would be four loads and three shuffles).
    [[gnu::always_inline]] static QuadrillLanes4 Load(const double* p)
    {
        QuadrillDouble4 x;
        __builtin_memcpy(&x, p, sizeof(x));
        return QuadrillLanes4(x);
    }
    [[gnu::always_inline]] void Store(double* p) const { __builtin_memcpy(p, &v, sizeof(v)); }

    // Whether the processor runs the AVX2 form.
    static bool Supported()
    {
        static const bool bSupported = [] {
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") != 0;
        }();
        return bSupported;
    }
};

struct QuadrillLaneMask4 {
    QuadrillMask4 m;
};

[[gnu::always_inline]] inline QuadrillLanes4 operator+(QuadrillLanes4 a, QuadrillLanes4 b)
{
    return QuadrillLanes4(a.v + b.v);
}
[[gnu::always_inline]] inline QuadrillLanes4 operator-(QuadrillLanes4 a, QuadrillLanes4 b)
{
    return QuadrillLanes4(a.v - b.v);
}
[[gnu::always_inline]] inline QuadrillLanes4 operator*(QuadrillLanes4 a, QuadrillLanes4 b)
{
    return QuadrillLanes4(a.v * b.v);
}
[[gnu::always_inline]] inline QuadrillLanes4 operator/(QuadrillLanes4 a, QuadrillLanes4 b)
{
    return QuadrillLanes4(a.v / b.v);
}
// With a double on one side: written with the double itself rather than a
// vector made of it, so that a function of the AVX2 target takes it into all
// lanes in one broadcast (a vector built by the constructor above is built
// in halves).
[[gnu::always_inline]] inline QuadrillLanes4 operator+(QuadrillLanes4 a, double b) { return QuadrillLanes4(a.v + b); }
[[gnu::always_inline]] inline QuadrillLanes4 operator+(double a, QuadrillLanes4 b) { return QuadrillLanes4(a + b.v); }
[[gnu::always_inline]] inline QuadrillLanes4 operator-(QuadrillLanes4 a, double b) { return QuadrillLanes4(a.v - b); }
[[gnu::always_inline]] inline QuadrillLanes4 operator-(double a, QuadrillLanes4 b) { return QuadrillLanes4(a - b.v); }
[[gnu::always_inline]] inline QuadrillLanes4 operator*(QuadrillLanes4 a, double b) { return QuadrillLanes4(a.v * b); }
[[gnu::always_inline]] inline QuadrillLanes4 operator*(double a, QuadrillLanes4 b) { return QuadrillLanes4(a * b.v); }
[[gnu::always_inline]] inline QuadrillLanes4 operator/(QuadrillLanes4 a, double b) { return QuadrillLanes4(a.v / b); }
[[gnu::always_inline]] inline QuadrillLanes4 operator/(double a, QuadrillLanes4 b) { return QuadrillLanes4(a / b.v); }
// The sign flipped, as the scalar negation does.
[[gnu::always_inline]] inline QuadrillLanes4 operator-(QuadrillLanes4 a) { return QuadrillLanes4(-a.v); }
[[gnu::always_inline]] inline QuadrillLaneMask4 operator>(QuadrillLanes4 a, QuadrillLanes4 b) { return {a.v > b.v}; }
[[gnu::always_inline]] inline QuadrillLaneMask4 operator>=(QuadrillLanes4 a, QuadrillLanes4 b)
{
    return {a.v >= b.v};
}

// a where the mask is set, b elsewhere.
[[gnu::always_inline]] inline QuadrillLanes4 Select(QuadrillLaneMask4 c, QuadrillLanes4 a, QuadrillLanes4 b)
{
    return QuadrillLanes4(c.m ? a.v : b.v);
}

// The value truncated toward zero, as a double; |t| < 2^31.
[[gnu::always_inline]] inline QuadrillLanes4 QuadrillTrunc(QuadrillLanes4 t)
{
    return QuadrillLanes4(__builtin_convertvector(__builtin_convertvector(t.v, QuadrillInt4), QuadrillDouble4));
}

template <>
struct QuadrillLaneOffsets<QuadrillLanes4> {
    int64_t i[4];
};

// floor(t) and the offset (floor(t) + nOffset) x nStride of its record in
// each lane; |t| < 2^31.
[[gnu::always_inline]] inline QuadrillLanes4 QuadrillFloorOffsets(QuadrillLanes4 t, int64_t nOffset, int nStride,
                                                                  QuadrillLaneOffsets<QuadrillLanes4>& o)
{
    const QuadrillInt4 i = __builtin_convertvector(t.v, QuadrillInt4);
    const QuadrillDouble4 k = __builtin_convertvector(i, QuadrillDouble4);
    // The mask's lanes are -1 where the truncation lies above t.
    const QuadrillMask4 above = k > t.v;
    const QuadrillInt4 j = i + __builtin_convertvector(above, QuadrillInt4);
    for (int l = 0; l < 4; ++l)
        o.i[l] = (j[l] + nOffset) * nStride;
    return QuadrillLanes4(__builtin_convertvector(j, QuadrillDouble4));
}

// The same for a t known not to be negative, whose floor is its
// truncation.
[[gnu::always_inline]] inline QuadrillLanes4 QuadrillTruncOffsets(QuadrillLanes4 t, int64_t nOffset, int nStride,
                                                                  QuadrillLaneOffsets<QuadrillLanes4>& o)
{
    const QuadrillInt4 i = __builtin_convertvector(t.v, QuadrillInt4);
    for (int l = 0; l < 4; ++l)
        o.i[l] = (i[l] + nOffset) * nStride;
    return QuadrillLanes4(__builtin_convertvector(i, QuadrillDouble4));
}

// X[offset + d] in each lane.
[[gnu::always_inline]] inline QuadrillLanes4 QuadrillLoadAt(const double* X,
                                                            const QuadrillLaneOffsets<QuadrillLanes4>& o, int64_t d)
{
    return QuadrillLanes4(QuadrillDouble4{X[o.i[0] + d], X[o.i[1] + d], X[o.i[2] + d], X[o.i[3] + d]});
}

// The lookup table index of each lane's table position t: trunc(t) held
// inside the table, 0 for a position not above 0 (a NaN too).
[[gnu::always_inline]] inline void QuadrillTableIndices(QuadrillLanes4 t, int32_t* pIndices)
{
    const QuadrillLanes4 fLast = static_cast<double>(kQuadrillLastEntry);
    const QuadrillLanes4 held = Select(t > 0.0, Select(t >= fLast, fLast, t), 0.0);
    const QuadrillInt4 i = __builtin_convertvector(held.v, QuadrillInt4);
    __builtin_memcpy(pIndices, &i, sizeof(i));
}

// Whether every lane of a equals x.
[[gnu::always_inline]] inline bool QuadrillAllEqual(QuadrillLanes4 a, double x)
{
    const QuadrillMask4 m = a.v == QuadrillDouble4{x, x, x, x};
    return (m[0] & m[1] & m[2] & m[3]) != 0;
}

#pragma GCC diagnostic pop

#endif
