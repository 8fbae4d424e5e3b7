/*
 * Implements the plain host: a capped heap, a single processor, and a parallel loop run in order
 * on the caller's thread.
 */
#include "VelmoraHost.h"

#include <cstdlib>
#include <utility>

VelmoraHost::VelmoraHost(std::string strName, int32_t nMajor, int32_t nMinor, int32_t nRevision,
                         std::string strDescription)
    : name(std::move(strName)), major(nMajor), minor(nMinor), revision(nRevision),
      description(std::move(strDescription))
{
}

VelmoraHost::~VelmoraHost() = default;

int32_t VelmoraHost::Progress(int32_t, int32_t)
{
    return NoError();
}

void* VelmoraHost::Allocate(uint64_t size)
{
    if (size > kMaxAllocation)
        return nullptr;
    // A zero size asks malloc for one byte, so a successful call gives a non-null block.
    return std::malloc(size == 0 ? 1 : static_cast<size_t>(size));
}

void VelmoraHost::Free(void* pointer)
{
    std::free(pointer);
}

int32_t VelmoraHost::GetProcessorCount(int32_t* count)
{
    *count = 1;
    return NoError();
}

int32_t VelmoraHost::RunParallel(int32_t count, void* context, ParallelTask task)
{
    int32_t status = NoError();
    for (int32_t i = 0; i < count; ++i) {
        // Every task runs here, so isCallingThread is 1. The first status other than NoError stops
        // the loop and is returned, and a count of zero returns NoError.
        status = task(context, i, count, 1);
        if (status != NoError())
            break;
    }
    return status;
}

int32_t VelmoraHost::NoError() const
{
    return 0;
}

int32_t VelmoraHost::OutOfMemoryError() const
{
    return 1;
}

bool VelmoraHost::Stopping() const
{
    return false;
}
