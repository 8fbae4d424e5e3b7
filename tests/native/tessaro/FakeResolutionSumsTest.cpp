// The cell sums and means: exact however large the cell, whatever its count
// and however many jobs add into it at once.
#include "TessaroTestSupport.h"

#include <gtest/gtest.h>

namespace {

typedef pfPixelFormat10 Grey8;
typedef pfPixelFormat12 Rgb8;
typedef pfPixelFormat4 Grey16;
typedef pfPixelFormat6 Rgb16;

// A flat image comes out unchanged for every cell size, whole or not, square
// to the image or turned: cells of every count from 1 up, among them the
// counts whose reciprocal times the count falls short of 1 (49, 98, 103, ...),
// and with 7 x 7 sub-samples pixels that average 49 cell means.
template <class Format>
void ExpectFlatImagesStayFlat(const std::vector<typename Format::Component>& lstValues)
{
    struct Case {
        double fCellSize;  // pixels
        double fOrientation;
        int32_t nAntialias;
    };
    const Case cases[] = {
        {1.0, 0.0, 0},  {2.0, 0.0, 0},  {3.0, 0.0, 2},  {3.5, 0.0, 0},  {7.0, 0.0, 0},
        {7.0, 0.0, 1},  {7.0, 30.0, 0}, {9.9, 0.0, 0},  {10.5, 0.0, 3}, {13.0, 45.0, 1},
        {20.0, 0.0, 0}, {49.0, 0.0, 0}, {33.3, 17.0, 2}, {1000.0, 0.0, 0}, {3.0, 0.0, 6}, {2.5, 20.0, 6},
    };
    const int32_t nWidth = 72;
    const int32_t nHeight = 56;
    for (const typename Format::Component nValue : lstValues) {
        PixelBuffer<Format> source(nWidth, nHeight);
        source.Fill(nValue);
        for (const Case& c : cases)
            for (int32_t nThreads : {1, 8}) {
                PixelBuffer<Format> destination(nWidth, nHeight);
                ThreadedHost host(nThreads);
                MosaicSettings settings;
                settings.fOrientation = c.fOrientation;
                settings.nAntialias = c.nAntialias;
                ASSERT_EQ(RenderMosaic<Format>(host, source, destination, settings, nullptr,
                                               [&](MosaicFilter<Format>& filter) {
                                                   filter.m_fInvCellSize = c.fCellSize;
                                               }),
                          0);
                for (int32_t y = 0; y < nHeight; ++y)
                    for (int32_t x = 0; x < nWidth; ++x)
                        for (int k = 0; k < Format::kAlpha + Format::kColours; ++k)
                            ASSERT_EQ(destination.At(x, y, k), nValue)
                                << "value " << +nValue << ", cell size " << c.fCellSize << ", orientation "
                                << c.fOrientation << ", antialias " << c.nAntialias << ", " << nThreads
                                << " threads, pixel (" << x << ", " << y << ") value " << k;
            }
    }
}

TEST(FakeResolutionSumsTest, FlatImagesStayFlatForEveryCellSizeAndThreadCount)
{
    ExpectFlatImagesStayFlat<Grey8>({1, 7, 200, 254, 255});
    ExpectFlatImagesStayFlat<Rgb8>({200});
    ExpectFlatImagesStayFlat<Grey16>({1, 200, 25700, 32767, 32768});
    ExpectFlatImagesStayFlat<Rgb16>({200});
}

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

        // The summing again in 64 bits holds the bar where the first pass left
        // it: the passes' reports never go back.
        const auto& lstProgress = host.m_lstProgress;
        ASSERT_FALSE(lstProgress.empty());
        for (size_t i = 0; i < lstProgress.size(); ++i) {
            ASSERT_EQ(lstProgress[i].second, 2 * 700) << "report " << i;
            if (i > 0) {
                ASSERT_GE(lstProgress[i].first, lstProgress[i - 1].first)
                    << "report " << i << ", " << c.nThreads << " threads";
            }
        }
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
