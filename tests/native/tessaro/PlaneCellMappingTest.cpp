/*
 * Builds the plane-to-cell mapping from a grey 8-bit mosaic filter that is configured and prepared
 * as a render prepares it. It then checks where pixel sub-samples land: the untilted default grid,
 * the even split of a pixel, and how a coordinate becomes a cell index. It also covers the
 * geometries, resolutions, grid edges and tilts that leave sub-samples without a cell. Every query
 * goes through MappingFixture::CellOf, which maps one sub-sample and gives (-1, -1) when it has no
 * cell.
 */
#include "PlaneCellMapping.h"
#include "TessaroTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

typedef pfPixelFormat10 Grey8;

// The mapping as the passes see it: the filter filled from the settings and
// prepared (quarter turns added, cell size inverted).
class MappingFixture {
public:
    // The adjust hook runs between Configure and Prepare, so a value it writes to m_fInvCellSize
    // is a cell size in pixels that Prepare then inverts; the one image is both source and
    // destination.
    MappingFixture(int32_t nWidth, int32_t nHeight, const MosaicSettings& settings,
                   const std::function<void(MosaicFilter<Grey8>&)>& adjust = nullptr)
        : m_image(nWidth, nHeight), m_filter(&m_host)
    {
        Configure<Grey8>(m_filter, settings, m_image.View(), m_image.View());
        if (adjust)
            adjust(m_filter);
        EXPECT_EQ(m_filter.Prepare(), 0);
        m_mapping.SetUp(m_filter, m_filter.m_fInvCellSize, m_filter.m_fOrientation, m_filter.m_fPlaneOrientation,
                        m_filter.m_fPlaneAxis);
        // Only the mapping is queried after this, so the filter's cells are released here.
        m_filter.ReleaseCells();
    }

    // The cell of sub-sample (i, j) of pixel (x, y), or (-1, -1) for none.
    std::pair<int32_t, int32_t> CellOf(int32_t x, int32_t y, int32_t i = 0, int32_t j = 0) const
    {
        int32_t nCellX = -1;
        int32_t nCellY = -1;
        // The column uses the sub-sample's x directly while the row goes through RowAt; a false
        // return from Map is the no-cell case.
        if (!m_mapping.Map(m_mapping.SubSampleX(x, i), m_mapping.RowAt(m_mapping.SubSampleY(y, j)), &nCellX, &nCellY))
            return {-1, -1};
        return {nCellX, nCellY};
    }

    // How many sub-samples of the whole image have a cell.
    int64_t CountHits() const
    {
        int64_t nHits = 0;
        const int32_t n = m_mapping.SubSamples();
        for (int32_t y = 0; y < m_image.m_nHeight; ++y)
            for (int32_t x = 0; x < m_image.m_nWidth; ++x)
                for (int32_t j = 0; j < n; ++j)
                    for (int32_t i = 0; i < n; ++i)
                        nHits += CellOf(x, y, i, j).first >= 0 ? 1 : 0;
        return nHits;
    }

    const PlaneCellMapping& Mapping() const { return m_mapping; }

private:
    // Declared before m_filter, which is built with a pointer to it, so the host exists by the
    // time the filter is constructed.
    VelmoraHost m_host{"Test", 1, 0, 0, ""};
    PixelBuffer<Grey8> m_image;
    MosaicFilter<Grey8> m_filter;
    PlaneCellMapping m_mapping;
};

typedef std::pair<int32_t, int32_t> Cell;

TEST(PlaneCellMappingTest, DefaultsGiveAnUntiltedGridOfTwentyPixelCells)
{
    // Default settings on 640 x 480 give a cell size of 10 * (640 * 0.0015625 + 480 *
    // 0.0020833...) = 20 pixels and an origin at (320, 240), whose pixel lands in cell (320, 240).
    const MappingFixture fixture(640, 480, MosaicSettings());
    const PlaneCellMapping& mapping = fixture.Mapping();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(mapping.Plane().At(r, c), r == c ? 1.0 : 0.0);
            EXPECT_EQ(mapping.PlaneInverse().At(r, c), r == c ? 1.0 : 0.0);
        }
    EXPECT_EQ(mapping.Normal().x, 0.0);
    EXPECT_EQ(mapping.Normal().y, 0.0);
    EXPECT_EQ(mapping.Normal().z, 1.0);

    // The cell index falls as x grows and rises as y grows; the cell right
    // of the origin's has 19 columns, since 0.05 lies just above 1/20.
    struct Span {
        bool bAlongRow;
        int32_t nFirst, nLast;
        Cell cell;
    };
    const Span spans[] = {
        {true, 311, 330, {320, 240}}, {true, 291, 310, {321, 240}}, {true, 331, 349, {319, 240}},
        {false, 230, 249, {320, 240}}, {false, 250, 269, {320, 241}}, {false, 211, 229, {320, 239}},
    };
    for (const Span& span : spans)
        for (int32_t v = span.nFirst; v <= span.nLast; ++v)
            EXPECT_EQ(span.bAlongRow ? fixture.CellOf(v, 240) : fixture.CellOf(320, v), span.cell)
                << (span.bAlongRow ? "column " : "row ") << v;
    EXPECT_EQ(fixture.CellOf(350, 240), Cell(318, 240));
    EXPECT_EQ(fixture.CellOf(290, 240), Cell(322, 240));
    EXPECT_EQ(fixture.CellOf(320, 210), Cell(320, 238));
}

TEST(PlaneCellMappingTest, SubSamplesSplitThePixelEvenly)
{
    struct Case {
        int32_t nSubSamples;
        double fOffsets[4];
    };
    // Offsets are (2i + 1) / 2n - 1/2: for n = 4, i = 0 gives 1/8 - 1/2 = -0.375; the same offsets
    // apply across and down.
    const Case cases[] = {
        {1, {0.0}},
        {2, {-0.25, 0.25}},
        {3, {-1.0 / 3.0, 0.0, 1.0 / 3.0}},
        {4, {-0.375, -0.125, 0.125, 0.375}},
    };
    for (const Case& c : cases) {
        MosaicSettings settings;
        settings.nAntialias = c.nSubSamples - 1;
        const MappingFixture fixture(8, 8, settings);
        ASSERT_EQ(fixture.Mapping().SubSamples(), c.nSubSamples);
        for (int32_t i = 0; i < c.nSubSamples; ++i) {
            EXPECT_NEAR(fixture.Mapping().SubSampleX(5, i) - 5.0, c.fOffsets[i], 1e-15) << "n " << c.nSubSamples;
            EXPECT_NEAR(fixture.Mapping().SubSampleY(3, i) - 3.0, c.fOffsets[i], 1e-15) << "n " << c.nSubSamples;
        }
    }
}

TEST(PlaneCellMappingTest, CellCoordinateTruncatesAndStepsDownBelowZero)
{
    struct Case {
        double fValue;
        bool bHasCell;
        int64_t nCell;
    };
    // Truncation toward zero, then one less for anything below zero: -0.5 truncates to 0 and gives
    // -1, and the exact integer -1.0 gives -2 rather than -1, while -0.0 is not below zero and
    // stays 0. Values past the 32-bit range, NaN and infinity have no cell.
    const Case cases[] = {
        {0.0, true, 0},   {-0.0, true, 0},  {0.999, true, 0},   {1.0, true, 1},  {-0.5, true, -1},
        {-1.0, true, -2}, {-2.0, true, -3}, {-1.25, true, -2},  {2147483647.5, true, 2147483647},
        {2147483648.0, false, 0}, {-2147483649.0, false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0}, {std::numeric_limits<double>::infinity(), false, 0},
    };
    for (const Case& c : cases) {
        int64_t nCell = 12345;
        EXPECT_EQ(PlaneCellMapping::CellCoordinate(c.fValue, &nCell), c.bHasCell) << c.fValue;
        if (c.bHasCell) {
            EXPECT_EQ(nCell, c.nCell) << c.fValue;
        }
    }
}

TEST(PlaneCellMappingTest, GeometriesWithoutAnyCell)
{
    struct Case {
        const char* strName;
        int32_t nWidth, nHeight;
        MosaicSettings settings;
    };
    std::vector<Case> cases(4);
    cases[0] = {"plane turned edge-on through the eye", 64, 48, MosaicSettings()};
    cases[0].settings.fPlaneOrientation = 90.0;
    cases[1] = {"aspect -1", 64, 48, MosaicSettings()};
    cases[1].settings.fAspect = -1.0;
    cases[2] = {"aspect 1", 64, 48, MosaicSettings()};
    cases[2].settings.fAspect = 1.0;
    cases[3] = {"a single pixel: the eye stands one pixel off", 1, 1, MosaicSettings()};
    for (const Case& c : cases) {
        const MappingFixture fixture(c.nWidth, c.nHeight, c.settings);
        EXPECT_EQ(fixture.CountHits(), 0) << c.strName;
    }
}

TEST(PlaneCellMappingTest, ResolutionZeroLeavesOnlyTheOriginsSubSample)
{
    MosaicSettings settings;
    // Resolution 0 makes Configure's cell size 0; with one sub-sample per pixel, only the sample
    // lying exactly on the origin still gets a cell.
    settings.fResolution = 0.0;
    const MappingFixture single(640, 480, settings);
    EXPECT_EQ(single.CountHits(), 1);
    EXPECT_EQ(single.CellOf(320, 240), Cell(320, 240));

    // With two sub-samples per axis the offsets are -0.25 and 0.25, so no sub-sample lies on the
    // origin and none has a cell.
    settings.nAntialias = 1;
    const MappingFixture four(640, 480, settings);
    EXPECT_EQ(four.CountHits(), 0);
}

TEST(PlaneCellMappingTest, GridHoldsOnlyWTimesHCellsAroundTheOrigin)
{
    // Cells of one pixel, origin at the left edge: the right half of the
    // image falls left of column 0 of the grid.
    MosaicSettings settings;
    settings.fOriginX = 0.0;
    const MappingFixture fixture(16, 8, settings, [](MosaicFilter<Grey8>& filter) { filter.m_fInvCellSize = 1.0; });
    // The origin's pixel takes grid column 8, half the width, and the index falls one per pixel,
    // so column 8 reaches cell 0 and column 9 would need cell -1.
    for (int32_t x = 0; x < 16; ++x)
        EXPECT_EQ(fixture.CellOf(x, 4).first >= 0, x <= 8) << "column " << x;
}

TEST(PlaneCellMappingTest, TiltedPlaneLosesWhatLiesBeyondItsHorizon)
{
    // With PlaneAxis 0 the plane tilts about a vertical axis: its horizon
    // is a column, and every column on the far side of it has no cell.
    MosaicSettings settings;
    settings.fPlaneOrientation = 80.0;
    const MappingFixture fixture(160, 120, settings);
    std::vector<bool> lstColumnHit(160, false);
    for (int32_t x = 0; x < 160; ++x)
        for (int32_t y = 0; y < 120; ++y)
            lstColumnHit[x] = lstColumnHit[x] || fixture.CellOf(x, y).first >= 0;
    // The left edge lies beyond the horizon and the right edge before it; from the first column
    // with a cell on, every column has one.
    EXPECT_FALSE(lstColumnHit.front());
    EXPECT_TRUE(lstColumnHit.back());
    const auto firstHit = std::find(lstColumnHit.begin(), lstColumnHit.end(), true);
    EXPECT_TRUE(std::all_of(firstHit, lstColumnHit.end(), [](bool b) { return b; }));
    // The plane still passes through the origin, which keeps its cell.
    EXPECT_EQ(fixture.CellOf(80, 60), Cell(80, 60));
}

}  // namespace
