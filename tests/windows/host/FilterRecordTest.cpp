// The filter record as the test host fills it, and its advance-state: what a
// plug-in asks for is what it gets, at the rows, planes and scale it asked.
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

// A test image whose every sample tells where it came from.
TestImage Numbered(int32_t nWidth, int32_t nHeight, int32_t nColourPlanes, bool fAlpha, int32_t nDepth,
                   int32_t nExtra = 0)
{
    TestImage image(nWidth, nHeight, nColourPlanes, fAlpha, nDepth, nExtra);
    // Each sample is (x + 3y + 50·plane) modulo MaxValue()+1, so the value shows where it came
    // from: in an 8-bit image, pixel (2, 1) of plane 1 holds 2 + 3 + 50 = 55.
    for (int32_t y = 0; y < nHeight; ++y)
        for (int32_t x = 0; x < nWidth; ++x)
            for (int32_t p = 0; p < image.Planes(); ++p)
                image.Set(x, y, p, uint16_t((x + 3 * y + 50 * p) % int32_t(image.MaxValue() + 1)));
    return image;
}

// Reads one sample from an interleaved buffer whose rows are nRowBytes apart, so any row padding
// is skipped. Example: with 56 row bytes, 3 planes of 1 byte, pixel (2, 1) plane 1 lies at 56 +
// (2·3 + 1) = 63.
uint16_t Sample(const void* pData, int32_t nRowBytes, int32_t x, int32_t y, int32_t nPlane, int32_t nPlanes,
                int32_t nBytes)
{
    const uint8_t* p = static_cast<const uint8_t*>(pData) + size_t(y) * size_t(nRowBytes) +
                       size_t(x * nPlanes + nPlane) * size_t(nBytes);
    if (nBytes == 1)
        return *p;
    // Two-byte samples are copied out with memcpy, so the value is read in native byte order and
    // the address need not be aligned for uint16_t.
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void RequestAll(FilterRecord& r, Fixed nRate = 0x10000)
{
    int32_t nScale = nRate >> 16;
    Rect all{0, 0, int16_t(r.imageSize.v / nScale), int16_t(r.imageSize.h / nScale)};
    // The mask rectangle is set as well; with no selection the host still leaves maskData null.
    r.inRect = r.outRect = r.maskRect = all;
    r.inLoPlane = r.outLoPlane = 0;
    // The high plane is inclusive, so the last plane is planes - 1.
    r.inHiPlane = r.outHiPlane = int16_t(r.planes - 1);
    r.inputRate = r.maskRate = nRate;
}

}  // namespace

// One image format and the record fields the host is expected to report for it under a given plane
// layout.
struct RecordCase {
    int32_t nColourPlanes;
    bool fAlpha;
    int32_t nDepth;
    int32_t nExtra;
    PlaneLayout eLayout;
    int16_t nImageMode;
    int16_t nLayerPlanes, nTransparency, nNonLayerPlanes;
};

class RecordSetup : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordSetup, DescribesTheImageAsAHostDescribesALayer)
{
    const RecordCase& c = GetParam();
    TestHost host;
    host.Options().eLayout = c.eLayout;
    // Width and height differ, so a swapped h and v fails the size checks below.
    host.SetImage(Numbered(21, 13, c.nColourPlanes, c.fAlpha, c.nDepth, c.nExtra));
    host.PrepareRecord();
    const FilterRecord& r = host.Record();
    EXPECT_EQ(r.imageMode, c.nImageMode);
    EXPECT_EQ(r.depth, c.nDepth);
    EXPECT_EQ(r.planes, c.nColourPlanes + (c.fAlpha ? 1 : 0) + c.nExtra);
    EXPECT_EQ(r.inLayerPlanes, c.nLayerPlanes);
    EXPECT_EQ(r.inTransparencyMask, c.nTransparency);
    EXPECT_EQ(r.inLayerMasks, 0);
    EXPECT_EQ(r.inInvertedLayerMasks, 0);
    EXPECT_EQ(r.inNonLayerPlanes, c.nNonLayerPlanes);
    EXPECT_EQ(r.imageSize.h, 21);
    EXPECT_EQ(r.imageSize.v, 13);
    EXPECT_EQ(r.wholeSize.h, 21);
    EXPECT_EQ(r.wholeSize.v, 13);
    EXPECT_EQ(r.filterRect.right, 21);
    EXPECT_EQ(r.filterRect.bottom, 13);
    EXPECT_FALSE(r.haveMask);
    // 0x10000 is 1.0 in 16.16 fixed point, meaning full scale.
    EXPECT_EQ(r.inputRate, 0x10000);
    EXPECT_NE(r.advanceState, nullptr);
    EXPECT_NE(r.progressProc, nullptr);
    EXPECT_NE(r.abortProc, nullptr);
    EXPECT_NE(r.bufferProcs, nullptr);
    EXPECT_NE(r.handleProcs, nullptr);
    EXPECT_NE(r.descriptorParameters, nullptr);
    EXPECT_NE(r.colorServices, nullptr);
    EXPECT_NE(r.platformData, nullptr);
    // No pixels are handed out until the plug-in calls advanceState.
    EXPECT_EQ(r.inData, nullptr);
}

// Layer layout counts the colour planes as layer planes, alpha as the transparency mask and extras
// as non-layer planes. Flat reports all four planes of 3 colours + 1 extra as non-layer. Legacy
// leaves every count at 0.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RecordSetup,
    ::testing::Values(RecordCase{1, false, 8, 0, PlaneLayout::Layer, plugInModeGrayScale, 1, 0, 0},
                      RecordCase{1, true, 8, 0, PlaneLayout::Layer, plugInModeGrayScale, 1, 1, 0},
                      RecordCase{3, false, 8, 0, PlaneLayout::Layer, plugInModeRGBColor, 3, 0, 0},
                      RecordCase{3, true, 8, 2, PlaneLayout::Layer, plugInModeRGBColor, 3, 1, 2},
                      RecordCase{1, false, 16, 0, PlaneLayout::Layer, plugInModeGray16, 1, 0, 0},
                      RecordCase{3, true, 16, 0, PlaneLayout::Layer, plugInModeRGB48, 3, 1, 0},
                      RecordCase{3, false, 8, 1, PlaneLayout::Flat, plugInModeRGBColor, 0, 0, 4},
                      RecordCase{3, true, 16, 0, PlaneLayout::Legacy, plugInModeRGB48, 0, 0, 0}));

TEST(RecordSetup, SelectionSetsHaveMaskAndBoundsTheFilterRectangle)
{
    TestHost host;
    host.SetImage(Numbered(20, 10, 3, false, 16));
    TestImage mask(20, 10, 1, false, 8);
    // The selection covers x 5..8 and y 2..5, so filterRect must come out as {2, 5, 6, 9}, with
    // bottom and right exclusive.
    for (int32_t y = 2; y < 6; ++y)
        for (int32_t x = 5; x < 9; ++x)
            mask.Set(x, y, 0, 255);
    std::string strError;
    ASSERT_TRUE(host.SetMask(mask, strError)) << strError;
    host.PrepareRecord();
    const FilterRecord& r = host.Record();
    EXPECT_TRUE(r.haveMask);
    EXPECT_EQ(r.filterRect.top, 2);
    EXPECT_EQ(r.filterRect.left, 5);
    EXPECT_EQ(r.filterRect.bottom, 6);
    EXPECT_EQ(r.filterRect.right, 9);

    // A mask one column narrower than the 20-wide image is refused.
    TestImage wrong(19, 10, 1, false, 8);
    EXPECT_FALSE(host.SetMask(wrong, strError));
}

TEST(RecordSetup, SuitesAreOfferedAsTheOptionsSay)
{
    TestHost host;
    host.SetImage(Numbered(4, 4, 3, false, 8));
    host.Options().buffer.nVersion = 3;
    host.Options().handle.nCount = 6;
    // nNullProc leaves one procedure slot null while the others stay set: 18 clears
    // getPinnedUnitFloatProc here, and buffer slot 5 clears spaceProc below.
    host.Options().readDescriptor.nNullProc = 18;
    host.Options().writeDescriptor.fOffered = false;
    host.Options().fColorServices = false;
    host.Options().nPlayInfo = plugInDialogSilent;
    host.PrepareRecord();
    const FilterRecord& r = host.Record();
    ASSERT_NE(r.bufferProcs, nullptr);
    EXPECT_EQ(r.bufferProcs->bufferProcsVersion, 3);
    // The procedure count stays at the current count even though an older version number is
    // reported.
    EXPECT_EQ(r.bufferProcs->numBufferProcs, kCurrentBufferProcsCount);
    ASSERT_NE(r.handleProcs, nullptr);
    EXPECT_EQ(r.handleProcs->handleProcsVersion, 1);
    EXPECT_EQ(r.handleProcs->numHandleProcs, 6);
    ASSERT_NE(r.descriptorParameters, nullptr);
    EXPECT_EQ(r.descriptorParameters->playInfo, plugInDialogSilent);
    ASSERT_NE(r.descriptorParameters->readDescriptorProcs, nullptr);
    EXPECT_EQ(r.descriptorParameters->readDescriptorProcs->getPinnedUnitFloatProc, nullptr);
    EXPECT_NE(r.descriptorParameters->readDescriptorProcs->getPinnedFloatProc, nullptr);
    EXPECT_EQ(r.descriptorParameters->writeDescriptorProcs, nullptr);
    EXPECT_EQ(r.colorServices, nullptr);

    // PrepareRecord rebuilds the record from the present options, so the settings of the first
    // half do not carry over.
    host.Options() = TestHostOptions();
    host.Options().buffer.nNullProc = 5;
    host.Options().descriptorParameters.fOffered = false;
    host.PrepareRecord();
    EXPECT_EQ(host.Record().bufferProcs->spaceProc, nullptr);
    EXPECT_NE(host.Record().bufferProcs->freeProc, nullptr);
    EXPECT_EQ(host.Record().descriptorParameters, nullptr);
}

struct RequestCase {
    int32_t nColourPlanes;
    bool fAlpha;
    int32_t nDepth;
    // Extra bytes the host adds at the end of each row, beyond the pixel data.
    int32_t nRowPadding;
};

class AdvanceStateRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(AdvanceStateRequest, DeliversEveryPlaneInterleavedAtTheRowBytesItReports)
{
    const RequestCase& c = GetParam();
    TestHost host;
    TestImage image = Numbered(17, 9, c.nColourPlanes, c.fAlpha, c.nDepth);
    host.SetImage(image);
    host.Options().nRowPadding = c.nRowPadding;
    host.PrepareRecord();
    FilterRecord& r = host.Record();
    RequestAll(r);
    ASSERT_EQ(r.advanceState(), noErr);
    const int32_t nBytes = c.nDepth / 8;
    const int32_t nPlanes = image.Planes();
    ASSERT_NE(r.inData, nullptr);
    ASSERT_NE(r.outData, nullptr);
    EXPECT_EQ(r.maskData, nullptr);  // no selection
    // Row bytes are width × planes × bytes per sample plus padding. For example, 3 colours + alpha
    // at 16 bits with 6 bytes of padding gives 17·4·2 + 6 = 142.
    EXPECT_EQ(r.inRowBytes, 17 * nPlanes * nBytes + c.nRowPadding);
    EXPECT_EQ(r.outRowBytes, r.inRowBytes);
    for (int32_t y = 0; y < 9; ++y)
        for (int32_t x = 0; x < 17; ++x)
            for (int32_t p = 0; p < nPlanes; ++p) {
                ASSERT_EQ(Sample(r.inData, r.inRowBytes, x, y, p, nPlanes, nBytes), image.Get(x, y, p));
                // outData starts as a copy of the source, so a filter that writes nothing leaves
                // the image unchanged.
                ASSERT_EQ(Sample(r.outData, r.outRowBytes, x, y, p, nPlanes, nBytes), image.Get(x, y, p));
            }
    EXPECT_EQ(host.GetCounters().nAdvanceStateCalls, 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, AdvanceStateRequest,
                         ::testing::Values(RequestCase{1, false, 8, 0}, RequestCase{1, true, 8, 3},
                                           RequestCase{3, false, 8, 5}, RequestCase{3, true, 8, 0},
                                           RequestCase{1, false, 16, 2}, RequestCase{3, true, 16, 6}));

TEST(AdvanceState, HonoursThePlaneRangeAndTheRectangle)
{
    TestHost host;
    TestImage image = Numbered(12, 8, 3, true, 8);
    host.SetImage(image);
    host.PrepareRecord();
    FilterRecord& r = host.Record();
    // Rows 2..5 and columns 3..9 of the image: 4 rows of 7 pixels.
    r.inRect = Rect{2, 3, 6, 10};
    r.inLoPlane = 1;
    r.inHiPlane = 3;
    ASSERT_EQ(r.advanceState(), noErr);
    ASSERT_NE(r.inData, nullptr);
    // PrepareRecord leaves outRect empty, so no output buffer is handed out.
    EXPECT_EQ(r.outData, nullptr);  // nothing asked for
    // Planes 1..3 make 3 samples per pixel, and no padding was asked for, so each row is 7·3
    // bytes.
    EXPECT_EQ(r.inRowBytes, 7 * 3);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 7; ++x)
            for (int32_t p = 0; p < 3; ++p)
                ASSERT_EQ(Sample(r.inData, r.inRowBytes, x, y, p, 3, 1), image.Get(x + 3, y + 2, p + 1));
}

TEST(AdvanceState, ReducedRequestsAverageTheCoveredPixels)
{
    for (int32_t nDepth : {8, 16}) {
        TestHost host;
        TestImage image = Numbered(11, 10, 1, false, nDepth);
        host.SetImage(image);
        host.PrepareRecord();
        FilterRecord& r = host.Record();
        // The leftover columns 8..10 and rows 8..9 fall outside the 2 × 2 result and are not
        // averaged.
        RequestAll(r, 4 << 16);  // 11 x 10 at a quarter: 2 x 2
        ASSERT_EQ(r.advanceState(), noErr);
        const int32_t nBytes = nDepth / 8;
        EXPECT_EQ(r.inRowBytes, 2 * nBytes);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x) {
                uint32_t nSum = 0;
                for (int32_t sy = 4 * y; sy < 4 * y + 4; ++sy)
                    for (int32_t sx = 4 * x; sx < 4 * x + 4; ++sx)
                        nSum += image.Get(sx, sy, 0);
                // Each output sample is the rounded mean of its 4 × 4 block. For block (0, 0) the
                // x terms sum to 6 per row over 4 rows (24) and the 3y terms to 18 per column over
                // 4 columns (72). That makes 96 in total, and (96 + 8) / 16 = 6.
                EXPECT_EQ(Sample(r.inData, r.inRowBytes, x, y, 0, 1, nBytes), (nSum + 8) / 16) << nDepth;
            }
    }
}

TEST(AdvanceState, SelectionComesAtTheMaskRateOnOnePlane)
{
    TestHost host;
    host.SetImage(Numbered(8, 6, 3, false, 16));
    TestImage mask(8, 6, 1, false, 8);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x)
            mask.Set(x, y, 0, x < 4 ? 255 : 0);
    std::string strError;
    ASSERT_TRUE(host.SetMask(mask, strError));
    host.PrepareRecord();
    FilterRecord& r = host.Record();
    r.maskRect = Rect{0, 0, 3, 4};
    // The mask is asked for at half scale, so its rectangle of 3 rows by 4 columns covers the
    // whole 8 × 6 selection.
    r.maskRate = 2 << 16;
    ASSERT_EQ(r.advanceState(), noErr);
    ASSERT_NE(r.maskData, nullptr);
    EXPECT_EQ(r.inData, nullptr);
    EXPECT_EQ(r.maskRowBytes, 4 * 2);
    // 16-bit image: the selection is on the host's 16-bit scale too.
    EXPECT_EQ(Sample(r.maskData, r.maskRowBytes, 1, 2, 0, 1, 2), 32768);
    EXPECT_EQ(Sample(r.maskData, r.maskRowBytes, 2, 2, 0, 1, 2), 0);
}

TEST(AdvanceState, PaddingFillsWhatLiesBeyondTheImage)
{
    struct Case {
        int16_t nPadding;
        OSErr nStatus;
        uint16_t nOutside;  // the sample at (-1, 0)
    };
    TestImage image = Numbered(5, 4, 1, false, 8);
    // A padding of 255 or 7 is used as the fill value and -1 repeats the nearest edge sample; -3
    // is refused.
    const Case aCases[] = {
        {255, noErr, 255},
        {7, noErr, 7},
        {-1, noErr, image.Get(0, 0, 0)},  // the edge repeated
        {-3, filterBadParameters, 0},     // an error instead
    };
    for (const Case& c : aCases) {
        TestHost host;
        host.SetImage(image);
        host.PrepareRecord();
        FilterRecord& r = host.Record();
        // Columns -1..5 reach one pixel past each side of the 5-wide image, so buffer column 0
        // lies outside it.
        r.inRect = Rect{0, -1, 4, 6};
        r.inputPadding = c.nPadding;
        ASSERT_EQ(r.advanceState(), c.nStatus) << c.nPadding;
        if (c.nStatus != noErr) {
            EXPECT_EQ(r.inData, nullptr);
            continue;
        }
        EXPECT_EQ(Sample(r.inData, r.inRowBytes, 0, 0, 0, 1, 1), c.nOutside) << c.nPadding;
        // Buffer column 1 is image column 0, so pixels inside the image come through unchanged
        // whatever the padding.
        EXPECT_EQ(Sample(r.inData, r.inRowBytes, 1, 2, 0, 1, 1), image.Get(0, 2, 0)) << c.nPadding;
    }
}

TEST(AdvanceState, RefusesPlanesTheImageDoesNotHave)
{
    struct Case {
        int16_t nLo, nHi;
    };
    // The cases are a high plane beyond the image's three, a negative low plane, and a low plane
    // above the high one. Each must be refused with no buffer handed out.
    for (const Case& c : {Case{0, 3}, Case{-1, 1}, Case{2, 1}}) {
        TestHost host;
        host.SetImage(Numbered(4, 4, 3, false, 8));
        host.PrepareRecord();
        FilterRecord& r = host.Record();
        r.outRect = Rect{0, 0, 4, 4};
        r.outLoPlane = c.nLo;
        r.outHiPlane = c.nHi;
        EXPECT_EQ(r.advanceState(), filterBadParameters) << c.nLo << ".." << c.nHi;
        EXPECT_EQ(r.outData, nullptr);
    }
}

TEST(AdvanceState, OutputAtFullScaleBecomesTheResultAndPreviewsDoNot)
{
    TestHost host;
    TestImage image = Numbered(6, 4, 3, false, 8);
    host.SetImage(image);
    host.PrepareRecord();
    FilterRecord& r = host.Record();

    // A preview at half scale: written, never committed.
    RequestAll(r, 2 << 16);
    ASSERT_EQ(r.advanceState(), noErr);
    std::memset(r.outData, 0, size_t(r.outRowBytes) * 2);

    // The final request: rows 1 to 2, planes 1 and 2 only.
    r.inRect = Rect{};
    r.outRect = Rect{1, 0, 3, 6};
    r.outLoPlane = 1;
    r.outHiPlane = 2;
    // The rate is put back to 1.0 so that this output request is at full scale and gets committed.
    r.inputRate = 0x10000;
    ASSERT_EQ(r.advanceState(), noErr);
    EXPECT_EQ(r.inData, nullptr);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t i = 0; i < 12; ++i)
            static_cast<uint8_t*>(r.outData)[y * r.outRowBytes + i] = uint8_t(200 + y);
    r.outRect = Rect{};
    ASSERT_EQ(r.advanceState(), noErr);  // commits the previous request
    EXPECT_EQ(r.outData, nullptr);

    const TestImage& result = host.Result();
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x) {
            EXPECT_EQ(result.Get(x, y, 0), image.Get(x, y, 0));
            for (int32_t p = 1; p < 3; ++p)
                EXPECT_EQ(result.Get(x, y, p), (y == 1 || y == 2) ? 200 + y - 1 : image.Get(x, y, p));
        }
    // Only the asked-for bytes were written, so no overrun is recorded.
    EXPECT_EQ(host.GetCounters().nOverruns, 0);
}

TEST(AdvanceState, WritesIntoRowPaddingOrPastTheEndAreCounted)
{
    struct Case {
        const char* strWhat;
        int32_t nOffset;  // from the start of row 0, -1: just past the last row
        int32_t nOverruns;
    };
    // 4 pixels of 3 planes with 4 bytes of padding make rows of 16 bytes. Offset 11 is the last
    // sample, offset 12 the first padding byte, and 3·16 = 48 the first byte past row 2.
    const Case aCases[] = {
        {"last sample of a row", 3 * 4 - 1, 0},
        {"first padding byte", 3 * 4, 1},
        {"past the last row", -1, 1},
    };
    for (const Case& c : aCases) {
        TestHost host;
        host.SetImage(Numbered(4, 3, 3, false, 8));
        host.Options().nRowPadding = 4;
        host.PrepareRecord();
        FilterRecord& r = host.Record();
        RequestAll(r);
        ASSERT_EQ(r.advanceState(), noErr);
        uint8_t* p = static_cast<uint8_t*>(r.outData);
        p[c.nOffset >= 0 ? c.nOffset : 3 * r.outRowBytes] = 0;
        // An empty request makes the host take back the previous buffer, and the overrun is
        // counted at that point.
        r.inRect = r.outRect = Rect{};
        ASSERT_EQ(r.advanceState(), noErr);
        EXPECT_EQ(host.GetCounters().nOverruns, c.nOverruns) << c.strWhat;
    }
}

TEST(HostProcedures, AbortAnswersYesAfterTheGivenNumberOfTests)
{
    // -1 never answers yes, 0 answers yes from the first call, and 3 answers yes from the fourth
    // call on.
    for (int32_t nAfter : {-1, 0, 3}) {
        TestHost host;
        host.SetImage(Numbered(2, 2, 1, false, 8));
        host.Options().nAbortAfter = nAfter;
        host.PrepareRecord();
        for (int32_t i = 1; i <= 6; ++i)
            EXPECT_EQ(host.Record().abortProc() != 0, nAfter >= 0 && i > nAfter) << nAfter << " call " << i;
        // Every call is counted, whatever the answer.
        EXPECT_EQ(host.GetCounters().nAbortCalls, 6);
    }
}

namespace {

// Runs on a thread of its own, so the host sees a progress call away from the thread that prepared
// the record.
DWORD WINAPI ProgressFromThread(void* p)
{
    static_cast<FilterRecord*>(p)->progressProc(2, 4);
    return 0;
}

}  // namespace

TEST(HostProcedures, CallsFromAnotherThreadAreCounted)
{
    TestHost host;
    host.SetImage(Numbered(2, 2, 1, false, 8));
    host.PrepareRecord();
    // A call from the test's own thread is not counted as off-thread.
    host.Record().progressProc(1, 4);
    EXPECT_EQ(host.GetCounters().nOffThreadCalls, 0);
    HANDLE hThread = CreateThread(nullptr, 0, &ProgressFromThread, &host.Record(), 0, nullptr);
    ASSERT_NE(hThread, nullptr);
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    EXPECT_EQ(host.GetCounters().nOffThreadCalls, 1);
    // Both calls are counted, and nLastDone keeps the done value of the latest one, 2.
    EXPECT_EQ(host.GetCounters().nProgressCalls, 2);
    EXPECT_EQ(host.GetCounters().nLastDone, 2);
}

TEST(HostProcedures, ColourServicesReturnTheConfiguredColourOrACancel)
{
    TestHost host;
    host.SetImage(Numbered(2, 2, 3, false, 8));
    host.Options().aColor[0] = 10;
    host.Options().aColor[1] = 20;
    host.Options().aColor[2] = 30;
    host.PrepareRecord();
    ColorServicesInfo info{};
    info.infoSize = 36;
    info.selector = plugIncolorServicesChooseColor;
    info.colorComponents[0] = 127;
    // The host replaces the offered colour with the configured one, while LastColorRequest keeps
    // what the plug-in passed in.
    ASSERT_EQ(host.Record().colorServices(&info), noErr);
    EXPECT_EQ(info.colorComponents[0], 10);
    EXPECT_EQ(info.colorComponents[2], 30);
    EXPECT_EQ(host.LastColorRequest().colorComponents[0], 127);  // what the plug-in offered
    host.Options().fColorCancel = true;
    host.PrepareRecord();
    // The count reaches 2 across a second PrepareRecord, so preparing the record again does not
    // reset it.
    EXPECT_EQ(host.Record().colorServices(&info), userCanceledErr);
    EXPECT_EQ(host.GetCounters().nColorServicesCalls, 2);
}
