/*
 * Tests ClearImageFilter on a float image whose rows carry spare floats past the last element. The
 * values start filled with NaN, infinity, -0.0 and 7.5, so any value left uncleared shows.
 * DirtyImage owns the floats and gives the filter an Element view over them. RowIsClear demands a
 * positive zero for each element value, and SpareIsUntouched compares the spare floats with a
 * saved copy. ThreadedHost runs the filter on one or eight threads and records progress; a cancel
 * is set up through its call counter.
 */
#include "ClearImageFilter.h"
#include "ThreadedHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

typedef StaticArgb<char, float, 1, 3, 1, 1> Element;

// A float image whose rows are longer than its elements, filled with values
// that a clear must not leave behind.
class DirtyImage {
public:
    static constexpr int kSpare = 2;  // floats after the last element of a row

    // A non-positive height gives no rows.
    DirtyImage(int32_t nWidth, int32_t nHeight)
        : m_nRowFloats(nWidth * Element::kValuesPerElement + kSpare),
          m_lstValues(size_t(m_nRowFloats) * size_t(nHeight > 0 ? nHeight : 0))
    {
        const float dirt[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -0.0f,
                              7.5f};
        // The dirt pattern repeats every four floats.
        for (size_t i = 0; i < m_lstValues.size(); ++i)
            m_lstValues[i] = dirt[i % 4];
        // Saved so the spare floats can be compared after the run.
        m_lstOriginal = m_lstValues;
        // The view points into m_lstValues, which must not be resized while the view is in use.
        m_view.m_pBase = reinterpret_cast<unsigned char*>(m_lstValues.data());
        m_view.m_pCurrent = m_view.m_pBase;
        m_view.m_nWidth = nWidth;
        m_view.m_nHeight = nHeight;
        // Row bytes include the spare floats, so each row step skips them.
        m_view.m_nRowBytes = m_nRowFloats * static_cast<int32_t>(sizeof(float));
        m_view.m_bPresent = true;
    }

    bool RowIsClear(int32_t y) const
    {
        for (int32_t i = 0; i < m_view.m_nWidth * Element::kValuesPerElement; ++i) {
            const float f = m_lstValues[size_t(y) * m_nRowFloats + i];
            // NaN, infinity and 7.5 fail the first test; -0.0 equals 0.0 and is caught only by its
            // sign bit.
            if (f != 0.0f || std::signbit(f))
                return false;
        }
        return true;
    }
    bool SpareIsUntouched(int32_t y) const
    {
        // The spare floats begin right after the row's last element value.
        const size_t nStart = size_t(y) * m_nRowFloats + size_t(m_view.m_nWidth) * Element::kValuesPerElement;
        return std::memcmp(&m_lstValues[nStart], &m_lstOriginal[nStart], kSpare * sizeof(float)) == 0;
    }

    int32_t m_nRowFloats;
    std::vector<float> m_lstValues;
    std::vector<float> m_lstOriginal;
    Element m_view;
};

TEST(ClearImageFilterTest, ZeroesEveryValueOfEachElementAndNothingBeyond)
{
    for (int32_t nThreads : {1, 8}) {
        DirtyImage image(13, 7);
        ThreadedHost host(nThreads);
        ClearImageFilter<Element> clear(&host, image.m_view);
        EXPECT_EQ(clear.Run(0, 1), 0);
        for (int32_t y = 0; y < 7; ++y) {
            EXPECT_TRUE(image.RowIsClear(y)) << "row " << y << ", threads " << nThreads;
            EXPECT_TRUE(image.SpareIsUntouched(y)) << "row " << y << ", threads " << nThreads;
        }
    }
}

TEST(ClearImageFilterTest, ReportsEachRowWithinItsShareOfTheProgress)
{
    struct Case {
        int32_t nPart, nParts, nHeight, nWidth;
    };
    const Case cases[] = {{0, 3, 300, 4}, {1, 3, 300, 4}, {0, 1, 5, 0}};
    for (const Case& c : cases) {
        DirtyImage image(c.nWidth, c.nHeight);
        ThreadedHost host(1);
        ClearImageFilter<Element> clear(&host, image.m_view);
        ASSERT_EQ(clear.Run(c.nPart, c.nParts), 0);
        ASSERT_EQ(host.m_lstProgress.size(), size_t(c.nHeight));
        // Report r is part * height + r out of parts * height, so part 1 of 3 over 300 rows begins
        // at 300 of 900. A width of 0 still reports each of its 5 rows.
        for (int32_t r = 0; r < c.nHeight; ++r)
            EXPECT_EQ(host.m_lstProgress[r], std::make_pair(c.nPart * c.nHeight + r, c.nParts * c.nHeight));
    }
}

TEST(ClearImageFilterTest, EmptyImageSucceedsWithoutProgress)
{
    DirtyImage image(4, 0);
    ThreadedHost host(1);
    ClearImageFilter<Element> clear(&host, image.m_view);
    EXPECT_EQ(clear.Run(0, 3), 0);
    EXPECT_TRUE(host.m_lstProgress.empty());
}

TEST(ClearImageFilterTest, CancelStopsAfterTheReportedRow)
{
    DirtyImage image(3, 10);
    ThreadedHost host(1);
    host.m_nCancelAtCall = 4;  // the report after row 4
    ClearImageFilter<Element> clear(&host, image.m_view);
    EXPECT_EQ(clear.Run(0, 1), ThreadedHost::kCancelled);
    // Call 4 is the report after row 4, so rows 0 to 4 are cleared and rows 5 to 9 keep their
    // dirt.
    for (int32_t y = 0; y < 10; ++y)
        EXPECT_EQ(image.RowIsClear(y), y <= 4) << "row " << y;
}

}  // namespace
