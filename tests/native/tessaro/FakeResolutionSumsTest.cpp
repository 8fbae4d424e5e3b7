// The cell sums: exact however large the cell and however many jobs add
// into it at once.
#include "TessaroTestSupport.h"

#include <gtest/gtest.h>

namespace {

typedef pfPixelFormat10 Grey8;
typedef pfPixelFormat12 Rgb8;
typedef pfPixelFormat4 Grey16;

// A cell size far beyond the image: every pixel lands in the origin's cell.
template <class Format>
void OneCell(MosaicFilter<Format>& filter)
{
    filter.m_fInvCellSize = 1.0e7;
}

TEST(FakeResolutionSumsTest, MillionSamplesOfTwoHundredComeOutTwoHundred)
{
    // Float sums drift to 197 here.
    PixelBuffer<Grey8> source(1000, 1000);
    source.Fill(200);
    for (int32_t nThreads : {1, 8}) {
        PixelBuffer<Grey8> destination(1000, 1000);
        ThreadedHost host(nThreads);
        ASSERT_EQ(RenderMosaic<Grey8>(host, source, destination, MosaicSettings(), nullptr, &OneCell<Grey8>), 0);
        for (int32_t y = 0; y < 1000; ++y)
            for (int32_t x = 0; x < 1000; ++x)
                ASSERT_EQ(destination.At(x, y, 0), 200) << "pixel (" << x << ", " << y << "), " << nThreads
                                                        << " threads";
    }
}

TEST(FakeResolutionSumsTest, ConcurrentJobsLoseNoAddition)
{
    // Eight bands add into the one cell at once; its words must hold every
    // sub-sample, the same as when one job adds them all.
    PixelBuffer<Rgb8> source(300, 200);
    source.Randomize(99);
    uint64_t nExpected[3] = {};
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 300; ++x)
            for (int k = 0; k < 3; ++k)
                nExpected[k] += 9 * uint64_t(source.At(x, y, k));
    for (int nRepeat = 0; nRepeat < 5; ++nRepeat) {
        ThreadedHost host(8);
        MosaicFilter<Rgb8> filter(&host);
        MosaicSettings settings;
        settings.nAntialias = 2;
        Configure<Rgb8>(filter, settings, source.View(), source.View());
        OneCell<Rgb8>(filter);
        ASSERT_EQ(filter.Prepare(), 0);
        ASSERT_EQ(host.RunParallel(8, &filter, &MosaicFilter<Rgb8>::AccumulateJob), 0);
        const uint32_t* pCell = filter.m_cellImage.Element(150, 100);
        EXPECT_EQ(pCell[3], 300u * 200u * 9u);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(pCell[k], nExpected[k]) << "colour " << k;
        filter.ReleaseCells();
    }
}

TEST(FakeResolutionSumsTest, CellsPastThirtyTwoBitSumsAreSummedAgainInSixtyFourBits)
{
    // 700 x 700 pixels of 6 x 6 sub-samples: 17,640,000 samples in one cell,
    // more than 32-bit sums of 8-bit samples can hold. Half 255, half 250:
    // the mean 252.5 is written as 252.
    struct Case {
        int32_t nThreads;
        bool bSelection;
    };
    const Case cases[] = {{1, false}, {8, false}, {8, true}};
    PixelBuffer<Grey8> source(700, 700);
    for (int32_t y = 0; y < 700; ++y)
        for (int32_t x = 0; x < 700; ++x)
            source.At(x, y, 0) = x < 350 ? 255 : 250;
    MaskBuffer<Grey8> zeros(700, 700);
    for (const Case& c : cases) {
        PixelBuffer<Grey8> destination(700, 700);
        ThreadedHost host(c.nThreads);
        MosaicSettings settings;
        settings.nAntialias = 5;
        ASSERT_EQ(RenderMosaic<Grey8>(host, source, destination, settings, c.bSelection ? &zeros : nullptr,
                                      &OneCell<Grey8>),
                  0);
        for (int32_t y = 0; y < 700; ++y)
            for (int32_t x = 0; x < 700; ++x)
                ASSERT_EQ(destination.At(x, y, 0), 252)
                    << "pixel (" << x << ", " << y << "), " << c.nThreads << " threads";
        EXPECT_EQ(host.OutstandingBlocks(), 0u);
    }
}

TEST(FakeResolutionSumsTest, SixteenBitSumsHoldFullScaleOverAMillionSamples)
{
    PixelBuffer<Grey16> source(1000, 1000);
    source.Fill(32768);
    source.At(0, 0, 0) = 32767;  // the mean stays just below full scale
    PixelBuffer<Grey16> destination(1000, 1000);
    ThreadedHost host(8);
    ASSERT_EQ(RenderMosaic<Grey16>(host, source, destination, MosaicSettings(), nullptr, &OneCell<Grey16>), 0);
    EXPECT_EQ(destination.At(0, 0, 0), 32767);
    EXPECT_EQ(destination.At(999, 999, 0), 32767);
}

}  // namespace
