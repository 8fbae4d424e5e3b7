/*
 * Tests of MosaicFilter that apply MosaicSettings through the support helpers, run the filter on
 * small pixel buffers, and check cell sums, written pixels, statuses and the host's memory
 * accounting. SteppedMosaic drives the passes by hand: Configure, an optional field override,
 * Prepare, the cell mapping setup and the accumulate loop, then Resolve only when asked. That lets
 * a test read a cell's word sums and count between the two passes. Other tests render whole
 * through RenderMosaic or Run, sometimes on ThreadedHost subclasses that fill new blocks with 0xFF
 * or start every job at once, and compare the output with a single-thread render.
 */
#include "TessaroTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// The numbered formats are used under these names; the tests index Grey8 with one value,
// GreyAlpha8 with two and Rgba8 with four.
typedef pfPixelFormat10 Grey8;
typedef pfPixelFormat7 GreyAlpha8;
typedef pfPixelFormat9 Rgba8;

// A mosaic run pass by pass, so that a test can look at the cells between
// the accumulation and the resolve pass.
template <class Format>
class SteppedMosaic {
public:
    typedef MosaicFilter<Format> Filter;

    // Runs everything up to the end of the accumulation pass. The adjust callback runs after
    // Configure, so it can override fields the settings produced, and before Prepare, which turns
    // them into the form the passes read. The accumulate loop is split into four jobs.
    SteppedMosaic(PixelBuffer<Format>& source, PixelBuffer<Format>& destination, const MosaicSettings& settings,
                  const std::function<void(Filter&)>& adjust = nullptr)
        : m_filter(&m_host)
    {
        Configure<Format>(m_filter, settings, source.View(), destination.View());
        if (adjust)
            adjust(m_filter);
        EXPECT_EQ(m_filter.Prepare(), 0);
        // This must follow Prepare, because it reads m_fInvCellSize and the three angles in the
        // form Prepare leaves them. CellOf then maps sub-samples exactly as the jobs did.
        m_mapping.SetUp(m_filter, m_filter.m_fInvCellSize, m_filter.m_fOrientation, m_filter.m_fPlaneOrientation,
                        m_filter.m_fPlaneAxis);
        EXPECT_EQ(m_host.RunParallel(4, &m_filter, &Filter::AccumulateJob), 0);
    }
    // The manual passes bypass Run, which clears the cell memory itself (see
    // CellMemoryIsClearedAfterTheRender). The cells are given back here instead, so the host's
    // block count returns to zero.
    ~SteppedMosaic() { m_filter.ReleaseCells(); }

    void Resolve() { EXPECT_EQ(m_host.RunParallel(4, &m_filter, &Filter::ResolveJob), 0); }

    // Reads word k of a cell straight from the cell image, with no conversion. The sample count
    // sits among the same words at kCountIndex.
    typename Filter::CellWord Word(int32_t nCellX, int32_t nCellY, int k) const
    {
        return m_filter.m_cellImage.Element(nCellX, nCellY)[k];
    }
    uint64_t Count(int32_t nCellX, int32_t nCellY) const { return Word(nCellX, nCellY, Filter::kCountIndex); }
    // A cell's mean as the resolve pass forms it: the exact quotient.
    double Mean(std::pair<int32_t, int32_t> cell, int k) const
    {
        // This is meant for cells that some sub-sample reached. With a count of 0 the division
        // yields no finite mean.
        return static_cast<double>(Word(cell.first, cell.second, k)) /
               static_cast<double>(Count(cell.first, cell.second));
    }

    // Follows the pass's own steps: sub-sample position, row transform, then cell lookup.
    // Sub-samples for which Map finds no cell report (-1, -1), which tests use to show a miss.
    std::pair<int32_t, int32_t> CellOf(int32_t x, int32_t y, int32_t i, int32_t j) const
    {
        int32_t nCellX = -1;
        int32_t nCellY = -1;
        if (!m_mapping.Map(m_mapping.SubSampleX(x, i), m_mapping.RowAt(m_mapping.SubSampleY(y, j)), &nCellX, &nCellY))
            return {-1, -1};
        return {nCellX, nCellY};
    }

private:
    // This is declared before m_filter so the host is built before the filter that receives its
    // address. Its four workers match the four jobs of each loop.
    ThreadedHost m_host{4};
    Filter m_filter;
    PlaneCellMapping m_mapping;
};

// A new filter holds only its host. Every view and the mask start absent, and the cell memory and
// both overflow buffers start null.
TEST(FakeResolutionFilterTest, ConstructorLeavesNothingPointingAnywhere)
{
    VelmoraHost host("Test", 1, 0, 0, "");
    const MosaicFilter<Rgba8> filter(&host);
    EXPECT_EQ(filter.host, &host);
    for (const auto* pView : {&filter.m_source, &filter.m_destination}) {
        EXPECT_EQ(pView->m_pBase, nullptr);
        EXPECT_EQ(pView->m_pCurrent, nullptr);
        EXPECT_FALSE(pView->m_bPresent);
    }
    EXPECT_EQ(filter.m_mask.m_pBase, nullptr);
    EXPECT_EQ(filter.m_mask.m_pCurrent, nullptr);
    EXPECT_FALSE(filter.m_mask.m_bPresent);
    EXPECT_EQ(filter.m_pCellMemory, nullptr);
    EXPECT_EQ(filter.m_cellImage.m_pBase, nullptr);
    EXPECT_EQ(filter.m_cellImage.m_pCurrent, nullptr);
    EXPECT_FALSE(filter.m_cellImage.m_bPresent);
    EXPECT_EQ(filter.m_pOverflowCells, nullptr);
    EXPECT_EQ(filter.m_pOverflowSums, nullptr);
}

TEST(FakeResolutionFilterTest, PrepareTurnsTheRunFunctionsValuesIntoThePassesForm)
{
    struct Case {
        double fCellSize;
        int32_t nSubSamples;
        double fInvCellSize;
        int32_t nUsedSubSamples;
    };
    // m_fInvCellSize is loaded with the cell size before Prepare. 20 becomes 1/20 = 0.05 and 0.25
    // becomes 4, while sizes 0 and -3 both become 1000. Sub-sample counts are held between 1 and
    // 64, so 0 becomes 1 and 1000 becomes 64.
    const Case cases[] = {{20.0, 1, 0.05, 1}, {0.0, 2, 1000.0, 2}, {-3.0, 4, 1000.0, 4}, {0.25, 0, 4.0, 1},
                          {1.0, 1000, 1.0, 64}};
    for (const Case& c : cases) {
        ThreadedHost host;
        PixelBuffer<Grey8> image(4, 3);
        MosaicFilter<Grey8> filter(&host);
        Configure<Grey8>(filter, MosaicSettings(), image.View(), image.View());
        filter.m_fInvCellSize = c.fCellSize;
        filter.m_nSubSamples = c.nSubSamples;
        ASSERT_EQ(filter.Prepare(), 0);
        EXPECT_EQ(filter.m_fInvCellSize, c.fInvCellSize);
        EXPECT_EQ(filter.m_nSubSamples, c.nUsedSubSamples);
        EXPECT_EQ(filter.m_fOrientation, 1.5707963267948966);
        EXPECT_EQ(filter.m_fPlaneAxis, 1.5707963267948966);
        EXPECT_EQ(filter.m_fPlaneOrientation, 0.0);
        EXPECT_EQ(filter.m_fCenterX, 0.5);
        EXPECT_EQ(filter.m_fCenterY, 0.5);
        EXPECT_EQ(filter.m_cellImage.m_nWidth, 4);
        EXPECT_EQ(filter.m_cellImage.m_nHeight, 3);
        // The cell image has one cell per pixel of the 4 x 3 image. A Grey8 cell holds two 4-byte
        // words, one value and one count, so a row is 4 * 2 * 4 = 32 bytes.
        EXPECT_EQ(filter.m_cellImage.m_nRowBytes, 4 * 2 * 4);
        filter.ReleaseCells();
        // ReleaseCells has to return every block that Prepare took from the host, in every case.
        EXPECT_EQ(host.OutstandingBlocks(), 0u);
    }
}

TEST(FakeResolutionFilterTest, DefaultsSumTheOriginsCellFromItsFourHundredPixels)
{
    // With the default settings the origin's cell covers pixels x 311..330 and y 230..249, which
    // is 20 x 20 = 400 pixels at one sub-sample each. Value 0 is forced to 255, so its sum is 400
    // * 255 = 102000.
    PixelBuffer<Rgba8> source(640, 480);
    source.Randomize(7);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            source.At(x, y, 0) = 255;
    PixelBuffer<Rgba8> destination(640, 480);
    SteppedMosaic<Rgba8> mosaic(source, destination, MosaicSettings());

    uint64_t nSums[4] = {};
    for (int32_t y = 230; y <= 249; ++y)
        for (int32_t x = 311; x <= 330; ++x)
            for (int k = 0; k < 4; ++k)
                nSums[k] += source.At(x, y, k);
    EXPECT_EQ(mosaic.Count(320, 240), 400u);
    EXPECT_EQ(nSums[0], 102000u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(mosaic.Word(320, 240, k), nSums[k]) << "value " << k;

    // Every pixel of that block is written with the truncated mean.
    mosaic.Resolve();
    for (int32_t y = 230; y <= 249; ++y)
        for (int32_t x = 311; x <= 330; ++x)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(destination.At(x, y, k), nSums[k] / 400u) << "pixel (" << x << ", " << y << ") value " << k;
}

TEST(FakeResolutionFilterTest, UniformCellsOfFourHundredKeepEveryValue)
{
    // The origin on a pixel corner puts every cell border between pixels:
    // whole 20 x 20 cells, one value each, all 256 values among them.
    auto value = [](int32_t x, int32_t y) {
        // With the origin at 320.5, cell borders fall at x = 10.5 + 20n. Pixel 30 is in block 0
        // and pixel 31 in block 1, since (31 - 10.5) / 20 = 1.025 floors to 1.
        const int32_t nBlockX = static_cast<int32_t>(std::floor((x - 10.5) / 20.0));
        const int32_t nBlockY = static_cast<int32_t>(std::floor((y - 10.5) / 20.0));
        return static_cast<uint8_t>((nBlockX + 32 * nBlockY) % 256);
    };
    PixelBuffer<Grey8> source(640, 480);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            source.At(x, y, 0) = value(x, y);
    PixelBuffer<Grey8> destination(640, 480);
    ThreadedHost host(8);
    ASSERT_EQ(RenderMosaic<Grey8>(host, source, destination, MosaicSettings(), nullptr,
                                  [](MosaicFilter<Grey8>& filter) {
                                      filter.m_fOriginX = 320.5;
                                      filter.m_fOriginY = 240.5;
                                  }),
              0);
    // Only pixels in whole cells are checked. Columns 11..630 span blocks 0..31 and rows 11..470
    // span blocks 0..22, so the block numbers 0..735 cover every value mod 256. The outer pixels
    // fall in cells that the image edge cuts.
    for (int32_t y = 11; y < 471; ++y)
        for (int32_t x = 11; x < 631; ++x)
            ASSERT_EQ(destination.At(x, y, 0), value(x, y)) << "pixel (" << x << ", " << y << ")";
}

TEST(FakeResolutionFilterTest, UniformCellOfFortyNineKeepsItsValue)
{
    // Resolution 3.5: cells of 7 x 7 around the origin. 49 ones times the
    // double nearest 1/49 would fall just short of 1 and be written as 0;
    // the exact quotient is 1.
    PixelBuffer<Grey8> source(640, 480);
    source.Fill(1);
    PixelBuffer<Grey8> destination(640, 480);
    ThreadedHost host(8);
    MosaicSettings settings;
    settings.fResolution = 3.5;
    ASSERT_EQ(RenderMosaic<Grey8>(host, source, destination, settings), 0);
    for (int32_t y = 237; y <= 243; ++y)
        for (int32_t x = 317; x <= 323; ++x)
            EXPECT_EQ(destination.At(x, y, 0), 1) << "pixel (" << x << ", " << y << ")";

    // The same cell on a small image, for every uniform value: none comes
    // out lower (with the reciprocal, 158 of the 256 did).
    for (int nValue = 0; nValue < 256; ++nValue) {
        PixelBuffer<Grey8> small(22, 22);
        small.Fill(static_cast<uint8_t>(nValue));
        PixelBuffer<Grey8> result(22, 22);
        ThreadedHost single(1);
        ASSERT_EQ(RenderMosaic<Grey8>(single, small, result, MosaicSettings(), nullptr,
                                      [](MosaicFilter<Grey8>& filter) { filter.m_fInvCellSize = 7.0; }),
                  0);
        // Every cell of the uniform 22 x 22 image averages to the fill value, so the centre pixel
        // must reproduce it exactly.
        EXPECT_EQ(result.At(11, 11, 0), nValue);
    }
}

TEST(FakeResolutionFilterTest, PixelSplitOverTwoCellsTakesThePlainMeanOfTheirMeans)
{
    // Antialias 1: row 250 lies on a cell border, so each pixel there has its
    // upper sub-samples in one cell and its lower ones in the next.
    PixelBuffer<Grey8> source(640, 480);
    source.Randomize(11);
    PixelBuffer<Grey8> destination(640, 480);
    MosaicSettings settings;
    settings.nAntialias = 1;
    SteppedMosaic<Grey8> mosaic(source, destination, settings);
    const auto upper = mosaic.CellOf(320, 250, 0, 0);
    const auto lower = mosaic.CellOf(320, 250, 0, 1);
    // Antialias 1 gives 2 x 2 sub-samples per pixel. Both upper ones land in cell (320, 240) and
    // both lower ones in cell (320, 241).
    ASSERT_EQ(upper, std::make_pair(320, 240));
    ASSERT_EQ(lower, std::make_pair(320, 241));
    ASSERT_EQ(mosaic.CellOf(320, 250, 1, 0), upper);
    ASSERT_EQ(mosaic.CellOf(320, 250, 1, 1), lower);
    mosaic.Resolve();
    const double fUpper = mosaic.Mean(upper, 0);
    const double fLower = mosaic.Mean(lower, 0);
    // The expected value repeats the pass's order: add upper, upper, lower, lower, scale by 0.25,
    // then truncate. Adding the doubles in another order could round differently and break the
    // equality.
    EXPECT_EQ(destination.At(320, 250, 0), static_cast<uint8_t>((((fUpper + fUpper) + fLower) + fLower) * 0.25));
}

TEST(FakeResolutionFilterTest, PartlyCoveredPixelBlendsWithItsOwnValue)
{
    // One-pixel cells, origin near the top left corner: at pixel (9, 9) the
    // grid's last column and row end between its sub-samples, so only the
    // upper left one of four finds a cell.
    PixelBuffer<Grey8> source(16, 16);
    source.Randomize(5);
    PixelBuffer<Grey8> destination(16, 16);
    MosaicSettings settings;
    settings.nAntialias = 1;
    SteppedMosaic<Grey8> mosaic(source, destination, settings, [](MosaicFilter<Grey8>& filter) {
        filter.m_fOriginX = 0.5;
        filter.m_fOriginY = 1.5;
        filter.m_fInvCellSize = 1.0;
    });
    const auto cell = mosaic.CellOf(9, 9, 0, 0);
    ASSERT_GE(cell.first, 0);
    EXPECT_EQ(mosaic.CellOf(9, 9, 1, 0).first, -1);
    EXPECT_EQ(mosaic.CellOf(9, 9, 0, 1).first, -1);
    EXPECT_EQ(mosaic.CellOf(9, 9, 1, 1).first, -1);
    mosaic.Resolve();
    // One sub-sample of four found a cell, so that cell's mean weighs 1/4 and the pixel's own
    // source value fills the other 3/4 before truncation.
    EXPECT_EQ(destination.At(9, 9, 0),
              static_cast<uint8_t>(mosaic.Mean(cell, 0) * 0.25 + source.At(9, 9, 0) * 0.75));
}

TEST(FakeResolutionFilterTest, PartlyCoveredPixelOfAFlatRegionStaysFlat)
{
    // Resolution 0 and Antialias 2: only the centre sub-sample of the origin's
    // pixel finds a cell, whose mean is its own 7. 7/9 + 7 * 8/9 comes to
    // 6.999999999999999, which must not be written as 6; every pixel without
    // a hit keeps its 7 too.
    PixelBuffer<Grey8> source(640, 480);
    source.Fill(7);
    PixelBuffer<Grey8> destination(640, 480);
    ThreadedHost host(8);
    MosaicSettings settings;
    settings.fResolution = 0.0;
    settings.nAntialias = 2;
    ASSERT_EQ(RenderMosaic<Grey8>(host, source, destination, settings), 0);
    for (int32_t y = 0; y < 480; ++y)
        for (int32_t x = 0; x < 640; ++x)
            ASSERT_EQ(destination.At(x, y, 0), 7) << "pixel (" << x << ", " << y << ")";
}

// Cell size 100 puts both pixels in one cell. Grey (0 + 255) / 2 truncates to 127 and alpha (200 +
// 100) / 2 is 150, so neither value is weighted by alpha.
TEST(FakeResolutionFilterTest, TransparencyIsAveragedLikeAColour)
{
    PixelBuffer<GreyAlpha8> source(2, 1);
    source.At(0, 0, 0) = 0;
    source.At(0, 0, 1) = 200;
    source.At(1, 0, 0) = 255;
    source.At(1, 0, 1) = 100;
    PixelBuffer<GreyAlpha8> destination(2, 1);
    ThreadedHost host(1);
    ASSERT_EQ(RenderMosaic<GreyAlpha8>(host, source, destination, MosaicSettings(), nullptr,
                                       [](MosaicFilter<GreyAlpha8>& filter) { filter.m_fInvCellSize = 100.0; }),
              0);
    for (int32_t x = 0; x < 2; ++x) {
        EXPECT_EQ(destination.At(x, 0, 0), 127) << "pixel " << x;
        EXPECT_EQ(destination.At(x, 0, 1), 150) << "pixel " << x;
    }
}

TEST(FakeResolutionFilterTest, PixelsWithoutCellsKeepTheirSourceAndOtherPlanesAreLeftAlone)
{
    PixelBuffer<Rgba8> source(40, 30);
    source.Randomize(3);
    PixelBuffer<Rgba8> destination(40, 30);
    destination.Randomize(4);
    const PixelBuffer<Rgba8> untouched = destination;
    ThreadedHost host(8);
    MosaicSettings settings;
    // Aspect -1 leaves every sub-sample without a cell, so each pixel copies its four source
    // values.
    settings.fAspect = -1.0;
    ASSERT_EQ(RenderMosaic<Rgba8>(host, source, destination, settings), 0);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(destination.At(x, y, k), source.At(x, y, k));
            // Extra(x, y) must still match the copy taken before the render, so the filter changes
            // only the format's four values.
            ASSERT_EQ(destination.Extra(x, y), const_cast<PixelBuffer<Rgba8>&>(untouched).Extra(x, y));
        }
    // Row padding is never written either.
    for (int32_t y = 0; y < 30; ++y)
        for (int p = 1; p <= PixelBuffer<Rgba8>::kPadding; ++p) {
            // This indexes the p-th component from the end of row y, which lies in the row's
            // padding.
            const size_t nIndex = size_t(y + 1) * size_t(destination.RowComponents()) - p;
            ASSERT_EQ(destination.m_lstSamples[nIndex], untouched.m_lstSamples[nIndex]);
        }
}

TEST(FakeResolutionFilterTest, WhatTheCellMemoryHeldBeforeNeverReachesTheImage)
{
    // Every byte 0xFF: each count word would read as a cell summed again in
    // 64 bits. A tilted plane with its horizon in view meets cells in some
    // chunks and none in others; with many threads, jobs meet in one chunk.
    class JunkHost : public ThreadedHost {
    public:
        using ThreadedHost::ThreadedHost;
        // Every new block is filled with 0xFF before the filter sees it. Any cell the filter read
        // without clearing it first would change the output bytes.
        void* Allocate(uint64_t size) override
        {
            void* p = ThreadedHost::Allocate(size);
            if (p != nullptr)
                std::memset(p, 0xFF, static_cast<size_t>(size));
            return p;
        }
    };
    MosaicSettings tilted;
    tilted.fResolution = 2.0;
    tilted.fPlaneOrientation = 20.0;
    tilted.fPlaneAxis = 80.0;
    tilted.nAntialias = 2;
    PixelBuffer<Rgba8> source(160, 120);
    source.Randomize(5);
    MaskBuffer<Rgba8> mask(160, 120);
    for (int32_t y = 0; y < 120; ++y)
        for (int32_t x = 0; x < 160; ++x)
            mask.At(x, y) = static_cast<uint8_t>(x + y);
    // Both the plain and the masked render are compared with a single-thread render on a host that
    // does no filling.
    for (MaskBuffer<Rgba8>* pMask : {static_cast<MaskBuffer<Rgba8>*>(nullptr), &mask}) {
        PixelBuffer<Rgba8> expected(160, 120);
        ThreadedHost clean(1);
        ASSERT_EQ(RenderMosaic<Rgba8>(clean, source, expected, tilted, pMask), 0);
        // With eight threads, several jobs can clear and add into the same chunk at the same time.
        for (int32_t nThreads : {1, 8}) {
            PixelBuffer<Rgba8> destination(160, 120);
            JunkHost junk(nThreads);
            ASSERT_EQ(RenderMosaic<Rgba8>(junk, source, destination, tilted, pMask), 0);
            EXPECT_TRUE(destination == expected) << (pMask ? "selection, " : "plain, ") << nThreads << " threads";
            EXPECT_EQ(junk.OutstandingBlocks(), 0u);
        }
    }
}

TEST(FakeResolutionFilterTest, ResolveJobsThatStartBeforeTheAccumulationEndsWaitForIt)
{
    // Every job of a loop on its own thread at once, job 0 on the calling
    // thread: the resolve jobs start while the cells are still being summed.
    class AllAtOnceHost : public ThreadedHost {
    public:
        AllAtOnceHost() : ThreadedHost(8) {}
        // Jobs 1..count-1 each run on their own thread and job 0 runs here, so the host imposes no
        // order. A resolve job can therefore start while accumulation jobs are still summing.
        int32_t RunParallel(int32_t count, void* context, ParallelTask task) override
        {
            ++m_nLoops;
            std::vector<std::thread> jobs;
            for (int32_t i = 1; i < count; ++i)
                jobs.emplace_back([=] { task(context, i, count, 0); });
            // A count of 0 runs no job at all and reports NoError.
            const int32_t status = count > 0 ? task(context, 0, count, 1) : NoError();
            for (std::thread& job : jobs)
                job.join();
            return status;
        }
        int32_t m_nLoops = 0;
    };
    PixelBuffer<Rgba8> source(120, 90);
    source.Randomize(11);
    MosaicSettings settings;
    settings.fResolution = 3.0;
    settings.fPlaneOrientation = 30.0;
    settings.nAntialias = 1;
    PixelBuffer<Rgba8> expected(120, 90);
    ThreadedHost one(1);
    ASSERT_EQ(RenderMosaic<Rgba8>(one, source, expected, settings), 0);

    PixelBuffer<Rgba8> destination(120, 90);
    AllAtOnceHost host;
    ASSERT_EQ(RenderMosaic<Rgba8>(host, source, destination, settings), 0);
    EXPECT_TRUE(destination == expected);
    // A single loop means both passes ran as one set of jobs. The waiting between them therefore
    // has to happen inside the jobs.
    EXPECT_EQ(host.m_nLoops, 1) << "both passes in one loop";

    // Cancelled in the calling thread's accumulation band: the resolve jobs
    // already running write nothing.
    PixelBuffer<Rgba8> cancelled(120, 90);
    AllAtOnceHost cancelling;
    cancelling.m_nCancelAtCall = 0;
    EXPECT_EQ(RenderMosaic<Rgba8>(cancelling, source, cancelled, settings), ThreadedHost::kCancelled);
    const std::vector<uint8_t>& lstWritten = cancelled.m_lstSamples;
    // The buffer starts all zero, so any nonzero byte would mean a resolve job wrote after the
    // cancel.
    EXPECT_TRUE(std::none_of(lstWritten.begin(), lstWritten.end(), [](uint8_t v) { return v; }));
    EXPECT_EQ(cancelling.OutstandingBlocks(), 0u);
}

TEST(FakeResolutionFilterTest, ProgressRunsThroughBothHalvesOfTheShare)
{
    PixelBuffer<Grey8> source(8, 100);
    PixelBuffer<Grey8> destination(8, 100);
    ThreadedHost host(1);
    ASSERT_EQ(RenderMosaic<Grey8>(host, source, destination, MosaicSettings()), 0);
    // The 100-row image reports 200 steps against a total of 200: steps 0..99 come during
    // accumulation and 100..199 during the resolve, in order on the single thread.
    ASSERT_EQ(host.m_lstProgress.size(), 200u);
    for (int32_t r = 0; r < 100; ++r) {
        EXPECT_EQ(host.m_lstProgress[r], std::make_pair(r, 200));
        EXPECT_EQ(host.m_lstProgress[100 + r], std::make_pair(100 + r, 200));
    }
}

TEST(FakeResolutionFilterTest, FailuresStopTheRenderAndGiveBackItsMemory)
{
    struct Case {
        const char* strName;
        int32_t nCancelAtCall;
        bool bFailAllocation;
        int32_t nStatus;
        bool bDestinationWritten;
    };
    // The 10 accumulation steps of the 10-row image come first, so cancelling at 3 stops before
    // any pixel is written, while 10 + 3 falls in the resolve after some rows are written. A
    // failed allocation stops the render before either pass.
    const Case cases[] = {
        {"cancel while accumulating", 3, false, ThreadedHost::kCancelled, false},
        {"cancel while resolving", 10 + 3, false, ThreadedHost::kCancelled, true},
        {"no memory", -1, true, -108, false},
    };
    for (const Case& c : cases) {
        PixelBuffer<Grey8> source(12, 10);
        source.Randomize(1);
        PixelBuffer<Grey8> destination(12, 10);
        ThreadedHost host(1);
        host.m_nCancelAtCall = c.nCancelAtCall;
        host.m_bFailAllocation = c.bFailAllocation;
        EXPECT_EQ(RenderMosaic<Grey8>(host, source, destination, MosaicSettings()), c.nStatus) << c.strName;
        // Every case must leave no block outstanding and free nothing the host did not hand out.
        EXPECT_EQ(host.OutstandingBlocks(), 0u) << c.strName;
        EXPECT_EQ(host.m_nUnknownFrees, 0) << c.strName;
        const bool bWritten =
            std::any_of(destination.m_lstSamples.begin(), destination.m_lstSamples.end(), [](uint8_t v) { return v; });
        EXPECT_EQ(bWritten, c.bDestinationWritten) << c.strName;
    }
}

TEST(FakeResolutionFilterTest, CellImageTooLargeToAddressIsOutOfMemory)
{
    // 50000 x 50000 cells of 8 bytes: far past what 32 bits can address,
    // and wrapped in 32 bits it would look small.
    uint8_t dummy = 0;
    // The view points at a single byte, so the filter has to reject the size before it touches any
    // pixel.
    const Grey8::Image huge = Grey8::Image::FromData(&dummy, 50000, 50000, 50000, 1, 0);
    ThreadedHost host(1);
    MosaicFilter<Grey8> filter(&host);
    Configure<Grey8>(filter, MosaicSettings(), huge, huge);
    EXPECT_EQ(filter.Run(0, 1), -108);
    // No request reaches the host at all, so the size check comes before any allocation.
    EXPECT_EQ(host.m_nAllocations, 0);
}

TEST(FakeResolutionFilterTest, CellMemoryIsClearedAfterTheRender)
{
    PixelBuffer<Grey8> source(8, 8);
    PixelBuffer<Grey8> destination(8, 8);
    ThreadedHost host(2);
    MosaicFilter<Grey8> filter(&host);
    Configure<Grey8>(filter, MosaicSettings(), source.View(), destination.View());
    ASSERT_EQ(filter.Run(0, 1), 0);
    // Run resets the pointers as well as freeing the blocks, so the filter holds no dangling cell
    // image afterwards.
    EXPECT_EQ(filter.m_pCellMemory, nullptr);
    EXPECT_EQ(filter.m_cellImage.m_pBase, nullptr);
    EXPECT_FALSE(filter.m_cellImage.m_bPresent);
    EXPECT_EQ(host.OutstandingBlocks(), 0u);
}

}  // namespace
