// Four or eight doubles side by side, the wide forms of QuadrillLanes, with
// the same operators and helpers. They are written with the compiler's
// generic vectors rather than intrinsics: a function of these is then
// compiled for whatever the function it is inlined into targets, so one
// template of a computation is compiled for AVX2 or AVX-512 only inside a
// function that carries that target (and is called only where the processor
// has it), while the rest of the build needs neither; elsewhere the
// compiler splits them into the registers it has. Every lane rounds each
// operation as the scalar operation rounds it (no fused multiply-add: the
// build forbids contraction), so all forms give the same bits.
#ifndef PLUGINS_QUADRILL_QUADRILLVECTORLANES_H
#define PLUGINS_QUADRILL_QUADRILLVECTORLANES_H

#include "QuadrillLanes.h"
#include "QuadrillTransfer.h"

#include <cstdint>

// The vectors of K lanes (their sizes cannot depend on a template's
// argument).
template <int K>
struct QuadrillVectorTypes;
template <>
struct QuadrillVectorTypes<4> {
    typedef double Vector __attribute__((vector_size(32)));
    typedef int64_t Mask __attribute__((vector_size(32)));
    typedef int32_t Indices __attribute__((vector_size(16)));
};
template <>
struct QuadrillVectorTypes<8> {
    typedef double Vector __attribute__((vector_size(64)));
    typedef int64_t Mask __attribute__((vector_size(64)));
    typedef int32_t Indices __attribute__((vector_size(32)));
};

// K lanes: 4 run in one register where the processor has AVX2, 8 where it
// has AVX-512. The operators are friends of the class, so that a double on
// either side is taken into all lanes as the scalar form takes it.
template <int K>
struct QuadrillVectorLanes {
    typedef typename QuadrillVectorTypes<K>::Vector Vector;
    typedef typename QuadrillVectorTypes<K>::Mask Mask;
    typedef typename QuadrillVectorTypes<K>::Indices Indices;

    Vector v;

    QuadrillVectorLanes() = default;
    [[gnu::always_inline]] explicit QuadrillVectorLanes(Vector x) : v(x) {}
    // A constant in all lanes.
    [[gnu::always_inline]] QuadrillVectorLanes(double x)
    {
        for (int l = 0; l < K; ++l)
            v[l] = x;
    }
    // Copied whole, so that each is one move of the lanes (built lane by
    // lane it would be a load per lane and shuffles).
    [[gnu::always_inline]] static QuadrillVectorLanes Load(const double* p)
    {
        Vector x;
        __builtin_memcpy(&x, p, sizeof(x));
        return QuadrillVectorLanes(x);
    }
    [[gnu::always_inline]] void Store(double* p) const { __builtin_memcpy(p, &v, sizeof(v)); }

    // Whether the processor runs the form of these lanes in one register.
    static bool Supported()
    {
        static const bool bSupported = [] {
            __builtin_cpu_init();
            return (K == 4 ? __builtin_cpu_supports("avx2") : __builtin_cpu_supports("avx512f")) != 0;
        }();
        return bSupported;
    }

    struct LaneMask {
        Mask m;
    };

    [[gnu::always_inline]] friend QuadrillVectorLanes operator+(QuadrillVectorLanes a, QuadrillVectorLanes b)
    {
        return QuadrillVectorLanes(a.v + b.v);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator-(QuadrillVectorLanes a, QuadrillVectorLanes b)
    {
        return QuadrillVectorLanes(a.v - b.v);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator*(QuadrillVectorLanes a, QuadrillVectorLanes b)
    {
        return QuadrillVectorLanes(a.v * b.v);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator/(QuadrillVectorLanes a, QuadrillVectorLanes b)
    {
        return QuadrillVectorLanes(a.v / b.v);
    }
    // With a double on one side: written with the double itself rather than
    // a vector made of it, so that a function of the wide target takes it
    // into all lanes in one broadcast (a vector built by the constructor
    // above is built in parts).
    [[gnu::always_inline]] friend QuadrillVectorLanes operator+(QuadrillVectorLanes a, double b)
    {
        return QuadrillVectorLanes(a.v + b);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator+(double a, QuadrillVectorLanes b)
    {
        return QuadrillVectorLanes(a + b.v);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator-(QuadrillVectorLanes a, double b)
    {
        return QuadrillVectorLanes(a.v - b);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator-(double a, QuadrillVectorLanes b)
    {
        return QuadrillVectorLanes(a - b.v);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator*(QuadrillVectorLanes a, double b)
    {
        return QuadrillVectorLanes(a.v * b);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator*(double a, QuadrillVectorLanes b)
    {
        return QuadrillVectorLanes(a * b.v);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator/(QuadrillVectorLanes a, double b)
    {
        return QuadrillVectorLanes(a.v / b);
    }
    [[gnu::always_inline]] friend QuadrillVectorLanes operator/(double a, QuadrillVectorLanes b)
    {
        return QuadrillVectorLanes(a / b.v);
    }
    // The sign flipped, as the scalar negation does.
    [[gnu::always_inline]] friend QuadrillVectorLanes operator-(QuadrillVectorLanes a)
    {
        return QuadrillVectorLanes(-a.v);
    }
    [[gnu::always_inline]] friend LaneMask operator>(QuadrillVectorLanes a, QuadrillVectorLanes b)
    {
        return {a.v > b.v};
    }
    [[gnu::always_inline]] friend LaneMask operator>=(QuadrillVectorLanes a, QuadrillVectorLanes b)
    {
        return {a.v >= b.v};
    }

    // a where the mask is set, b elsewhere.
    [[gnu::always_inline]] friend QuadrillVectorLanes Select(LaneMask c, QuadrillVectorLanes a, QuadrillVectorLanes b)
    {
        return QuadrillVectorLanes(c.m ? a.v : b.v);
    }

    // The lookup table index of each lane's table position t: trunc(t) held
    // inside the table, 0 for a position not above 0 (a NaN too).
    [[gnu::always_inline]] friend void QuadrillTableIndices(QuadrillVectorLanes t, int32_t* pIndices)
    {
        const QuadrillVectorLanes fLast = static_cast<double>(kQuadrillLastEntry);
        const QuadrillVectorLanes held = Select(t > 0.0, Select(t >= fLast, fLast, t), 0.0);
        const Indices i = __builtin_convertvector(held.v, Indices);
        __builtin_memcpy(pIndices, &i, sizeof(i));
    }

    // Whether every lane of a equals x.
    [[gnu::always_inline]] friend bool QuadrillAllEqual(QuadrillVectorLanes a, double x)
    {
        const Mask m = a.v == QuadrillVectorLanes(x).v;
        int64_t all = m[0];
        for (int l = 1; l < K; ++l)
            all &= m[l];
        return all != 0;
    }
};

typedef QuadrillVectorLanes<4> QuadrillLanes4;
typedef QuadrillVectorLanes<8> QuadrillLanes8;

// The value truncated toward zero, as a double; |t| < 2^31.
[[gnu::always_inline]] inline QuadrillLanes4 QuadrillTrunc(QuadrillLanes4 t)
{
    return QuadrillLanes4(
        __builtin_convertvector(__builtin_convertvector(t.v, QuadrillLanes4::Indices), QuadrillLanes4::Vector));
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
    const QuadrillLanes4::Indices i = __builtin_convertvector(t.v, QuadrillLanes4::Indices);
    const QuadrillLanes4::Vector k = __builtin_convertvector(i, QuadrillLanes4::Vector);
    // The mask's lanes are -1 where the truncation lies above t.
    const QuadrillLanes4::Mask above = k > t.v;
    const QuadrillLanes4::Indices j = i + __builtin_convertvector(above, QuadrillLanes4::Indices);
    for (int l = 0; l < 4; ++l)
        o.i[l] = (j[l] + nOffset) * nStride;
    return QuadrillLanes4(__builtin_convertvector(j, QuadrillLanes4::Vector));
}

// The same for a t known not to be negative, whose floor is its
// truncation.
[[gnu::always_inline]] inline QuadrillLanes4 QuadrillTruncOffsets(QuadrillLanes4 t, int64_t nOffset, int nStride,
                                                                  QuadrillLaneOffsets<QuadrillLanes4>& o)
{
    const QuadrillLanes4::Indices i = __builtin_convertvector(t.v, QuadrillLanes4::Indices);
    for (int l = 0; l < 4; ++l)
        o.i[l] = (i[l] + nOffset) * nStride;
    return QuadrillLanes4(__builtin_convertvector(i, QuadrillLanes4::Vector));
}

// X[offset + d] in each lane.
[[gnu::always_inline]] inline QuadrillLanes4 QuadrillLoadAt(const double* X,
                                                            const QuadrillLaneOffsets<QuadrillLanes4>& o, int64_t d)
{
    return QuadrillLanes4(QuadrillLanes4::Vector{X[o.i[0] + d], X[o.i[1] + d], X[o.i[2] + d], X[o.i[3] + d]});
}

#endif
