/*
 * Checks DispatchProcessing, which reads a FilterRecord's image mode, depth and plane counts,
 * picks a format number and pixel layout, builds source, destination and mask views over the
 * host's buffers, and then either calls the plug-in's run function once or returns an error
 * without calling it. A ProbePlugin records what that call received: the call count, the format,
 * the record pointer, the three views and the mask's first row. The table-driven suite covers
 * format choice and view layout. Single-plane grey records then cover mask sample width, absent
 * selections, status passing, empty rectangles, refused records and pfDescribeRenderLayout.
 */
#include "DispatchProcessing.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ostream>
#include <string>

using rendertest::HostImage;
using rendertest::ProbePlugin;

namespace {

// One host record to dispatch, with the status it must yield and, for accepted records, the format
// and view layout the probe must see.
struct RecordCase {
    const char* szName;
    int16_t nMode;
    int16_t nDepth;
    int16_t nPlanes;
    int16_t nLayerPlanes;
    int16_t nTransparency;
    int16_t nLayerMasks;
    int16_t nInvertedLayerMasks;
    int16_t nNonLayerPlanes;
    // Expected:
    int16_t nStatus;
    int32_t nFormat;  // 0: the run function is not called
    int32_t nPixelStep;  // bytes
    int32_t nAlphaOffset;
};

// Lets gtest print a failing parameter by its name rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const RecordCase& c)
{
    return os << c.szName;
}

// Pixel step is planes times component size in bytes: the RGB layer with two masks has six
// one-byte planes, so 6. The alpha offset counts planes, since the per-plane check compares it
// with a plane index.
const RecordCase kRecordCases[] = {
    // name                                        mode depth planes layer T masks inv non status fmt step alpha
    {"16-bit grey with transparency", plugInModeGray16, 16, 2, 1, 1, 0, 0, 0, noErr, 1, 4, 1},
    {"8-bit grey with transparency", plugInModeGrayScale, 8, 2, 1, 1, 0, 0, 0, noErr, 7, 2, 1},
    {"16-bit RGB layer with transparency", plugInModeRGB48, 16, 4, 3, 1, 0, 0, 0, noErr, 3, 8, 3},
    {"8-bit RGB layer with transparency", plugInModeRGBColor, 8, 4, 3, 1, 0, 0, 0, noErr, 9, 4, 3},
    {"RGB layer with transparency and two masks", plugInModeRGBColor, 8, 4, 3, 1, 1, 1, 0, noErr, 9, 6, 3},
    {"16-bit two channels with transparency", plugInModeDeepMultichannel, 16, 3, 2, 1, 0, 0, 0, noErr, 2, 6, 2},
    {"8-bit RGB without layers", plugInModeRGBColor, 8, 3, 0, 0, 0, 0, 3, noErr, 12, 3, 0},
    {"16-bit RGB without layers", plugInModeRGB48, 16, 3, 0, 0, 0, 0, 3, noErr, 6, 6, 0},
    {"8-bit RGB layer without transparency", plugInModeRGBColor, 8, 3, 3, 0, 0, 0, 0, noErr, 12, 3, 0},
    {"multichannel of two", plugInModeMultichannel, 8, 2, 0, 0, 0, 0, 2, noErr, 11, 2, 0},
    {"16-bit multichannel of two", plugInModeDeepMultichannel, 16, 2, 0, 0, 0, 0, 2, noErr, 5, 4, 0},
    {"multichannel of five", plugInModeMultichannel, 8, 5, 0, 0, 0, 0, 5, noErr, 12, 5, 0},
    {"16-bit multichannel of five", plugInModeDeepMultichannel, 16, 5, 0, 0, 0, 0, 5, noErr, 6, 10, 0},
    {"grey reported with three layer planes", plugInModeGrayScale, 8, 3, 3, 0, 0, 0, 0, noErr, 10, 3, 0},
    {"16-bit grey background", plugInModeGray16, 16, 1, 0, 0, 0, 0, 1, noErr, 4, 2, 0},
    {"host that fills only planes", plugInModeRGBColor, 8, 3, 0, 0, 0, 0, 0, noErr, 12, 3, 0},
    {"planes above the counted planes widen the pixel", plugInModeRGBColor, 8, 5, 3, 0, 0, 0, 0, noErr, 12, 5, 0},
    {"depth 0 behaves as 8", plugInModeGrayScale, 0, 1, 0, 0, 0, 0, 1, noErr, 10, 1, 0},
    // Transparency that the counts cannot place.
    {"transparency without layer planes (RGBA)", plugInModeRGBColor, 8, 4, 0, 1, 0, 0, 0, noErr, 12, 4, 0},
    {"transparency without layer planes (grey)", plugInModeGray16, 16, 2, 0, 1, 0, 0, 0, noErr, 4, 4, 0},
    {"transparency without layer planes (two channels)", plugInModeMultichannel, 8, 2, 0, 1, 0, 0, 0, noErr, 10, 2,
     0},
    {"transparency as the only plane", plugInModeGrayScale, 8, 1, 0, 1, 0, 0, 0, filterBadMode, 0, 0, 0},
    // Images that fit no format are refused, not reported as done: modes no
    // plug-in offers itself for, depths and plane layouts without a format.
    {"Lab", plugInModeLabColor, 8, 3, 0, 0, 0, 0, 3, filterBadMode, 0, 0, 0},
    {"CMYK", plugInModeCMYKColor, 8, 4, 0, 0, 0, 0, 4, filterBadMode, 0, 0, 0},
    {"indexed", plugInModeIndexedColor, 8, 1, 0, 0, 0, 0, 1, filterBadMode, 0, 0, 0},
    {"bitmap", plugInModeBitmap, 8, 1, 0, 0, 0, 0, 1, filterBadMode, 0, 0, 0},
    {"16-bit duotone", plugInModeDuotone16, 16, 1, 0, 0, 0, 0, 1, filterBadMode, 0, 0, 0},
    {"mode beyond the known ones", 99, 8, 3, 0, 0, 0, 0, 3, filterBadMode, 0, 0, 0},
    {"negative mode", -1, 8, 3, 0, 0, 0, 0, 3, filterBadMode, 0, 0, 0},
    {"depth 32", plugInModeRGBColor, 32, 3, 0, 0, 0, 0, 3, filterBadMode, 0, 0, 0},
    {"depth 1", plugInModeRGBColor, 1, 3, 0, 0, 0, 0, 3, filterBadMode, 0, 0, 0},
    {"no planes at all", plugInModeRGBColor, 8, 0, 0, 0, 0, 0, 0, filterBadMode, 0, 0, 0},
    {"negative plane count", plugInModeRGBColor, 8, 3, -2, 0, 0, 0, 3, filterBadParameters, 0, 0, 0},
};

// Width and height differ so that swapped dimensions fail, and the padding gives each row bytes
// past its pixels for the padding check.
class DispatchRecords : public ::testing::TestWithParam<RecordCase> {
protected:
    static constexpr int32_t kWidth = 7;
    static constexpr int32_t kHeight = 5;
    static constexpr int32_t kPadding = 6;
};

TEST_P(DispatchRecords, ChoosesTheFormatAndLaysOutTheViews)
{
    const RecordCase& c = GetParam();
    // Only depth 16 gives two-byte components; every other depth, including 0, 1 and 32, gets
    // one-byte buffers.
    const int32_t nComponentSize = c.nDepth == 16 ? 2 : 1;
    // Buffers get the larger of the summed counts and record.planes, and at least one plane, so
    // any layout the dispatcher picks stays inside them. The negative-count case sums to -2 + 3 =
    // 1 and takes 3 from planes.
    int32_t nPlanes = c.nLayerPlanes + c.nTransparency + c.nLayerMasks + c.nInvertedLayerMasks + c.nNonLayerPlanes;
    nPlanes = std::max<int32_t>(std::max<int32_t>(nPlanes, c.nPlanes), 1);
    HostImage source(kWidth, kHeight, nPlanes, nComponentSize, kPadding);
    // Destination rows are padded more than source rows, so a view given the other image's row
    // length fails the nRowBytes checks.
    HostImage destination(kWidth, kHeight, nPlanes, nComponentSize, kPadding + 2);
    HostImage mask(kWidth, kHeight, 1, nComponentSize, 4);

    FilterRecord record;
    std::memset(&record, 0, sizeof(record));
    record.imageMode = c.nMode;
    record.depth = c.nDepth;
    record.planes = c.nPlanes;
    record.inLayerPlanes = c.nLayerPlanes;
    record.inTransparencyMask = c.nTransparency;
    record.inLayerMasks = c.nLayerMasks;
    record.inInvertedLayerMasks = c.nInvertedLayerMasks;
    record.inNonLayerPlanes = c.nNonLayerPlanes;
    // Rect is top, left, bottom, right. The rectangle starts at a negative top and a left of 10,
    // yet the views must begin at each buffer's first byte and take only its size, 7 by 5, from
    // it.
    record.outRect = Rect{-3, 10, static_cast<int16_t>(-3 + kHeight), static_cast<int16_t>(10 + kWidth)};
    record.inData = source.Data();
    record.inRowBytes = source.RowBytes();
    record.outData = destination.Data();
    record.outRowBytes = destination.RowBytes();
    record.maskData = mask.Data();
    record.maskRowBytes = mask.RowBytes();

    // Filling with 0xEE makes every byte the run function leaves alone recognisable; the snapshot
    // serves the refused cases.
    destination.Fill(0xEE);
    const std::vector<unsigned char> untouched = destination.Bytes();
    ProbePlugin plugin;
    // With m_bMark set, the probe is expected to write 10 plus the plane index into each colour
    // plane and 99 into the transparency, which the per-plane loop checks.
    plugin.m_bMark = true;
    EXPECT_EQ(DispatchProcessing(&plugin, &record), c.nStatus);
    // Refused records must neither call the plug-in nor change any destination byte.
    if (c.nFormat == 0) {
        EXPECT_EQ(plugin.m_nCalls, 0);
        EXPECT_EQ(destination.Bytes(), untouched);
        return;
    }
    // This is an ASSERT because, without exactly one call, the recorded views hold nothing worth
    // comparing.
    ASSERT_EQ(plugin.m_nCalls, 1);
    EXPECT_EQ(plugin.m_nFormat, c.nFormat);
    EXPECT_EQ(plugin.m_pRecord, &record);

    EXPECT_EQ(plugin.m_Source.pBase, source.Data());
    EXPECT_EQ(plugin.m_Source.pCurrent, source.Data());
    EXPECT_EQ(plugin.m_Source.nRowBytes, source.RowBytes());
    EXPECT_EQ(plugin.m_Destination.pBase, destination.Data());
    EXPECT_EQ(plugin.m_Destination.pCurrent, destination.Data());
    EXPECT_EQ(plugin.m_Destination.nRowBytes, destination.RowBytes());
    EXPECT_EQ(plugin.m_Mask.pBase, mask.Data());
    EXPECT_EQ(plugin.m_Mask.nRowBytes, mask.RowBytes());
    for (const rendertest::ViewFields* pView : {&plugin.m_Source, &plugin.m_Destination}) {
        EXPECT_EQ(pView->nWidth, kWidth);
        EXPECT_EQ(pView->nHeight, kHeight);
        EXPECT_EQ(pView->nPixelStep, c.nPixelStep);
        EXPECT_EQ(pView->nAlphaOffset, c.nAlphaOffset);
        EXPECT_TRUE(pView->bPresent);
    }
    // The mask is one plane, so its step is one component and its alpha offset 0, whatever the
    // image's layout.
    EXPECT_EQ(plugin.m_Mask.nPixelStep, nComponentSize);
    EXPECT_EQ(plugin.m_Mask.nAlphaOffset, 0);

    // Every plane of every pixel: colour planes and the transparency are
    // written where the format puts them; other planes and row padding keep
    // their bytes.
    const int32_t nColours = (c.nFormat - 1) % 3 + 1;
    // Formats come in sixes, the first three with transparency, holding 1, 2 and 3 colours. Format
    // 9 gives (9-1)%3+1 = 3 colours and 8%6 = 2 < 3, so transparency; format 12 gives 3 colours
    // and 11%6 = 5, so none.
    const bool bAlpha = (c.nFormat - 1) % 6 < 3;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            // Planes are counted from the pixel step, so the extra planes of a wider pixel, such
            // as five planes read as RGB, are checked unchanged.
            for (int32_t nPlane = 0; nPlane < c.nPixelStep / nComponentSize; ++nPlane) {
                // An untouched 16-bit sample has both of its bytes filled with 0xEE.
                uint32_t nExpected = nComponentSize == 1 ? 0xEE : 0xEEEE;
                if (nPlane < nColours)
                    nExpected = 10 + nPlane;
                else if (bAlpha && nPlane == c.nAlphaOffset)
                    nExpected = 99;
                ASSERT_EQ(destination.Get(x, y, nPlane), nExpected) << "x " << x << " y " << y << " plane " << nPlane;
            }
        }
        // Bytes from the end of the last pixel to the next row's start are padding and must still
        // be 0xEE.
        const size_t nRowEnd = destination.Offset(0, y, 0) + static_cast<size_t>(kWidth) * c.nPixelStep;
        for (size_t i = nRowEnd; i < destination.Offset(0, y, 0) + destination.RowBytes(); ++i)
            ASSERT_EQ(destination.Data()[i], 0xEE) << "padding of row " << y;
    }
}

// gtest accepts only letters, digits and underscores in parameter names, so every other character
// becomes '_'. The cast keeps isalnum defined for bytes above 127.
std::string RecordCaseName(const ::testing::TestParamInfo<RecordCase>& info)
{
    std::string strName;
    for (const char* p = info.param.szName; *p; ++p)
        strName += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return strName;
}

INSTANTIATE_TEST_SUITE_P(Records, DispatchRecords, ::testing::ValuesIn(kRecordCases), RecordCaseName);

// A record of the given depth over images that the test keeps.
struct GreyRecord {
    HostImage source;
    HostImage destination;
    HostImage mask;
    // Declared after the images, whose buffers the constructor body points this record at.
    FilterRecord record;

    // Source and destination have no row padding, so a row is exactly width times component size
    // bytes, the length the short-row refusals fall below.
    GreyRecord(int16_t nDepth, int32_t nWidth, int32_t nHeight)
        : source(nWidth, nHeight, 1, nDepth == 16 ? 2 : 1, 0), destination(nWidth, nHeight, 1, nDepth == 16 ? 2 : 1, 0),
          mask(nWidth, nHeight, 1, nDepth == 16 ? 2 : 1, 2)
    {
        std::memset(&record, 0, sizeof(record));
        record.imageMode = nDepth == 16 ? plugInModeGray16 : plugInModeGrayScale;
        record.depth = nDepth;
        record.planes = 1;
        record.inNonLayerPlanes = 1;
        record.outRect = Rect{0, 0, static_cast<int16_t>(nHeight), static_cast<int16_t>(nWidth)};
        record.inData = source.Data();
        record.inRowBytes = source.RowBytes();
        record.outData = destination.Data();
        record.outRowBytes = destination.RowBytes();
        record.maskData = mask.Data();
        record.maskRowBytes = mask.RowBytes();
    }
};

TEST(DispatchMask, SixteenBitMaskSamplesAreReadAsWholeWords)
{
    // Format 4 is 16-bit grey without transparency. The sample 40000 lies beyond 32768 and must
    // still arrive as is.
    GreyRecord r(16, 4, 2);
    const uint32_t kSamples[4] = {0, 16384, 32768, 40000};
    for (int32_t x = 0; x < 4; ++x)
        r.mask.Set(x, 0, 0, kSamples[x]);
    ProbePlugin plugin;
    ASSERT_EQ(DispatchProcessing(&plugin, &r.record), noErr);
    EXPECT_EQ(plugin.m_nFormat, 4);
    EXPECT_EQ(plugin.m_lstMaskRow0, std::vector<uint32_t>(kSamples, kSamples + 4));
}

TEST(DispatchMask, EightBitMaskSamplesAreBytes)
{
    GreyRecord r(8, 3, 2);
    for (int32_t x = 0; x < 3; ++x)
        r.mask.Set(x, 0, 0, 100 + x);
    ProbePlugin plugin;
    ASSERT_EQ(DispatchProcessing(&plugin, &r.record), noErr);
    EXPECT_EQ(plugin.m_lstMaskRow0, (std::vector<uint32_t>{100, 101, 102}));
}

TEST(DispatchMask, NoSelectionGivesAnAbsentMaskView)
{
    GreyRecord r(8, 3, 2);
    // With a null maskData, the mask view must be marked absent while the images stay present.
    r.record.maskData = nullptr;
    ProbePlugin plugin;
    ASSERT_EQ(DispatchProcessing(&plugin, &r.record), noErr);
    EXPECT_FALSE(plugin.m_Mask.bPresent);
    EXPECT_EQ(plugin.m_Mask.pBase, nullptr);
    EXPECT_TRUE(plugin.m_Source.bPresent);
}

TEST(DispatchStatus, TheRunFunctionsStatusIsReturnedUnchanged)
{
    // Each status gets a fresh record and probe, so one run cannot affect the next.
    for (int16_t nStatus : {int16_t(userCanceledErr), int16_t(memFullErr), int16_t(errSelectorNotHandled)}) {
        GreyRecord r(8, 3, 2);
        ProbePlugin plugin;
        plugin.m_nStatus = nStatus;
        EXPECT_EQ(DispatchProcessing(&plugin, &r.record), nStatus);
    }
}

TEST(DispatchStatus, AnEmptyRectangleRendersNothingAndSucceeds)
{
    // Zero height, zero width, a point, and a rectangle whose bottom and right lie above its top
    // and left all count as empty rather than as negative sizes.
    const Rect kEmpty[] = {{0, 0, 0, 5}, {0, 0, 5, 0}, {4, 4, 4, 4}, {10, 10, 2, 2}};
    for (const Rect& rect : kEmpty) {
        GreyRecord r(8, 3, 2);
        r.record.outRect = rect;
        // Even the pointers of an empty request are not looked at.
        r.record.inData = nullptr;
        r.record.outData = nullptr;
        ProbePlugin plugin;
        EXPECT_EQ(DispatchProcessing(&plugin, &r.record), noErr);
        EXPECT_EQ(plugin.m_nCalls, 0);
    }
}

TEST(DispatchStatus, RecordsThatCannotHoldTheRectangleAreRefused)
{
    struct Breakage {
        const char* szName;
        void (*Break)(FilterRecord*);
    };
    // Each breakage is applied to its own fresh record of 4 by 2 one-byte pixels, whose rows are 4
    // bytes long; row lengths of 3, 0 and 1 are too short.
    const Breakage kBreakages[] = {
        {"no source", [](FilterRecord* p) { p->inData = nullptr; }},
        {"no destination", [](FilterRecord* p) { p->outData = nullptr; }},
        {"source rows shorter than a row", [](FilterRecord* p) { p->inRowBytes = 3; }},
        {"destination rows shorter than a row", [](FilterRecord* p) { p->outRowBytes = 0; }},
        {"mask rows shorter than a row", [](FilterRecord* p) { p->maskRowBytes = 1; }},
    };
    for (const Breakage& b : kBreakages) {
        GreyRecord r(8, 4, 2);
        b.Break(&r.record);
        ProbePlugin plugin;
        EXPECT_EQ(DispatchProcessing(&plugin, &r.record), filterBadParameters) << b.szName;
        EXPECT_EQ(plugin.m_nCalls, 0) << b.szName;
    }
}

TEST(DispatchStatus, MaskRowBytesDoNotMatterWithoutASelection)
{
    GreyRecord r(8, 4, 2);
    r.record.maskData = nullptr;
    // A maskRowBytes of 0 is refused when a mask is present; with no mask, it must not be checked.
    r.record.maskRowBytes = 0;
    ProbePlugin plugin;
    EXPECT_EQ(DispatchProcessing(&plugin, &r.record), noErr);
    EXPECT_EQ(plugin.m_nCalls, 1);
}

TEST(DispatchLayout, DescribesTheRectangleFromTheOutputRectangle)
{
    GreyRecord r(16, 4, 2);
    // Width is right minus left, -26 - -30 = 4, and height is bottom minus top, -18 - -20 = 2, so
    // negative coordinates are no obstacle.
    r.record.outRect = Rect{-20, -30, -18, -26};
    pfRenderLayout layout;
    ASSERT_EQ(pfDescribeRenderLayout(&r.record, &layout), noErr);
    // Format 4 means one 16-bit colour and no transparency, as the format arithmetic in the record
    // test also gives.
    EXPECT_EQ(layout.nFormat, 4);
    EXPECT_EQ(layout.nWidth, 4);
    EXPECT_EQ(layout.nHeight, 2);
    EXPECT_EQ(layout.nComponentSize, 2);
    EXPECT_EQ(layout.nColours, 1);
    EXPECT_FALSE(layout.bTransparency);
}

}  // namespace
