#include "pfHeapBlock.h"

#include <cstdlib>

// Large pages need a privilege that a plug-in cannot count on; the hosts
// that matter offer their buffer suite anyway.
void* pfAllocateHeapBlock(size_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}

void pfFreeHeapBlock(void* pBlock)
{
    std::free(pBlock);
}
