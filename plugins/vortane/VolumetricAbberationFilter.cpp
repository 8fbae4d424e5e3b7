#include "VolumetricAbberationFilter.h"

#include <cmath>

namespace {

enum PieceKind : int8_t { kBox, kRampDown, kRampUp };

struct Piece {
    int8_t nSubWindow;  // 1 to 5, nearest the origin first
    PieceKind kind;
};

struct Band {
    int8_t nPieces;
    Piece lstPieces[4];
};

// Per colour band: which piece weighs which fifth of the window. Inverted,
// a piece on fifth i moves to fifth 6 - i and the ramps change direction.
const Band kBands[2][3] = {
    {{3, {{1, kRampDown}, {4, kRampUp}, {5, kBox}}},
     {4, {{2, kRampUp}, {3, kBox}, {4, kBox}, {5, kRampDown}}},
     {3, {{1, kBox}, {2, kBox}, {3, kRampDown}}}},
    {{3, {{5, kRampUp}, {2, kRampDown}, {1, kBox}}},
     {4, {{4, kRampDown}, {3, kBox}, {2, kBox}, {1, kRampUp}}},
     {3, {{5, kBox}, {4, kBox}, {3, kRampUp}}}},
};

// A table's value at a real position x: the interpolation between the
// entries of floor(x) and floor(x) + 1 of a table passed from its entry 2.
template <int K>
double At(const double* pTable, double x, int c)
{
    const double fFloor = std::floor(x);
    const double g = x - fFloor;
    const double* p = pTable + static_cast<ptrdiff_t>(fFloor) * K + c;
    return (1 - g) * p[0] + g * p[K];
}

// The whole steps t and the fraction f of a piece's width, after widening a
// piece of one step or less to exactly one step.
struct Width {
    double t;
    double f;
};

inline Width Split(double fWidth)
{
    const double t = std::floor(fWidth);
    return Width{t, fWidth - t};
}

template <int K>
double Box(const double* pS1, double a, double b, int c)
{
    if (b - a <= 1)
        a = b - 1;
    return (At<K>(pS1, b, c) - At<K>(pS1, a, c)) / (b - a);
}

// Weights falling from the start of the piece to its end.
template <int K>
double RampDown(const double* pS1, const double* pS2, double a, double b, int c)
{
    Width w{1.0, 0.0};
    if (b - a <= 1)
        a = b - 1;
    else
        w = Split(b - a);
    const double x1 = b - w.f;
    const double fNumerator = w.f * (At<K>(pS1, x1 + 1, c) - At<K>(pS1, x1, c)) + At<K>(pS2, x1, c) -
                              At<K>(pS2, a, c) - (x1 - a) * At<K>(pS1, a, c);
    return fNumerator / (w.f + w.t * (w.t + 1) * 0.5);
}

// Weights rising from the start of the piece to its end; one step nearer
// the origin than a ramp-down over the same bounds.
template <int K>
double RampUp(const double* pT1, const double* pT2, double a, double b, int c)
{
    Width w{1.0, 0.0};
    if (b - a <= 1)
        b = a + 1;
    else
        w = Split(b - a);
    const double x0 = a + w.f;
    const double fNumerator = At<K>(pT2, x0, c) - At<K>(pT2, b, c) - (b - x0) * At<K>(pT1, b, c) +
                              w.f * (At<K>(pT1, x0 - 1, c) - At<K>(pT1, x0 + 1, c)) / 2;
    return fNumerator / (w.f + w.t * (w.t + 1) * 0.5);
}

}  // namespace

template <class P, class M>
void VolumetricAbberationFilter<P, M>::SpectralWindowMeans(double* pMeans, double L, double fZoomStart, int32_t k,
                                                           int32_t n, const double* pS1, const double* pS2,
                                                           const double* pT1, const double* pT2,
                                                           bool bInvertGradient)
{
    const double s = k - (fZoomStart + 0.5) * L;
    const double b[6] = {s, L * 0.2 + s, L * 0.4 + s, L * 0.6 + s, L * 0.8 + s, L + s};
    double c[6];
    for (int i = 0; i < 6; ++i)
        c[i] = Base::Clip(b[i], n);
    // Each fifth counts by the share of it that lies on the ray. A fifth
    // that clipping turned backwards (a bound between n - 1 and n followed
    // by one cut to n - 1) lies off the ray and counts as nothing.
    double r[6];
    for (int i = 1; i < 6; ++i) {
        const double w = b[i] - b[i - 1], v = c[i] - c[i - 1];
        if (v == w)
            r[i] = 1.0;
        else if (!(v > 0) || !(w > 0))
            r[i] = 0.0;
        else
            r[i] = v < w ? v / w : 1.0;
    }
    int nOut = 0;
    if (kAlpha) {
        double c0 = c[0];
        if (c[5] - c0 <= 1)
            c0 = c[5] - 1;
        pMeans[nOut++] = (At<kComponents>(pS1, c[5], 0) - At<kComponents>(pS1, c0, 0)) / (c[5] - c0);
    }
    static const double kDivisors[3] = {2.0, 3.0, 2.5};
    for (int p = 0; p < kColours; ++p, ++nOut) {
        const Band& band = kBands[bInvertGradient ? 1 : 0][p];
        double fSum = 0.0;
        for (int i = 0; i < band.nPieces; ++i) {
            const int nSub = band.lstPieces[i].nSubWindow;
            const double a = c[nSub - 1], e = c[nSub];
            switch (band.lstPieces[i].kind) {
            case kBox:
                fSum += r[nSub] * Box<kComponents>(pS1, a, e, nOut);
                break;
            case kRampDown:
                fSum += 0.5 * r[nSub] * RampDown<kComponents>(pS1, pS2, a, e, nOut);
                break;
            case kRampUp:
                fSum += 0.5 * r[nSub] * RampUp<kComponents>(pT1, pT2, a, e, nOut);
                break;
            }
        }
        pMeans[nOut] = p == 0 ? fSum * 0.5 : fSum / kDivisors[p];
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
