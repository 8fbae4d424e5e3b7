// Runs work over rows in bands on a few threads. On these machines the first
// touch of fresh memory costs more than the work itself, and it goes faster
// from several threads at once.
#ifndef HOST_TESTHOST_PARALLELBANDS_H
#define HOST_TESTHOST_PARALLELBANDS_H

#include <algorithm>
#include <cstdint>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

// fn(i) for i in 0..nCount-1, each on a thread of its own (i = 0 on the
// calling one); where no thread can be started, on the calling thread. The
// list of threads never grows once one runs: a failed growth would leave it
// to be destroyed with threads still running.
template <typename Fn>
void OnThreads(int32_t nCount, const Fn& fn)
{
    std::vector<std::thread> lstThreads;
    try {
        lstThreads.reserve(size_t(std::max<int32_t>(0, nCount - 1)));
    } catch (const std::bad_alloc&) {
    }
    for (int32_t i = 1; i < nCount; ++i) {
        if (lstThreads.size() == lstThreads.capacity()) {
            fn(i);
            continue;
        }
        try {
            lstThreads.emplace_back([&fn, i] { fn(i); });
        } catch (const std::system_error&) {
            fn(i);
        } catch (const std::bad_alloc&) {
            fn(i);
        }
    }
    if (nCount > 0)
        fn(0);
    for (std::thread& thread : lstThreads)
        thread.join();
}

// fn(nFirst, nEnd) for bands of rows 0..nRows-1; bands of at least
// nMinRows rows, at most four of them.
template <typename Fn>
void ParallelBands(int32_t nRows, int32_t nMinRows, const Fn& fn)
{
    const int32_t nMost = std::max<int32_t>(1, nRows / std::max<int32_t>(1, nMinRows));
    const int32_t nBands = std::min<int32_t>({nMost, 4, int32_t(std::max(1u, std::thread::hardware_concurrency()))});
    OnThreads(nBands, [&fn, nRows, nBands](int32_t i) {
        fn(int32_t(int64_t(nRows) * i / nBands), int32_t(int64_t(nRows) * (i + 1) / nBands));
    });
}

#endif
