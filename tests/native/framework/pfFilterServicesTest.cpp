#include "FakeHostRecord.h"
#include "TestFilter.h"
#include "pfPlatformStd.h"

#include <gtest/gtest.h>

namespace {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHeadlessPlatform();
        int16_t result = 0;
        pfDispatchEntry(&filter, filterSelectorContinue, &host.record, nullptr, &result);
    }
    void TearDown() override { ResetHeadlessPlatform(); }

    FakeHostRecord host;
    TestFilter filter;
};

TEST_F(ServicesTest, FinalRenderAsksTheHostsAbortTest)
{
    EXPECT_EQ(filter.Progress(1, 10), 0);
    host.abortAnswer = true;
    EXPECT_EQ(filter.Progress(2, 10), userCanceledErr);
    EXPECT_EQ(host.progressCalls, 2);
    EXPECT_EQ(host.abortCalls, 2);
}

TEST_F(ServicesTest, PreviewRenderIsAbandonedOnlyWhenStaleLiveAndOlderThan200ms)
{
    struct Case {
        uint32_t start, now;
        uint8_t changed, live;
        int32_t expected;
    } cases[] = {
        {1000, 1201, 1, 1, userCanceledErr},
        {1000, 1200, 1, 1, 0},                     // exactly 200 ms is not more than 200
        {1000, 1050, 1, 1, 0},                     // the first 200 ms are never cut short
        {1000, 5000, 0, 1, 0},                     // nothing changed
        {1000, 5000, 1, 0, 0},                     // fixed preview always completes
        {0xFFFFFF00u, 0x00000010u, 1, 1, userCanceledErr},  // 272 ms across the wrap
        {0xFFFFFFF0u, 0x00000010u, 1, 1, 0},                // 32 ms across the wrap
    };
    for (const Case& c : cases) {
        uint32_t now = c.now;
        HeadlessPlatform().tickCount = [now] { return now; };
        pfPreviewLoop& loop = filter.GetPreviewLoop();
        loop.RenderStarted(c.start);
        loop.SetChanged(c.changed != 0);
        loop.SetLivePreview(c.live != 0);
        EXPECT_EQ(filter.Progress(0, 1), c.expected) << c.start << " " << c.now;
    }
    EXPECT_EQ(host.abortCalls, 0);  // the host's abort test belongs to the final render
}

TEST_F(ServicesTest, APreviewRenderBegunAtTickZeroIsStillAPreview)
{
    // The tick count wraps to 0 now and then; a render begun then must not
    // pass for the final render and ask the host's abort test.
    filter.GetPreviewLoop().RenderStarted(0);
    host.abortAnswer = true;
    EXPECT_EQ(filter.Progress(0, 1), 0);
    EXPECT_EQ(host.abortCalls, 0);
}

TEST_F(ServicesTest, QuitMessageDuringAPreviewEndsTheRender)
{
    filter.GetPreviewLoop().RenderStarted(5);
    HeadlessPlatform().pumpMessages = [] { return -1; };
    EXPECT_EQ(filter.Progress(0, 1), -1);
}

TEST_F(ServicesTest, HostBuffersAreTrackedAndGivenBack)
{
    void* a = filter.Allocate(1000);
    void* b = filter.Allocate(10);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(host.liveBuffers.size(), 2u);
    EXPECT_EQ(filter.OutstandingHostBuffers(), 2u);
    filter.Free(a);
    filter.Free(b);
    EXPECT_TRUE(host.liveBuffers.empty());
    EXPECT_EQ(filter.OutstandingHostBuffers(), 0u);
}

TEST_F(ServicesTest, RefusedOrUnlockableBuffersGiveNullAndLeaveNothing)
{
    host.refuseBuffers = true;
    EXPECT_EQ(filter.Allocate(100), nullptr);
    host.refuseBuffers = false;
    host.failLock = true;
    EXPECT_EQ(filter.Allocate(100), nullptr);
    EXPECT_TRUE(host.liveBuffers.empty());
    EXPECT_EQ(host.buffersFreed, 1);
    EXPECT_EQ(filter.OutOfMemoryError(), -108);
}

TEST_F(ServicesTest, SizesBeyondAThirtyTwoBitProcessAreRefusedNotWrapped)
{
    EXPECT_EQ(filter.Allocate((uint64_t(1) << 32) + 16), nullptr);
    EXPECT_EQ(filter.Allocate(uint64_t(0x80000000u)), nullptr);
    EXPECT_TRUE(host.liveBuffers.empty());
}

TEST_F(ServicesTest, FreeOfNullOrAForeignPointerDoesNothing)
{
    int local = 0;
    filter.Free(nullptr);
    filter.Free(&local);
    EXPECT_EQ(host.buffersFreed, 0);
}

TEST_F(ServicesTest, WithoutABufferSuiteMemoryComesFromTheHeap)
{
    struct Case {
        int16_t version, count;
        bool dropSpace;
    } cases[] = {{3, 5, false}, {2, 4, false}, {2, 5, true}};
    for (const Case& c : cases) {
        BufferProcs saved = host.buffers;
        host.buffers.bufferProcsVersion = c.version;
        host.buffers.numBufferProcs = c.count;
        if (c.dropSpace)
            host.buffers.spaceProc = nullptr;
        void* p = filter.Allocate(64);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(host.liveBuffers.empty());
        EXPECT_EQ(filter.OutstandingHostBuffers(), 0u);
        // The block goes back to the heap even once the suite is usable again.
        host.buffers = saved;
        filter.Free(p);
        EXPECT_EQ(host.buffersFreed, 0);
    }
}

TEST_F(ServicesTest, HeapBlocksOfEverySizeAreWholeAndGoBack)
{
    host.buffers.numBufferProcs = 0;  // no suite: the plug-in's own heap
    // Around the size from which blocks are asked for in huge pages; the
    // sanitizers see a write past a block or a block that never goes back.
    const uint64_t sizes[] = {0, 1, 4096, (uint64_t(8) << 20) - 1, uint64_t(8) << 20, (uint64_t(9) << 20) + 3};
    for (uint64_t size : sizes) {
        auto* p = static_cast<unsigned char*>(filter.Allocate(size));
        ASSERT_NE(p, nullptr) << size;
        if (size > 0) {
            p[0] = 1;
            p[size - 1] = 2;
        }
        filter.Free(p);
    }
    // A block the plug-in still holds at unload goes back with it.
    EXPECT_NE(filter.Allocate(uint64_t(8) << 20), nullptr);
    EXPECT_EQ(host.buffersFreed, 0);
}

TEST_F(ServicesTest, AHostBufferIsReturnedEvenAfterTheSuiteWentAway)
{
    void* p = filter.Allocate(64);
    ASSERT_EQ(filter.OutstandingHostBuffers(), 1u);
    host.buffers.numBufferProcs = 4;
    filter.Free(p);
    EXPECT_EQ(filter.OutstandingHostBuffers(), 0u);
}

}  // namespace
