/*
 * Takes the smaller of free address space and free physical memory, capped at INT64_MAX; zero when
 * the query fails.
 */
#include "HostMemory.h"

#include <windows.h>

#include <algorithm>

int64_t ProcessMemoryAvailable()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    const uint64_t n = std::min<uint64_t>(status.ullAvailVirtual, status.ullAvailPhys);
    return int64_t(std::min<uint64_t>(n, uint64_t(INT64_MAX)));
}
