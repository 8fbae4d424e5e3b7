/*
 * Tests VelmoraHost as a plain host. It reports status codes 0 and 1, one processor, a progress
 * report answered with 0, and the name and description it was built with. RunParallel runs tasks
 * in index order on the calling thread and stops at the first nonzero status. Allocate refuses
 * sizes beyond 32 bits.
 */
#include "VelmoraHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

VelmoraHost MakeHost()
{
    return VelmoraHost("Title", 1, 1, 0, "About");
}

int32_t RecordTask(void* context, int32_t index, int32_t count, int32_t isCallingThread)
{
    auto* seen = static_cast<std::vector<int32_t>*>(context);
    EXPECT_EQ(isCallingThread, 1);
    EXPECT_GT(count, index);
    seen->push_back(index);
    // Index 2 fails with -108, so a run of five tasks records only 0, 1 and 2.
    return index == 2 ? -108 : 0;
}

}  // namespace

TEST(PlainHost, ReportsItsStatusCodesAndOneProcessor)
{
    VelmoraHost host = MakeHost();
    int32_t n = 0;
    EXPECT_EQ(host.GetProcessorCount(&n), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(host.NoError(), 0);
    EXPECT_EQ(host.OutOfMemoryError(), 1);
    EXPECT_EQ(host.Progress(5, 10), 0);
    EXPECT_EQ(host.GetName(), "Title");
    EXPECT_EQ(host.GetDescription(), "About");
}

TEST(PlainHost, RunsTasksInOrderAndStopsAtTheFirstFailure)
{
    VelmoraHost host = MakeHost();
    std::vector<int32_t> seen;
    EXPECT_EQ(host.RunParallel(5, &seen, RecordTask), -108);
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2}));

    seen.clear();
    EXPECT_EQ(host.RunParallel(0, &seen, RecordTask), 0);
    // A zero or negative count runs nothing and returns 0.
    EXPECT_EQ(host.RunParallel(-3, &seen, RecordTask), 0);
    EXPECT_TRUE(seen.empty());
}

TEST(PlainHost, RefusesSizesBeyondAThirtyTwoBitProcess)
{
    VelmoraHost host = MakeHost();
    EXPECT_EQ(host.Allocate(uint64_t(1) << 33), nullptr);
    void* p = host.Allocate(64);
    ASSERT_NE(p, nullptr);
    host.Free(p);
    // Freeing null is accepted.
    host.Free(nullptr);
}
