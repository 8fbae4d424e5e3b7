// The rays of the blur along rays: where they enter the image, which axis
// they walk and how many positions they have; and the pair of pixels that
// straddles a ray across its minor axis.
#include "RayPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct RayCase {
    const char* szName;
    int32_t nWidth, nHeight, ox, oy, bx, by;
    bool bYMajor;
    int32_t nMajorStart, nMajorStep, nPositions;
    double fMinorStart, fMinorStep, fEntrySteps;
};

TEST(VortaneRayPath, EntersWalksAndCountsAsDesigned)
{
    const RayCase cases[] = {
        // Origin beyond the top left corner: the column candidate (0, 52.78),
        // the row candidate (-4.567, 0) being off the image.
        {"enters at the column", 100, 100, -5, -5, 4, 99, true, 52, 1, 48, 0.0, 9.0 / 104, 5 * 104.0 / 9},
        // Both candidates fit; the row's is nearer.
        {"enters at the row", 100, 100, -5, -5, 90, 99, true, 0, 1, 100, -5 + 5 * 95.0 / 104, 95.0 / 104, 5.0},
        {"origin inside", 100, 80, 50, 40, 99, 10, false, 50, 1, 50, 40.0, -30.0 / 49, 0.0},
        {"origin on row 0", 100, 80, 50, 0, 80, 0, false, 50, 1, 31, 0.0, 0.0, 0.0},
        {"a diagonal walks along y", 100, 80, 50, 40, 10, 0, true, 40, -1, 41, 50.0, -1.0, 0.0},
        {"the border pixel is the origin", 100, 80, 0, 40, 0, 40, true, 40, 1, 1, 0.0, 0.0, 0.0},
        {"origin beyond the right border", 10, 10, 20, 5, 0, 0, false, 9, -1, 10, 2.25, -0.25, 11.0},
        {"origin far beyond", 10, 10, 2000000000, 5, 0, 9, false, 9, -1, 10, 5 + 4 * (1999999991.0 / 2e9), 4 / 2e9,
         1999999991.0},
    };
    for (const RayCase& c : cases) {
        const RayPath ray = RayPath::ToBorder(c.nWidth, c.nHeight, c.ox, c.oy, c.bx, c.by);
        EXPECT_EQ(ray.bYMajor, c.bYMajor) << c.szName;
        EXPECT_EQ(ray.nMajorStart, c.nMajorStart) << c.szName;
        EXPECT_EQ(ray.nMajorStep, c.nMajorStep) << c.szName;
        EXPECT_EQ(ray.nPositions, c.nPositions) << c.szName;
        EXPECT_NEAR(ray.fMinorStart, c.fMinorStart, 1e-9) << c.szName;
        EXPECT_NEAR(ray.fMinorStep, c.fMinorStep, 1e-12) << c.szName;
        EXPECT_NEAR(ray.fEntryDistance / ray.fStepLength, c.fEntrySteps, 1e-6) << c.szName;
    }
}

// Rays that pass an image corner from an origin beyond it: the row and the
// column candidate are the same point but for rounding, both fit and lie
// equally near the origin, and a tie takes the row's. The two differ in
// the last bit, across a whole pixel: the ray's walk starts at the row
// candidate's pixel. Candidates worked out here as a double does it.
TEST(VortaneRayPath, ATieBetweenTheEntryCandidatesTakesTheRowsPoint)
{
    struct TieCase {
        int32_t nWidth, nHeight, ox, oy, bx, by;
    };
    // Bottom border from above the right edge (x-major); top border from
    // below the left edge (y-major).
    for (const TieCase& c : {TieCase{20, 15, 46, -21, 1, 14}, TieCase{32, 24, -21, 46, 21, 0}}) {
        const double dx = c.bx - c.ox, dy = c.by - c.oy;
        const double mx = dx / std::fabs(dy), my = dy / std::fabs(dx);
        const double cx = c.ox < 0 ? -c.ox : (c.nWidth - 1) - c.ox;
        const double cy = c.oy < 0 ? -c.oy : (c.nHeight - 1) - c.oy;
        const double rx = c.ox + mx * std::fabs(cy), ry = c.oy + cy;
        const double kx = c.ox + cx, ky = c.oy + my * std::fabs(cx);
        const std::string strCase = std::to_string(c.nWidth) + " x " + std::to_string(c.nHeight) + ", origin " +
                                    std::to_string(c.ox) + ", " + std::to_string(c.oy);
        // Both fit, they tie, and they start the walk on different pixels.
        ASSERT_TRUE(std::trunc(rx) >= 0 && std::trunc(rx) < c.nWidth) << strCase;
        ASSERT_TRUE(kx >= 0 && kx < c.nWidth && ky >= 0 && ky < c.nHeight) << strCase;
        ASSERT_EQ(std::min(std::fabs(c.ox - rx), std::fabs(c.oy - ry)),
                  std::min(std::fabs(c.ox - kx), std::fabs(c.oy - ky)))
            << strCase;
        const bool bYMajor = std::fabs(dy) >= std::fabs(dx);
        const double fRowStart = std::trunc(bYMajor ? ry : rx), fColumnStart = std::trunc(bYMajor ? ky : kx);
        ASSERT_NE(fRowStart, fColumnStart) << strCase;

        const RayPath ray = RayPath::ToBorder(c.nWidth, c.nHeight, c.ox, c.oy, c.bx, c.by);
        const int32_t nEnd = bYMajor ? c.by : c.bx;
        EXPECT_EQ(ray.bYMajor, bYMajor) << strCase;
        EXPECT_EQ(ray.nMajorStart, fRowStart) << strCase;
        EXPECT_EQ(ray.nPositions, std::abs(nEnd - static_cast<int32_t>(fRowStart)) + 1) << strCase;
        EXPECT_EQ(ray.fMinorStart, bYMajor ? rx : ry) << strCase;
        EXPECT_EQ(ray.fEntryDistance, std::sqrt((rx - c.ox) * (rx - c.ox) + (ry - c.oy) * (ry - c.oy))) << strCase;
    }
}

TEST(VortaneRayPath, NeverStartsOffTheImageOrPastItsBorderPixel)
{
    // Every border pixel of small images from origins all around them.
    for (int32_t w : {1, 2, 7})
        for (int32_t h : {1, 3, 6})
            for (int32_t ox = -9; ox <= w + 8; ox += 3)
                for (int32_t oy = -8; oy <= h + 9; oy += 4)
                    for (int32_t bx = 0; bx < w; ++bx)
                        for (int32_t by = 0; by < h; by += (bx == 0 || bx == w - 1) ? 1 : h - 1 > 0 ? h - 1 : 1) {
                            const RayPath ray = RayPath::ToBorder(w, h, ox, oy, bx, by);
                            const int32_t nExtent = ray.bYMajor ? h : w;
                            const int32_t nEnd = ray.bYMajor ? by : bx;
                            ASSERT_GE(ray.nMajorStart, 0);
                            ASSERT_LT(ray.nMajorStart, nExtent);
                            ASSERT_GE(ray.nPositions, 1) << w << "x" << h << " " << ox << "," << oy;
                            ASSERT_EQ(ray.nMajorStart + (ray.nPositions - 1) * ray.nMajorStep, nEnd);
                        }
}

struct PairCase {
    double u;
    int32_t nExtent;
    bool bPresent;
    int32_t n0, n1;
    double w0, w1;
};

TEST(VortaneRayPair, StraddlesTheRayAndFoldsAtTheEdges)
{
    const PairCase cases[] = {
        {5.25, 10, true, 5, 6, 0.75, 0.25},
        {5.0, 10, true, 5, 4, 1.0, 0.0},
        {-0.25, 10, true, 0, 0, 0.75, 0.25},  // (-1, 0) is pixel 0
        {9.5, 10, true, 9, 9, 0.5, 0.5},
        {0.0, 1, true, 0, 0, 1.0, 0.0},
        {-1.0, 10, false, 0, 0, 1.0, 0.0},
        {10.0, 10, false, 0, 0, 1.0, 0.0},
    };
    for (const PairCase& c : cases) {
        const RayPair pair = RayPair::At(c.u, c.nExtent);
        EXPECT_EQ(pair.bPresent, c.bPresent) << c.u;
        if (!c.bPresent)
            continue;
        EXPECT_EQ(pair.nMinor0, c.n0) << c.u;
        EXPECT_EQ(pair.nMinor1, c.n1) << c.u;
        EXPECT_DOUBLE_EQ(pair.fWeight0, c.w0) << c.u;
        EXPECT_DOUBLE_EQ(pair.fWeight1, c.w1) << c.u;
    }
    const RayPair clamped = RayPair::Clamped(12.5, 10);
    EXPECT_EQ(clamped.nMinor0, 9);
    EXPECT_EQ(clamped.nMinor1, 9);
}

// The border jobs add into one accumulation image at once; only where two
// of them reach one pixel must they add atomically. Every ray of every job
// is walked here as pass A walks it: no pixel that a job adds to plainly may
// be reached by another job.
TEST(VortaneRayPath, SharedDistanceCoversEveryPixelThatTwoJobsReach)
{
    struct Size {
        int32_t w, h;
    };
    for (const Size& size : {Size{1, 1}, Size{1, 9}, Size{9, 1}, Size{2, 2}, Size{17, 13}, Size{64, 48}, Size{101, 37}})
        for (int32_t ox : {-300, -7, -1, 0, 1, size.w / 3, size.w / 2, size.w - 1, size.w, size.w + 4, size.w + 250})
            for (int32_t oy : {-200, -5, -1, 0, 2, size.h / 2, size.h - 2, size.h - 1, size.h, size.h + 9}) {
                const int32_t w = size.w, h = size.h;
                // Per pixel: a bit per job that reaches it, and one per job
                // that adds to it plainly.
                std::vector<int> lstReached(static_cast<size_t>(w) * h, 0), lstPlain(lstReached.size(), 0);
                for (int32_t job = 0; job < 4; ++job) {
                    const bool bIdle = (job == 0 && oy < 0) || (job == 1 && ox >= w) || (job == 2 && oy >= h) ||
                                       (job == 3 && ox < 0);
                    const int32_t nRays = bIdle ? 0 : (job % 2 == 0 ? w - 1 : h - 1);
                    for (int32_t r = 1; r <= nRays; ++r) {
                        const int32_t bx = job == 0 ? r : job == 1 ? w - 1 : job == 2 ? w - 1 - r : 0;
                        const int32_t by = job == 0 ? 0 : job == 1 ? r : job == 2 ? h - 1 : h - 1 - r;
                        const RayPath ray = RayPath::ToBorder(w, h, ox, oy, bx, by);
                        const double fShared = RayPath::SharedDistance(w, h, ox, oy, job, bx, by) / ray.fStepLength;
                        double u = ray.fMinorStart;
                        int32_t j = ray.nMajorStart;
                        for (int32_t k = 0; k < ray.nPositions; ++k, j += ray.nMajorStep, u += ray.fMinorStep) {
                            const RayPair pair = RayPair::At(u, ray.bYMajor ? w : h);
                            if (!pair.bPresent)
                                continue;
                            const bool bPlain = std::fabs(j - (ray.bYMajor ? oy : ox)) >= fShared;
                            for (int side = 0; side < 2; ++side) {
                                const int32_t nMinor = side == 0 ? pair.nMinor0 : pair.nMinor1;
                                if ((side == 0 ? pair.fWeight0 : pair.fWeight1) <= 0)
                                    continue;
                                const size_t i = ray.bYMajor ? static_cast<size_t>(j) * w + nMinor
                                                             : static_cast<size_t>(nMinor) * w + j;
                                lstReached[i] |= 1 << job;
                                if (bPlain)
                                    lstPlain[i] |= 1 << job;
                            }
                        }
                    }
                }
                for (size_t i = 0; i < lstReached.size(); ++i) {
                    if (lstPlain[i] != 0) {
                        ASSERT_EQ(lstReached[i], lstPlain[i] & -lstPlain[i])
                            << w << " x " << h << ", origin " << ox << ", " << oy << ": pixel " << i % w << ", "
                            << i / w << " reached by jobs " << lstReached[i] << ", plainly by " << lstPlain[i];
                    }
                }
            }
}

}  // namespace
