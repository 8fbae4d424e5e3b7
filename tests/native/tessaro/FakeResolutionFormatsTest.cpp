// Behaviour that every pixel format must show alike: the same bytes however
// many threads share the work, flat regions kept exactly, the selection
// passes falling back to the plain ones where the selection alters nothing,
// and the cell image's memory.
#include "TessaroTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Typed fixture run once per format in TESSARO_ALL_FORMATS. Render always uses the same 97 x 61
// source randomised with seed 2024, so two renders differ only in thread count, settings and mask.
template <class Format>
class FakeResolutionFormatsTest : public ::testing::Test {
protected:
    typedef typename Format::Component T;

    // A tilted, turned, stretched grid with four sub-samples per pixel:
    // cells of every size, and bands that add into shared cells.
    static MosaicSettings Tilted()
    {
        MosaicSettings settings;
        settings.fOriginX = 0.4;
        settings.fOriginY = 0.55;
        settings.fResolution = 4.0;
        settings.fAspect = 0.3;
        settings.fOrientation = 25.0;
        settings.fPlaneOrientation = 35.0;
        settings.fPlaneAxis = 70.0;
        settings.nAntialias = 1;
        return settings;
    }

    static MaskBuffer<Format> Gradient(int32_t nWidth, int32_t nHeight)
    {
        MaskBuffer<Format> mask(nWidth, nHeight);
        for (int32_t y = 0; y < nHeight; ++y)
            for (int32_t x = 0; x < nWidth; ++x)
                mask.At(x, y) = static_cast<T>(static_cast<int64_t>(Format::kMax) * x / (nWidth - 1));
        return mask;
    }

    // A failing status is only recorded by EXPECT_EQ, so the destination is returned whatever was
    // written.
    PixelBuffer<Format> Render(int32_t nThreads, const MosaicSettings& settings, MaskBuffer<Format>* pMask)
    {
        PixelBuffer<Format> source(97, 61);
        source.Randomize(2024);
        PixelBuffer<Format> destination(97, 61);
        ThreadedHost host(nThreads);
        EXPECT_EQ(RenderMosaic<Format>(host, source, destination, settings, pMask), 0);
        return destination;
    }
};

typedef ::testing::Types<TESSARO_ALL_FORMATS> AllFormats;
TYPED_TEST_SUITE(FakeResolutionFormatsTest, AllFormats);

TYPED_TEST(FakeResolutionFormatsTest, SameBytesWhateverTheNumberOfThreads)
{
    MaskBuffer<TypeParam> mask = TestFixture::Gradient(97, 61);
    for (int32_t nAlter : {0, 1, 2, 3, 4}) {
        MosaicSettings settings = TestFixture::Tilted();
        settings.nSelectionAlter = nAlter;
        // Mode 1 gets the negative scale -0.7 and the other modes 0.8. Mode 0 renders without a
        // mask, as the plain passes.
        settings.fSelectionScale = nAlter == 1 ? -0.7 : 0.8;
        MaskBuffer<TypeParam>* pMask = nAlter == 0 ? nullptr : &mask;
        const PixelBuffer<TypeParam> reference = this->Render(1, settings, pMask);
        for (int32_t nThreads : {2, 8}) {
            // Each thread count renders twice, so output that depends on job timing has two
            // chances to differ from the reference.
            for (int nRepeat = 0; nRepeat < 2; ++nRepeat)
                EXPECT_TRUE(this->Render(nThreads, settings, pMask) == reference)
                    << (nAlter == 0 ? "plain" : "selection mode ") << (nAlter == 0 ? "" : std::to_string(nAlter))
                    << ", " << nThreads << " threads";
        }
    }
}

TYPED_TEST(FakeResolutionFormatsTest, FlatRegionInOneCellKeepsItsValues)
{
    // 64 x 64 pixels, 2 x 2 sub-samples each, in one cell: 16384 samples.
    typedef typename TestFixture::T T;
    PixelBuffer<TypeParam> source(64, 64);
    // Values kMax, 3/5 of it, 1/7 of it and 1. Each format sets only its first kAlpha + kColours
    // of them.
    const T values[4] = {static_cast<T>(TypeParam::kMax), static_cast<T>(TypeParam::kMax * 3 / 5),
                         static_cast<T>(TypeParam::kMax / 7), static_cast<T>(1)};
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            for (int k = 0; k < TypeParam::kAlpha + TypeParam::kColours; ++k)
                source.At(x, y, k) = values[k];
    PixelBuffer<TypeParam> destination(64, 64);
    ThreadedHost host(8);
    MosaicSettings settings;
    settings.nAntialias = 1;
    // Cell size 1000 puts the whole 64 x 64 image in one cell, so every pixel gets that cell's
    // mean, which must equal the fill exactly.
    ASSERT_EQ(RenderMosaic<TypeParam>(host, source, destination, settings, nullptr,
                                      [](MosaicFilter<TypeParam>& filter) { filter.m_fInvCellSize = 1000.0; }),
              0);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            for (int k = 0; k < TypeParam::kAlpha + TypeParam::kColours; ++k)
                ASSERT_EQ(destination.At(x, y, k), values[k]) << "pixel (" << x << ", " << y << ") value " << k;
}

TYPED_TEST(FakeResolutionFormatsTest, SelectionThatAltersNothingRendersAsThePlainPasses)
{
    const MosaicSettings tilted = TestFixture::Tilted();
    const PixelBuffer<TypeParam> plain = this->Render(4, tilted, nullptr);
    MaskBuffer<TypeParam> zeros(97, 61);
    MaskBuffer<TypeParam> gradient = TestFixture::Gradient(97, 61);
    MaskBuffer<TypeParam> empty(0, 0);
    struct Case {
        const char* strName;
        MaskBuffer<TypeParam>* pMask;
        double fScale;
    };
    // Each case gives every pixel a zero alteration: zero mask samples, a zero scale, or a mask
    // with no samples at all.
    const Case cases[] = {
        {"unselected everywhere", &zeros, 1.0},
        {"SelectionScale 0", &gradient, 0.0},
        {"empty mask", &empty, 1.0},
    };
    for (const Case& c : cases)
        for (int32_t nAlter : {1, 2, 3, 4}) {
            MosaicSettings settings = tilted;
            settings.nSelectionAlter = nAlter;
            settings.fSelectionScale = c.fScale;
            EXPECT_TRUE(this->Render(4, settings, c.pMask) == plain) << c.strName << ", mode " << nAlter;
        }
}

TYPED_TEST(FakeResolutionFormatsTest, CellImageNeedsNoMoreMemoryThanFloatCellsOrTwiceThatAt16Bits)
{
    PixelBuffer<TypeParam> source(50, 40);
    PixelBuffer<TypeParam> destination(50, 40);
    ThreadedHost host(4);
    ASSERT_EQ(RenderMosaic<TypeParam>(host, source, destination, TestFixture::Tilted()), 0);
    // A float cell holds one 4-byte float per value plus one for the count. For four values that
    // is 50 * 40 * 5 * 4 = 40000 bytes.
    const uint64_t nFloatCells = 50 * 40 * (TypeParam::kAlpha + TypeParam::kColours + 1) * 4;
    // Plus one byte per chunk of about 4 KiB that tells whether it is zeroed.
    const uint64_t nChunks = (50 * 40 + MosaicFilter<TypeParam>::kChunkCells - 1) / MosaicFilter<TypeParam>::kChunkCells;
    EXPECT_LE(host.m_nPeakBytes,
              (sizeof(typename TypeParam::Component) == 1 ? nFloatCells : 2 * nFloatCells) + nChunks);
    EXPECT_EQ(host.OutstandingBlocks(), 0u);
}

}  // namespace
