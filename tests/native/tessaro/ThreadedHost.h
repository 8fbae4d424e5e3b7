// A host for the Tessaro tests whose parallel loop runs on real threads, so
// that jobs really do add into shared cells at the same time.
#ifndef TESTS_TESSARO_THREADEDHOST_H
#define TESTS_TESSARO_THREADEDHOST_H

#include "VelmoraHost.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// Runs a parallel loop's jobs on the calling thread and nThreads - 1 more,
// each thread taking the next index; like the plug-in driver, only a failure
// on the calling thread stops the loop. Keeps account of memory and progress.
class ThreadedHost : public VelmoraHost {
public:
    explicit ThreadedHost(int32_t nThreads = 1) : VelmoraHost("Test", 1, 0, 0, ""), m_nThreads(nThreads) {}

    int32_t GetProcessorCount(int32_t* count) override
    {
        *count = m_nThreads;
        return NoError();
    }

    int32_t RunParallel(int32_t count, void* context, ParallelTask task) override
    {
        std::atomic<int32_t> next{0};
        std::atomic<bool> stop{false};
        auto work = [&](int32_t isCallingThread) {
            int32_t status = NoError();
            while (!stop) {
                const int32_t index = next++;
                if (index >= count)
                    break;
                const int32_t result = task(context, index, count, isCallingThread);
                if (isCallingThread && result != NoError()) {
                    stop = true;
                    status = result;
                }
            }
            return status;
        };
        std::vector<std::thread> workers;
        for (int32_t i = 1; i < std::min(m_nThreads, count); ++i)
            workers.emplace_back([&] { work(0); });
        const int32_t status = work(1);
        for (std::thread& worker : workers)
            worker.join();
        return status;
    }

    int32_t Progress(int32_t done, int32_t total) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lstProgress.emplace_back(done, total);
        if (m_nCancelAtCall >= 0 && static_cast<int32_t>(m_lstProgress.size()) > m_nCancelAtCall)
            return kCancelled;
        return NoError();
    }

    void* Allocate(uint64_t size) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_nAllocations;
        if (m_bFailAllocation)
            return nullptr;
        void* p = VelmoraHost::Allocate(size);
        if (p != nullptr) {
            m_mapBlocks[p] = size;
            m_nBytesInUse += size;
            m_nPeakBytes = std::max(m_nPeakBytes, m_nBytesInUse);
        }
        return p;
    }

    void Free(void* pointer) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_mapBlocks.find(pointer);
        if (it == m_mapBlocks.end()) {
            ++m_nUnknownFrees;
            return;
        }
        m_nBytesInUse -= it->second;
        m_mapBlocks.erase(it);
        VelmoraHost::Free(pointer);
    }

    int32_t OutOfMemoryError() const override { return -108; }

    static constexpr int32_t kCancelled = -128;

    int32_t m_nThreads;
    // Progress returns kCancelled from this (0-based) call on; -1 never.
    int32_t m_nCancelAtCall = -1;
    bool m_bFailAllocation = false;
    std::vector<std::pair<int32_t, int32_t>> m_lstProgress;
    int32_t m_nAllocations = 0;
    int32_t m_nUnknownFrees = 0;
    uint64_t m_nBytesInUse = 0;
    uint64_t m_nPeakBytes = 0;
    size_t OutstandingBlocks() const { return m_mapBlocks.size(); }

private:
    std::mutex m_mutex;
    std::map<void*, uint64_t> m_mapBlocks;
};

#endif
