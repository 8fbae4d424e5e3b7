// The merge skips runs of fully selected pixels and copies runs of
// unselected ones in blocks; the bytes must be exactly those of the plain
// blend applied to every pixel, whatever the run lengths, their alignment
// to the mask's words, the pixel layout or the buffers' sharing.
#include "MergeImageFilter.h"
#include "RenderTestSupport.h"
#include "VelmoraHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using rendertest::AllPixelFormats;
using rendertest::HostImage;

namespace {

class PlainHost : public VelmoraHost {
public:
    PlainHost() : VelmoraHost("Merge runs", 1, 1, 0, "") {}
    int32_t m_nProcessors = 1;
    int32_t GetProcessorCount(int32_t* count) override
    {
        *count = m_nProcessors;
        return NoError();
    }
};

// How the pixels lie: exactly the merged planes, a plane after them that
// the merge must not touch, or (formats with transparency) a plane between
// the colours and the transparency.
enum class Layout { Packed, TrailingPlane, PlaneBeforeAlpha };

struct RunCase {
    const char* szName;
    Layout eLayout;
    int32_t nPadding;  // components: 16-bit rows stay aligned
    bool bInPlace;  // source and destination in one buffer
    int32_t nProcessors;
};

const RunCase kRunCases[] = {
    {"packed", Layout::Packed, 0, false, 1},
    {"packed, padded rows", Layout::Packed, 6, false, 1},
    {"packed, in place", Layout::Packed, 2, true, 1},
    {"packed, three bands", Layout::Packed, 0, false, 3},
    {"a trailing plane", Layout::TrailingPlane, 4, false, 1},
    {"a trailing plane, in place", Layout::TrailingPlane, 0, true, 2},
    {"a plane before the transparency", Layout::PlaneBeforeAlpha, 3, false, 1},
};

// Run lengths around the eight-byte words of the mask; each row starts the
// pattern elsewhere, so runs begin and end at every alignment.
const int32_t kRunLengths[] = {1, 2, 3, 5, 7, 8, 9, 13, 15, 16, 17, 24, 31, 33, 40};

template <class Format>
class MergeRuns : public ::testing::Test {
protected:
    typedef typename Format::Image Image;
    typedef typename Format::Mask Mask;
    typedef typename Format::Component T;
    static constexpr int32_t kSize = Format::kMax == 255 ? 1 : 2;
    static constexpr int32_t kWidth = 211;
    static constexpr int32_t kHeight = 9;

    // Mask values in turn: unselected, fully selected, partly selected and
    // (16-bit) beyond full scale, which counts as fully selected.
    static uint32_t RunValue(int32_t nRun, int32_t x)
    {
        switch (nRun % 5) {
        case 0:
        case 3:
            return 0;
        case 1:
            return Format::kMax;
        case 2:
            return 1 + static_cast<uint32_t>(x * 37) % (Format::kMax - 1);
        default:
            return Format::kMax == 32768 ? 32769 + static_cast<uint32_t>(x) % 3000 : Format::kMax;
        }
    }

    void Check(const RunCase& c)
    {
        const bool bGap = c.eLayout == Layout::PlaneBeforeAlpha && Format::kAlpha;
        const int32_t nPlanes = Format::kColours + Format::kAlpha + (c.eLayout == Layout::Packed ? 0 : 1);
        const int32_t nAlphaOffset = Format::kAlpha ? Format::kColours + (bGap ? 1 : 0) : 0;

        HostImage source(kWidth, kHeight, nPlanes, kSize, c.nPadding * kSize);
        HostImage destination(kWidth, kHeight, nPlanes, kSize, c.nPadding * kSize);
        HostImage mask(kWidth, kHeight, 1, kSize, c.nPadding * kSize);
        for (int32_t y = 0; y < kHeight; ++y) {
            int32_t nRun = y, nLeft = kRunLengths[y % 15];
            for (int32_t x = 0; x < kWidth; ++x) {
                for (int32_t p = 0; p < nPlanes; ++p) {
                    source.Set(x, y, p, (x * 29 + y * 13 + p * 7) % (Format::kMax + 1));
                    destination.Set(x, y, p, (x * 11 + y * 17 + p * 5 + 3) % (Format::kMax + 1));
                }
                // Odd rows end in an unselected run, which must stop at the row's end.
                mask.Set(x, y, 0, y % 2 == 1 && x >= kWidth - 19 ? 0 : RunValue(nRun, x));
                if (--nLeft == 0) {
                    ++nRun;
                    nLeft = kRunLengths[(nRun * 7) % 15];
                }
            }
        }
        // Padding that differs between the images: a run carried past the
        // row's end would copy it. The mask's padding reads as unselected.
        const size_t nPixels = source.Offset(kWidth, 0, 0);
        for (int32_t y = 0; y < kHeight; ++y) {
            std::memset(source.Data() + source.Offset(0, y, 0) + nPixels, 0xA5, source.RowBytes() - nPixels);
            std::memset(destination.Data() + destination.Offset(0, y, 0) + nPixels, 0x5A,
                        destination.RowBytes() - nPixels);
        }
        HostImage& from = c.bInPlace ? destination : source;
        const std::vector<unsigned char> lstExpected = PlainBlend(from, destination, mask, nPlanes, nAlphaOffset);

        PlainHost host;
        host.m_nProcessors = c.nProcessors;
        const int32_t nStep = nPlanes * kSize;
        MergeImageFilter<Image, Mask> merge(
            &host, Image::FromData(from.Data(), kWidth, kHeight, from.RowBytes(), nStep, nAlphaOffset),
            Image::FromData(destination.Data(), kWidth, kHeight, destination.RowBytes(), nStep, nAlphaOffset),
            Mask::FromData(mask.Data(), kWidth, kHeight, mask.RowBytes(), kSize, 0));
        ASSERT_EQ(merge.Run(0, 1), host.NoError()) << c.szName;
        const std::vector<unsigned char> lstActual = destination.Bytes();
        ASSERT_EQ(lstActual.size(), lstExpected.size());
        const size_t nFirst =
            std::mismatch(lstActual.begin(), lstActual.end(), lstExpected.begin()).first - lstActual.begin();
        EXPECT_EQ(nFirst, lstActual.size()) << c.szName << ": first difference at byte " << nFirst << " (row "
                                            << nFirst / destination.RowBytes() << ")";
    }

    // The blend on every pixel of a copy of the destination, exactly as it
    // is stated, with no shortcut at either end of the scale.
    static std::vector<unsigned char> PlainBlend(HostImage& source, HostImage& destination, HostImage& mask,
                                                 int32_t nPlanes, int32_t nAlphaOffset)
    {
        HostImage result(destination);
        const double fScale = Format::kMax == 32768 ? 3.0517578125e-05 : 0.00392156862745098;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                const double m = std::min<uint32_t>(mask.Get(x, y, 0), Format::kMax) * fScale;
                for (int32_t p = 0; p < nPlanes; ++p) {
                    const bool bMerged = p < Format::kColours || (Format::kAlpha && p == nAlphaOffset);
                    if (bMerged)
                        result.Set(x, y, p,
                                   static_cast<T>(static_cast<int32_t>((1.0 - m) * source.Get(x, y, p) +
                                                                       m * destination.Get(x, y, p))));
                }
            }
        return result.Bytes();
    }
};

}  // namespace

TYPED_TEST_SUITE(MergeRuns, AllPixelFormats);

TYPED_TEST(MergeRuns, EqualThePlainBlendOfEveryPixel)
{
    for (const RunCase& c : kRunCases)
        this->Check(c);
}
