/*
 * Tests VelmoraFilter's banding. BandOf splits the rows into one band per job, and RunBandJobs has
 * the host run the task once per job, each job rendering its band on a copy of the filter.
 * BandHost runs the jobs one after another in place of a multi-core host. RowLogFilter writes the
 * job index of every rendered row into a log that all copies share through a pointer. The fixture
 * resets that log to -1 so skipped rows show, and the tests cover band ownership, progress shares,
 * cancellation, failing or odd processor counts and empty images.
 */
#include "VelmoraFilter.h"
#include "VelmoraHost.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Expected [first, end) row pair for each job index, with one entry per job.
struct BandCase {
    int32_t nHeight;
    int32_t nJobs;
    std::vector<std::pair<int32_t, int32_t>> lstBands;
};

TEST(BandJobs, CutTheRowsIntoEqualBandsWithTheRemainderLast)
{
    // Each band gets height / jobs rows, and the last band also takes the remainder. Ten rows in 4
    // jobs give 2 rows each, with rows 6 to 10 going last. Three rows in 8 jobs give seven empty
    // bands and all 3 rows to the last.
    const BandCase kCases[] = {
        {10, 4, {{0, 2}, {2, 4}, {4, 6}, {6, 10}}},
        {3, 8, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 3}}},
        {12, 3, {{0, 4}, {4, 8}, {8, 12}}},
        {7, 1, {{0, 7}}},
        {0, 2, {{0, 0}, {0, 0}}},
    };
    for (const BandCase& c : kCases) {
        for (int32_t i = 0; i < c.nJobs; ++i) {
            const pfBand band = VelmoraFilter::BandOf(c.nHeight, i, c.nJobs);
            EXPECT_EQ(std::make_pair(band.nFirst, band.nEnd), c.lstBands[i])
                << "height " << c.nHeight << " job " << i << " of " << c.nJobs;
        }
    }
}

// Runs every job in turn like the worker loop does, with only job 0 on the
// calling thread; as in the worker loop, only the calling thread's failure
// becomes the result.
class BandHost : public VelmoraHost {
public:
    BandHost() : VelmoraHost("Bands", 1, 1, 0, "") {}

    // Reported as the job count; the tests set it to 0, to a negative number or to more than the
    // rows.
    int32_t m_nProcessors = 4;
    // Status that GetProcessorCount returns; the failure test sets it non-zero.
    int32_t m_nProcessorStatus = 0;
    int32_t m_nCancelAtCall = -1;  // progress call (0-based) that reports a cancel
    std::vector<std::pair<int32_t, int32_t>> m_lstProgress;

    int32_t GetProcessorCount(int32_t* count) override
    {
        *count = m_nProcessors;
        return m_nProcessorStatus;
    }
    int32_t RunParallel(int32_t count, void* context, ParallelTask task) override
    {
        int32_t status = NoError();
        for (int32_t i = 0; i < count; ++i) {
            // Only job 0 is flagged as the calling thread, and the tests show it is the only job
            // whose rows are reported.
            const int32_t nTaskStatus = task(context, i, count, i == 0 ? 1 : 0);
            if (i == 0)
                status = nTaskStatus;
        }
        return status;
    }
    int32_t Progress(int32_t done, int32_t total) override
    {
        m_lstProgress.emplace_back(done, total);
        // This call's index is the log size less one, so an m_nCancelAtCall of 1 cancels on the
        // second report.
        return static_cast<int32_t>(m_lstProgress.size()) - 1 == m_nCancelAtCall ? -128 : NoError();
    }
};

// Records which job rendered which row. Jobs run in turn here, so the
// shared log needs no lock.
class RowLogFilter : public VelmoraFilter {
public:
    int32_t m_nHeight = 0;
    // Share of the whole progress this run covers, kept from Run for RenderBandRows.
    int32_t progressPart = 0;
    int32_t progressParts = 1;
    // Counts rows on the object that RenderBand runs on; it stays 0 on the original filter because
    // jobs render on copies.
    int32_t m_nRowsOnThisCopy = 0;
    // Copied along with the filter, so every job logs into the one vector owned by the fixture.
    std::vector<int32_t>* m_pRowJobs = nullptr;

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override
    {
        progressPart = nProgressPart;
        progressParts = nProgressParts;
        return RunBandJobs(this, &BandJob);
    }
    // Matches the host's task signature and forwards its arguments unchanged to CopyAndRenderBand.
    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<RowLogFilter>(context, jobIndex, jobCount, isCallingThread);
    }
    // RenderBandRows calls the lambda once for each row of this job's band.
    int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        return RenderBandRows(m_nHeight, jobIndex, jobCount, reportProgress, progressPart, progressParts,
                              [&](int32_t y) {
                                  ++m_nRowsOnThisCopy;
                                  (*m_pRowJobs)[y] = jobIndex;
                              });
    }
};

class BandedFilter : public ::testing::Test {
protected:
    RowLogFilter MakeFilter(VelmoraHost* pHost, int32_t nHeight)
    {
        // Every row starts at -1, so a row that no job renders keeps that value.
        m_lstRowJobs.assign(nHeight, -1);
        RowLogFilter filter;
        filter.host = pHost;
        filter.m_nHeight = nHeight;
        filter.m_pRowJobs = &m_lstRowJobs;
        return filter;
    }
    std::vector<int32_t> m_lstRowJobs;
};

TEST_F(BandedFilter, EveryRowIsRenderedOnceByTheJobOfItsBand)
{
    BandHost host;
    RowLogFilter filter = MakeFilter(&host, 10);
    EXPECT_EQ(filter.Run(0, 1), 0);
    // Four processors split 10 rows into bands of 2, with the last band taking rows 6 to 9.
    EXPECT_EQ(m_lstRowJobs, (std::vector<int32_t>{0, 0, 1, 1, 2, 2, 3, 3, 3, 3}));
    // Jobs work on copies: the filter itself is never written.
    EXPECT_EQ(filter.m_nRowsOnThisCopy, 0);
}

TEST_F(BandedFilter, OnlyTheCallingThreadReportsItsRowsWithinItsShare)
{
    BandHost host;
    RowLogFilter filter = MakeFilter(&host, 10);
    EXPECT_EQ(filter.Run(1, 2), 0);
    // Part 1 of 2 over 10 rows makes the total 20 and offsets each row by 10; only job 0's rows 0
    // and 1 are reported.
    EXPECT_EQ(host.m_lstProgress, (std::vector<std::pair<int32_t, int32_t>>{{10, 20}, {11, 20}}));
}

TEST_F(BandedFilter, TheSequentialHostRunsOneJobWithProgressOnEveryRow)
{
    // Overrides only Progress, so the base host decides how the jobs run.
    struct CountingHost : VelmoraHost {
        CountingHost() : VelmoraHost("Plain", 1, 1, 0, "") {}
        std::vector<int32_t> lstDone;
        int32_t Progress(int32_t done, int32_t total) override
        {
            EXPECT_EQ(total, 3 * 4);
            lstDone.push_back(done);
            return NoError();
        }
    } host;
    RowLogFilter filter = MakeFilter(&host, 4);
    EXPECT_EQ(filter.Run(2, 3), 0);
    EXPECT_EQ(m_lstRowJobs, (std::vector<int32_t>{0, 0, 0, 0}));
    // Part 2 of 3 over 4 rows: each report is 2 * 4 + row out of 12.
    EXPECT_EQ(host.lstDone, (std::vector<int32_t>{8, 9, 10, 11}));
}

TEST_F(BandedFilter, ACancelStopsTheCallingThreadsBandAfterItsRowWhileOtherBandsComplete)
{
    BandHost host;
    host.m_nCancelAtCall = 1;  // reported after row 1
    RowLogFilter filter = MakeFilter(&host, 12);
    EXPECT_EQ(filter.Run(0, 1), -128);
    // Twelve rows in 4 jobs give job 0 rows 0 to 2. The cancel on the report after row 1 leaves
    // row 2 unrendered, while jobs 1 to 3 finish and the run returns job 0's -128.
    EXPECT_EQ(m_lstRowJobs, (std::vector<int32_t>{0, 0, -1, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
}

TEST_F(BandedFilter, AFailingProcessorCountEndsTheRunBeforeAnyJob)
{
    BandHost host;
    host.m_nProcessorStatus = -108;
    RowLogFilter filter = MakeFilter(&host, 5);
    // The status from GetProcessorCount is returned unchanged and the log stays all -1.
    EXPECT_EQ(filter.Run(0, 1), -108);
    EXPECT_EQ(m_lstRowJobs, std::vector<int32_t>(5, -1));
}

TEST_F(BandedFilter, ANonsensicalProcessorCountStillRendersEveryRow)
{
    for (int32_t nCount : {0, -3}) {
        BandHost host;
        host.m_nProcessors = nCount;
        RowLogFilter filter = MakeFilter(&host, 5);
        EXPECT_EQ(filter.Run(0, 1), 0);
        // A count of 0 or below still runs a single job, job 0, which renders every row.
        EXPECT_EQ(m_lstRowJobs, std::vector<int32_t>(5, 0));
    }
}

TEST_F(BandedFilter, MoreJobsThanRowsLeaveTheWholeImageToTheLastJob)
{
    BandHost host;
    host.m_nProcessors = 8;
    RowLogFilter filter = MakeFilter(&host, 3);
    EXPECT_EQ(filter.Run(0, 1), 0);
    // Eight jobs over 3 rows give seven empty bands, so job 7 renders all the rows.
    EXPECT_EQ(m_lstRowJobs, (std::vector<int32_t>{7, 7, 7}));
}

TEST_F(BandedFilter, AnEmptyImageRendersNothingAndSucceeds)
{
    BandHost host;
    RowLogFilter filter = MakeFilter(&host, 0);
    EXPECT_EQ(filter.Run(0, 1), 0);
    // No rows means no progress reports at all.
    EXPECT_TRUE(host.m_lstProgress.empty());
}

}  // namespace
