/*
 * Tests SampleBilinear for every format in AllPixelFormats using a typed fixture. The fixture
 * builds a framed host buffer, points an image view at its interior, and reads samples into a
 * vector that has a sentinel past the last value. Expected lists each pixel's stored values in the
 * sampler's output order, so exact positions, midpoints and edge fall-backs compare directly. A
 * sweep of far, infinite and NaN coordinates checks that every result stays below kCeiling. A few
 * plain tests on hand-built one-pixel, one-row or one-column views fix single worked values.
 */
#include "RenderTestSupport.h"
#include "SampleBilinear.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using rendertest::AllPixelFormats;
using rendertest::CanonicalLayout;
using rendertest::HostImage;

namespace {

// The image lies inside a larger host buffer whose frame, like the plane
// the format does not use, holds full-scale values that no in-image value
// reaches: any read beyond the image shows in the result.
template <class Format>
class BilinearSampling : public ::testing::Test {
protected:
    typedef CanonicalLayout<Format> Layout;
    typedef typename Format::Image Image;
    static constexpr int32_t kWidth = 5;
    static constexpr int32_t kHeight = 4;
    static constexpr int32_t kFrame = 2;
    static constexpr int32_t kValues = Image::kValues;
    // Every in-image value is taken modulo this, so it stays below the full-scale kMax held by the
    // frame and the unused plane.
    static constexpr uint32_t kCeiling = Format::kMax / 4;

    BilinearSampling()
        : m_Buffer(kWidth + 2 * kFrame, kHeight + 2 * kFrame, Layout::kPlanes, Layout::kComponentSize,
                   2 * Layout::kComponentSize)
    {
        // The whole buffer, frame and every plane, is filled with kMax first. The next loop then
        // overwrites only the image's pixels, and only in the planes below kExtraPlane.
        for (int32_t y = 0; y < m_Buffer.Height(); ++y)
            for (int32_t x = 0; x < m_Buffer.Width(); ++x)
                for (int32_t nPlane = 0; nPlane < Layout::kPlanes; ++nPlane)
                    m_Buffer.Set(x, y, nPlane, Format::kMax);
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                for (int32_t nPlane = 0; nPlane < Layout::kExtraPlane; ++nPlane)
                    m_Buffer.Set(x + kFrame, y + kFrame, nPlane, Value(x, y, nPlane));
        // The view starts at the first image pixel and strides by the host's row bytes, so each
        // row step skips the frame columns around the image.
        m_View = Image::FromData(m_Buffer.Data() + m_Buffer.Offset(kFrame, kFrame, 0), kWidth, kHeight,
                                 m_Buffer.RowBytes(), Layout::kPlanes * Layout::kComponentSize, Layout::kAlphaOffset);
    }

    static uint32_t Value(int32_t x, int32_t y, int32_t nPlane)
    {
        // For example, x 1, y 2 and plane 0 give 37 + 202 + 0 + 3 = 242 before the modulo.
        return (static_cast<uint32_t>(x) * 37 + static_cast<uint32_t>(y) * 101 + static_cast<uint32_t>(nPlane) * 13 +
                3) % kCeiling;
    }

    // The pixel's values in SampleBilinear's order: transparency first.
    static std::vector<double> Expected(int32_t x, int32_t y)
    {
        std::vector<double> values;
        // The alpha value sits in the plane at kAlphaOffset; the colour values follow from plane 0
        // upward.
        if (Image::kAlpha)
            values.push_back(Value(x, y, Layout::kAlphaOffset));
        for (int k = 0; k < Image::kColours; ++k)
            values.push_back(Value(x, y, k));
        return values;
    }

    std::vector<double> Sample(double x, double y) const
    {
        // One slot more than the pixel's values holds a sentinel that no mix of the non-negative
        // stored values can equal, so a write past kValues is caught.
        double out[kValues + 1];
        out[kValues] = -12345.0;
        SampleBilinear(m_View, x, y, out);
        EXPECT_EQ(out[kValues], -12345.0) << "wrote past its values";
        return std::vector<double>(out, out + kValues);
    }

    // Owns the storage that m_View addresses, so it must live as long as the view.
    HostImage m_Buffer;
    Image m_View;
};

TYPED_TEST_SUITE(BilinearSampling, AllPixelFormats);

TYPED_TEST(BilinearSampling, ExactPositionsGiveThePixel)
{
    for (int32_t y = 0; y < TestFixture::kHeight; ++y)
        for (int32_t x = 0; x < TestFixture::kWidth; ++x)
            EXPECT_EQ(this->Sample(x, y), TestFixture::Expected(x, y)) << x << ", " << y;
}

TYPED_TEST(BilinearSampling, TheMiddleOfFourPixelsIsTheirMean)
{
    const std::vector<double> a = TestFixture::Expected(1, 2);
    const std::vector<double> b = TestFixture::Expected(2, 2);
    const std::vector<double> c = TestFixture::Expected(1, 3);
    const std::vector<double> d = TestFixture::Expected(2, 3);
    // At 1.5, 2.5 both fractions are 0.5, giving each of the four pixels a weight of 0.25.
    const std::vector<double> mean = this->Sample(1.5, 2.5);
    for (size_t i = 0; i < mean.size(); ++i)
        EXPECT_EQ(mean[i], (a[i] + b[i] + c[i] + d[i]) / 4) << i;
    // A quarter of the way along x only mixes the horizontal neighbours.
    const std::vector<double> quarter = this->Sample(1.25, 2.0);
    // Traced weights: an x fraction of 0.25 gives 0.75 to (1, 2) and 0.25 to (2, 2), and a y
    // fraction of 0 gives row 3 no weight.
    for (size_t i = 0; i < quarter.size(); ++i)
        EXPECT_EQ(quarter[i], 0.75 * a[i] + 0.25 * b[i]) << i;
}

TYPED_TEST(BilinearSampling, EdgeNeighboursFallBackOnThePixelItself)
{
    const int32_t w = TestFixture::kWidth;
    const int32_t h = TestFixture::kHeight;
    // A mapped coordinate at the right or bottom edge.
    EXPECT_EQ(this->Sample(w - 0.0001, 1.0), TestFixture::Expected(w - 1, 1));
    // At h - 0.0001 the row below the last is outside, so only row h - 1 counts.
    EXPECT_EQ(this->Sample(2.0, h - 0.0001), TestFixture::Expected(2, h - 1));
    // Left of column 0 and above row 0, within a pixel.
    EXPECT_EQ(this->Sample(-0.5, 1.0), TestFixture::Expected(0, 1));
    EXPECT_EQ(this->Sample(3.0, -0.75), TestFixture::Expected(3, 0));
    EXPECT_EQ(this->Sample(-0.25, -0.25), TestFixture::Expected(0, 0));
}

TYPED_TEST(BilinearSampling, NeverReadsOutsideTheImage)
{
    const double kInf = std::numeric_limits<double>::infinity();
    const double kNaN = std::nan("");
    const double w = TestFixture::kWidth;
    const double h = TestFixture::kHeight;
    // These are beyond-edge, huge, infinite and NaN values, plus values just inside -1 and just
    // below the far edge. Any read of the frame or the unused plane yields kMax, which is at least
    // kCeiling.
    const double kXs[] = {-1.0, -1.5, -1e9, w, w + 0.5, 1e300, kInf, -kInf, kNaN, -0.9999, w - 1e-12};
    const double kYs[] = {-1.0, -1.5, -1e9, h, h + 0.5, 1e300, kInf, -kInf, kNaN, -0.9999, h - 1e-12};
    for (double x : kXs) {
        for (double y : kYs) {
            // Each coordinate is paired with every other one and also with an in-range partner, so
            // a bad axis is caught on its own. ASSERT_LT ends the test at the first leak.
            for (double v : this->Sample(x, y))
                ASSERT_LT(v, TestFixture::kCeiling) << "x " << x << " y " << y;
            for (double v : this->Sample(x, 1.5))
                ASSERT_LT(v, TestFixture::kCeiling) << "x " << x;
            for (double v : this->Sample(2.5, y))
                ASSERT_LT(v, TestFixture::kCeiling) << "y " << y;
        }
    }
}

TYPED_TEST(BilinearSampling, AnEmptyImageGivesZeros)
{
    // A value-initialized view stands for an empty image; out starts at -1 so that zeros must
    // actually be written.
    typename TestFixture::Image empty{};
    double out[TestFixture::kValues];
    for (double& v : out)
        v = -1.0;
    SampleBilinear(empty, 0.0, 0.0, out);
    for (double v : out)
        EXPECT_EQ(v, 0.0);
}

TEST(BilinearSamplingValues, OpaqueGreyPixelAtItsPosition)
{
    unsigned char pixels[2] = {100, 255};
    // One pixel of two bytes, grey 100 then alpha 255 at offset 1; the output puts alpha first.
    const auto view = DynamicRgbA<0, unsigned char, 1, 1, 0, 255>::FromData(pixels, 1, 1, 2, 2, 1);
    double out[2] = {};
    SampleBilinear(view, 0.0, 0.0, out);
    EXPECT_EQ(out[0], 255.0);
    EXPECT_EQ(out[1], 100.0);
}

TEST(BilinearSamplingValues, AWholeCoordinateGivesThatPixelNotItsNeighbour)
{
    unsigned char row[5] = {10, 20, 30, 40, 50};
    const auto view = DynamicRgbA<0, unsigned char, 0, 1, 0, 255>::FromData(row, 5, 1, 5, 1, 0);
    double out = 0;
    // 3.0 gives pixel 3 alone (40); 3.5 weights pixels 3 and 4 equally, (40 + 50) / 2 = 45; 0.1
    // gives 0.9 * 10 + 0.1 * 20 = 11.
    SampleBilinear(view, 3.0, 0.0, &out);
    EXPECT_EQ(out, 40.0);
    SampleBilinear(view, 3.5, 0.0, &out);
    EXPECT_EQ(out, 45.0);
    SampleBilinear(view, 0.1, 0.0, &out);
    EXPECT_DOUBLE_EQ(out, 0.9 * 10 + 0.1 * 20);
}

TEST(BilinearSamplingValues, AOnePixelWideImageGivesItsColumn)
{
    unsigned short column[3] = {1000, 2000, 32768};
    // Row bytes and pixel bytes are both 2, one unsigned short each. In a one-pixel-wide image any
    // x in (-1, 1) keeps column 0, so y 2.0 gives 32768 and y 0.5 gives (1000 + 2000) / 2 = 1500.
    const auto view = DynamicRgbA<0, unsigned short, 0, 1, 0, 32768>::FromData(column, 1, 3, 2, 2, 0);
    for (double x : {-0.99, -0.5, 0.0, 0.5, 0.99}) {
        double out = 0;
        SampleBilinear(view, x, 2.0, &out);
        EXPECT_EQ(out, 32768.0) << x;
        SampleBilinear(view, x, 0.5, &out);
        EXPECT_EQ(out, 1500.0) << x;
    }
}

}  // namespace
