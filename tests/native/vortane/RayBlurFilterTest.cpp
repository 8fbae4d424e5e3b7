// Both blurs along rays run whole on float images that the tests make: what
// they compute along a row, what stays constant, the band split of the
// normalization, progress, cancel, out of memory, and field values that no
// dialog would send.
#include "../tessaro/ThreadedHost.h"
#include "VortaneRaysGolden.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using vortanerays::RaySettings;
using vortanerays::RaysImage;
using vortanerays::RunRays;

typedef RaysImage<unsigned char, 1, 3> Rgba8;
typedef RaysImage<unsigned short, 0, 1> Grey16;

// Fails the allocation with the given (0-based) number; -1 none.
class FailingHost : public ThreadedHost {
public:
    explicit FailingHost(int32_t nFailAt) : ThreadedHost(1), m_nFailAt(nFailAt) {}
    void* Allocate(uint64_t size) override
    {
        m_bFailAllocation = m_nAllocations == m_nFailAt;
        return ThreadedHost::Allocate(size);
    }
    int32_t m_nFailAt;
};

template <class Image>
Image Noise(int32_t w, int32_t h)
{
    Image image(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < Image::kComponents; ++c)
                image.At(x, y, c) = vortanerays::SampleValue(x, y, c);
    return image;
}

// On a one-row image with the origin at its left end every ray runs along
// the row from pixel 0, the ray to pixel r with r + 1 positions: from the
// top job to pixels 1 to W - 1, from the bottom job to W - 2 down to 0. A
// pixel is the mean, with weight 1 each, of the window means of the rays
// that pass it.
TEST(VortaneRays, AlongOneRowAverageTheWindowsOfEveryRayThatPasses)
{
    const int32_t w = 40;
    typedef VolumetricAbberationFilter<Rgba8::Work, Rgba8::Strength> Spectral;
    for (bool bSpectral : {false, true})
        for (double fZoomStart : {0.5, 0.0, -0.5}) {
            Rgba8 image = Noise<Rgba8>(w, 1);
            const Rgba8 before = image;
            RaySettings s;
            s.fStrength = 0.3;
            s.fZoomStart = fZoomStart;
            s.bInvert = fZoomStart < 0;
            ThreadedHost host(2);
            ASSERT_EQ(bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host)
                                : RunRays<VortaneFilter>(image, s, host),
                      0);
            std::vector<double> lstSum(w * 4, 0.0);
            std::vector<int32_t> lstRays(w, 0);
            for (int32_t n = 1; n <= w; ++n) {
                // The ray sample buffer and running sums of pixels 0 to n - 1.
                std::vector<double> B((n + 4) * 4), S1((n + 4) * 4, 0.0), S2 = S1, T1 = S1, T2 = S1;
                for (int32_t e = 0; e < n + 4; ++e)
                    for (int c = 0; c < 4; ++c)
                        B[e * 4 + c] = before.lstPixels[(e < 2 ? 0 : (e >= n + 2 ? n - 1 : e - 2)) * 4 + c];
                Spectral::BuildTables(B.data(), n, S1.data(), S2.data(), T1.data(), T2.data());
                const int32_t nCopies = (n == 1 || n == w) ? 1 : 2;
                for (int32_t k = 0; k < n; ++k) {
                    double fMeans[4];
                    if (bSpectral)
                        Spectral::SpectralWindowMeans(fMeans, k * 0.3, fZoomStart, k, n, &S1[8], &S2[8], &T1[8],
                                                      &T2[8], s.bInvert);
                    else
                        VortaneFilter<Rgba8::Work, Rgba8::Strength>::WindowMeans(fMeans, k * 0.3, fZoomStart, k, n,
                                                                                 &S1[8]);
                    for (int c = 0; c < 4; ++c)
                        lstSum[k * 4 + c] += nCopies * std::min(1.0, std::max(0.0, fMeans[c]));
                    lstRays[k] += nCopies;
                }
            }
            for (int32_t k = 0; k < w; ++k)
                for (int c = 0; c < 4; ++c)
                    EXPECT_NEAR(image.At(k, 0, c), lstSum[k * 4 + c] / lstRays[k], 1e-6)
                        << (bSpectral ? "spectral" : "plain") << ", ZoomStart " << fZoomStart << ", pixel " << k
                        << ", component " << c;
        }
}

// The strength image scales each window's length by its sample over full
// scale: a full sample gives the length of a run without a strength image,
// half a sample the length of half the "Strength". A 16-bit selection sample
// beyond 32768 selects fully, no more, and lengthens nothing.
TEST(VortaneRays, ScaleTheWindowsByTheStrengthSampleUpToFullScale)
{
    const int32_t w = 23, h = 17;
    for (bool bSpectral : {false, true}) {
        auto run = [&](Grey16& image, double fStrength) {
            RaySettings s;
            s.nOriginX = 7;
            s.nOriginY = 5;
            s.fStrength = fStrength;
            s.fZoomStart = 0.2;
            ThreadedHost host(1);
            return bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host)
                             : RunRays<VortaneFilter>(image, s, host);
        };
        Grey16 whole = Noise<Grey16>(w, h), half = whole;
        ASSERT_EQ(run(whole, 0.6), 0);
        ASSERT_EQ(run(half, 0.3), 0);
        for (unsigned short nSample : {32768, 32769, 40000, 65535}) {
            Grey16 image = Noise<Grey16>(w, h);
            image.lstStrength.assign(static_cast<size_t>(w) * h, nSample);
            ASSERT_EQ(run(image, 0.6), 0);
            EXPECT_EQ(image.lstPixels, whole.lstPixels) << "sample " << nSample << (bSpectral ? ", spectral" : "");
        }
        Grey16 image = Noise<Grey16>(w, h);
        image.lstStrength.assign(static_cast<size_t>(w) * h, 16384);
        ASSERT_EQ(run(image, 0.6), 0);
        for (size_t i = 0; i < image.lstPixels.size(); ++i)
            ASSERT_NEAR(image.lstPixels[i], half.lstPixels[i], 1e-6) << "value " << i << (bSpectral ? ", spectral" : "");
    }
}

// An image whose rows are constant, value c y in row y, and rays that all
// walk rows: each sample of a ray in row y is c y, and the plain window mean
// follows from the running sum at real positions. Samples i spread over the
// steps (i - 1, i]; R(t) interpolates the sums P[j] = c (0 + ... + j).
double RowRampWindowMean(double c, double L, double fZoomStart, int32_t k, int32_t n)
{
    auto sum = [&](int32_t j) {  // samples 0 to j, the end copies beyond n - 1
        const int32_t m = j < n ? j : n - 1;
        return j < 0 ? 0.0 : c * m * (m + 1) / 2 + (j - m) * c * (n - 1);
    };
    auto R = [&](double t) {
        const double j = std::floor(t), f = t - j;
        return (1 - f) * sum(static_cast<int32_t>(j)) + f * sum(static_cast<int32_t>(j) + 1);
    };
    double a = k - (fZoomStart + 0.5) * L, b = L + a;
    a = a < 0 ? 0 : (a >= n ? n - 1 : a);
    b = b < 0 ? 0 : (b >= n ? n - 1 : b);
    if (b - a <= 1)
        a = b - 1;
    return L > 1 ? (R(b) - R(a)) / L : R(b) - R(a);
}

// The plain blur from an origin at the image's top left corner, the
// windows centred on their positions.
int32_t RunPlainFromTheTopLeft(Grey16& image, double fStrength, double fHoldout)
{
    RaySettings s;
    s.fStrength = fStrength;
    s.fZoomStart = 0.0;
    s.fHoldout = fHoldout;
    ThreadedHost host(1);
    return RunRays<VortaneFilter>(image, s, host);
}

// A one-pixel-wide image: every ray walks the column from the origin at its
// top, one step a row. Rows within the hold-out distance, HoldoutRadius x
// 0.5 x the image's diagonal, keep their value (L = 0); beyond it the
// windows grow by "Strength" per row.
TEST(VortaneRays, HoldTheWindowsBackByHalfTheDiagonalTimesTheRadius)
{
    const int32_t h = 40;
    const double c = 1.0 / 64, fStrength = 0.5, fHoldout = 0.5;
    Grey16 image(1, h);
    for (int32_t y = 0; y < h; ++y)
        image.At(0, y, 0) = static_cast<float>(c * y);
    ASSERT_EQ(RunPlainFromTheTopLeft(image, fStrength, fHoldout), 0);
    const double fHoldoutRows = fHoldout * 0.5 * std::sqrt(1.0 + h * h);  // 10.003
    for (int32_t y = 1; y < h; ++y) {
        // The right job's rays end in rows 1 to h - 1, the left job's in
        // rows h - 2 to 0; every ray to a row at or below y passes it.
        double fSum = 0;
        int32_t nRays = 0;
        for (int32_t nEnd = 0; nEnd < h; ++nEnd)
            for (int nJob = 0; nJob < 2; ++nJob)
                if (nEnd >= y && (nJob == 0 ? nEnd >= 1 : nEnd <= h - 2)) {
                    const double L = std::max(0.0, (y - fHoldoutRows) * fStrength);
                    fSum += RowRampWindowMean(c, L, 0.0, y, nEnd + 1);
                    ++nRays;
                }
        EXPECT_NEAR(image.At(0, y, 0), fSum / nRays, 1e-6) << "row " << y;
    }
}

// The origin far above a narrow image: every ray enters at row 0 and walks
// one row a step, slanted by up to a fifth. The entry distance counts in
// steps (rows), so every ray has the same window in each row, whatever its
// slant, and so does every pixel of the row.
TEST(VortaneRays, CountTheEntryDistanceInStepsAlongTheRay)
{
    const int32_t w = 9, h = 40;
    const double c = 1.0 / 64, fStrength = 0.5;
    for (bool bSpectral : {false, true}) {
        Grey16 image(w, h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                image.At(x, y, 0) = static_cast<float>(c * y);
        RaySettings s;
        s.nOriginX = 4;
        s.nOriginY = -20;
        s.fStrength = fStrength;
        s.fZoomStart = 0.5;
        ThreadedHost host(2);
        ASSERT_EQ(bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host)
                            : RunRays<VortaneFilter>(image, s, host),
                  0);
        for (int32_t y = 0; y < h; ++y) {
            // The plain mean; the spectral colour 1 of a window on the ray's
            // start differs, so only its sameness along the row is checked.
            const double fExpected =
                bSpectral ? image.At(4, y, 0) : RowRampWindowMean(c, (20 + y) * fStrength, 0.5, y, h);
            for (int32_t x = 0; x < w; ++x)
                EXPECT_NEAR(image.At(x, y, 0), fExpected, 1e-6)
                    << (bSpectral ? "spectral, " : "") << "pixel " << x << ", " << y;
        }
    }
}

// A two-row image, the origin at its top left corner, value c x in column
// x of both rows, and a strength image 0 in row 0 and full in row 1. The ray
// to (xb, 1) walks the columns, one step of length g = sqrt(1 + 1 / xb^2)
// a column, with row coordinate u = x / xb: its pair at column x weighs
// row 1 by u, and so does its strength factor. Its window at column x is
// ((x - Dh / g) x Strength) x u long, the hold-out distance counted in
// steps; row 1 of column x takes the rays to (x, 1) .. (W - 1, 1) by u.
TEST(VortaneRays, WeighTheStrengthAcrossTheRayAndCountTheHoldOutInSteps)
{
    const int32_t w = 20, h = 2;
    const double c = 1.0 / 32, fStrength = 1.0, fHoldout = 0.2;
    Grey16 image(w, h);
    image.lstStrength.assign(static_cast<size_t>(w) * h, 0);
    for (int32_t x = 0; x < w; ++x) {
        image.At(x, 0, 0) = image.At(x, 1, 0) = static_cast<float>(c * x);
        image.lstStrength[static_cast<size_t>(w) + x] = 32768;
    }
    ASSERT_EQ(RunPlainFromTheTopLeft(image, fStrength, fHoldout), 0);
    const double fHoldoutDistance = fHoldout * 0.5 * std::sqrt(double(w * w + h * h));
    for (int32_t x = 2; x < w; ++x) {
        double fSum = 0, fWeight = 0;
        for (int32_t xb = x; xb < w; ++xb) {
            const double u = static_cast<double>(x) / xb, g = std::sqrt(1.0 + 1.0 / (xb * double(xb)));
            const double L = std::max(0.0, (x - fHoldoutDistance / g) * fStrength) * u;
            fSum += u * RowRampWindowMean(c, L, 0.0, x, xb + 1);
            fWeight += u;
        }
        EXPECT_NEAR(image.At(x, 1, 0), fSum / fWeight, 1e-6) << "column " << x;
    }
}

struct FieldCase {
    const char* szName;
    double fOriginX, fOriginY;  // shares of the size
    double fStrength, fZoomStart, fHoldout;
    bool bInvert, bStrengthImage;
    // Every window lies on its ray: none reaches before the origin or the
    // entry point, or past the border pixel.
    bool bWholeWindows;
};

const FieldCase kFieldCases[] = {
    {"defaults", 0.5, 0.5, 0.25, 0.5, 0.0, false, false, true},
    {"strong, hold-out", 0.3, 0.7, 1.0, 0.5, 0.3, true, true, true},
    {"origin on the top left corner", 0.0, 0.0, 0.5, 0.5, 0.0, true, true, true},
    {"hold-out beyond every pixel", 0.5, 0.5, 0.8, -0.5, 2.0, false, false, true},
    {"centred windows", 0.3, 0.7, 1.0, 0.0, 0.3, false, true, false},
    {"towards the border, inverted", 0.8, 0.2, 0.6, -0.5, 0.0, true, false, false},
    {"origin above", 0.5, -0.6, 0.4, 0.5, 0.1, false, false, false},
    {"origin beyond the right border", 1.7, 0.4, 0.4, 0.25, 0.0, false, true, false},
    {"origin beyond the bottom left corner", -0.5, 1.5, 0.7, 0.5, 0.0, true, false, false},
};

// A constant image stays constant in every layout wherever the windows lie
// wholly on their rays. What a window loses past a ray's end counts as 0, so
// elsewhere the blur only darkens.
template <class T, int A, int C>
void ExpectConstantStaysConstant(const char* szLayout)
{
    const float v0 = 0.375f;
    for (const FieldCase& c : kFieldCases)
        for (bool bSpectral : {false, true}) {
            RaysImage<T, A, C> image = vortanerays::TableImage<T, A, C>(c.bStrengthImage);
            for (float& v : image.lstPixels)
                v = v0;
            RaySettings s;
            s.nOriginX = static_cast<int32_t>(c.fOriginX * image.nWidth);
            s.nOriginY = static_cast<int32_t>(c.fOriginY * image.nHeight);
            s.fStrength = c.fStrength;
            s.fZoomStart = c.fZoomStart;
            s.fHoldout = c.fHoldout;
            s.bInvert = c.bInvert;
            ThreadedHost host(4);
            ASSERT_EQ(bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host)
                                : RunRays<VortaneFilter>(image, s, host),
                      0);
            float fLowest = 1, fHighest = 0;
            for (float v : image.lstPixels) {
                fLowest = std::min(fLowest, v);
                fHighest = std::max(fHighest, v);
            }
            const std::string strCase = std::string(szLayout) + ", " + c.szName + (bSpectral ? ", spectral" : "");
            EXPECT_LT(fHighest, v0 + 1e-6f) << strCase;
            if (c.bWholeWindows) {
                EXPECT_GT(fLowest, v0 - 1e-6f) << strCase;
            } else {
                EXPECT_GE(fLowest, 0.0f) << strCase;
                EXPECT_LT(fLowest, v0 - 0.01f) << strCase;
            }
            EXPECT_EQ(host.OutstandingBlocks(), 0u) << strCase;
        }
}

TEST(VortaneRays, KeepAConstantImageConstantInEveryLayout)
{
    ExpectConstantStaysConstant<unsigned short, 1, 1>("16-bit strength, alpha and one colour");
    ExpectConstantStaysConstant<unsigned short, 1, 2>("16-bit strength, alpha and two colours");
    ExpectConstantStaysConstant<unsigned short, 1, 3>("16-bit strength, alpha and three colours");
    ExpectConstantStaysConstant<unsigned char, 0, 1>("8-bit strength, one colour");
    ExpectConstantStaysConstant<unsigned char, 0, 2>("8-bit strength, two colours");
    ExpectConstantStaysConstant<unsigned char, 0, 3>("8-bit strength, three colours");
}

TEST(VortaneRays, LeaveAPixelThatNoRayReachedAsItWas)
{
    // The origin beyond the top left corner: the top and left jobs cast no
    // ray. The right job's first ray, the diagonal to (30, 1), crosses row 0
    // exactly at pixel 29, with no weight on the corner (30, 0). A 1 x 1
    // image casts no ray at all.
    for (int32_t w : {1, 31}) {
        const int32_t h = w == 1 ? 1 : 21;
        Rgba8 image = Noise<Rgba8>(w, h);
        const Rgba8 before = image;
        RaySettings s;
        s.nOriginX = w == 1 ? 0 : -11;
        s.nOriginY = w == 1 ? 0 : -40;
        ThreadedHost host(1);
        ASSERT_EQ(RunRays<VortaneFilter>(image, s, host), 0);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(image.At(w - 1, 0, c), before.lstPixels[(w - 1) * 4 + c]) << w << ", component " << c;
        for (float v : image.lstPixels)
            ASSERT_TRUE(v >= 0 && v <= 1) << v;
    }
}

TEST(VortaneRays, NormalizeInFourBandsTheLastTakingTheRemainder)
{
    struct BandCase {
        int32_t nHeight;
        int32_t nFirst[4];
        int32_t nEnd[4];
    };
    const BandCase cases[] = {{10, {0, 2, 4, 6}, {2, 4, 6, 10}}, {3, {0, 0, 0, 0}, {0, 0, 0, 3}}};
    for (const BandCase& c : cases)
        for (int32_t j = 0; j < 4; ++j) {
            Grey16 image(3, c.nHeight);
            ThreadedHost host(1);
            VortaneFilter<Grey16::Work, Grey16::Strength> filter(&host);
            filter.m_imgSource = filter.m_imgDestination = image.View();
            ASSERT_EQ(filter.AllocateAccumulation(), 0);
            // Every pixel's sum is a half of its weight, a quarter.
            const uint64_t nQuarter = static_cast<uint64_t>(filter.m_fSumScale / 4);
            for (int32_t y = 0; y < c.nHeight; ++y)
                for (int32_t x = 0; x < 3; ++x) {
                    filter.m_imgAccumulation.Element(x, y)[0] = nQuarter / 2;
                    filter.m_imgAccumulation.Element(x, y)[1] = nQuarter;
                }
            ASSERT_EQ(filter.NormalizeBand(j, 4, false), 0);
            for (int32_t y = 0; y < c.nHeight; ++y)
                EXPECT_EQ(image.At(1, y, 0), (y >= c.nFirst[j] && y < c.nEnd[j]) ? 0.5f : 0.0f)
                    << c.nHeight << " rows, job " << j << ", row " << y;
            host.Free(filter.m_pAccumulationBuffer);
        }
}

TEST(VortaneRays, ReportProgressInThirdsOfTheClearThenPerRayAndPerRow)
{
    const int32_t w = 9, h = 6, T = 2 * w + 3 * h;
    Grey16 image = Noise<Grey16>(w, h);
    ThreadedHost host(1);
    RaySettings s;
    s.nOriginX = 4;
    s.nOriginY = 3;
    ASSERT_EQ(RunRays<VortaneFilter>(image, s, host), 0);
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int32_t y = 0; y < h; ++y)
        expected.emplace_back(12 * h + y, 18 * h);
    // The plain host runs every job on the calling thread: each counts its
    // own rays or rows from the start of the stage's span again.
    for (int32_t nRays : {w - 1, h - 1, w - 1, h - 1})
        for (int32_t r = 0; r < nRays; ++r)
            expected.emplace_back(4 * T + r, 6 * T);
    for (int32_t nRows : {1, 1, 1, 3})
        for (int32_t r = 0; r < nRows; ++r)
            expected.emplace_back(4 * T + r, 6 * T);
    EXPECT_EQ(host.m_lstProgress, expected);
}

TEST(VortaneRays, StopAtACancelAndGiveBackTheirMemory)
{
    const int32_t w = 9, h = 6, nClear = h, nRays = 2 * (w - 1) + 2 * (h - 1);
    struct CancelCase {
        const char* szName;
        int32_t nCancelAt;
        int32_t nNormalizedRows;  // from row 0
    };
    const CancelCase cases[] = {
        {"during the clear", 2, 0},
        {"during pass A", nClear + 5, 0},
        // The first band's report of its second row: rows 0 and 1 are done
        // (a band of one row each under 4 rows per job... 6 / 4 = 1).
        {"during pass B", nClear + nRays + 1, 2},
    };
    for (const CancelCase& c : cases)
        for (bool bSpectral : {false, true}) {
            Rgba8 image = Noise<Rgba8>(w, h);
            const Rgba8 before = image;
            Rgba8 blurred = image;
            ThreadedHost plain(1);
            RaySettings s;
            s.nOriginX = 4;
            s.nOriginY = 2;
            ASSERT_EQ(bSpectral ? RunRays<VolumetricAbberationFilter>(blurred, s, plain)
                                : RunRays<VortaneFilter>(blurred, s, plain),
                      0);
            ThreadedHost host(1);
            host.m_nCancelAtCall = c.nCancelAt;
            EXPECT_EQ(bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host)
                                : RunRays<VortaneFilter>(image, s, host),
                      ThreadedHost::kCancelled)
                << c.szName;
            EXPECT_EQ(host.OutstandingBlocks(), 0u) << c.szName;
            for (int32_t y = 0; y < h; ++y) {
                const Rgba8& expected = y < c.nNormalizedRows ? blurred : before;
                for (int32_t x = 0; x < w; ++x)
                    for (int k = 0; k < 4; ++k)
                        ASSERT_EQ(image.At(x, y, k), expected.lstPixels[(y * w + x) * 4 + k])
                            << c.szName << ", row " << y;
            }
        }
}

// Every job on a worker, as where the workers took them all: none may
// report, and each asks after every ray whether the host is stopping.
class WorkersOnlyHost : public ThreadedHost {
public:
    explicit WorkersOnlyHost(bool bStopping) : ThreadedHost(1), m_bStopping(bStopping) {}
    int32_t RunParallel(int32_t count, void* context, ParallelTask task) override
    {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t status = task(context, i, count, 0);
            if (status != NoError())
                return status;
        }
        return NoError();
    }
    bool Stopping() const override
    {
        ++m_nStoppingAsks;
        return m_bStopping;
    }
    bool m_bStopping;
    mutable int32_t m_nStoppingAsks = 0;
};

TEST(VortaneRays, OnAWorkerEndAfterTheRayInHandOnceTheHostIsStopping)
{
    const int32_t w = 9, h = 6, nRays = 2 * (w - 1) + 2 * (h - 1);
    for (bool bSpectral : {false, true})
        for (bool bStopping : {false, true}) {
            Rgba8 image = Noise<Rgba8>(w, h);
            WorkersOnlyHost host(bStopping);
            RaySettings s;
            s.nOriginX = 4;
            s.nOriginY = 2;
            bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host) : RunRays<VortaneFilter>(image, s, host);
            // Stopping: each of the four border jobs ends after its first ray.
            EXPECT_EQ(host.m_nStoppingAsks, bStopping ? 4 : nRays) << (bSpectral ? "spectral" : "plain");
        }
}

TEST(VortaneRays, OutOfMemoryLeavesTheImageAndFreesEveryBlock)
{
    // Allocation 0 is the accumulation image; the first ray job then asks
    // for the sample buffer and its table or tables.
    for (bool bSpectral : {false, true})
        for (int32_t nFailAt : {0, 1, 2, 3, 5}) {
            if (!bSpectral && nFailAt > 2)
                continue;
            Rgba8 image = Noise<Rgba8>(12, 9);
            const Rgba8 before = image;
            FailingHost host(nFailAt);
            RaySettings s;
            s.nOriginX = 6;
            s.nOriginY = 4;
            EXPECT_EQ(bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host)
                                : RunRays<VortaneFilter>(image, s, host),
                      -108)
                << nFailAt;
            EXPECT_EQ(image.lstPixels, before.lstPixels) << nFailAt;
            EXPECT_EQ(host.OutstandingBlocks(), 0u) << nFailAt;
            EXPECT_EQ(host.m_nAllocations, nFailAt == 0 ? 1 : (bSpectral ? 6 : 3)) << nFailAt;
        }
}

TEST(VortaneRays, RefuseAnAccumulationImageBeyondOneBlockWithoutAsking)
{
    // 30000 x 30000 pixels of 5 sums: far beyond what a 32-bit size holds.
    // The view is never read: the allocation fails first.
    float fPixel[4] = {};
    ThreadedHost host(1);
    VortaneFilter<Rgba8::Work, Rgba8::Strength> filter(&host);
    filter.m_imgSource = Rgba8::Work::Packed(fPixel, 30000, 30000);
    filter.m_imgDestination = filter.m_imgSource;
    filter.m_fStrength = 0.25;
    EXPECT_EQ(filter.Run(4, 6), -108);
    EXPECT_EQ(host.m_nAllocations, 0);
    EXPECT_EQ(host.m_nPeakBytes, 0u);
}

TEST(VortaneRays, TakeAtMostTwiceTheFloatAccumulationImage)
{
    Rgba8 image = Noise<Rgba8>(40, 30);
    ThreadedHost host(4);
    RaySettings s;
    s.nOriginX = 20;
    s.nOriginY = 15;
    ASSERT_EQ(RunRays<VolumetricAbberationFilter>(image, s, host), 0);
    const uint64_t nFloatImage = 40u * 30u * 5u * 4u;
    // The ray buffers of four jobs come on top: 5 of 46 entries of 4 doubles.
    EXPECT_LE(host.m_nPeakBytes, 2 * nFloatImage + 4 * 5 * 46 * 4 * 8);
}

TEST(VortaneRays, GiveADefinedResultForAnyFieldValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct OddCase {
        const char* szName;
        int32_t ox, oy;
        double fStrength, fZoomStart, fHoldout;
    };
    const OddCase cases[] = {
        {"infinite strength", 10, 8, inf, 0.5, 0.0},
        {"NaN strength", 10, 8, nan, 0.5, 0.0},
        {"huge strength", 10, 8, 1e300, 0.0, 0.0},
        {"negative strength", 10, 8, -3.0, 0.5, 0.0},
        {"infinite ZoomStart", 10, 8, 0.5, inf, 0.0},
        {"minus infinite ZoomStart", 10, 8, 0.5, -inf, 0.0},
        {"NaN ZoomStart", 10, 8, 0.5, nan, 0.0},
        {"huge ZoomStart", 10, 8, 1e9, 1e200, 0.0},
        {"NaN hold-out", 10, 8, 0.5, 0.5, nan},
        {"negative hold-out", 10, 8, 0.5, 0.5, -1e300},
        {"origin at the far ends", INT_MIN, INT_MAX, 0.5, 0.5, 0.0},
        {"origin far right", INT_MAX, 3, 2.0, -0.5, 0.0},
    };
    for (const OddCase& c : cases)
        for (bool bSpectral : {false, true}) {
            Rgba8 image = Noise<Rgba8>(21, 16);
            RaySettings s;
            s.nOriginX = c.ox;
            s.nOriginY = c.oy;
            s.fStrength = c.fStrength;
            s.fZoomStart = c.fZoomStart;
            s.fHoldout = c.fHoldout;
            s.bInvert = true;
            ThreadedHost host(2);
            EXPECT_EQ(bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host)
                                : RunRays<VortaneFilter>(image, s, host),
                      0)
                << c.szName;
            for (float v : image.lstPixels)
                ASSERT_TRUE(v >= 0 && v <= 1) << c.szName << (bSpectral ? ", spectral: " : ", plain: ") << v;
        }
}

}  // namespace

namespace {

// Large enough that the four border jobs really overlap in time and add
// into the pixels around the origin and the corner diagonals together.
TEST(VortaneRays, AddTheSameBytesWhateverTheThreadsDo)
{
    for (bool bSpectral : {false, true}) {
        std::vector<float> lstFirst;
        for (int32_t nRun = 0; nRun < 4; ++nRun) {
            Rgba8 image = Noise<Rgba8>(240, 180);
            RaySettings s;
            s.nOriginX = 100;
            s.nOriginY = 90;
            s.fStrength = 0.5;
            ThreadedHost host(nRun == 0 ? 1 : 4);
            ASSERT_EQ(bSpectral ? RunRays<VolumetricAbberationFilter>(image, s, host)
                                : RunRays<VortaneFilter>(image, s, host),
                      0);
            if (nRun == 0)
                lstFirst = image.lstPixels;
            else
                ASSERT_EQ(image.lstPixels, lstFirst) << "run " << nRun << (bSpectral ? ", spectral" : ", plain");
        }
    }
}

}  // namespace
