/*
 * Checks that the pixel views read host memory as the dispatch describes it. For every format, the
 * tests check that the dispatch chooses that format for its canonical layout, that the views find
 * each pixel across padded rows, that the transparency comes from its own plane, and that each
 * mask is one component of the image's type. Further tests pin down empty and absent views, and
 * the packed float layout of the working images.
 */
#include "DispatchProcessing.h"
#include "DynamicRgbA.h"
#include "RenderTestSupport.h"
#include "StaticArgb.h"

#include <gtest/gtest.h>

#include <type_traits>

using rendertest::AllPixelFormats;
using rendertest::CanonicalLayout;
using rendertest::HostImage;
using rendertest::ProbePlugin;

namespace {

// Values run from 0 to nMax and change with pixel and plane.
uint32_t PlaneValue(int32_t x, int32_t y, int32_t nPlane, uint32_t nMax)
{
    return (static_cast<uint32_t>(x) * 7 + static_cast<uint32_t>(y) * 131 + static_cast<uint32_t>(nPlane) * 29 + 1) %
           (nMax + 1);
}

template <class Format>
class PixelViews : public ::testing::Test {
protected:
    typedef CanonicalLayout<Format> Layout;
    typedef typename Format::Image Image;
    static constexpr int32_t kWidth = 6;
    static constexpr int32_t kHeight = 4;

    // Rows are padded by three components plus two bytes, so a pixel's address needs RowBytes
    // rather than width times step.
    PixelViews() : m_Image(kWidth, kHeight, Layout::kPlanes, Layout::kComponentSize, 3 * Layout::kComponentSize + 2)
    {
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                for (int32_t nPlane = 0; nPlane < Layout::kPlanes; ++nPlane)
                    m_Image.Set(x, y, nPlane, PlaneValue(x, y, nPlane, Format::kMax));
    }

    HostImage m_Image;
};

TYPED_TEST_SUITE(PixelViews, AllPixelFormats);

// Input and output both point at the same image, and the probe only records. The number the probe
// derives from the image type it received must equal FormatNumber for this format. The source
// view's step must cover every plane, including the unused one.
TYPED_TEST(PixelViews, TheDispatchChoosesThisFormatForItsLayout)
{
    typedef typename TestFixture::Layout Layout;
    FilterRecord record;
    Layout::Describe(&record, TestFixture::kWidth, TestFixture::kHeight);
    record.inData = record.outData = this->m_Image.Data();
    record.inRowBytes = record.outRowBytes = this->m_Image.RowBytes();
    ProbePlugin plugin;
    ASSERT_EQ(DispatchProcessing(&plugin, &record), noErr);
    EXPECT_EQ(plugin.m_nFormat, rendertest::FormatNumber<TypeParam>());
    EXPECT_EQ(plugin.m_Source.nPixelStep, Layout::kPlanes * Layout::kComponentSize);
    EXPECT_EQ(plugin.m_Source.nAlphaOffset, Layout::kAlphaOffset);
}

TYPED_TEST(PixelViews, ReadEveryComponentFromTheHostsPlanesAcrossPaddedRows)
{
    typedef typename TestFixture::Layout Layout;
    typedef typename TestFixture::Image Image;
    const int32_t nStep = Layout::kPlanes * Layout::kComponentSize;
    const Image view = Image::FromData(this->m_Image.Data(), TestFixture::kWidth, TestFixture::kHeight,
                                       this->m_Image.RowBytes(), nStep, Layout::kAlphaOffset);
    ASSERT_TRUE(view.m_bPresent);
    ASSERT_EQ(view.m_pCurrent, view.m_pBase);
    for (int32_t y = 0; y < TestFixture::kHeight; ++y) {
        for (int32_t x = 0; x < TestFixture::kWidth; ++x) {
            typename Image::Component* p = view.Pixel(x, y);
            // Each pixel lies at base + y * RowBytes + x * step. Pixel, PixelInRow on Row, and
            // Next from the left neighbour must all agree on that address.
            ASSERT_EQ(reinterpret_cast<unsigned char*>(p),
                      this->m_Image.Data() + static_cast<size_t>(y) * this->m_Image.RowBytes() + x * nStep);
            ASSERT_EQ(p, view.PixelInRow(view.Row(y), x));
            if (x > 0) {
                ASSERT_EQ(p, view.Next(view.Pixel(x - 1, y)));
            }
            for (int k = 0; k < Image::kColours; ++k)
                ASSERT_EQ(Image::Colour(p, k), PlaneValue(x, y, k, TypeParam::kMax));
        }
    }
}

// The true_type overload is chosen only for formats with transparency, so Alpha is never
// instantiated for a format without one; those formats are expected to have offset 0.
template <class Image>
void ExpectAlphaReadsItsPlane(const Image& view, HostImage& image, int32_t nAlphaOffset, std::true_type)
{
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            ASSERT_EQ(view.Alpha(view.Pixel(x, y)), image.Get(x, y, nAlphaOffset));
}

template <class Image>
void ExpectAlphaReadsItsPlane(const Image& view, HostImage&, int32_t, std::false_type)
{
    EXPECT_EQ(view.m_nAlphaOffset, 0);
}

TYPED_TEST(PixelViews, ReadTheTransparencyAfterAllColourPlanes)
{
    typedef typename TestFixture::Layout Layout;
    typedef typename TestFixture::Image Image;
    const Image view = Image::FromData(this->m_Image.Data(), TestFixture::kWidth, TestFixture::kHeight,
                                       this->m_Image.RowBytes(), Layout::kPlanes * Layout::kComponentSize,
                                       Layout::kAlphaOffset);
    ExpectAlphaReadsItsPlane(view, this->m_Image, Layout::kAlphaOffset,
                             std::integral_constant<bool, Image::kAlpha == 1>());
}

TYPED_TEST(PixelViews, TheMaskIsOneComponentOfTheImagesType)
{
    // These checks run only at compile time: the mask shares the image's component type and scale,
    // and has one colour and no transparency.
    typedef typename TypeParam::Mask Mask;
    static_assert(std::is_same<typename Mask::Component, typename TypeParam::Component>::value, "mask type");
    static_assert(Mask::kAlpha == 0 && Mask::kColours == 1 && Mask::kMax == TypeParam::kMax, "mask layout");
    static_assert(std::is_same<Mask, typename TypeParam::Image::Mask>::value, "the image names its mask");
    SUCCEED();
}

TEST(PixelViews, AValueInitialisedViewIsEmpty)
{
    // Value-initialisation must leave every pointer null, every size zero and the view absent.
    const DynamicRgbA<0, unsigned short, 1, 3, 0, 32768> view{};
    EXPECT_EQ(view.m_pCurrent, nullptr);
    EXPECT_EQ(view.m_pBase, nullptr);
    EXPECT_EQ(view.m_nWidth, 0);
    EXPECT_EQ(view.m_nHeight, 0);
    EXPECT_EQ(view.m_nRowBytes, 0);
    EXPECT_EQ(view.m_nPixelStep, 0);
    EXPECT_EQ(view.m_nAlphaOffset, 0);
    EXPECT_FALSE(view.m_bPresent);
    const StaticArgb<char, float, 1, 3, 1, 1> work{};
    EXPECT_EQ(work.m_pBase, nullptr);
    EXPECT_EQ(work.m_nRowBytes, 0);
    EXPECT_FALSE(work.m_bPresent);
}

TEST(PixelViews, AViewWithoutDataIsAbsent)
{
    // A null data pointer makes the view absent, whatever sizes are passed.
    const auto view = DynamicRgbA<0, unsigned char, 0, 1, 0, 255>::FromData(nullptr, 4, 4, 4, 1, 0);
    EXPECT_FALSE(view.m_bPresent);
}

TEST(WorkingImages, ElementsArePackedTransparencyColoursWeight)
{
    // Elements are floats in this order: transparency, then the colours, then the weight, as the
    // static asserts check. Here 1 + 2 + 1 floats make 16 bytes.
    typedef StaticArgb<char, float, 1, 2, 1, 32768> AlphaTwoWeighted;
    static_assert(AlphaTwoWeighted::kElementSize == 16, "four floats");
    static_assert(AlphaTwoWeighted::kAlphaIndex == 0 && AlphaTwoWeighted::kColourIndex == 1 &&
                      AlphaTwoWeighted::kWeightIndex == 3,
                  "transparency, colour 0, colour 1, weight");
    static_assert(StaticArgb<char, float, 1, 3, 1, 255>::kElementSize == 20, "five floats");
    static_assert(StaticArgb<char, float, 0, 1, 0, 1>::kElementSize == 4, "one float");
    static_assert(StaticArgb<char, float, 0, 3, 1, 1>::kWeightIndex == 3, "weight after the colours");

    // Room for 5 by 3 elements of 4 floats each.
    float buffer[5 * 3 * 4] = {};
    const auto view = AlphaTwoWeighted::Packed(buffer, 5, 3);
    EXPECT_TRUE(view.m_bPresent);
    EXPECT_EQ(view.m_pCurrent, view.m_pBase);
    EXPECT_EQ(view.m_nRowBytes, 5 * 16);
    EXPECT_EQ(view.Element(0, 0), buffer);
    // Element (2, 1) is 1 * 5 + 2 = 7 elements in, which is 28 floats. A row is 5 * 16 = 80 bytes.
    EXPECT_EQ(view.Element(2, 1), buffer + (1 * 5 + 2) * 4);
    EXPECT_EQ(view.Row(2), buffer + 2 * 5 * 4);
    // 5 * 3 * 16 = 240, and a negative width gives 0. The product 30000 * 30000 * 16 =
    // 14,400,000,000 exceeds 32 bits, so PackedSize must compute the size in a wider type.
    EXPECT_EQ(AlphaTwoWeighted::PackedSize(5, 3), 240u);
    EXPECT_EQ(AlphaTwoWeighted::PackedSize(-1, 3), 0u);
    EXPECT_EQ(AlphaTwoWeighted::PackedSize(30000, 30000), 30000ull * 30000ull * 16ull);
}

}  // namespace
