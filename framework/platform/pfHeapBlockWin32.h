// Under Windows the plug-in's own blocks come from the C runtime, through a
// seam that lets a test put in a system that runs out of memory.
#ifndef FRAMEWORK_PFHEAPBLOCKWIN32_H
#define FRAMEWORK_PFHEAPBLOCKWIN32_H

#include <cstddef>

struct pfHeapBlockSystem {
    void* (*pfnAllocate)(size_t size);
    void (*pfnFree)(void* p);
};

// Puts in the system that blocks come from and go back to; returns the one
// it replaces. Only while no block is held or kept.
pfHeapBlockSystem pfSetHeapBlockSystem(pfHeapBlockSystem system);

#endif
