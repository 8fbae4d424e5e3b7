// The selection-driven blur's kernels that lie inside the image, byte for
// byte against the blur written out plainly, one pixel and one component at
// a time: a summed-area table of doubles (each row's running sum plus the
// entry above), each rectangle's four-term difference with the terms in
// column or row -1 left out, the strips, corners and weight sum in the order
// the blur gathers them, and the two lookups. Every image size from 3 to 9
// on each axis, so that kernels start in column (row) 0 and end in the last
// one, with one, two and three colour planes, 8-bit and 16-bit, gamma
// correction on and off. Kernels that reach beyond the image are left to the
// outside handling's own tests.
#include "MaskedQuadrillFilter.h"
#include "QuadrillTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using quadrilltest::CountingHost;
using quadrilltest::Picture;
using quadrilltest::ReferenceToLinear;
using quadrilltest::ReferenceToRec709;
using quadrilltest::Selection;

// Radii at selection distance 1 and Focus.
struct Kernels {
    double fRadiusX, fRadiusY, fFocus;
};

template <class Format>
struct PlainMaskedBlur {
    typedef typename Format::Component T;
    static constexpr int MAX = Format::kMax;
    static constexpr int C = Format::kColours;

    Picture<Format>& source;
    Selection<Format>& mask;
    Kernels kernels;
    bool bGamma;
    int32_t W, H;
    std::vector<double> table;  // W x H x C

    PlainMaskedBlur(Picture<Format>& s, Selection<Format>& m, Kernels k, bool g)
        : source(s), mask(m), kernels(k), bGamma(g), W(s.Width()), H(s.Height()), table(static_cast<size_t>(W) * H * C)
    {
        for (int32_t y = 0; y < H; ++y)
            for (int k = 0; k < C; ++k) {
                double running = 0.0;
                for (int32_t x = 0; x < W; ++x) {
                    running += Decode(source.At(x, y, k), 32767.0);
                    Entry(x, y)[k] = y > 0 ? running + Entry(x, y - 1)[k] : running;
                }
            }
    }

    static int32_t Index(double v)
    {
        const double t = v * 32767.0 * (1.0 / MAX);
        return t <= 0.0 ? 0 : t >= 32767.0 ? 32767 : static_cast<int32_t>(t);
    }
    // The decode-table entry at a sample's index, the table built over fSteps.
    double Decode(int32_t v, double fSteps) const
    {
        const double x = Index(v) / fSteps;
        return static_cast<float>(bGamma ? ReferenceToLinear(x) : x);
    }
    double Encode(double v) const
    {
        const double x = Index(v) / 32768.0;
        return static_cast<float>(bGamma ? MAX * ReferenceToRec709(x) : x * MAX);
    }
    double* Entry(int32_t x, int32_t y) { return &table[(static_cast<size_t>(y) * W + x) * C]; }
    double Box(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int k)
    {
        double s = 0.0;
        if (x0 >= 0 && y0 >= 0)
            s += Entry(x0, y0)[k];
        s += Entry(x1, y1)[k];
        if (y0 >= 0)
            s -= Entry(x1, y0)[k];
        if (x0 >= 0)
            s -= Entry(x0, y1)[k];
        return s;
    }

    // The first column or row of the kernel with its strips and corners,
    // whichever is less, or -1 where it reaches beyond the image.
    int32_t Pixel(int32_t x, int32_t y, T* pOut)
    {
        const double d = std::fabs(mask.At(x, y) * (1.0 / MAX) - kernels.fFocus);
        const double rx = d * kernels.fRadiusX;
        const double ry = d * kernels.fRadiusY;
        const int32_t irx = static_cast<int32_t>(rx);
        const int32_t iry = static_cast<int32_t>(ry);
        const double fx = rx - irx;
        const double fy = ry - iry;
        const int32_t l = x - irx - 1, r = x + irx + 1, t = y - iry - 1, b = y + iry + 1;
        if (l < 0 || t < 0 || r >= W || b >= H)
            return -1;
        double S = static_cast<double>(2 * irx + 1) * (2 * iry + 1);
        S += 2.0 * fx * (2 * iry + 1);
        S += 2.0 * fy * (2 * irx + 1);
        S += 4.0 * fx * fy;
        for (int k = 0; k < C; ++k) {
            double K = Box(l, r - 1, t, b - 1, k);
            K += fx * (Box(l - 1, l, t, b - 1, k) + Box(r - 1, r, t, b - 1, k));
            K += fy * (Box(l, r - 1, t - 1, t, k) + Box(l, r - 1, b - 1, b, k));
            // The corners in the blur's order: top left, top right, bottom
            // left, bottom right.
            double corners = 0.0;
            corners += Decode(source.At(l, t, k), 32768.0);
            corners += Decode(source.At(r, t, k), 32768.0);
            corners += Decode(source.At(l, b, k), 32768.0);
            corners += Decode(source.At(r, b, k), 32768.0);
            K += fx * fy * corners;
            double v = K * (MAX / S);
            v = !(v > 0.0) ? 0.0 : v > MAX ? MAX : v;
            pOut[k] = static_cast<T>(static_cast<int32_t>(Encode(v)));
        }
        return l < t ? l : t;
    }
};

template <class Format>
class MaskedQuadrillInsideKernelTest : public ::testing::Test {};

typedef ::testing::Types<pfPixelFormat4, pfPixelFormat5, pfPixelFormat6, pfPixelFormat10, pfPixelFormat11,
                         pfPixelFormat12>
    FormatsWithoutTransparency;
TYPED_TEST_SUITE(MaskedQuadrillInsideKernelTest, FormatsWithoutTransparency);

// The blur and the plain form of a W x H image, samples and selection from
// next(); counts the pixels compared and those whose strips start at column
// or row -1.
template <class Format, class Next>
void ExpectPlainBits(int32_t W, int32_t H, Kernels kernels, bool bGamma, Next next, int32_t& nInside,
                     int32_t& nFromEdge)
{
    typedef typename Format::Component T;
    constexpr int MAX = Format::kMax;
    constexpr int C = Format::kColours;
    Picture<Format> source(W, H), destination(W, H);
    Selection<Format> mask(W, H, 0);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            for (int k = 0; k < C; ++k)
                source.At(x, y, k) = static_cast<T>(next(x, y, k) % (MAX + 1));
            mask.At(x, y) = static_cast<T>(next(x, y, -1) % (MAX + 1));
        }
    CountingHost host;
    MaskedQuadrillFilter<typename Format::Image, typename Format::Mask> blur(&host);
    blur.m_source = source.View();
    blur.m_destination = destination.View();
    blur.m_mask = mask.View();
    blur.m_fRadiusX = kernels.fRadiusX;
    blur.m_fRadiusY = kernels.fRadiusY;
    blur.m_fFocus = kernels.fFocus;
    blur.m_bGammaCorrection = bGamma;
    ASSERT_EQ(blur.Run(0, 1), 0);
    PlainMaskedBlur<Format> plain(source, mask, kernels, bGamma);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            T expected[C];
            const int32_t nFirst = plain.Pixel(x, y, expected);
            if (nFirst < 0)
                continue;
            ++nInside;
            nFromEdge += nFirst == 0;
            for (int k = 0; k < C; ++k)
                ASSERT_EQ(destination.At(x, y, k), expected[k])
                    << W << " x " << H << ", gamma " << bGamma << ", (" << x << ", " << y << ") plane " << k
                    << ", selection " << static_cast<int32_t>(mask.At(x, y));
        }
}

TYPED_TEST(MaskedQuadrillInsideKernelTest, InsideKernelsGiveThePlainSumsBits)
{
    int32_t nInside = 0;
    int32_t nFromEdge = 0;
    for (bool bGamma : {false, true})
        for (int32_t W = 3; W <= 9; ++W)
            for (int32_t H = 3; H <= 9; ++H) {
                uint32_t seed = static_cast<uint32_t>(W * 131 + H * 7 + bGamma);
                auto next = [&seed](int32_t, int32_t, int) { return (seed = seed * 1103515245u + 12345u) >> 8; };
                ExpectPlainBits<TypeParam>(W, H, {2.7, 1.9, 0.3}, bGamma, next, nInside, nFromEdge);
            }
    // Enough kernels inside to mean something, among them many whose strips
    // start at column or row -1.
    EXPECT_GT(nInside, 500);
    EXPECT_GT(nFromEdge, 100);
}

// A larger image, black and full-scale patches below and right of a band of
// samples of every size, the selection either Focus or full, the radii
// whole: far from the origin the table's entries exceed 2^16 and carry
// rounded low bits, and a full patch's mean lies where the lookup of the
// last entry ends.
TYPED_TEST(MaskedQuadrillInsideKernelTest, PatchesFarFromTheOriginKeepThePlainBits)
{
    constexpr int MAX = TypeParam::kMax;
    int32_t nInside = 0;
    int32_t nFromEdge = 0;
    uint32_t seed = 1;
    auto patches = [&seed](int32_t x, int32_t y, int k) {
        seed = seed * 1103515245u + 12345u;
        if (k < 0)
            return (x / 5 + y / 3) % 2 == 0 ? 0u : static_cast<uint32_t>(MAX);
        if (x < 24 || y < 24)
            return (seed >> 8) % 3 == 0 ? 2u : static_cast<uint32_t>(MAX) - (seed >> 8) % 31;
        return (x / 16 + y / 12 + k) % 2 == 0 ? 0u : static_cast<uint32_t>(MAX);
    };
    ExpectPlainBits<TypeParam>(640, 480, {3.0, 2.0, 0.0}, false, patches, nInside, nFromEdge);
    EXPECT_GT(nInside, 30000);
}

}  // namespace
