// The float-image filters of the pipeline: the multiply by the selection,
// the in-place sub-pixel move and the copy into host samples.
#include "CopyImageFilter.h"
#include "MoveSubPixelImageFilter.h"
#include "MultImageFilter.h"
#include "VortaneTestSupport.h"

#include <gtest/gtest.h>

namespace {

template <class Format, int A, int C>
int32_t Multiply(FloatPixels<A, C>& image, typename Format::Mask factor, VelmoraHost& host, int32_t nPart = 1)
{
    MultImageFilter<typename FloatPixels<A, C>::Work, typename Format::Mask> filter;
    filter.host = &host;
    filter.m_imgImage = image.View();
    filter.m_imgFactor = factor;
    return filter.Run(nPart, 6);
}

TEST(MultImageFilterTest, MultipliesEveryFloatByTheSampleOverFullScale)
{
    struct Case {
        uint16_t nSample;
        float fFactor;
    };
    // 16-bit, then 8-bit: full scale leaves the pixel, 0 clears it, alpha too.
    for (const Case& c : {Case{32768, 1.0f}, Case{16384, 0.5f}, Case{0, 0.0f}, Case{40000, 1.0f}}) {
        FloatPixels<1, 2> image(3, 2, 0.8f);
        HostMask<pfPixelFormat2> mask(3, 2, c.nSample);
        ThreadedHost host(2);
        ASSERT_EQ(Multiply<pfPixelFormat2>(image, mask.View(), host), 0);
        for (float v : image.Values())
            EXPECT_EQ(v, static_cast<float>(0.8f * c.fFactor)) << c.nSample;
    }
    FloatPixels<0, 1> grey(2, 2, 0.6f);
    HostMask<pfPixelFormat10> mask(2, 2, 255);
    mask.At(1, 1) = 51;
    ThreadedHost host;
    ASSERT_EQ(Multiply<pfPixelFormat10>(grey, mask.View(), host), 0);
    EXPECT_EQ(grey.At(0, 0, 0), 0.6f);
    EXPECT_EQ(grey.At(1, 1, 0), static_cast<float>(0.6f * (51 / 255.0)));
}

TEST(MultImageFilterTest, AnAbsentFactorChangesNothingAndReportsNothing)
{
    FloatPixels<0, 3> image(4, 4, 0.3f);
    ThreadedHost host(3);
    ASSERT_EQ(Multiply<pfPixelFormat6>(image, pfPixelFormat6::Mask(), host), 0);
    for (float v : image.Values())
        EXPECT_EQ(v, 0.3f);
    EXPECT_TRUE(host.m_lstProgress.empty());
    // Present: the calling job reports H + y of 6H after its rows.
    HostMask<pfPixelFormat6> mask(4, 4, 100);
    ThreadedHost one(1);
    ASSERT_EQ(Multiply<pfPixelFormat6>(image, mask.View(), one), 0);
    ASSERT_EQ(one.m_lstProgress.size(), 4u);
    EXPECT_EQ(one.m_lstProgress[3], std::make_pair(4 + 3, 24));
}

// A 4 x 3 image with pixel values x + 10 y in one float and twice that in
// the other.
FloatPixels<1, 1> Numbered()
{
    FloatPixels<1, 1> image(4, 3);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            image.At(x, y, 0) = static_cast<float>(x + 10 * y);
            image.At(x, y, 1) = static_cast<float>(2 * (x + 10 * y));
        }
    return image;
}

TEST(MoveSubPixelImageFilterTest, EachPixelTakesTheFormerImageAtItsOffsetWithTheEdgeRepeated)
{
    struct Case {
        double dx, dy;
        const char* szWhat;
    };
    const Case cases[] = {{0.0, 0.0, "no move"},       {0.25, 0.0, "a quarter right"}, {-0.25, 0.0, "a quarter left"},
                          {0.0, 0.5, "half down"},     {-0.3, -0.4, "up and left"},   {0.5, 0.5, "diagonal"},
                          {1.0, 0.0, "a whole column"}};
    for (const Case& c : cases) {
        FloatPixels<1, 1> before = Numbered();
        FloatPixels<1, 1> image = Numbered();
        MoveSubPixelImageFilter<FloatPixels<1, 1>::Work> move;
        ThreadedHost host;
        move.host = &host;
        move.m_imgImage = image.View();
        move.m_fOffsetX = c.dx;
        move.m_fOffsetY = c.dy;
        ASSERT_EQ(move.Run(3, 6), 0);
        // The expected value from an untouched copy, by plain bilinear
        // interpolation with the coordinates held inside the image.
        auto at = [&](double fx, double fy, int k) {
            const int32_t x0 = static_cast<int32_t>(fx), y0 = static_cast<int32_t>(fy);
            const int32_t x1 = x0 + 1 < 4 ? x0 + 1 : 3, y1 = y0 + 1 < 3 ? y0 + 1 : 2;
            const double gx = fx - x0, gy = fy - y0;
            return (1 - gx) * (1 - gy) * before.At(x0, y0, k) + gx * (1 - gy) * before.At(x1, y0, k) +
                   (1 - gx) * gy * before.At(x0, y1, k) + gx * gy * before.At(x1, y1, k);
        };
        for (int32_t y = 0; y < 3; ++y)
            for (int32_t x = 0; x < 4; ++x)
                for (int k = 0; k < 2; ++k) {
                    double fx = x + c.dx, fy = y + c.dy;
                    fx = fx < 0 ? 0 : (fx > 3 ? 3 : fx);
                    fy = fy < 0 ? 0 : (fy > 2 ? 2 : fy);
                    EXPECT_NEAR(image.At(x, y, k), at(fx, fy, k), 1e-5) << c.szWhat << " at " << x << ", " << y;
                }
        // One report per row, counted in the order of visit.
        ASSERT_EQ(host.m_lstProgress.size(), 3u) << c.szWhat;
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(host.m_lstProgress[k], std::make_pair(9 + k, 18)) << c.szWhat;
    }
}

TEST(MoveSubPixelImageFilterTest, ACancelLeavesTheRowsNotYetVisited)
{
    FloatPixels<1, 1> image = Numbered();
    MoveSubPixelImageFilter<FloatPixels<1, 1>::Work> move;
    ThreadedHost host;
    host.m_nCancelAtCall = 0;
    move.host = &host;
    move.m_imgImage = image.View();
    move.m_fOffsetX = 0.5;
    move.m_fOffsetY = -0.5;  // rows from the last up
    EXPECT_EQ(move.Run(3, 6), ThreadedHost::kCancelled);
    EXPECT_EQ(image.At(0, 0, 0), 0.0f);
    EXPECT_EQ(image.At(0, 1, 0), 10.0f);
    EXPECT_EQ(image.At(0, 2, 0), 15.5f);  // mean of 20, 21, 10, 11
}

TEST(CopyImageFilterTest, WritesTruncatedSamplesCentredOnTheDestination)
{
    // 16-bit with transparency: 1 is full scale, 0.5 half.
    FloatPixels<1, 3> source(2, 1);
    const float values[4] = {1.0f, 0.5f, 0.25f, 0.0f};
    for (int k = 0; k < 4; ++k)
        source.At(0, 0, k) = source.At(1, 0, k) = values[k];
    HostPixels<pfPixelFormat3> destination(2, 1, 7);
    CopyImageFilter<FloatPixels<1, 3>::Work, pfPixelFormat3::Image> copy;
    ThreadedHost host(4);
    copy.host = &host;
    copy.m_imgSource = source.View();
    copy.m_imgDestination = destination.View();
    ASSERT_EQ(copy.Run(5, 6), 0);
    EXPECT_EQ(destination.At(1, 0, 0), 32768);
    EXPECT_EQ(destination.At(1, 0, 1), 16384);
    EXPECT_EQ(destination.At(1, 0, 2), 8192);
    EXPECT_EQ(destination.At(1, 0, 3), 0);
    EXPECT_EQ(destination.Extra(1, 0), 7);

    // 8-bit: every level s survives the round trip through s / 255; 0.5
    // truncates to 127.
    FloatPixels<0, 1> levels(256, 1);
    for (int32_t s = 0; s < 256; ++s)
        levels.At(s, 0, 0) = static_cast<float>(s / 255.0);
    levels.At(128, 0, 0) = 0.5f;
    HostPixels<pfPixelFormat10> grey(256, 1);
    CopyImageFilter<FloatPixels<0, 1>::Work, pfPixelFormat10::Image> toGrey;
    toGrey.host = &host;
    toGrey.m_imgSource = levels.View();
    toGrey.m_imgDestination = grey.View();
    ASSERT_EQ(toGrey.Run(0, 1), 0);
    for (int32_t s = 0; s < 256; ++s)
        EXPECT_EQ(grey.At(s, 0, 0), s == 128 ? 127 : s);

    // A float image two columns wider is read from its column 1; three
    // narrower lands from destination column 1, the rest untouched.
    FloatPixels<0, 1> wide(5, 1);
    for (int32_t x = 0; x < 5; ++x)
        wide.At(x, 0, 0) = static_cast<float>(x / 255.0);
    HostPixels<pfPixelFormat10> three(3, 1, 99);
    toGrey.m_imgSource = wide.View();
    toGrey.m_imgDestination = three.View();
    ASSERT_EQ(toGrey.Run(0, 1), 0);
    EXPECT_EQ(three.At(0, 0, 0), 1);
    EXPECT_EQ(three.At(2, 0, 0), 3);
    FloatPixels<0, 1> narrow(1, 1, 1.0f);
    HostPixels<pfPixelFormat10> four(4, 1, 99);
    toGrey.m_imgSource = narrow.View();
    toGrey.m_imgDestination = four.View();
    ASSERT_EQ(toGrey.Run(0, 1), 0);
    EXPECT_EQ(four.At(0, 0, 0), 99);
    EXPECT_EQ(four.At(1, 0, 0), 255);
    EXPECT_EQ(four.At(2, 0, 0), 99);
    // An absent view writes nothing.
    toGrey.m_imgSource = FloatPixels<0, 1>::Work();
    ASSERT_EQ(toGrey.Run(0, 1), 0);
    EXPECT_EQ(four.At(1, 0, 0), 255);
}

}  // namespace
