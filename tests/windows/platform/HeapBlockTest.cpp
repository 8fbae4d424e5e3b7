// The plug-in's own memory under Windows: large blocks are kept for the next
// request they fit until the plug-in returns to the host, so that a render
// after the first touches pages it has touched before.
#include "pfHeapBlock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMiB = size_t(1) << 20;
// The smallest block that is kept.
constexpr size_t kLarge = size_t(256) << 10;

class HeapBlockTest : public ::testing::Test {
protected:
    void SetUp() override { pfReleaseKeptHeapBlocks(); }
    void TearDown() override { pfReleaseKeptHeapBlocks(); }
};

TEST_F(HeapBlockTest, ALargeBlockFreedServesTheNextRequestItFits)
{
    void* p = pfAllocateHeapBlock(3 * kMiB);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0x5a, 3 * kMiB);
    pfFreeHeapBlock(p);
    EXPECT_EQ(pfKeptHeapBytes(), 3 * kMiB);

    // A request for the same size or a little less takes it back.
    void* q = pfAllocateHeapBlock(3 * kMiB - 100);
    EXPECT_EQ(q, p);
    EXPECT_EQ(pfKeptHeapBytes(), 0u);
    // The whole request is usable.
    std::memset(q, 0, 3 * kMiB - 100);
    pfFreeHeapBlock(q);

    // One larger, or less than half of it, does not.
    void* pLarger = pfAllocateHeapBlock(3 * kMiB + 1);
    EXPECT_NE(pLarger, p);
    void* pHalf = pfAllocateHeapBlock(3 * kMiB / 2 - 1);
    EXPECT_NE(pHalf, p);
    EXPECT_EQ(pfKeptHeapBytes(), 3 * kMiB);
    pfFreeHeapBlock(pLarger);
    pfFreeHeapBlock(pHalf);
}

TEST_F(HeapBlockTest, SmallBlocksAreNotKeptAndTheKeptOnesAreBounded)
{
    void* pSmall = pfAllocateHeapBlock(kLarge - 1);
    ASSERT_NE(pSmall, nullptr);
    pfFreeHeapBlock(pSmall);
    EXPECT_EQ(pfKeptHeapBytes(), 0u);

    // Eight blocks of 20 MiB: the kept ones stay within 128 MiB.
    std::vector<void*> blocks;
    for (int i = 0; i < 8; ++i) {
        blocks.push_back(pfAllocateHeapBlock(20 * kMiB));
        ASSERT_NE(blocks.back(), nullptr);
    }
    for (void* p : blocks)
        pfFreeHeapBlock(p);
    EXPECT_EQ(pfKeptHeapBytes(), 6 * 20 * kMiB);

    // Nine of the smallest kept blocks: at most eight are kept, with what is
    // there.
    pfReleaseKeptHeapBlocks();
    blocks.clear();
    for (int i = 0; i < 9; ++i)
        blocks.push_back(pfAllocateHeapBlock(kLarge));
    for (void* p : blocks)
        pfFreeHeapBlock(p);
    EXPECT_EQ(pfKeptHeapBytes(), 8 * kLarge);

    pfReleaseKeptHeapBlocks();
    EXPECT_EQ(pfKeptHeapBytes(), 0u);
    pfFreeHeapBlock(nullptr);
}

TEST_F(HeapBlockTest, ARequestBeyondTheAddressSpaceIsRefused)
{
    EXPECT_EQ(pfAllocateHeapBlock(SIZE_MAX), nullptr);
    EXPECT_EQ(pfAllocateHeapBlock(SIZE_MAX - 8), nullptr);
    EXPECT_EQ(pfKeptHeapBytes(), 0u);
}

}  // namespace
