// The services through which effect code reaches its host: progress with
// cancellation, memory, processors and a parallel loop over numbered tasks.
// This plain form runs everything on the caller's thread with the heap, so
// effects can be run and tested without any host at all.
#ifndef FRAMEWORK_VELMORAHOST_H
#define FRAMEWORK_VELMORAHOST_H

#include <cstdint>
#include <string>

// One numbered piece of a parallel loop. isCallingThread is 1 only on the
// thread that called RunParallel: only that thread may report progress.
typedef int32_t (*ParallelTask)(void* context, int32_t index, int32_t count, int32_t isCallingThread);

class VelmoraHost {
public:
    VelmoraHost(std::string name, int32_t major, int32_t minor, int32_t revision, std::string description);
    virtual ~VelmoraHost();

    virtual int32_t Progress(int32_t done, int32_t total);
    // Sizes are 64-bit so that callers never wrap a product of image sides;
    // anything a 32-bit process cannot address is refused.
    virtual void* Allocate(uint64_t size);
    virtual void Free(void* pointer);
    virtual int32_t GetProcessorCount(int32_t* count);
    virtual int32_t RunParallel(int32_t count, void* context, ParallelTask task);
    virtual int32_t NoError() const;
    virtual int32_t OutOfMemoryError() const;
    // True once the host has answered a progress report with a stop (a
    // cancel) during the current parallel loop. A long task on a worker,
    // which may not ask the host itself, may end early then: the loop
    // returns the stop and no result of it is used.
    virtual bool Stopping() const;

    std::string GetName() const { return name; }
    std::string GetDescription() const { return description; }

    // Largest block that Allocate hands out: what a 32-bit process can address.
    static constexpr uint64_t kMaxAllocation = 0x7FFFFFFFu;

protected:
    std::string name;
    int32_t major;
    int32_t minor;
    int32_t revision;
    std::string description;
};

#endif
