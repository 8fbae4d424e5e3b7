/*
 * Checks MergeImageFilter. The filter blends the effect's result in the destination back toward
 * the source, more strongly the less a pixel is selected. A table of single-pixel cases fixes the
 * arithmetic at both depths. A typed fixture then runs every pixel format over host buffers that
 * carry an unused plane and padded rows, and checks the blended planes, the untouched planes and
 * the padding. Further tests cover bands across processors, a missing mask, a rectangle without a
 * mask, cancelling through Progress, and transparency. TestHost supplies the processor count and
 * counts Progress calls, so a test can cancel at a chosen call.
 */
#include "MergeImageFilter.h"
#include "RenderTestSupport.h"
#include "VelmoraHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using rendertest::AllPixelFormats;
using rendertest::CanonicalLayout;
using rendertest::HostImage;

namespace {

// Host double in which each test sets the processor count and the Progress call that cancels, and
// which counts Progress calls.
class TestHost : public VelmoraHost {
public:
    TestHost() : VelmoraHost("Merge", 1, 1, 0, "") {}
    int32_t m_nProcessors = 1;
    // -1 never equals the counter, which starts at 0, so by default no call cancels.
    int32_t m_nCancelAtCall = -1;
    int32_t m_nProgressCalls = 0;
    int32_t GetProcessorCount(int32_t* count) override
    {
        *count = m_nProcessors;
        return NoError();
    }
    // The counter is compared before it is incremented, so m_nCancelAtCall counts from 0. A value
    // of 2 makes the third call return -128, and Run passes that status back.
    int32_t Progress(int32_t, int32_t) override { return m_nProgressCalls++ == m_nCancelAtCall ? -128 : NoError(); }
};

// One pixel at one depth: the source, the effect's value already in the destination, the mask, and
// the value the merge must leave.
struct MergeValueCase {
    int32_t nBits;
    uint32_t nSource;
    uint32_t nDestination;
    uint32_t nMask;
    uint32_t nExpected;
};

// The expected values follow destination * mask / max + source * (max - mask) / max, truncated,
// with max 255 at 8 bits and 32768 at 16 bits. For example, 100 * 128 / 255 + 200 * 127 / 255 =
// 149.80, which gives 149. At 16 bits, 32768 * (32768 - 8192) / 32768 gives 24576. Masks above
// 32768 count as full.
const MergeValueCase kMergeValueCases[] = {
    {8, 200, 100, 128, 149},   // 149.80... truncated
    {8, 255, 0, 64, 191},      //
    {8, 200, 100, 255, 100},   // fully selected keeps the effect
    {8, 200, 100, 0, 200},     // unselected gets the source back
    {8, 0, 255, 255, 255},     //
    {16, 3, 0, 16384, 1},      // 1.5 truncated
    {16, 30000, 100, 32768, 100},
    {16, 30000, 100, 0, 30000},
    {16, 30000, 100, 32769, 100},  // beyond full scale is fully selected
    {16, 30000, 100, 65535, 100},
    {16, 32768, 0, 8192, 24576},
};

// Merges a single one-component pixel. Source, destination and mask are each a 1 by 1 image whose
// row and step are one component wide. Returns what the filter left in the destination.
template <class Image>
uint32_t MergeOne(uint32_t nSource, uint32_t nDestination, uint32_t nMask)
{
    typedef typename Image::Component T;
    T source = static_cast<T>(nSource);
    T destination = static_cast<T>(nDestination);
    T mask = static_cast<T>(nMask);
    TestHost host;
    MergeImageFilter<Image, typename Image::Mask> merge(
        &host, Image::FromData(&source, 1, 1, sizeof(T), sizeof(T), 0),
        Image::FromData(&destination, 1, 1, sizeof(T), sizeof(T), 0),
        Image::Mask::FromData(&mask, 1, 1, sizeof(T), sizeof(T), 0));
    EXPECT_EQ(merge.Run(0, 1), 0);
    // The destination view points at this local, so the merged value is read straight from it.
    return destination;
}

TEST(MergeValues, BlendTheSourceBackByHowLittleThePixelIsSelected)
{
    for (const MergeValueCase& c : kMergeValueCases) {
        // The 8-bit cases run through pfPixelFormat10's image type and all other cases through
        // pfPixelFormat4's.
        const uint32_t nResult = c.nBits == 8
                                     ? MergeOne<pfPixelFormat10::Image>(c.nSource, c.nDestination, c.nMask)
                                     : MergeOne<pfPixelFormat4::Image>(c.nSource, c.nDestination, c.nMask);
        EXPECT_EQ(nResult, c.nExpected) << c.nBits << "-bit source " << c.nSource << " destination "
                                        << c.nDestination << " mask " << c.nMask;
    }
}

// Each format over a layout with a plane it does not use and padded rows.
// The mask cycles through unselected, fully selected, half selected and
// (16-bit) beyond full scale.
template <class Format>
class MergeFormats : public ::testing::Test {
protected:
    // The fixture's buffers follow CanonicalLayout, so each pixel also carries a layer-mask plane
    // that the format does not merge.
    typedef CanonicalLayout<Format> Layout;
    typedef typename Format::Image Image;
    typedef typename Format::Mask Mask;
    static constexpr int32_t kWidth = 7;
    static constexpr int32_t kHeight = 6;
    static constexpr uint32_t kMax = Format::kMax;

    // Each buffer gets different padding: two components for the source, four for the destination
    // and two bytes for the mask. A view that used the wrong buffer's row stride would then land
    // on the wrong pixels.
    MergeFormats()
        : m_Source(kWidth, kHeight, Layout::kPlanes, Layout::kComponentSize, 2 * Layout::kComponentSize),
          m_Destination(kWidth, kHeight, Layout::kPlanes, Layout::kComponentSize, 4 * Layout::kComponentSize),
          m_Mask(kWidth, kHeight, 1, Layout::kComponentSize, 2)
    {
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                for (int32_t nPlane = 0; nPlane < Layout::kPlanes; ++nPlane) {
                    m_Source.Set(x, y, nPlane, SourceValue(x, y, nPlane));
                    m_Destination.Set(x, y, nPlane, DestinationValue(x, y, nPlane));
                }
                m_Mask.Set(x, y, 0, MaskValue(x, y));
            }
        }
        // Only row 0's destination padding is set to 0x5A. The snapshot taken next records every
        // row's padding, so a write into any padding fails ExpectPaddingKept.
        std::memset(m_Destination.Data() + m_Destination.Offset(kWidth, 0, 0), 0x5A,
                    m_Destination.RowBytes() - m_Destination.Offset(kWidth, 0, 0));
        m_Original = m_Destination.Bytes();
    }

    // Values stay below kMax and change with pixel and plane, so reading the wrong plane or pixel
    // changes the result.
    static uint32_t SourceValue(int32_t x, int32_t y, int32_t nPlane) { return (x * 13 + y * 7 + nPlane * 3) % kMax; }
    static uint32_t DestinationValue(int32_t x, int32_t y, int32_t nPlane)
    {
        return (x * 5 + y * 11 + nPlane * 17 + 1) % kMax;
    }
    // Cycles along diagonals by (x + y) % 4. At 8 bits the half and beyond-scale cases fall back
    // to 0 and kMax. At 16 bits, 16384 is exactly half of 32768 and 50000 lies beyond it.
    static uint32_t MaskValue(int32_t x, int32_t y)
    {
        switch ((x + y) % 4) {
        case 0:
            return 0;
        case 1:
            return kMax;
        case 2:
            return kMax == 32768 ? 16384 : 0;  // exactly half where the scale allows it
        default:
            return kMax == 32768 ? 50000 : kMax;
        }
    }

    // The pixel step spans every plane, the unused one included, so the filter must step over it.
    // With bSelection false the mask view gets no data.
    int32_t Merge(TestHost* pHost, bool bSelection)
    {
        const int32_t nStep = Layout::kPlanes * Layout::kComponentSize;
        MergeImageFilter<Image, Mask> merge(
            pHost, Image::FromData(m_Source.Data(), kWidth, kHeight, m_Source.RowBytes(), nStep, Layout::kAlphaOffset),
            Image::FromData(m_Destination.Data(), kWidth, kHeight, m_Destination.RowBytes(), nStep,
                            Layout::kAlphaOffset),
            Mask::FromData(bSelection ? m_Mask.Data() : nullptr, kWidth, kHeight, m_Mask.RowBytes(),
                           Layout::kComponentSize, 0));
        return merge.Run(1, 2);
    }

    // Without a mask, the rectangle from (nLeft, nTop) up to (nRight, nBottom) selected.
    int32_t MergeRectangle(TestHost* pHost, int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom)
    {
        // The mask view passed is default-constructed, so only the rectangle chosen through
        // SelectRectangle before Run decides what is selected.
        const int32_t nStep = Layout::kPlanes * Layout::kComponentSize;
        MergeImageFilter<Image, Mask> merge(
            pHost, Image::FromData(m_Source.Data(), kWidth, kHeight, m_Source.RowBytes(), nStep, Layout::kAlphaOffset),
            Image::FromData(m_Destination.Data(), kWidth, kHeight, m_Destination.RowBytes(), nStep,
                            Layout::kAlphaOffset),
            Mask());
        merge.SelectRectangle(nLeft, nTop, nRight, nBottom);
        return merge.Run(0, 1);
    }

    // Inside the rectangle (right and bottom excluded) the effect stays;
    // outside it the format's planes are the source's again, and every
    // other plane stays as the effect left it.
    void ExpectRectangle(int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom)
    {
        // The bounds are the pixels expected to keep the effect, with right and bottom excluded,
        // not the rectangle as selected.
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                for (int32_t nPlane = 0; nPlane < Layout::kPlanes; ++nPlane) {
                    const bool bInside = x >= nLeft && x < nRight && y >= nTop && y < nBottom;
                    const bool bMerged =
                        nPlane < Format::kColours || (Format::kAlpha && nPlane == Layout::kAlphaOffset);
                    ASSERT_EQ(m_Destination.Get(x, y, nPlane), bInside || !bMerged ? DestinationValue(x, y, nPlane)
                                                                                     : SourceValue(x, y, nPlane))
                        << "x " << x << " y " << y << " plane " << nPlane;
                }
    }

    // What a merged pixel must hold: planes of the format blended, every
    // other plane as the effect left it.
    uint32_t Expected(int32_t x, int32_t y, int32_t nPlane) const
    {
        // Mirrors the merge for the three mask values MaskValue yields. 0 gives the source, kMax
        // or above gives the destination, and 16384 of 32768 gives (source + destination) / 2; for
        // example, 10 and 15 give 12.
        const bool bBlended = nPlane < Format::kColours || (Format::kAlpha && nPlane == Layout::kAlphaOffset);
        const uint32_t nDestination = DestinationValue(x, y, nPlane);
        if (!bBlended)
            return nDestination;
        const uint32_t nSource = SourceValue(x, y, nPlane);
        const uint32_t nMask = MaskValue(x, y);
        if (nMask == 0)
            return nSource;
        if (nMask >= kMax)
            return nDestination;
        return (nSource + nDestination) / 2;  // half selected, truncated
    }

    // Rows from nFirst up to, but not including, nEnd must be merged, and every other row must
    // still hold the effect's values.
    void ExpectMergedRows(int32_t nFirst, int32_t nEnd)
    {
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                for (int32_t nPlane = 0; nPlane < Layout::kPlanes; ++nPlane)
                    ASSERT_EQ(m_Destination.Get(x, y, nPlane),
                              y >= nFirst && y < nEnd ? Expected(x, y, nPlane) : DestinationValue(x, y, nPlane))
                        << "x " << x << " y " << y << " plane " << nPlane;
    }

    // For each row, compares the bytes from the end of the last pixel to the end of the row
    // against the snapshot.
    void ExpectPaddingKept()
    {
        const std::vector<unsigned char> now = m_Destination.Bytes();
        for (int32_t y = 0; y < kHeight; ++y)
            for (size_t i = m_Destination.Offset(kWidth, y, 0); i < static_cast<size_t>(y + 1) * m_Destination.RowBytes();
                 ++i)
                ASSERT_EQ(now[i], m_Original[i]) << "row " << y;
    }

    HostImage m_Source;
    HostImage m_Destination;
    HostImage m_Mask;
    // Destination bytes after setup, before any run; the rectangle test also restores the
    // destination from it.
    std::vector<unsigned char> m_Original;
};

TYPED_TEST_SUITE(MergeFormats, AllPixelFormats);

TYPED_TEST(MergeFormats, BlendsColourAndTransparencyAndLeavesOtherPlanes)
{
    TestHost host;
    EXPECT_EQ(this->Merge(&host, true), 0);
    this->ExpectMergedRows(0, TestFixture::kHeight);
    this->ExpectPaddingKept();
}

// Four processors must produce the same bytes as one, so the bands may neither skip nor repeat a
// row.
TYPED_TEST(MergeFormats, BandsOnSeveralProcessorsMergeTheSameBytes)
{
    TestHost host;
    host.m_nProcessors = 4;
    EXPECT_EQ(this->Merge(&host, true), 0);
    this->ExpectMergedRows(0, TestFixture::kHeight);
}

TYPED_TEST(MergeFormats, WithoutASelectionTheEffectCoversTheImage)
{
    TestHost host;
    EXPECT_EQ(this->Merge(&host, false), 0);
    // Without mask data the whole image counts as selected. The destination keeps the effect byte
    // for byte, and Progress is never called.
    EXPECT_EQ(this->m_Destination.Bytes(), this->m_Original);
    EXPECT_EQ(host.m_nProgressCalls, 0);
}

TYPED_TEST(MergeFormats, ARectangleWithoutAMaskGivesTheSourceBackOutsideIt)
{
    struct RectangleCase {
        const char* szWhat;
        int32_t nLeft, nTop, nRight, nBottom;  // as selected
        int32_t nProcessors;
        int32_t nInLeft, nInTop, nInRight, nInBottom;  // the pixels that keep the effect
    };
    // The expected inside rectangle is the selection clipped to the 7 by 6 image, so -3, -2, 40,
    // 30 becomes 0, 0, 7, 6. A rectangle starting at x 9, or one of zero width, leaves nothing
    // inside, so every pixel gets the source back.
    const RectangleCase kCases[] = {
        {"inside the image", 2, 1, 5, 4, 1, 2, 1, 5, 4},
        {"in three bands", 2, 1, 5, 4, 3, 2, 1, 5, 4},
        {"one pixel", 6, 5, 7, 6, 2, 6, 5, 7, 6},
        {"reaching past every edge", -3, -2, 40, 30, 1, 0, 0, 7, 6},
        {"beyond the image", 9, 0, 12, 6, 1, 0, 0, 0, 0},
        {"of no width", 3, 1, 3, 4, 1, 0, 0, 0, 0},
    };
    for (const RectangleCase& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        // Each case starts again from the effect's bytes, because the previous case overwrote the
        // destination.
        std::memcpy(this->m_Destination.Data(), this->m_Original.data(), this->m_Original.size());
        TestHost host;
        host.m_nProcessors = c.nProcessors;
        EXPECT_EQ(this->MergeRectangle(&host, c.nLeft, c.nTop, c.nRight, c.nBottom), 0);
        this->ExpectRectangle(c.nInLeft, c.nInTop, c.nInRight, c.nInBottom);
        this->ExpectPaddingKept();
    }
}

TYPED_TEST(MergeFormats, ACancelKeepsTheRowsAlreadyMerged)
{
    TestHost host;
    // The third Progress call cancels. The rows merged before it, 0 to 2, must stay merged, and
    // rows 3 to 5 must be untouched.
    host.m_nCancelAtCall = 2;
    EXPECT_EQ(this->Merge(&host, true), -128);
    this->ExpectMergedRows(0, 3);
}

TEST(MergeTransparency, AnUnselectedTransparentPixelStaysTransparent)
{
    // Grey with transparency: the effect made the pixel opaque.
    unsigned char source[2] = {40, 0};
    unsigned char destination[2] = {200, 255};
    unsigned char mask = 0;
    typedef pfPixelFormat7::Image Image;
    TestHost host;
    // Each pixel is two bytes with the transparency at offset 1. Because the mask is 0, the
    // transparency must return to the source's 0, not the effect's 255, along with grey 40.
    MergeImageFilter<Image, Image::Mask> merge(&host, Image::FromData(source, 1, 1, 2, 2, 1),
                                               Image::FromData(destination, 1, 1, 2, 2, 1),
                                               Image::Mask::FromData(&mask, 1, 1, 1, 1, 0));
    EXPECT_EQ(merge.Run(0, 1), 0);
    EXPECT_EQ(destination[0], 40);
    EXPECT_EQ(destination[1], 0);
}

}  // namespace
