// The window evaluations of both blurs along rays, read as the weight that
// each sample of a ray gets in a mean: the mean of a ray whose samples are
// all 0 but one sample of 1 is that sample's weight.
#include "VolumetricAbberationFilter.h"
#include "VortaneFilter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

typedef VortaneFilter<StaticArgb<char, float, 0, 1, 0, 1>, DynamicRgbA<0, unsigned char, 0, 1, 0, 255>> PlainGrey;
// Alpha and three colours: every band and the alpha mean at once.
typedef VolumetricAbberationFilter<StaticArgb<char, float, 1, 3, 0, 1>, DynamicRgbA<0, unsigned short, 0, 1, 0, 32768>>
    SpectralRgba;

typedef std::map<int, double> Weights;  // sample: weight

// The ray sample buffer of n samples with sample i = 1 and the rest 0, with
// its end copies, K values per entry.
std::vector<double> ImpulseRay(int32_t n, int32_t i, int K)
{
    std::vector<double> lstB(static_cast<size_t>(n + 6) * K, 0.0);
    auto sample = [&](int32_t s) { return s == i ? 1.0 : 0.0; };
    for (int32_t e = 0; e < n + 4; ++e) {
        const int32_t s = e < 2 ? 0 : (e >= n + 2 ? n - 1 : e - 2);
        for (int c = 0; c < K; ++c)
            lstB[static_cast<size_t>(e) * K + c] = sample(s);
    }
    return lstB;
}

// Sample weights of the plain window mean.
Weights PlainWeights(double L, double fZoomStart, int32_t k, int32_t n)
{
    Weights weights;
    for (int32_t i = 0; i < n; ++i) {
        const std::vector<double> lstB = ImpulseRay(n, i, 1);
        std::vector<double> lstP(lstB.size(), 0.0);
        for (int32_t j = 2; j <= n + 3; ++j)
            lstP[j] = lstP[j - 1] + lstB[j];
        double fMean = 0;
        PlainGrey::WindowMeans(&fMean, L, fZoomStart, k, n, lstP.data() + 2);
        if (fMean != 0)
            weights[i] = fMean;
    }
    return weights;
}

// Sample weights of each spectral mean: alpha, colours 1 to 3.
std::vector<Weights> SpectralWeights(double L, double fZoomStart, int32_t k, int32_t n, bool bInvert)
{
    std::vector<Weights> lstWeights(4);
    for (int32_t i = 0; i < n; ++i) {
        const std::vector<double> lstB = ImpulseRay(n, i, 4);
        std::vector<double> S1(lstB.size(), 0.0), S2(lstB.size(), 0.0), T1(lstB.size(), 7.0), T2(lstB.size(), 7.0);
        SpectralRgba::BuildTables(lstB.data(), n, S1.data(), S2.data(), T1.data(), T2.data());
        double fMeans[4];
        SpectralRgba::SpectralWindowMeans(fMeans, L, fZoomStart, k, n, S1.data() + 8, S2.data() + 8, T1.data() + 8,
                                          T2.data() + 8, bInvert);
        for (int c = 0; c < 4; ++c)
            if (std::fabs(fMeans[c]) > 1e-12)
                lstWeights[c][i] = fMeans[c];
    }
    return lstWeights;
}

std::string Describe(const Weights& weights)
{
    std::string s;
    for (const auto& w : weights)
        s += std::to_string(w.first) + ": " + std::to_string(w.second) + ", ";
    return s;
}

void ExpectWeights(const Weights& actual, const Weights& expected, const std::string& strCase)
{
    EXPECT_EQ(actual.size(), expected.size()) << strCase << " gives " << Describe(actual);
    for (const auto& w : expected) {
        const auto it = actual.find(w.first);
        ASSERT_NE(it, actual.end()) << strCase << ": no weight on sample " << w.first << "; " << Describe(actual);
        EXPECT_NEAR(it->second, w.second, 1e-12) << strCase << ", sample " << w.first;
    }
}

struct PlainCase {
    const char* szName;
    double L;
    double fZoomStart;
    int32_t k;
    int32_t n;
    Weights expected;
};

TEST(VortaneWindowMeans, WeighTheSamplesOfTheWindow)
{
    const PlainCase cases[] = {
        {"L 0 towards the origin", 0.0, 0.5, 10, 100, {{10, 1.0}}},
        {"L 0 centred", 0.0, 0.0, 10, 100, {{10, 1.0}}},
        {"L 0 towards the border", 0.0, -0.5, 10, 100, {{10, 1.0}}},
        {"L 0.5 widened and interpolated", 0.5, 0.0, 10, 100, {{10, 0.75}, {11, 0.25}}},
        {"L 4 centred", 4.0, 0.0, 10, 100, {{9, 0.25}, {10, 0.25}, {11, 0.25}, {12, 0.25}}},
        {"L 4 towards the origin", 4.0, 0.5, 10, 100, {{7, 0.25}, {8, 0.25}, {9, 0.25}, {10, 0.25}}},
        {"L 4 towards the border", 4.0, -0.5, 10, 100, {{11, 0.25}, {12, 0.25}, {13, 0.25}, {14, 0.25}}},
        {"past the ray's end", 6.0, -0.5, 18, 20, {{19, 1.0 / 6}}},
        {"before the ray's start", 10.0, 0.5, 2, 50, {{1, 0.1}, {2, 0.1}}},
        {"end between n - 1 and n", 3.0, 0.0, 18, 20, {{17, 0.5 / 3}, {18, 1.0 / 3}, {19, 1.5 / 3}}},
        {"a ray of one position", 2.0, 0.5, 0, 1, {{0, 0.5}}},
        {"a ray of one position, L under 1", 0.8, 0.5, 0, 1, {{0, 1.0}}},
    };
    for (const PlainCase& c : cases)
        ExpectWeights(PlainWeights(c.L, c.fZoomStart, c.k, c.n), c.expected, c.szName);
}

struct SpectralCase {
    const char* szName;
    double L;
    double fZoomStart;
    int32_t k;
    int32_t n;
    bool bInvert;
    Weights alpha, colour1, colour2, colour3;
};

TEST(VortaneSpectralWindowMeans, GiveEachColourItsPartOfTheWindow)
{
    const double d6 = 1.0 / 6, d12 = 1.0 / 12, d18 = 1.0 / 18, d9 = 1.0 / 9, d15 = 1.0 / 15;
    Weights tenth;
    for (int i = 6; i <= 15; ++i)
        tenth[i] = 0.1;
    const SpectralCase cases[] = {
        {"L 0", 0.0, 0.5, 12, 30, false, {{12, 1.0}}, {{12, 1.0}}, {{12, 1.0}}, {{12, 1.0}}},
        {"L 0 inverted", 0.0, -0.5, 12, 30, true, {{12, 1.0}}, {{12, 1.0}}, {{12, 1.0}}, {{12, 1.0}}},
        {"L 10", 10.0, 0.5, 15, 30, false, tenth,
         {{6, d6}, {7, d12}, {11, d12}, {12, d6}, {14, 0.25}, {15, 0.25}},
         {{7, d18}, {8, d9}, {10, d6}, {11, d6}, {12, d6}, {13, d6}, {14, d9}, {15, d18}},
         {{6, 0.2}, {7, 0.2}, {8, 0.2}, {9, 0.2}, {10, 2 * d15}, {11, d15}}},
        {"L 10 inverted", 10.0, 0.5, 15, 30, true, tenth,
         {{6, 0.25}, {7, 0.25}, {8, d6}, {9, d12}, {13, d12}, {14, d6}},
         {{5, d18}, {6, d9}, {8, d6}, {9, d6}, {10, d6}, {11, d6}, {12, d9}, {13, d18}},
         {{9, d15}, {10, 2 * d15}, {12, 0.2}, {13, 0.2}, {14, 0.2}, {15, 0.2}}},
        {"L 3, every fifth widened", 3.0, 0.5, 15, 30, false, {{13, 1.0 / 3}, {14, 1.0 / 3}, {15, 1.0 / 3}},
         {{12, 0.1}, {13, 0.2}, {14, 0.2}, {15, 0.5}}, {}, {{12, 0.16}, {13, 0.6}, {14, 0.24}}},
        {"before the ray's start", 10.0, 0.5, 3, 30, false, {{1, 1.0 / 3}, {2, 1.0 / 3}, {3, 1.0 / 3}},
         {{0, 0.125}, {2, 0.25}, {3, 0.25}}, {{1, d6}, {2, d9}, {3, d18}}, {}},
        {"past the ray's end", 10.0, 0.0, 29, 30, false, {},
         {{25, d6}, {26, d12}}, {{26, d18}, {27, d9}, {29, d6}},
         {{25, 0.2}, {26, 0.2}, {27, 0.2}, {28, 0.2}, {29, 0.1}}},
        {"a ray of one position", 2.0, 0.5, 0, 1, false, {{0, 1.0}}, {}, {}, {}},
        // L a hair under 10 (10 - 2^-46), window from s = 12.000000000000014:
        // the bounds fall so that fifths 1, 2, 4 and 5 are 1.9999999999999964
        // wide (one whole step and a fraction near 1) and fifth 3 exactly 2,
        // while L * 0.2 is 1.9999999999999973. Colour 3's ramp-down on fifth
        // 3 thus weighs samples 17 and 18 by 2 and 1 (t = 2, f = 0), not
        // equally as one step and a fraction would; a ramp of t = 1, f = 1
        // weighs its stretch 1 : 1 (down) or 1 : 3 (up).
        {"L a hair under 10, the middle fifth exactly 2 wide", 10.0 - 0x1p-46, 0.5, 22, 30, false,
         {{13, 0.1}, {14, 0.1}, {15, 0.1}, {16, 0.1}, {17, 0.1}, {18, 0.1}, {19, 0.1}, {20, 0.1}, {21, 0.1}, {22, 0.1}},
         {{13, 0.125}, {14, 0.125}, {18, 0.0625}, {19, 0.1875}, {21, 0.25}, {22, 0.25}},
         {{14, 1.0 / 24}, {15, 0.125}, {17, d6}, {18, d6}, {19, d6}, {20, d6}, {21, d12}, {22, d12}},
         {{13, 0.2}, {14, 0.2}, {15, 0.2}, {16, 0.2}, {17, 2 * d15}, {18, d15}}},
        // The bounds 0, 0.4, 0.8, 1.2, 1.6, 2 clip to 0, 0.4, 0.8, 0, 0, 0: the
        // third fifth runs backwards and counts as nothing, rather than -2
        // times its value, which would leave colour 2 below 0.
        {"a fifth turned backwards", 2.0, -0.5, 0, 1, false, {{0, 1.0}}, {{0, 0.25}}, {{0, 1.0 / 6}}, {{0, 0.8}}},
    };
    for (const SpectralCase& c : cases) {
        const std::vector<Weights> lstWeights = SpectralWeights(c.L, c.fZoomStart, c.k, c.n, c.bInvert);
        const std::string strCase = c.szName;
        if (!c.alpha.empty() || strCase == "a ray of one position")
            ExpectWeights(lstWeights[0], c.alpha, strCase + ", alpha");
        ExpectWeights(lstWeights[1], c.colour1, strCase + ", colour 1");
        if (strCase != "L 3, every fifth widened")
            ExpectWeights(lstWeights[2], c.colour2, strCase + ", colour 2");
        ExpectWeights(lstWeights[3], c.colour3, strCase + ", colour 3");
    }
}

TEST(VortaneSpectralTables, RunForwardAndBackOverTheEndCopies)
{
    typedef VolumetricAbberationFilter<StaticArgb<char, float, 0, 1, 0, 1>, DynamicRgbA<0, unsigned char, 0, 1, 0, 255>>
        SpectralGrey;
    // Three samples a, b, c; a longer ray left 9s behind in the back tables.
    const double a = 1, b = 10, c = 100;
    const std::vector<double> lstB = {a, a, a, b, c, c, c, 5, 5};
    std::vector<double> S1(9, 0.0), S2(9, 0.0), T1(9, 9.0), T2(9, 9.0);
    SpectralGrey::BuildTables(lstB.data(), 3, S1.data(), S2.data(), T1.data(), T2.data());
    const std::vector<double> lstS1 = {0, 0, a, a + b, a + b + c, a + b + 2 * c, a + b + 3 * c};
    const std::vector<double> lstT1 = {3 * a + b + 2 * c, 2 * a + b + 2 * c, a + b + 2 * c, b + 2 * c, 2 * c, c, 0};
    for (int j = 0; j < 7; ++j) {
        EXPECT_EQ(S1[j], lstS1[j]) << j;
        EXPECT_EQ(T1[j], lstT1[j]) << j;
    }
    EXPECT_EQ(S2[6], 0 + 0 + a + (a + b) + (a + b + c) + (a + b + 2 * c) + (a + b + 3 * c));
    EXPECT_EQ(T2[0], lstT1[0] + lstT1[1] + lstT1[2] + lstT1[3] + lstT1[4] + lstT1[5]);

    // A ray of one position with sample s.
    const double s = 3;
    const std::vector<double> lstOne = {s, s, s, s, s};
    std::vector<double> U1(5, 0.0), U2(5, 0.0), V1(5, 9.0), V2(5, 9.0);
    SpectralGrey::BuildTables(lstOne.data(), 1, U1.data(), U2.data(), V1.data(), V2.data());
    EXPECT_EQ(U1, (std::vector<double>{0, 0, s, 2 * s, 3 * s}));
    EXPECT_EQ(U2, (std::vector<double>{0, 0, s, 3 * s, 6 * s}));
    EXPECT_EQ(V1, (std::vector<double>{4 * s, 3 * s, 2 * s, s, 0}));
    EXPECT_EQ(V2, (std::vector<double>{10 * s, 6 * s, 3 * s, s, 0}));
}

}  // namespace
