// The merge's across-pixel blend must write exactly the bytes of the scalar
// blend it replaces, in every build: the checks here compare both, value by
// value, and return a description of the first difference ("" when none).
// The tests at the end run them; one file of each build's render tests
// includes this header.
#ifndef TESTS_MERGEBLENDCHECK_H
#define TESTS_MERGEBLENDCHECK_H

#include "MergeBlend.h"
#include "MergeImageFilter.h"
#include "VelmoraHost.h"
#include "pfPixelFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace mergeblend {

// The scalar blend as it is stated, with its own constants.
template <class T>
T PlainBlend(uint32_t nSource, uint32_t nDestination, uint32_t nSample)
{
    const uint32_t nMax = sizeof(T) == 1 ? 255 : 32768;
    const double fScale = sizeof(T) == 1 ? 0.00392156862745098 : 3.0517578125e-05;
    const double m = std::min(nSample, nMax) * fScale;
    return static_cast<T>(static_cast<int32_t>((1.0 - m) * nSource + m * nDestination));
}

inline uint32_t NextRandom(uint32_t& nState)
{
    nState ^= nState << 13;
    nState ^= nState >> 17;
    nState ^= nState << 5;
    return nState;
}

// Every 8-bit (source, destination, sample) triple through the one-plane
// kernel: a row of all 65536 pairs per sample. bAvx2: 32 values at a time
// (where the processor has AVX2), or SSE2 only.
inline std::string CheckEveryEightBitTriple(bool bAvx2)
{
    typedef MergeBlend<unsigned char, 1> Kernel;
    std::vector<unsigned char> lstSource(65536), lstDestination(65536), lstMask(65536);
    for (uint32_t i = 0; i < 65536; ++i)
        lstSource[i] = static_cast<unsigned char>(i);
    for (uint32_t nSample = 0; nSample <= 255; ++nSample) {
        for (uint32_t i = 0; i < 65536; ++i)
            lstDestination[i] = static_cast<unsigned char>(i >> 8);
        std::fill(lstMask.begin(), lstMask.end(), static_cast<unsigned char>(nSample));
        const int32_t nDone = Kernel::Blend(lstSource.data(), lstDestination.data(), lstMask.data(), 65536, bAvx2);
        if (nDone != 65536)
            return "blended " + std::to_string(nDone) + " of 65536";
        for (uint32_t i = 0; i < 65536; ++i) {
            const unsigned char nExpected = PlainBlend<unsigned char>(i & 255, i >> 8, nSample);
            if (lstDestination[i] != nExpected)
                return "source " + std::to_string(i & 255) + " destination " + std::to_string(i >> 8) + " sample " +
                       std::to_string(nSample) + ": " + std::to_string(lstDestination[i]) + " instead of " +
                       std::to_string(nExpected);
        }
    }
    return "";
}

// The 8-bit kernel of K planes against the scalar blend over rows of many
// widths, in place and not: random values, values the effect left as they
// were (every one noted for the double blend), and both in short and in
// long stretches (whole chunks of either, so that the kernel changes how it
// blends within a row).
template <int K>
std::string CheckEightBitKernel(bool bAvx2)
{
    typedef MergeBlend<unsigned char, K> Kernel;
    const int32_t kWidths[] = {1, 15, 16, 31, 32, 33, 63, 64, 65, 100, 255, 256, 257, 700, 2000};
    uint32_t nState = 0x1B873593u + K;
    for (int32_t nWidth : kWidths)
        for (int nContent = 0; nContent < 4; ++nContent)
            for (bool bInPlace : {false, true}) {
                const size_t nValues = static_cast<size_t>(nWidth) * K;
                std::vector<unsigned char> lstSource(nValues), lstDestination(nValues), lstMask(nWidth);
                for (size_t i = 0; i < nValues; ++i) {
                    lstSource[i] = static_cast<unsigned char>(NextRandom(nState));
                    // 0: all changed, 1: none changed, 2 and 3: changed in
                    // stretches of 300 and of 3000 values.
                    const bool bUnchanged = nContent == 1 || (nContent == 2 && (i / 300) % 2 == 1) ||
                                            (nContent == 3 && (i / 3000) % 2 == 1);
                    lstDestination[i] = bUnchanged ? lstSource[i] : static_cast<unsigned char>(NextRandom(nState));
                }
                for (int32_t x = 0; x < nWidth; ++x)
                    lstMask[x] = static_cast<unsigned char>(1 + NextRandom(nState) % 254);
                std::vector<unsigned char>& lstFrom = bInPlace ? lstDestination : lstSource;
                std::vector<unsigned char> lstExpected(nValues);
                for (size_t i = 0; i < nValues; ++i)
                    lstExpected[i] = PlainBlend<unsigned char>(lstFrom[i], lstDestination[i], lstMask[i / K]);
                const int32_t nDone =
                    Kernel::Blend(lstFrom.data(), lstDestination.data(), lstMask.data(), nWidth, bAvx2);
                const std::string strWhere = std::to_string(K) + " planes, width " + std::to_string(nWidth) +
                                             ", content " + std::to_string(nContent) +
                                             (bInPlace ? ", in place" : "");
                if (nDone > nWidth || nWidth - nDone >= Kernel::kBlock)
                    return strWhere + ": blended " + std::to_string(nDone) + " pixels";
                for (size_t i = 0; i < static_cast<size_t>(nDone) * K; ++i)
                    if (lstDestination[i] != lstExpected[i])
                        return strWhere + ": value " + std::to_string(i) + " is " +
                               std::to_string(lstDestination[i]) + " instead of " + std::to_string(lstExpected[i]);
            }
    return "";
}

// Every 16-bit sample up to full scale, each over a row of pairs that holds
// the ends of the range, values around and beyond 32768 and random ones.
inline std::string CheckSixteenBitSamples()
{
    typedef MergeBlend<unsigned short, 1> Kernel;
    const uint32_t kEdges[] = {0, 1, 2, 255, 256, 16383, 16384, 32766, 32767, 32768, 32769, 49151, 65534, 65535};
    constexpr int32_t kEdgeCount = sizeof(kEdges) / sizeof(kEdges[0]);
    constexpr int32_t kPixels = 256;  // whole blocks: every value through the kernel
    static_assert(kEdgeCount * kEdgeCount <= kPixels, "room for every pair of edges");
    std::vector<unsigned short> lstSource(kPixels), lstDestination(kPixels), lstMask(kPixels), lstBefore(kPixels);
    uint32_t nState = 0x9E3779B9u;
    for (uint32_t nSample = 0; nSample <= 32768; ++nSample) {
        for (int32_t i = 0; i < kPixels; ++i) {
            const bool bEdge = i < kEdgeCount * kEdgeCount;
            lstSource[i] = static_cast<unsigned short>(bEdge ? kEdges[i / kEdgeCount] : NextRandom(nState));
            lstDestination[i] = static_cast<unsigned short>(bEdge ? kEdges[i % kEdgeCount] : NextRandom(nState));
            lstMask[i] = static_cast<unsigned short>(nSample);
        }
        lstBefore = lstDestination;
        const int32_t nDone =
            Kernel::Blend(reinterpret_cast<const unsigned char*>(lstSource.data()),
                          reinterpret_cast<unsigned char*>(lstDestination.data()),
                          reinterpret_cast<const unsigned char*>(lstMask.data()), kPixels);
        if (nDone != kPixels)
            return "blended " + std::to_string(nDone) + " of " + std::to_string(kPixels);
        for (int32_t i = 0; i < kPixels; ++i) {
            const unsigned short nExpected = PlainBlend<unsigned short>(lstSource[i], lstBefore[i], nSample);
            if (lstDestination[i] != nExpected)
                return "source " + std::to_string(lstSource[i]) + " destination " + std::to_string(lstBefore[i]) +
                       " sample " + std::to_string(nSample) + ": " + std::to_string(lstDestination[i]) +
                       " instead of " + std::to_string(nExpected);
        }
    }
    return "";
}

// How the pixels lie: exactly the merged planes (the across-pixel path),
// a plane after them (an odd step for 8-bit pixels of two planes), or a
// plane between the colours and the transparency.
enum class Layout { Packed, TrailingPlane, PlaneBeforeAlpha };

struct FilterCase {
    const char* szName;
    Layout eLayout;
    bool bInPlace;  // source and destination one buffer
};

const FilterCase kFilterCases[] = {
    {"packed", Layout::Packed, false},
    {"packed, in place", Layout::Packed, true},
    {"a trailing plane", Layout::TrailingPlane, false},
    {"a trailing plane, in place", Layout::TrailingPlane, true},
    {"a plane before the transparency", Layout::PlaneBeforeAlpha, false},
};

// Widths around the kernel's blocks (1 to 16 pixels) and beyond, so that
// runs end in every length of tail.
const int32_t kFilterWidths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 18, 31, 33, 47, 49, 67, 130};

// The merge of a format over three rows of every width, with a mask that
// is partly selected almost everywhere and sometimes unselected, fully
// selected or (16-bit) beyond full scale, against the scalar blend of every
// merged plane of every pixel.
template <class Format>
std::string CheckFilter(const FilterCase& c, int32_t nWidth)
{
    typedef typename Format::Image Image;
    typedef typename Format::Mask Mask;
    typedef typename Format::Component T;
    constexpr int32_t kHeight = 3;
    constexpr uint32_t kMax = Format::kMax;
    const bool bGap = c.eLayout == Layout::PlaneBeforeAlpha && Format::kAlpha;
    const int32_t nPlanes = Format::kColours + Format::kAlpha + (c.eLayout == Layout::Packed ? 0 : 1);
    const int32_t nAlphaOffset = Format::kAlpha ? Format::kColours + (bGap ? 1 : 0) : 0;
    const int32_t nRowValues = nWidth * nPlanes + 3;  // padded rows
    const int32_t nMaskRow = nWidth + 1;

    uint32_t nState = 0x2545F491u + static_cast<uint32_t>(nWidth);
    std::vector<T> lstSource(static_cast<size_t>(nRowValues) * kHeight);
    std::vector<T> lstDestination(lstSource.size());
    std::vector<T> lstMask(static_cast<size_t>(nMaskRow) * kHeight);
    for (size_t i = 0; i < lstSource.size(); ++i) {
        lstSource[i] = static_cast<T>(NextRandom(nState));  // 16-bit values up to 65535
        lstDestination[i] = static_cast<T>(NextRandom(nState));
    }
    for (size_t i = 0; i < lstMask.size(); ++i) {
        const uint32_t n = NextRandom(nState);
        lstMask[i] = static_cast<T>(i % 23 == 5 ? 0
                                    : i % 29 == 7 ? kMax
                                    : i % 31 == 9 && kMax == 32768 ? 32769 + n % 32767
                                                                   : 1 + n % (kMax - 1));
    }
    std::vector<T>& lstFrom = c.bInPlace ? lstDestination : lstSource;
    std::vector<T> lstExpected = lstDestination;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < nWidth; ++x)
            for (int32_t p = 0; p < nPlanes; ++p) {
                const size_t i = static_cast<size_t>(y) * nRowValues + static_cast<size_t>(x) * nPlanes + p;
                if (p < Format::kColours || (Format::kAlpha && p == nAlphaOffset))
                    lstExpected[i] = PlainBlend<T>(lstFrom[i], lstDestination[i], lstMask[y * nMaskRow + x]);
            }

    VelmoraHost host("Merge blend", 1, 1, 0, "");
    const int32_t nStep = nPlanes * static_cast<int32_t>(sizeof(T));
    const int32_t nRowBytes = nRowValues * static_cast<int32_t>(sizeof(T));
    MergeImageFilter<Image, Mask> merge(
        &host, Image::FromData(lstFrom.data(), nWidth, kHeight, nRowBytes, nStep, nAlphaOffset),
        Image::FromData(lstDestination.data(), nWidth, kHeight, nRowBytes, nStep, nAlphaOffset),
        Mask::FromData(lstMask.data(), nWidth, kHeight, nMaskRow * static_cast<int32_t>(sizeof(T)),
                       static_cast<int32_t>(sizeof(T)), 0));
    const std::string strWhere = std::string(c.szName) + ", width " + std::to_string(nWidth);
    if (merge.Run(0, 1) != host.NoError())
        return strWhere + ": the merge failed";
    const size_t nFirst =
        std::mismatch(lstDestination.begin(), lstDestination.end(), lstExpected.begin()).first - lstDestination.begin();
    if (nFirst == lstDestination.size())
        return "";
    return strWhere + ": value " + std::to_string(nFirst) + " (row " + std::to_string(nFirst / nRowValues) +
           ") is " + std::to_string(lstDestination[nFirst]) + " instead of " + std::to_string(lstExpected[nFirst]);
}

// CheckFilter for every format, case and width; the differences found,
// one a line, each named by its format.
inline std::string CheckFilterEveryFormat()
{
    std::string strFound;
    for (const FilterCase& c : kFilterCases)
        for (int32_t nWidth : kFilterWidths) {
#define PF_CHECK_MERGE_FORMAT(n, T, A, C, MAX)                                  \
    {                                                                           \
        const std::string str = CheckFilter<pfPixelFormat##n>(c, nWidth);       \
        if (!str.empty())                                                       \
            strFound += "format " + std::to_string(n) + ", " + str + "\n";      \
    }
            PF_FOR_EACH_PIXEL_FORMAT(PF_CHECK_MERGE_FORMAT)
#undef PF_CHECK_MERGE_FORMAT
        }
    return strFound;
}

}  // namespace mergeblend

namespace {

// The SSE2 kernel everywhere, and the AVX2 one where the processor has it.
class MergeBlendPath : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam() && !MergeBlendAvx2<1>::Supported())
            GTEST_SKIP() << "this processor has no AVX2";
    }
};

TEST_P(MergeBlendPath, EveryEightBitTripleGivesTheScalarBlendsByte)
{
    EXPECT_EQ(mergeblend::CheckEveryEightBitTriple(GetParam()), "");
}

TEST_P(MergeBlendPath, EightBitKernelOfEveryPlaneCountGivesTheScalarBlendsBytes)
{
    EXPECT_EQ(mergeblend::CheckEightBitKernel<1>(GetParam()), "");
    EXPECT_EQ(mergeblend::CheckEightBitKernel<2>(GetParam()), "");
    EXPECT_EQ(mergeblend::CheckEightBitKernel<3>(GetParam()), "");
    EXPECT_EQ(mergeblend::CheckEightBitKernel<4>(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(MergeBlend, MergeBlendPath, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Avx2" : "Sse2"; });

TEST(MergeBlend, EverySixteenBitSampleGivesTheScalarBlendsValue)
{
    EXPECT_EQ(mergeblend::CheckSixteenBitSamples(), "");
}

TEST(MergeBlend, MergeOfEveryFormatGivesTheScalarBlendsBytesAtEveryWidth)
{
    EXPECT_EQ(mergeblend::CheckFilterEveryFormat(), "");
}

}  // namespace

#endif
