#include "FakeHostRecord.h"
#include "Patience.h"
#include "TestFilter.h"
#include "VelmoraFilter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the tasks of one loop saw.
struct Observed {
    std::vector<std::atomic<int>> runs;
    std::atomic<int> callingThreadTasks{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::thread::id caller = std::this_thread::get_id();
    bool callerFlagWrong = false;
    int failAt = -1;
    int32_t failStatus = 0;
    bool failOnlyOnWorker = false;
    bool slow = false;

    explicit Observed(int n) : runs(n) {}
};

int32_t Task(void* context, int32_t index, int32_t, int32_t isCallingThread)
{
    auto* o = static_cast<Observed*>(context);
    o->runs[index]++;
    bool onCaller = std::this_thread::get_id() == o->caller;
    {
        std::lock_guard<std::mutex> lock(o->mutex);
        o->threads.insert(std::this_thread::get_id());
        if ((isCallingThread == 1) != onCaller)
            o->callerFlagWrong = true;
    }
    if (isCallingThread)
        o->callingThreadTasks++;
    if (o->slow)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (index == o->failAt && (!o->failOnlyOnWorker || !isCallingThread))
        return o->failStatus;
    return 0;
}

class ParallelLoopTest : public ::testing::Test {
protected:
    ParallelLoopTest()
    {
        int16_t result = 0;
        pfDispatchEntry(&filter, filterSelectorContinue, &host.record, nullptr, &result);
    }
    FakeHostRecord host;
    TestFilter filter;
};

TEST_F(ParallelLoopTest, EveryTaskRunsExactlyOnceAndOnlyTheCallerIsFlagged)
{
    for (int32_t processors : {1, 2, 8, 100}) {
        filter.processors = processors;
        Observed o(1000);
        o.slow = true;
        EXPECT_EQ(filter.RunParallel(1000, &o, Task), 0);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(o.runs[i].load(), 1) << "task " << i << " with " << processors << " processors";
        EXPECT_FALSE(o.callerFlagWrong);
        EXPECT_LE(o.threads.size(), size_t(std::min(processors, 64)));
    }
}

TEST_F(ParallelLoopTest, NoTaskAndNoThreadForACountBelowOne)
{
    filter.processors = 8;
    for (int32_t count : {0, -5}) {
        Observed o(1);
        EXPECT_EQ(filter.RunParallel(count, &o, Task), 0);
        EXPECT_EQ(o.runs[0].load(), 0);
        EXPECT_TRUE(o.threads.empty());
    }
}

TEST_F(ParallelLoopTest, ASingleTaskRunsOnTheCallingThread)
{
    filter.processors = 8;
    Observed o(1);
    EXPECT_EQ(filter.RunParallel(1, &o, Task), 0);
    EXPECT_EQ(o.callingThreadTasks.load(), 1);
    EXPECT_EQ(o.threads.size(), 1u);
}

TEST_F(ParallelLoopTest, OneProcessorRunsInOrderAndStopsAtTheFirstFailure)
{
    filter.processors = 1;
    Observed o(10);
    o.failAt = 4;
    o.failStatus = -128;
    EXPECT_EQ(filter.RunParallel(10, &o, Task), -128);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(o.runs[i].load(), i <= 4 ? 1 : 0) << i;
}

TEST_F(ParallelLoopTest, AFailureOnAWorkerIsReturnedAndStopsTheHandingOut)
{
    filter.processors = 4;
    Observed o(400);
    o.slow = true;
    o.failOnlyOnWorker = true;
    // Each index is tried on whichever thread claims it; make all of them fail
    // on a worker so that at least one worker failure is certain.
    int failures = 0;
    for (int attempt = 0; attempt < 20 && failures == 0; ++attempt) {
        Observed run(400);
        run.slow = true;
        run.failOnlyOnWorker = true;
        run.failAt = 1 + attempt;
        run.failStatus = -108;
        int32_t status = filter.RunParallel(400, &run, Task);
        int total = 0;
        for (auto& r : run.runs)
            total += r.load();
        if (status == -108) {
            ++failures;
            EXPECT_LT(total, 400);  // no new tasks after the failure
        } else {
            EXPECT_EQ(status, 0);  // that index happened to run on the calling thread
            EXPECT_EQ(total, 400);
        }
    }
    EXPECT_GT(failures, 0);
}

TEST_F(ParallelLoopTest, TheCallingThreadsFailureTakesPriority)
{
    filter.processors = 1;
    Observed o(3);
    o.failAt = 0;
    o.failStatus = -128;
    EXPECT_EQ(filter.RunParallel(3, &o, Task), -128);
}

int32_t ThrowingTask(void*, int32_t index, int32_t, int32_t)
{
    if (index == 2)
        throw std::bad_alloc();
    return 0;
}

TEST_F(ParallelLoopTest, AnExceptionInATaskBecomesAStatus)
{
    for (int32_t processors : {1, 4}) {
        filter.processors = processors;
        EXPECT_EQ(filter.RunParallel(50, nullptr, ThrowingTask), memFullErr);
    }
}

// What reached the host during a loop, and whether any of it came from
// another thread than the one that runs the loop.
struct HostLog {
    std::thread::id caller = std::this_thread::get_id();
    std::vector<std::pair<int32_t, int32_t>> reports;
    std::atomic<int> offThreadCalls{0};

    void Note()
    {
        if (std::this_thread::get_id() != caller)
            ++offThreadCalls;
    }
    void Watch(FakeHostRecord& host, std::function<bool()> abort)
    {
        host.onProgress = [this](int32_t done, int32_t total) {
            Note();
            reports.emplace_back(done, total);
        };
        host.onAbort = [this, abort] {
            Note();
            return abort();
        };
    }
};

// Each report at least as far along as the one before it.
void ExpectNeverBackwards(const std::vector<std::pair<int32_t, int32_t>>& reports)
{
    for (size_t i = 1; i < reports.size(); ++i)
        EXPECT_LE(int64_t(reports[i - 1].first) * reports[i].second,
                  int64_t(reports[i].first) * reports[i - 1].second)
            << "report " << i;
}

// Rows that only count themselves, split into bands as the effects split
// theirs.
class CountingBands : public VelmoraFilter {
public:
    CountingBands(VelmoraHost* pHost, int32_t nHeight, std::atomic<int>* pRows) : m_nHeight(nHeight), m_pRows(pRows)
    {
        host = pHost;
    }
    int32_t Run(int32_t progressPart, int32_t progressParts) override
    {
        m_nPart = progressPart;
        m_nParts = progressParts;
        return RunBandJobs(this, &CopyAndRenderBand<CountingBands>);
    }
    int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        return RenderBandRows(m_nHeight, jobIndex, jobCount, reportProgress, m_nPart, m_nParts,
                              [this](int32_t) { ++*m_pRows; });
    }

private:
    int32_t m_nHeight;
    std::atomic<int>* m_pRows;
    int32_t m_nPart = 0;
    int32_t m_nParts = 1;
};

TEST_F(ParallelLoopTest, ManyWorkersAndFewBandsStillReachTheHostFromTheCallingThread)
{
    // Four rows in sixteen bands: only the last band has rows, and fifteen
    // workers take most bands, often all of them, before the calling thread
    // takes one. Whichever thread renders the rows, the host hears from the
    // render and a cancel at its first abort test ends it.
    for (bool bCancel : {false, true}) {
        for (int round = 0; round < 20; ++round) {
            TestFilter render;
            render.processors = 16;
            int16_t result = 0;
            pfDispatchEntry(&render, filterSelectorContinue, &host.record, nullptr, &result);
            host.progressCalls = 0;
            host.abortCalls = 0;
            HostLog log;
            log.Watch(host, [bCancel] { return bCancel; });
            std::atomic<int> rows{0};
            CountingBands bands(&render, 4, &rows);
            const int32_t status = bands.Run(1, 2);
            const std::string what = (bCancel ? "cancel, round " : "round ") + std::to_string(round);
            EXPECT_GE(host.progressCalls, 1) << what;
            EXPECT_EQ(log.offThreadCalls.load(), 0) << what;
            if (bCancel) {
                EXPECT_EQ(status, userCanceledErr) << what;
                EXPECT_EQ(host.abortCalls, 1) << what;
            } else {
                EXPECT_EQ(status, 0) << what;
                EXPECT_EQ(rows.load(), 4) << what;
            }
            // Rows report 4 + y of 8 (part 1 of 2); a render that has
            // reported nothing yet stands at 0 of 1.
            for (const auto& report : log.reports)
                EXPECT_TRUE(report == std::make_pair(0, 1) ||
                            (report.second == 8 && report.first >= 4 && report.first < 8))
                    << report.first << " of " << report.second << ", " << what;
            ExpectNeverBackwards(log.reports);
        }
    }
}

// A gate that one thread opens and others wait at. The patience only ends
// a wait for an opening that never comes.
class Latch {
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpen = true;
        m_cv.notify_all();
    }
    bool Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kPatience, [this] { return m_bOpen; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_bOpen = false;
};

// Two tasks: the one on the worker blocks until the test releases it; the
// calling thread's task reports once and ends only after the worker holds the
// other, so the calling thread then has nothing to do but wait.
struct BlockedWorker {
    pfFilter* pHost = nullptr;
    Latch workerHolds;
    Latch release;
    std::atomic<int> started{0};
    std::atomic<bool> callerDone{false};
    std::atomic<bool> workerDone{false};
};

int32_t BlockOnTheWorker(void* context, int32_t, int32_t, int32_t isCallingThread)
{
    auto* b = static_cast<BlockedWorker*>(context);
    ++b->started;
    if (!isCallingThread) {
        b->workerHolds.Open();
        b->release.Wait();
        b->workerDone = true;
        return 0;
    }
    b->workerHolds.Wait();
    const int32_t status = b->pHost->Progress(7, 10);
    b->callerDone = true;
    return status;
}

TEST_F(ParallelLoopTest, ACallerWaitingForABlockedJobKeepsAskingTheHost)
{
    struct Case {
        const char* szWhat;
        int nReleaseAtAsk;  // the abort test, counted from the first after the caller's task, that releases the job
        bool bCancel;  // whether that test answers yes
        int32_t nStatus;
    } cases[] = {
        {"a cancel while the job is blocked", 1, true, userCanceledErr},
        {"no cancel: the waiting goes on", 3, false, 0},
    };
    filter.processors = 2;
    for (const Case& c : cases) {
        BlockedWorker blocked;
        blocked.pHost = &filter;
        std::atomic<int> asksWhileWaiting{0};
        HostLog log;
        log.Watch(host, [&] {
            if (!blocked.callerDone)
                return false;
            if (++asksWhileWaiting != c.nReleaseAtAsk)
                return false;
            blocked.release.Open();
            return c.bCancel;
        });
        EXPECT_EQ(filter.RunParallel(2, &blocked, BlockOnTheWorker), c.nStatus) << c.szWhat;
        EXPECT_GE(asksWhileWaiting.load(), c.nReleaseAtAsk) << c.szWhat;
        // The loop returns only once the blocked job has ended, each task
        // run once.
        EXPECT_TRUE(blocked.workerDone) << c.szWhat;
        EXPECT_EQ(blocked.started.load(), 2) << c.szWhat;
        if (c.bCancel) {
            EXPECT_EQ(asksWhileWaiting.load(), 1) << c.szWhat;  // nothing is asked after the cancel
        }
        // While it waits the caller repeats the position its task reported.
        ASSERT_FALSE(log.reports.empty()) << c.szWhat;
        for (const auto& report : log.reports)
            EXPECT_EQ(report, std::make_pair(7, 10)) << c.szWhat;
        EXPECT_EQ(log.offThreadCalls.load(), 0) << c.szWhat;
    }
}

// A worker's long task that ends only when the loop is stopping; the calling
// thread's task reports once, after the worker holds its task.
struct StopWatcher {
    pfFilter* pHost = nullptr;
    Latch workerHolds;
    std::atomic<bool> sawStoppingAtStart{false};
    std::atomic<bool> sawStop{false};
};

int32_t WaitForTheStop(void* context, int32_t, int32_t, int32_t isCallingThread)
{
    auto* w = static_cast<StopWatcher*>(context);
    if (isCallingThread) {
        w->workerHolds.Wait();
        return w->pHost->Progress(1, 2);
    }
    w->sawStoppingAtStart = w->pHost->Stopping();
    w->workerHolds.Open();
    w->sawStop = WaitUntil([w] { return w->pHost->Stopping(); });
    return 0;
}

TEST_F(ParallelLoopTest, AWorkersLongTaskSeesTheStopAndANewLoopStartsAfresh)
{
    filter.processors = 2;
    HostLog log;
    log.Watch(host, [] { return true; });
    StopWatcher cancelled;
    cancelled.pHost = &filter;
    EXPECT_EQ(filter.RunParallel(2, &cancelled, WaitForTheStop), userCanceledErr);
    EXPECT_TRUE(cancelled.sawStop);

    // The next loop is not stopped by the last one's cancel.
    int nAsks = 0;
    log.Watch(host, [&nAsks] { return ++nAsks > 1; });
    StopWatcher next;
    next.pHost = &filter;
    EXPECT_EQ(filter.RunParallel(2, &next, WaitForTheStop), userCanceledErr);
    EXPECT_FALSE(next.sawStoppingAtStart);
    EXPECT_TRUE(next.sawStop);
    EXPECT_EQ(nAsks, 2);
}

TEST(ProcessorCount, ThePlainHostReportsOneTheDriverTheSystems)
{
    TestFilter filter;
    int32_t n = 0;
    EXPECT_EQ(filter.pfFilter::GetProcessorCount(&n), 0);
    EXPECT_GE(n, 1);
}

}  // namespace
