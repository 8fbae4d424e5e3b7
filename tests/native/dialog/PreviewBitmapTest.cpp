// Rendered rows into the preview bitmap: component order, bottom-up rows,
// 16-bit samples, the transparency checkerboard, unsupported modes and the
// bitmap's bounds.
#include "pfPreviewBitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A host output rectangle of w x h pixels of nSamples samples each.
struct Rendered {
    FilterRecord record{};
    std::vector<uint8_t> lstData;

    Rendered(int16_t nMode, int32_t nDepth, int32_t w, int32_t h, int16_t nLayerPlanes, int16_t nTransparency,
             int16_t nNonLayer = 0)
    {
        record.imageMode = nMode;
        record.depth = static_cast<int16_t>(nDepth);
        record.inLayerPlanes = nLayerPlanes;
        record.inTransparencyMask = nTransparency;
        record.inNonLayerPlanes = nNonLayer;
        record.planes = static_cast<int16_t>(nLayerPlanes + nTransparency + nNonLayer);
        record.imageSize = Point{static_cast<int16_t>(h), static_cast<int16_t>(w)};
        record.outRect = Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
        record.outRowBytes = w * record.planes * (nDepth == 16 ? 2 : 1);
        lstData.assign(size_t(record.outRowBytes) * h, 0);
        record.outData = lstData.data();
    }
    void Set(int32_t x, int32_t y, int32_t nSample, uint16_t v)
    {
        const int32_t nBytes = record.depth == 16 ? 2 : 1;
        uint8_t* p = lstData.data() + size_t(y) * record.outRowBytes + (size_t(x) * record.planes + nSample) * nBytes;
        if (nBytes == 2)
            std::memcpy(p, &v, 2);
        else
            *p = static_cast<uint8_t>(v);
    }
};

struct Bitmap {
    int32_t nWidth;
    int32_t nHeight;
    std::vector<uint8_t> lstBytes;
    Bitmap(int32_t w, int32_t h) : nWidth(w), nHeight(h), lstBytes(size_t(w) * h * 3 + 64, 0x5A) {}
    // Blue, green, red of image pixel (x, y) when the image is h rows high.
    const uint8_t* Pixel(int32_t x, int32_t y, int32_t h) const
    {
        return lstBytes.data() + (size_t(h - 1 - y) * nWidth + x) * 3;
    }
    bool GuardIntact() const
    {
        for (size_t i = size_t(nWidth) * nHeight * 3; i < lstBytes.size(); ++i)
            if (lstBytes[i] != 0x5A)
                return false;
        return true;
    }
};

TEST(PreviewBitmap, StoresBlueGreenRedWithTheTopRowLast)
{
    Rendered r(plugInModeRGBColor, 8, 2, 2, 3, 0);
    r.Set(0, 0, 0, 10);
    r.Set(0, 0, 1, 20);
    r.Set(0, 0, 2, 30);
    r.Set(1, 1, 0, 200);
    Bitmap bitmap(32, 2);
    ASSERT_TRUE(pfDrawToPreview(r.record, bitmap.lstBytes.data(), bitmap.nWidth, bitmap.nHeight));
    const uint8_t* p = bitmap.lstBytes.data() + size_t(1) * 32 * 3;  // stored second: the top row
    EXPECT_EQ(p[0], 30);
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
    const uint8_t* q = bitmap.lstBytes.data() + 3;  // stored first: the bottom row, pixel 1
    EXPECT_EQ(q[2], 200);
    EXPECT_TRUE(bitmap.GuardIntact());
}

TEST(PreviewBitmap, ShowsColourPlanesPerMode)
{
    struct Case {
        int16_t nMode;
        int32_t nDepth;
        int16_t nLayerPlanes;
        uint16_t a[3];
        uint8_t bgr[3];
    };
    const Case kCases[] = {
        {plugInModeGrayScale, 8, 1, {77, 0, 0}, {77, 77, 77}},
        {plugInModeGray16, 16, 1, {32768, 0, 0}, {254, 254, 254}},
        {plugInModeRGB48, 16, 3, {129, 258, 32768}, {254, 2, 1}},
        {plugInModeMultichannel, 8, 2, {40, 90, 0}, {90, 40, 0}},  // green plane 0, blue plane 1
        {plugInModeRGB48, 16, 3, {65535, 0, 0}, {0, 0, 255}},      // beyond 32768 stays a byte
    };
    for (const Case& c : kCases) {
        Rendered r(c.nMode, c.nDepth, 1, 1, c.nLayerPlanes, 0);
        for (int i = 0; i < c.nLayerPlanes; ++i)
            r.Set(0, 0, i, c.a[i]);
        Bitmap bitmap(32, 1);
        ASSERT_TRUE(pfDrawToPreview(r.record, bitmap.lstBytes.data(), 32, 1)) << c.nMode;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bitmap.lstBytes[i], c.bgr[i]) << "mode " << c.nMode << " byte " << i;
    }
}

TEST(PreviewBitmap, OtherModesAndDepthsDrawNothing)
{
    for (int16_t nMode : {plugInModeCMYKColor, plugInModeLabColor, plugInModeIndexedColor, plugInModeBitmap}) {
        Rendered r(nMode, 8, 2, 2, 3, 0);
        Bitmap bitmap(32, 2);
        EXPECT_FALSE(pfDrawToPreview(r.record, bitmap.lstBytes.data(), 32, 2)) << nMode;
        for (uint8_t b : bitmap.lstBytes)
            ASSERT_EQ(b, 0x5A) << nMode;
    }
    Rendered r(plugInModeRGBColor, 32, 2, 2, 3, 0);
    Bitmap bitmap(32, 2);
    pfDrawToPreview(r.record, bitmap.lstBytes.data(), 32, 2);
    for (uint8_t b : bitmap.lstBytes)
        ASSERT_EQ(b, 0x5A) << "a depth the preview cannot show leaves the pixels";
}

TEST(PreviewBitmap, TransparentPixelsShowTheCheckerboard)
{
    // 40 x 20, all transparent: 208 in the top-left 16 x 16 square, 255 beside it.
    Rendered r(plugInModeRGBColor, 8, 40, 20, 3, 1);
    Bitmap bitmap(64, 20);
    ASSERT_TRUE(pfDrawToPreview(r.record, bitmap.lstBytes.data(), 64, 20));
    struct Case {
        int32_t x, y;
        uint8_t g;
    };
    for (const Case& c : {Case{0, 0, 208}, Case{15, 15, 208}, Case{16, 0, 255}, Case{0, 16, 255},
                          Case{16, 16, 208}, Case{32, 0, 208}, Case{39, 19, 255}})
        EXPECT_EQ(bitmap.Pixel(c.x, c.y, 20)[0], c.g) << c.x << "," << c.y;

    // Half opaque red over the 208 square: trunc(255 * a + 208 * (1 - a)).
    r.Set(0, 0, 0, 255);
    r.Set(0, 0, 3, 128);
    pfDrawToPreview(r.record, bitmap.lstBytes.data(), 64, 20);
    const double a = 128 / 255.0;
    EXPECT_EQ(bitmap.Pixel(0, 0, 20)[2], uint8_t(255 * a + 208 * (1 - a)));
    EXPECT_EQ(bitmap.Pixel(0, 0, 20)[1], uint8_t(208 * (1 - a)));
}

TEST(PreviewBitmap, TheCheckerboardIsMeasuredInImagePixelsAtEveryZoom)
{
    // The host delivered a 40 x 20 image halved to 20 x 10: squares of 8.
    Rendered r(plugInModeGrayScale, 8, 20, 10, 1, 1);
    r.record.imageSize = Point{20, 40};
    Bitmap bitmap(32, 10);
    ASSERT_TRUE(pfDrawToPreview(r.record, bitmap.lstBytes.data(), 32, 10));
    EXPECT_EQ(bitmap.Pixel(7, 0, 10)[0], 208);
    EXPECT_EQ(bitmap.Pixel(8, 0, 10)[0], 255);
    EXPECT_EQ(bitmap.Pixel(8, 8, 10)[0], 208);
}

TEST(PreviewBitmap, NeverWritesOutsideTheBitmap)
{
    // A bitmap smaller than the host's rectangle on both sides.
    Rendered r(plugInModeRGBColor, 8, 50, 20, 3, 0);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 50; ++x)
            r.Set(x, y, 0, 99);
    Bitmap bitmap(32, 8);
    ASSERT_TRUE(pfDrawToPreview(r.record, bitmap.lstBytes.data(), 32, 8));
    EXPECT_TRUE(bitmap.GuardIntact());
    // What fits is drawn: stored row 0 is image row 19.
    EXPECT_EQ(bitmap.lstBytes[2], 99);
    // No bitmap, no data: nothing.
    EXPECT_FALSE(pfDrawToPreview(r.record, nullptr, 32, 8));
    r.record.outData = nullptr;
    EXPECT_FALSE(pfDrawToPreview(r.record, bitmap.lstBytes.data(), 32, 8));
}

}  // namespace
