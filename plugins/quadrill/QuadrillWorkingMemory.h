// The working memory of one blur run: blocks from the host's services, all
// given back when the run ends, on every exit, in the order they were taken.
#ifndef PLUGINS_QUADRILL_QUADRILLWORKINGMEMORY_H
#define PLUGINS_QUADRILL_QUADRILLWORKINGMEMORY_H

#include "VelmoraHost.h"

#include <cstdint>

class QuadrillWorkingMemory {
public:
    static constexpr int kMaxBlocks = 8;

    explicit QuadrillWorkingMemory(VelmoraHost* pHost) : m_pHost(pHost) {}
    ~QuadrillWorkingMemory()
    {
        for (int i = 0; i < m_nBlocks; ++i)
            m_pHost->Free(m_apBlocks[i]);
    }
    QuadrillWorkingMemory(const QuadrillWorkingMemory&) = delete;
    QuadrillWorkingMemory& operator=(const QuadrillWorkingMemory&) = delete;

    // A block of nBytes, or null; a failed request is remembered, so one
    // test after all requests tells whether the run can go on.
    template <class V>
    V* Take(uint64_t nBytes)
    {
        void* p = m_nBlocks < kMaxBlocks ? m_pHost->Allocate(nBytes) : nullptr;
        if (p == nullptr)
            m_bMissing = true;
        if (m_nBlocks < kMaxBlocks)
            m_apBlocks[m_nBlocks++] = p;
        return static_cast<V*>(p);
    }
    bool AllObtained() const { return !m_bMissing; }

private:
    VelmoraHost* m_pHost;
    void* m_apBlocks[kMaxBlocks] = {};
    int m_nBlocks = 0;
    bool m_bMissing = false;
};

// A byte count of count elements of nElementBytes, in 64 bits; a count below
// zero is none.
inline uint64_t QuadrillBytes(int64_t nCount, uint64_t nElementBytes)
{
    return nCount <= 0 ? 0 : static_cast<uint64_t>(nCount) * nElementBytes;
}

#endif
