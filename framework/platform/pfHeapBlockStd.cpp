#include "pfHeapBlock.h"

#include <cstdlib>

#include <sys/mman.h>

namespace {

// A block this large is asked for in huge pages: a render's first pass over
// a fresh working image would otherwise take one page fault per 4 KiB, which
// costs more than the pass itself.
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kHugeBlock = 4 * kHugePage;

}  // namespace

void* pfAllocateHeapBlock(size_t size)
{
    if (size < kHugeBlock)
        return std::malloc(size == 0 ? 1 : size);
    void* p = nullptr;
    if (posix_memalign(&p, kHugePage, size) != 0)
        return nullptr;
#ifdef MADV_HUGEPAGE
    // Only advice: where the system has no huge pages the block still serves.
    madvise(p, size, MADV_HUGEPAGE);
#endif
    return p;
}

void pfFreeHeapBlock(void* pBlock)
{
    std::free(pBlock);
}

// glibc keeps freed blocks itself and hands them out again.
void pfReleaseKeptHeapBlocks() {}

size_t pfKeptHeapBytes()
{
    return 0;
}
