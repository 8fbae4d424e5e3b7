// A host that selects a rectangle and hands no mask: the effect still sees
// the whole image, and its result is confined to the rectangle. A host that
// hands a mask gets nothing of this: the mask rules, whatever the rectangle.
//
// The image is 8-bit RGB, 6 x 4, sample (x, y, k) = 10y + x + 100k; the
// "effect" adds 1 to every sample and, like the plug-ins that confine
// themselves to a mask, merges with the mask when there is one.
#include "FakeHostRecord.h"
#include "MergeImageFilter.h"
#include "TestFilter.h"
#include "pfPlatformStd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Pixel {
    int32_t x, y;
    uint32_t r, g, b;
};

class RectangleSelection : public ::testing::Test {
protected:
    typedef pfPixelFormat12::Image Image;
    typedef pfPixelFormat12::Mask Mask;

    void SetUp() override
    {
        ResetHeadlessPlatform();
        filter.process = [this](FilterRecord* r) { return Effect(r); };
    }
    void TearDown() override { ResetHeadlessPlatform(); }

    // The image delivered at nWidth x nHeight, output equal to input, and,
    // when given, the mask of that size (one sample per column).
    void Deliver(int32_t nWidth, int32_t nHeight, const std::vector<uint8_t>& lstMaskColumns = {})
    {
        m_nWidth = nWidth;
        m_lstIn.assign(static_cast<size_t>(nWidth) * nHeight * 3, 0);
        for (int32_t y = 0; y < nHeight; ++y)
            for (int32_t x = 0; x < nWidth; ++x)
                for (int32_t k = 0; k < 3; ++k)
                    m_lstIn[(static_cast<size_t>(y) * nWidth + x) * 3 + k] = static_cast<uint8_t>(10 * y + x + 100 * k);
        m_lstOut = m_lstIn;
        FilterRecord& r = host.record;
        r.inData = m_lstIn.data();
        r.outData = m_lstOut.data();
        r.inRowBytes = r.outRowBytes = nWidth * 3;
        m_lstMask.clear();
        for (int32_t y = 0; y < nHeight && !lstMaskColumns.empty(); ++y)
            m_lstMask.insert(m_lstMask.end(), lstMaskColumns.begin(), lstMaskColumns.end());
        r.haveMask = !m_lstMask.empty();
        r.maskData = m_lstMask.empty() ? nullptr : m_lstMask.data();
        r.maskRowBytes = m_lstMask.empty() ? 0 : nWidth;
    }

    int16_t Effect(FilterRecord* r)
    {
        if (r->outData == nullptr)
            return noErr;
        const int32_t nWidth = r->outRect.right - r->outRect.left;
        const int32_t nHeight = r->outRect.bottom - r->outRect.top;
        for (int32_t y = 0; y < nHeight; ++y)
            for (int32_t i = 0; i < nWidth * 3; ++i)
                static_cast<uint8_t*>(r->outData)[y * r->outRowBytes + i] =
                    static_cast<uint8_t>(static_cast<const uint8_t*>(r->inData)[y * r->inRowBytes + i] + 1);
        MergeImageFilter<Image, Mask> merge(&filter, Image::FromData(r->inData, nWidth, nHeight, r->inRowBytes, 3, 0),
                                            Image::FromData(r->outData, nWidth, nHeight, r->outRowBytes, 3, 0),
                                            Mask::FromData(r->maskData, nWidth, nHeight, r->maskRowBytes, 1, 0));
        return static_cast<int16_t>(merge.Run(1, 2));
    }

    int16_t Start()
    {
        int16_t result = 12345;
        intptr_t data = 0;
        pfDispatchEntry(&filter, filterSelectorStart, &host.record, &data, &result);
        return result;
    }

    void ExpectPixels(const std::vector<Pixel>& lstPixels)
    {
        for (const Pixel& p : lstPixels) {
            const size_t i = (static_cast<size_t>(p.y) * m_nWidth + p.x) * 3;
            EXPECT_EQ(uint32_t(m_lstOut[i]), p.r) << "x " << p.x << " y " << p.y;
            EXPECT_EQ(uint32_t(m_lstOut[i + 1]), p.g) << "x " << p.x << " y " << p.y;
            EXPECT_EQ(uint32_t(m_lstOut[i + 2]), p.b) << "x " << p.x << " y " << p.y;
        }
    }

    FakeHostRecord host;
    TestFilter filter;
    int32_t m_nWidth = 0;
    std::vector<uint8_t> m_lstIn, m_lstOut, m_lstMask;
};

struct SelectionCase {
    const char* szWhat;
    Rect filterRect;                 // top, left, bottom, right
    std::vector<uint8_t> lstMaskColumns;  // empty: no mask
    std::vector<Pixel> lstExpected;
};

TEST_F(RectangleSelection, TheFinalRenderIsConfinedToARectangleOnlyWithoutAMask)
{
    const std::vector<uint8_t> kRightHalf = {0, 0, 0, 255, 255, 255};
    const SelectionCase kCases[] = {
        {"a rectangle without a mask: columns 1 to 3 of rows 1 and 2",
         Rect{1, 1, 3, 4},
         {},
         {{0, 0, 0, 100, 200}, {1, 1, 12, 112, 212}, {3, 2, 24, 124, 224}, {4, 1, 14, 114, 214},
          {2, 3, 32, 132, 232}, {5, 3, 35, 135, 235}}},
        {"a rectangle reaching past the image: columns 4 and 5",
         Rect{-2, 4, 10, 50},
         {},
         {{3, 2, 23, 123, 223}, {4, 0, 5, 105, 205}, {5, 3, 36, 136, 236}, {0, 1, 10, 110, 210}}},
        {"a rectangle that is the whole image",
         Rect{0, 0, 4, 6},
         {},
         {{0, 0, 1, 101, 201}, {4, 1, 15, 115, 215}, {5, 3, 36, 136, 236}}},
        {"no rectangle filled in",
         Rect{0, 0, 0, 0},
         {},
         {{0, 0, 1, 101, 201}, {5, 3, 36, 136, 236}}},
        {"a rectangle and a mask of columns 3 to 5: the mask rules",
         Rect{1, 1, 3, 4},
         kRightHalf,
         {{0, 0, 0, 100, 200}, {1, 1, 11, 111, 211}, {3, 2, 24, 124, 224}, {4, 1, 15, 115, 215},
          {5, 3, 36, 136, 236}, {4, 0, 5, 105, 205}}},
    };
    for (const SelectionCase& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.record.imageSize = Point{4, 6};
        host.record.filterRect = c.filterRect;
        Deliver(6, 4, c.lstMaskColumns);
        EXPECT_EQ(Start(), noErr);
        ExpectPixels(c.lstExpected);
    }
}

TEST_F(RectangleSelection, APreviewConfinesTheReducedImageToTheReducedRectangle)
{
    // 12 x 8, columns 3 to 7 of rows 2 to 4 selected. At factor 2, reduced
    // pixel x stands for image pixel 2x: columns 2 and 3 (image 4 and 6) and
    // row 1 and 2 (image 2 and 4) keep the effect.
    host.record.imageSize = Point{8, 12};
    host.record.filterRect = Rect{2, 3, 5, 8};
    EXPECT_EQ(Start(), noErr);  // no data delivered: notes the selection only

    Deliver(6, 4);
    ASSERT_EQ(pfFilter::SetupFilterRecord(&host.record, 2), noErr);
    EXPECT_EQ(filter.Render(&host.record), noErr);
    ExpectPixels({{1, 1, 11, 111, 211}, {2, 1, 13, 113, 213}, {3, 2, 24, 124, 224}, {4, 2, 24, 124, 224},
                  {2, 0, 2, 102, 202}, {2, 3, 32, 132, 232}});
}

TEST_F(RectangleSelection, ACancelDuringTheConfinementReachesTheHost)
{
    host.record.imageSize = Point{4, 6};
    host.record.filterRect = Rect{1, 1, 3, 4};
    Deliver(6, 4);
    // The effect reports nothing here; the confinement's first row does, on
    // the one thread that reports.
    filter.processors = 1;
    host.abortAnswer = true;
    EXPECT_EQ(Start(), userCanceledErr);
}

}  // namespace
