#include "pfHeapBlock.h"
#include "pfHeapBlockWin32.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>

// Large pages need a privilege that a plug-in cannot count on; the hosts
// that matter offer their buffer suite anyway.
//
// The Windows heap gives a large block back to the system as soon as it is
// freed, so that the next render's first touch of every page of its working
// images takes a page fault again (glibc keeps such blocks and hands them
// out again). A preview renders again at every change in the dialog, so
// large blocks are kept, within a bound, for the next request they fit,
// until the plug-in returns to the host. Where the system then runs short,
// the kept blocks are given back before a request is refused: they may be
// just what it lacks (a 32-bit host without a buffer suite).

namespace {

// What comes before each block: its size and whether it may be kept. Its
// size keeps the block on the heap's alignment.
struct alignas(16) BlockHeader {
    size_t nSize;
    size_t nLarge;
};

constexpr size_t kLargeBlock = size_t(256) << 10;
constexpr int kKeptBlocks = 8;
constexpr size_t kKeptBytes = size_t(128) << 20;

pfHeapBlockSystem g_system = {std::malloc, std::free};

// Constant-initialised and never destroyed, so that it serves whatever
// static object frees a block at unload; the plug-in releases it then.
class KeptBlocks {
public:
    // A kept block that holds size bytes without wasting more than as many
    // again, taken off the list; null where none does.
    BlockHeader* Take(size_t size)
    {
        AcquireSRWLockExclusive(&m_lock);
        int nBest = -1;
        for (int i = 0; i < m_nKept; ++i) {
            const size_t nHeld = m_apKept[i]->nSize;
            if (nHeld >= size && nHeld / 2 <= size && (nBest < 0 || nHeld < m_apKept[nBest]->nSize))
                nBest = i;
        }
        BlockHeader* pBlock = nullptr;
        if (nBest >= 0) {
            pBlock = m_apKept[nBest];
            m_nBytes -= pBlock->nSize;
            m_apKept[nBest] = m_apKept[--m_nKept];
        }
        ReleaseSRWLockExclusive(&m_lock);
        return pBlock;
    }

    // Whether the block was kept; where not, the caller frees it.
    bool Keep(BlockHeader* pBlock)
    {
        AcquireSRWLockExclusive(&m_lock);
        const bool bKept = m_nKept < kKeptBlocks && pBlock->nSize <= kKeptBytes - m_nBytes;
        if (bKept) {
            m_apKept[m_nKept++] = pBlock;
            m_nBytes += pBlock->nSize;
        }
        ReleaseSRWLockExclusive(&m_lock);
        return bKept;
    }

    // Whether any block was given back.
    bool ReleaseAll()
    {
        AcquireSRWLockExclusive(&m_lock);
        const bool bAny = m_nKept > 0;
        for (int i = 0; i < m_nKept; ++i)
            g_system.pfnFree(m_apKept[i]);
        m_nKept = 0;
        m_nBytes = 0;
        ReleaseSRWLockExclusive(&m_lock);
        return bAny;
    }

    size_t Bytes()
    {
        AcquireSRWLockShared(&m_lock);
        const size_t nBytes = m_nBytes;
        ReleaseSRWLockShared(&m_lock);
        return nBytes;
    }

private:
    SRWLOCK m_lock = SRWLOCK_INIT;
    BlockHeader* m_apKept[kKeptBlocks] = {};
    int m_nKept = 0;
    size_t m_nBytes = 0;
};

KeptBlocks g_kept;

}  // namespace

void* pfAllocateHeapBlock(size_t size)
{
    if (size == 0)
        size = 1;
    if (size > SIZE_MAX - sizeof(BlockHeader))
        return nullptr;
    BlockHeader* pBlock = size >= kLargeBlock ? g_kept.Take(size) : nullptr;
    if (pBlock == nullptr) {
        const size_t nBytes = sizeof(BlockHeader) + size;
        pBlock = static_cast<BlockHeader*>(g_system.pfnAllocate(nBytes));
        if (pBlock == nullptr && g_kept.ReleaseAll())
            pBlock = static_cast<BlockHeader*>(g_system.pfnAllocate(nBytes));
        if (pBlock == nullptr)
            return nullptr;
        pBlock->nSize = size;
        pBlock->nLarge = size >= kLargeBlock ? 1 : 0;
    }
    return pBlock + 1;
}

void pfFreeHeapBlock(void* p)
{
    if (p == nullptr)
        return;
    BlockHeader* pBlock = static_cast<BlockHeader*>(p) - 1;
    if (pBlock->nLarge != 0 && g_kept.Keep(pBlock))
        return;
    g_system.pfnFree(pBlock);
}

void pfReleaseKeptHeapBlocks()
{
    g_kept.ReleaseAll();
}

size_t pfKeptHeapBytes()
{
    return g_kept.Bytes();
}

pfHeapBlockSystem pfSetHeapBlockSystem(pfHeapBlockSystem system)
{
    const pfHeapBlockSystem old = g_system;
    g_system = system;
    return old;
}
