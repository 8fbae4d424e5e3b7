// The plug-in's own memory under Windows: large blocks are kept for the next
// request they fit until the plug-in returns to the host, so that a render
// after the first touches pages it has touched before, and given back when
// the system runs short, so that keeping them never costs a render.
#include "pfHeapBlock.h"
#include "pfHeapBlockWin32.h"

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

// A system with room for a fixed number of bytes, which refuses a request
// that would go beyond it, as a 32-bit process short of addresses does.
class ScarceSystem {
public:
    static constexpr size_t kFront = 16;
    static size_t s_nRoom;
    static size_t s_nHeld;

    static void* Allocate(size_t size)
    {
        if (size > s_nRoom - s_nHeld)
            return nullptr;
        auto* p = static_cast<unsigned char*>(std::malloc(kFront + size));
        if (p == nullptr)
            return nullptr;
        std::memcpy(p, &size, sizeof size);
        s_nHeld += size;
        return p + kFront;
    }

    static void Free(void* pBlock)
    {
        if (pBlock == nullptr)
            return;
        auto* p = static_cast<unsigned char*>(pBlock) - kFront;
        size_t size;
        std::memcpy(&size, p, sizeof size);
        s_nHeld -= size;
        std::free(p);
    }
};
size_t ScarceSystem::s_nRoom = 0;
size_t ScarceSystem::s_nHeld = 0;

class HeapBlockOutOfMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pfReleaseKeptHeapBlocks();
        ScarceSystem::s_nRoom = 10 * kMiB;
        ScarceSystem::s_nHeld = 0;
        m_old = pfSetHeapBlockSystem({ScarceSystem::Allocate, ScarceSystem::Free});
    }
    void TearDown() override
    {
        pfReleaseKeptHeapBlocks();
        pfSetHeapBlockSystem(m_old);
    }

    pfHeapBlockSystem m_old{};
};

TEST_F(HeapBlockOutOfMemoryTest, TheKeptBlocksAreGivenBackBeforeARequestIsRefused)
{
    // Two blocks kept, 8 MiB of the room: a request they do not fit needs
    // their memory.
    void* p = pfAllocateHeapBlock(4 * kMiB);
    void* q = pfAllocateHeapBlock(4 * kMiB);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(q, nullptr);
    pfFreeHeapBlock(p);
    pfFreeHeapBlock(q);
    ASSERT_EQ(pfKeptHeapBytes(), 8 * kMiB);

    void* pLarger = pfAllocateHeapBlock(6 * kMiB);
    ASSERT_NE(pLarger, nullptr);
    EXPECT_EQ(pfKeptHeapBytes(), 0u);
    std::memset(pLarger, 0x5a, 6 * kMiB);

    pfFreeHeapBlock(pLarger);
}

TEST_F(HeapBlockOutOfMemoryTest, ARequestTheKeptBlocksCannotServeStillGetsTheirMemory)
{
    // Too small to be kept, and less than half the kept block.
    for (size_t size : {size_t(1) << 10, kMiB}) {
        SCOPED_TRACE(size);
        void* p = pfAllocateHeapBlock(4 * kMiB);
        ASSERT_NE(p, nullptr);
        pfFreeHeapBlock(p);
        ASSERT_EQ(pfKeptHeapBytes(), 4 * kMiB);
        // The system has nothing left beyond the kept block.
        ScarceSystem::s_nRoom = ScarceSystem::s_nHeld;

        void* q = pfAllocateHeapBlock(size);
        EXPECT_NE(q, nullptr);
        EXPECT_EQ(pfKeptHeapBytes(), 0u);
        pfFreeHeapBlock(q);
        pfReleaseKeptHeapBlocks();
        ScarceSystem::s_nRoom = 10 * kMiB;
    }
}

TEST_F(HeapBlockOutOfMemoryTest, ARequestBeyondTheRoomIsStillRefusedAndNothingIsHeld)
{
    void* p = pfAllocateHeapBlock(4 * kMiB);
    ASSERT_NE(p, nullptr);
    pfFreeHeapBlock(p);
    ASSERT_EQ(pfKeptHeapBytes(), 4 * kMiB);

    EXPECT_EQ(pfAllocateHeapBlock(11 * kMiB), nullptr);
    EXPECT_EQ(pfKeptHeapBytes(), 0u);
    EXPECT_EQ(ScarceSystem::s_nHeld, 0u);
    // Nothing kept, nothing to give back: refused as before.
    EXPECT_EQ(pfAllocateHeapBlock(11 * kMiB), nullptr);
    EXPECT_EQ(ScarceSystem::s_nHeld, 0u);
}

}  // namespace
