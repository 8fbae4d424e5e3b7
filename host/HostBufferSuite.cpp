/*
 * Implements the plug-in buffer procedures on top of a map from identifiers to byte vectors,
 * keeping the counters a test reads afterwards. The procedures are static and reach the instance
 * set by MakeCurrent through s_pCurrent; every one returns a failure or zero when no instance is
 * current. One mutex guards the map, the limits and all counters. Allocation is refused when the
 * refusal count or the byte budget is reached, and that budget is shared with the host's own
 * request bytes.
 */
#include "HostBufferSuite.h"

#include "HostMemory.h"

#include <algorithm>
#include <climits>

HostBufferSuite* HostBufferSuite::s_pCurrent = nullptr;

namespace {
constexpr OSErr paramErr = -50;
}

HostBufferSuite::HostBufferSuite()
{
    // The process's free memory is measured when the suite is built; SetLimits measures it again.
    SetLimits(Limits());
}

HostBufferSuite::~HostBufferSuite()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

// Only a negative nSpace is resolved. The result is never below 0, even when nHeldBack is larger
// than the memory available.
void HostBufferSuite::SetLimits(const Limits& limits, int64_t nHeldBack)
{
    Limits resolved = limits;
    if (resolved.nSpace < 0)
        resolved.nSpace = std::max<int64_t>(0, ProcessMemoryAvailable() - nHeldBack);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_Limits = resolved;
}

void HostBufferSuite::SetRequestBytes(int64_t nBytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nRequestBytes = nBytes;
}

int64_t HostBufferSuite::SpaceLeft() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Never negative, because request bytes can push the sum past the budget.
    return std::max<int64_t>(0, m_Limits.nSpace - m_nBytes - m_nRequestBytes);
}

BufferProcs HostBufferSuite::Table() const
{
    BufferProcs procs{};
    procs.bufferProcsVersion = kCurrentBufferProcsVersion;
    procs.numBufferProcs = kCurrentBufferProcsCount;
    procs.allocateProc = &AllocateProc;
    procs.lockProc = &LockProc;
    procs.unlockProc = &UnlockProc;
    procs.freeProc = &FreeProc;
    procs.spaceProc = &SpaceProc;
    procs.reserveProc = &ReserveProc;
    procs.allocateProc64 = &AllocateProc64;
    procs.spaceProc64 = &SpaceProc64;
    return procs;
}

int32_t HostBufferSuite::Outstanding() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int32_t(m_mapBlocks.size());
}

int64_t HostBufferSuite::OutstandingBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nBytes;
}

int32_t HostBufferSuite::LockedNow() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int32_t n = 0;
    for (const auto& entry : m_mapBlocks)
        n += entry.second.nLocks;
    return n;
}

void HostBufferSuite::ResetCounters()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Outstanding blocks and their bytes are not reset here; FreeAll drops those.
    m_nAllocations = m_nRefusals = m_nLocks = m_nLockFailures = m_nMisuses = 0;
}

void HostBufferSuite::FreeAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mapBlocks.clear();
    m_nBytes = 0;
}

// The 32-bit entry point shares the 64-bit path, so both obey the same limits and counters.
OSErr HOSTAPI HostBufferSuite::AllocateProc(int32_t nSize, BufferID* pBufferID)
{
    return AllocateProc64(nSize, pBufferID);
}

OSErr HOSTAPI HostBufferSuite::ReserveProc(int32_t)
{
    return noErr;
}

OSErr HOSTAPI HostBufferSuite::AllocateProc64(int64_t nSize, BufferID* pBufferID)
{
    HostBufferSuite* pSelf = s_pCurrent;
    if (!pSelf || !pBufferID)
        return paramErr;
    std::lock_guard<std::mutex> lock(pSelf->m_mutex);
    *pBufferID = 0;
    if (nSize < 0) {
        ++pSelf->m_nMisuses;
        return paramErr;
    }
    // nRefuseAfter counts granted allocations, so with 2 the third call is refused. The space test
    // counts request bytes too: with nSpace 1000, 600 bytes held and 300 requested, a 200-byte
    // call is refused.
    if ((pSelf->m_Limits.nRefuseAfter >= 0 && pSelf->m_nAllocations >= pSelf->m_Limits.nRefuseAfter) ||
        pSelf->m_nBytes + pSelf->m_nRequestBytes + nSize > pSelf->m_Limits.nSpace) {
        ++pSelf->m_nRefusals;
        return memFullErr;
    }
    // The counter advances even when the block then cannot be made, so an identifier is never
    // reused.
    const BufferID nId = MakeId(pSelf->m_nNextId++);
    const bool fGranted = OrWhenMemoryFull(false, [pSelf, nSize, nId] {
        if (uint64_t(nSize) > SIZE_MAX - 1)
            return false;
        Block block;
        block.nSize = nSize;
        // A 0-byte block still gets one byte, so locking it returns a real address.
        block.lstBytes.assign(size_t(nSize > 0 ? nSize : 1), 0);
        pSelf->m_mapBlocks.emplace(nId, std::move(block));
        return true;
    });
    if (!fGranted) {
        ++pSelf->m_nRefusals;
        return memFullErr;
    }
    pSelf->m_nBytes += nSize;
    ++pSelf->m_nAllocations;
    *pBufferID = nId;
    return noErr;
}

void* HOSTAPI HostBufferSuite::LockProc(BufferID nBufferID, Boolean)
{
    HostBufferSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return nullptr;
    std::lock_guard<std::mutex> lock(pSelf->m_mutex);
    auto it = pSelf->m_mapBlocks.find(nBufferID);
    if (it == pSelf->m_mapBlocks.end()) {
        ++pSelf->m_nMisuses;
        return nullptr;
    }
    // nFailLocksAfter counts every successful lock since the last reset, not the locks still held.
    if (pSelf->m_Limits.nFailLocksAfter >= 0 && pSelf->m_nLocks >= pSelf->m_Limits.nFailLocksAfter) {
        ++pSelf->m_nLockFailures;
        return nullptr;
    }
    ++pSelf->m_nLocks;
    ++it->second.nLocks;
    return it->second.lstBytes.data();
}

void HOSTAPI HostBufferSuite::UnlockProc(BufferID nBufferID)
{
    HostBufferSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return;
    std::lock_guard<std::mutex> lock(pSelf->m_mutex);
    auto it = pSelf->m_mapBlocks.find(nBufferID);
    // An unknown identifier and an unlock beyond the lock count are both counted as misuse and
    // change nothing.
    if (it == pSelf->m_mapBlocks.end() || it->second.nLocks == 0) {
        ++pSelf->m_nMisuses;
        return;
    }
    --it->second.nLocks;
}

void HOSTAPI HostBufferSuite::FreeProc(BufferID nBufferID)
{
    HostBufferSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return;
    std::lock_guard<std::mutex> lock(pSelf->m_mutex);
    auto it = pSelf->m_mapBlocks.find(nBufferID);
    // A second free of the same identifier finds no entry and is counted as misuse.
    if (it == pSelf->m_mapBlocks.end()) {
        ++pSelf->m_nMisuses;
        return;
    }
    pSelf->m_nBytes -= it->second.nSize;
    pSelf->m_mapBlocks.erase(it);
}

int32_t HOSTAPI HostBufferSuite::SpaceProc(void)
{
    int64_t n = SpaceProc64();
    // Clamped so that a 64-bit budget reads as the largest 32-bit value rather than wrapping.
    return int32_t(n > INT32_MAX ? INT32_MAX : n);
}

int64_t HOSTAPI HostBufferSuite::SpaceProc64(void)
{
    HostBufferSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return 0;
    return pSelf->SpaceLeft();
}
