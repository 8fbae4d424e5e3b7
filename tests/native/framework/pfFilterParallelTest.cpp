#include "FakeHostRecord.h"
#include "TestFilter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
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

TEST(ProcessorCount, ThePlainHostReportsOneTheDriverTheSystems)
{
    TestFilter filter;
    int32_t n = 0;
    EXPECT_EQ(filter.pfFilter::GetProcessorCount(&n), 0);
    EXPECT_GE(n, 1);
}

}  // namespace
