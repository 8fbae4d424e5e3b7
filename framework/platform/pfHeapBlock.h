// The plug-in's own memory, used when the host offers no buffer suite.
// Working images of a whole render are large and written once from end to
// end; how such blocks are best obtained differs between systems.
#ifndef FRAMEWORK_PFHEAPBLOCK_H
#define FRAMEWORK_PFHEAPBLOCK_H

#include <cstddef>

// A block of at least one byte; null when there is no memory, even with the
// kept blocks given back.
void* pfAllocateHeapBlock(size_t size);
// Takes back a block of pfAllocateHeapBlock; null is ignored. Where the
// system would otherwise unmap it, a large block may be kept for the next
// request that it fits.
void pfFreeHeapBlock(void* pBlock);
// Gives the kept blocks back to the system, as the plug-in returns to the
// host or is unloaded.
void pfReleaseKeptHeapBlocks();
// How many bytes of blocks are kept.
size_t pfKeptHeapBytes();

#endif
