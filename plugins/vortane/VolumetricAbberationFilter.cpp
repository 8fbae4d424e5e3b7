#include "VolumetricAbberationFilter.h"

#include <cmath>

namespace {

// A piece is evaluated over the clipped bounds a and b of its fifth, each
// given as a number and as a position (whole steps and fraction). Every
// table position that a piece reads is a bound moved by whole steps, so the
// bounds are split once per window.
template <class Position>
struct Bound {
    double x;
    Position p;
};

// What the pieces over one fifth need of its width: whether it is wider
// than one step (else a piece is widened to exactly one step), its whole
// steps t and fraction f, and the reciprocals of the box's and the ramps'
// divisors.
struct Fifth {
    bool bWide;
    int32_t t;
    double f;
    double fInvWidth;
    double fInvRamp;

    static Fifth Of(double fWidth)
    {
        if (!(fWidth > 1))
            return Fifth{false, 1, 0.0, 1.0, 1.0};
        const int32_t t = static_cast<int32_t>(fWidth);  // positive: floor
        const double f = fWidth - t;
        return Fifth{true, t, f, 1 / fWidth, 1 / (f + t * (t + 1) * 0.5)};
    }
};

template <int K, class Filter, class Position>
double Box(const double* pS1, const Bound<Position>& a, const Bound<Position>& b, const Fifth& q, int c)
{
    // Widened to the one step that ends at b.
    const Position pa = q.bWide ? a.p : b.p.Plus(-1);
    return (Filter::template TableAt<K>(pS1, b.p, c) - Filter::template TableAt<K>(pS1, pa, c)) * q.fInvWidth;
}

// Weights falling from the start of the piece to its end.
template <int K, class Filter, class Position>
double RampDown(const double* pS1, const double* pS2, const Bound<Position>& a, const Bound<Position>& b,
                const Fifth& q, int c)
{
    // Widened to one step ending at b; else x1 = a + t = b - f.
    const Position pa = q.bWide ? a.p : b.p.Plus(-1);
    const Position px1 = q.bWide ? a.p.Plus(q.t) : b.p;
    const double fNumerator =
        q.f * (Filter::template TableAt<K>(pS1, px1.Plus(1), c) - Filter::template TableAt<K>(pS1, px1, c)) +
        Filter::template TableAt<K>(pS2, px1, c) - Filter::template TableAt<K>(pS2, pa, c) -
        q.t * Filter::template TableAt<K>(pS1, pa, c);
    return fNumerator * q.fInvRamp;
}

// Weights rising from the start of the piece to its end; one step nearer
// the origin than a ramp-down over the same bounds.
template <int K, class Filter, class Position>
double RampUp(const double* pT1, const double* pT2, const Bound<Position>& a, const Bound<Position>& b,
              const Fifth& q, int c)
{
    // Widened to one step starting at a; else x0 = b - t = a + f.
    const Position pb = q.bWide ? b.p : a.p.Plus(1);
    const Position px0 = q.bWide ? b.p.Plus(-q.t) : a.p;
    const double fNumerator =
        Filter::template TableAt<K>(pT2, px0, c) - Filter::template TableAt<K>(pT2, pb, c) -
        q.t * Filter::template TableAt<K>(pT1, pb, c) +
        q.f * (Filter::template TableAt<K>(pT1, px0.Plus(-1), c) - Filter::template TableAt<K>(pT1, px0.Plus(1), c)) /
            2;
    return fNumerator * q.fInvRamp;
}

}  // namespace

template <class P, class M>
void VolumetricAbberationFilter<P, M>::SpectralWindowMeans(double* pMeans, double L, double fZoomStart, int32_t k,
                                                           int32_t n, const double* pS1, const double* pS2,
                                                           const double* pT1, const double* pT2,
                                                           bool bInvertGradient)
{
    typedef typename Base::RayPosition Position;
    const double s = k - (fZoomStart + 0.5) * L;
    const double b[6] = {s, L * 0.2 + s, L * 0.4 + s, L * 0.6 + s, L * 0.8 + s, L + s};
    Bound<Position> c[6];
    for (int i = 0; i < 6; ++i) {
        c[i].x = Base::Clip(b[i], n);
        c[i].p = Position::Of(c[i].x);
    }
    // Each fifth counts by the share of it that lies on the ray. A fifth
    // that clipping turned backwards (a bound between n - 1 and n followed
    // by one cut to n - 1) lies off the ray and counts as nothing.
    double r[6];
    // Every piece takes the width of its own fifth's bounds. On the ray the
    // five differ from L / 5, and from each other, by rounding, and that is
    // enough to matter: a ramp's weights jump where its width crosses a whole
    // number of steps, so a width of L * 0.2 can weigh a fifth by another
    // number of steps than the bounds that its pieces read span.
    Fifth q[6];
    for (int i = 1; i < 6; ++i) {
        const double w = b[i] - b[i - 1], v = c[i].x - c[i - 1].x;
        if (v == w)
            r[i] = 1.0;
        else if (!(v > 0) || !(w > 0))
            r[i] = 0.0;
        else
            r[i] = v < w ? v / w : 1.0;
        q[i] = i > 1 && v == c[i - 1].x - c[i - 2].x ? q[i - 1] : Fifth::Of(v);
    }
    constexpr int K = kComponents;
    if (kAlpha)
        pMeans[0] = Box<K, Base>(pS1, c[0], c[5], Fifth::Of(c[5].x - c[0].x), 0);
    // Per colour band, which piece weighs which fifth (c[i - 1] to c[i]);
    // ramps count half. Inverted, a piece on fifth i moves to fifth 6 - i
    // and the ramps change direction.
    auto box = [&](int i, int nComponent) { return r[i] * Box<K, Base>(pS1, c[i - 1], c[i], q[i], nComponent); };
    auto down = [&](int i, int nComponent) {
        return 0.5 * r[i] * RampDown<K, Base>(pS1, pS2, c[i - 1], c[i], q[i], nComponent);
    };
    auto up = [&](int i, int nComponent) {
        return 0.5 * r[i] * RampUp<K, Base>(pT1, pT2, c[i - 1], c[i], q[i], nComponent);
    };
    const int c1 = kAlpha, c2 = kAlpha + 1, c3 = kAlpha + 2;
    if (!bInvertGradient) {
        pMeans[c1] = (down(1, c1) + up(4, c1) + box(5, c1)) * 0.5;
        if (kColours >= 2)
            pMeans[c2] = (up(2, c2) + box(3, c2) + box(4, c2) + down(5, c2)) * (1 / 3.0);
        if (kColours >= 3)
            pMeans[c3] = (box(1, c3) + box(2, c3) + down(3, c3)) * 0.4;
    } else {
        pMeans[c1] = (up(5, c1) + down(2, c1) + box(1, c1)) * 0.5;
        if (kColours >= 2)
            pMeans[c2] = (down(4, c2) + box(3, c2) + box(2, c2) + up(1, c2)) * (1 / 3.0);
        if (kColours >= 3)
            pMeans[c3] = (box(5, c3) + box(4, c3) + up(3, c3)) * 0.4;
    }
}

template <class P, class M>
void VolumetricAbberationFilter<P, M>::BuildTables(const double* pB, int32_t n, double* pS1, double* pS2,
                                                   double* pT1, double* pT2)
{
    constexpr int K = kComponents;
    for (int32_t j = 2; j <= n + 3; ++j)
        for (int c = 0; c < K; ++c) {
            pS1[j * K + c] = pS1[(j - 1) * K + c] + pB[j * K + c];
            pS2[j * K + c] = pS2[(j - 1) * K + c] + pS1[j * K + c];
        }
    for (int c = 0; c < K; ++c)
        pT1[(n + 3) * K + c] = pT2[(n + 3) * K + c] = 0.0;
    for (int32_t j = n + 2; j >= 0; --j)
        for (int c = 0; c < K; ++c) {
            pT1[j * K + c] = pT1[(j + 1) * K + c] + pB[j * K + c];
            pT2[j * K + c] = pT2[(j + 1) * K + c] + pT1[j * K + c];
        }
}

template <class P, class M>
int32_t VolumetricAbberationFilter<P, M>::AccumulateRays(int32_t jobIndex, int32_t, bool reportProgress)
{
    // The sample buffer, then S1, S2, T1 and T2.
    struct Window {
        double** ppBuffers;
        double fZoomStart;
        bool bInvert;
        void BuildTables(int32_t n)
        {
            VolumetricAbberationFilter::BuildTables(ppBuffers[0], n, ppBuffers[1], ppBuffers[2], ppBuffers[3],
                                                    ppBuffers[4]);
        }
        void Means(double* pMeans, double L, int32_t k, int32_t n) const
        {
            constexpr int kEntry2 = 2 * kComponents;
            SpectralWindowMeans(pMeans, L, fZoomStart, k, n, ppBuffers[1] + kEntry2, ppBuffers[2] + kEntry2,
                                ppBuffers[3] + kEntry2, ppBuffers[4] + kEntry2, bInvert);
        }
    };
    const double fZoomStart = Base::Finite(this->m_fZoomStart);
    const bool bInvert = m_bInvertGradient;
    return this->template AccumulateWithBuffers<5>(jobIndex, reportProgress, [=](double** ppBuffers) {
        return Window{ppBuffers, fZoomStart, bInvert};
    });
}

#define PF_DEFINE_VOLUMETRIC_FILTER(n, T, A, C, MAX) \
    template class VolumetricAbberationFilter<StaticArgb<char, float, A, C, 0, 1>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DEFINE_VOLUMETRIC_FILTER)
#undef PF_DEFINE_VOLUMETRIC_FILTER
