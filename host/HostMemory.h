// What the test host may hold, and how its procedures stay alive when memory
// runs out: a plug-in calls them, and no exception may unwind through the
// plug-in's frames.
#ifndef HOST_TESTHOST_HOSTMEMORY_H
#define HOST_TESTHOST_HOSTMEMORY_H

#include <cstdint>
#include <new>
#include <stdexcept>

// Bytes this process can still hold: its free address space, and no more
// than the machine's free memory. A 32-bit process runs out of addresses
// long before the machine runs out of memory; a 64-bit one has far more
// addresses than memory, and memory promised beyond what the machine has is
// not refused but ends the process when it is touched.
int64_t ProcessMemoryAvailable();

// fn(), or fallback when an allocation in it fails.
template <typename T, typename Fn>
T OrWhenMemoryFull(T fallback, const Fn& fn) noexcept
{
    try {
        return fn();
    } catch (const std::bad_alloc&) {
        return fallback;
    } catch (const std::length_error&) {
        return fallback;
    }
}

#endif
