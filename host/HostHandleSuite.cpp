/*
 * Implements the handle suite on Windows global memory. Each handle is a locked global block that
 * holds the address of a second locked global block containing the data. A map keyed by handle
 * records each handle's size and lock count, and a recursive mutex guards that map. The static
 * procedures act on whichever suite MakeCurrent last chose. When no suite is current they return
 * null, 0 or paramErr. Lookups that find no handle, and unbalanced unlocks, raise the misuse
 * count.
 */
#include "HostHandleSuite.h"

#include "HostMemory.h"

#include <windows.h>

#include <cstring>

// Stays null until MakeCurrent runs, and every procedure checks it first.
HostHandleSuite* HostHandleSuite::s_pCurrent = nullptr;

namespace {

// Returned for a missing current suite, an unknown handle or a negative size.
constexpr OSErr paramErr = -50;

// Allocates a zero-filled moveable block and locks it for good, so the pointer stays valid until
// FreeGlobalBlock. If the lock fails, the block is freed so nothing leaks, and null comes back.
void* GlobalBlock(SIZE_T nSize)
{
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nSize);
    if (!hBlock)
        return nullptr;
    void* p = GlobalLock(hBlock);
    if (!p)
        GlobalFree(hBlock);
    return p;
}

// Recovers the block from its locked pointer, then undoes the single lock taken by GlobalBlock
// before freeing it. Null is ignored.
void FreeGlobalBlock(void* p)
{
    if (!p)
        return;
    HGLOBAL hBlock = GlobalHandle(p);
    if (hBlock) {
        GlobalUnlock(hBlock);
        GlobalFree(hBlock);
    }
}

}  // namespace

// Clears s_pCurrent only when it names this suite, so another current suite is left in place.
HostHandleSuite::~HostHandleSuite()
{
    DisposeAll();
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

HandleProcs HostHandleSuite::Table() const
{
    HandleProcs procs{};
    procs.handleProcsVersion = kCurrentHandleProcsVersion;
    procs.numHandleProcs = kCurrentHandleProcsCount;
    procs.newProc = &NewProc;
    procs.disposeProc = &DisposeProc;
    procs.getSizeProc = &GetSizeProc;
    procs.setSizeProc = &SetSizeProc;
    procs.lockProc = &LockProc;
    procs.unlockProc = &UnlockProc;
    procs.recoverSpaceProc = &RecoverSpaceProc;
    procs.disposeRegularHandleProc = &DisposeRegularHandleProc;
    return procs;
}

// The caller holds the mutex. A size of 0 still gets a 1-byte data block so the master pointer is
// never null, while the entry records 0: nSize 0 gives a 1-byte block and the entry {0, 0}.
Handle HostHandleSuite::NewLocked(int32_t nSize)
{
    if (nSize < 0)
        return nullptr;
    void** pMaster = static_cast<void**>(GlobalBlock(sizeof(void*)));
    if (!pMaster)
        return nullptr;
    void* pData = GlobalBlock(SIZE_T(nSize > 0 ? nSize : 1));
    if (!pData) {
        FreeGlobalBlock(pMaster);
        return nullptr;
    }
    *pMaster = pData;
    Handle h = reinterpret_cast<Handle>(pMaster);
    // A handle that the plug-in freed through the global memory functions
    // may have left its address to this one: the entry is replaced.
    const bool fListed = OrWhenMemoryFull(false, [this, h, nSize] {
        m_mapHandles[h] = Entry{nSize, 0};
        return true;
    });
    // If the entry could not be recorded, both blocks are freed, so no handle exists that the map
    // does not know.
    if (!fListed) {
        FreeGlobalBlock(pData);
        FreeGlobalBlock(pMaster);
        return nullptr;
    }
    return h;
}

// The caller holds the mutex and h is listed. The data pointer is read through the master block
// before the master block itself is freed.
void HostHandleSuite::FreeLocked(Handle h)
{
    void** pMaster = reinterpret_cast<void**>(h);
    FreeGlobalBlock(*pMaster);
    FreeGlobalBlock(pMaster);
    m_mapHandles.erase(h);
}

// Without pData, or with a size of 0, the data stays zero-filled: a null pData with size 10 gives
// ten zero bytes.
Handle HostHandleSuite::Create(const void* pData, int32_t nSize)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Handle h = NewLocked(nSize);
    if (h && nSize > 0 && pData)
        std::memcpy(*reinterpret_cast<void**>(h), pData, size_t(nSize));
    return h;
}

// Copies the recorded size whatever SetSizesKnown says. For an unknown handle it returns false and
// leaves lstBytes untouched.
bool HostHandleSuite::Read(Handle h, std::vector<uint8_t>& lstBytes) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_mapHandles.find(h);
    if (it == m_mapHandles.end())
        return false;
    const uint8_t* p = *reinterpret_cast<uint8_t* const*>(h);
    lstBytes.assign(p, p + it->second.nSize);
    return true;
}

// Unlike DisposeProc, an unknown handle is ignored without counting a misuse.
void HostHandleSuite::Dispose(Handle h)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_mapHandles.count(h))
        FreeLocked(h);
}

// Drops the entry without freeing any memory, so Outstanding stops counting the handle.
void HostHandleSuite::Forget(Handle h)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_mapHandles.erase(h);
}

bool HostHandleSuite::Owns(Handle h) const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_mapHandles.count(h) != 0;
}

int32_t HostHandleSuite::Outstanding() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return int32_t(m_mapHandles.size());
}

void HostHandleSuite::DisposeAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // FreeLocked erases the entry, so begin() reaches a new handle on each pass.
    while (!m_mapHandles.empty())
        FreeLocked(m_mapHandles.begin()->first);
}

Handle HOSTAPI HostHandleSuite::NewProc(int32_t nSize)
{
    HostHandleSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    return pSelf->NewLocked(nSize);
}

void HOSTAPI HostHandleSuite::DisposeProc(Handle h)
{
    HostHandleSuite* pSelf = s_pCurrent;
    // A null handle is ignored without counting a misuse, but an unknown non-null handle is
    // counted.
    if (!pSelf || !h)
        return;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    if (!pSelf->m_mapHandles.count(h)) {
        ++pSelf->m_nMisuses;
        return;
    }
    pSelf->FreeLocked(h);
}

int32_t HOSTAPI HostHandleSuite::GetSizeProc(Handle h)
{
    HostHandleSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    auto it = pSelf->m_mapHandles.find(h);
    if (it == pSelf->m_mapHandles.end()) {
        ++pSelf->m_nMisuses;
        return 0;
    }
    // With sizes unknown, listed handles answer 0. Unknown handles are still counted as misuses.
    return pSelf->m_fSizesKnown ? it->second.nSize : 0;
}

OSErr HOSTAPI HostHandleSuite::SetSizeProc(Handle h, int32_t nNewSize)
{
    HostHandleSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return paramErr;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    auto it = pSelf->m_mapHandles.find(h);
    if (it == pSelf->m_mapHandles.end()) {
        ++pSelf->m_nMisuses;
        return paramErr;
    }
    // Refused without counting a misuse, because the handle itself is valid.
    if (nNewSize < 0)
        return paramErr;
    // The master pointer is what stays put; the data may move, as it does in
    // any host whose handles can grow.
    void* pData = GlobalBlock(SIZE_T(nNewSize > 0 ? nNewSize : 1));
    if (!pData)
        return memFullErr;
    void** pMaster = reinterpret_cast<void**>(h);
    std::memcpy(pData, *pMaster, size_t(nNewSize < it->second.nSize ? nNewSize : it->second.nSize));
    FreeGlobalBlock(*pMaster);
    *pMaster = pData;
    it->second.nSize = nNewSize;
    return noErr;
}

// fMoveHigh is ignored. The data block is already locked, so the count only pairs locks with
// unlocks.
char* HOSTAPI HostHandleSuite::LockProc(Handle h, Boolean)
{
    HostHandleSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    auto it = pSelf->m_mapHandles.find(h);
    if (it == pSelf->m_mapHandles.end()) {
        ++pSelf->m_nMisuses;
        return nullptr;
    }
    ++it->second.nLocks;
    return *reinterpret_cast<char**>(h);
}

void HOSTAPI HostHandleSuite::UnlockProc(Handle h)
{
    HostHandleSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    auto it = pSelf->m_mapHandles.find(h);
    // The count never drops below 0; an extra unlock counts as a misuse instead.
    if (it == pSelf->m_mapHandles.end() || it->second.nLocks == 0) {
        ++pSelf->m_nMisuses;
        return;
    }
    --it->second.nLocks;
}

void HOSTAPI HostHandleSuite::RecoverSpaceProc(int32_t) {}

// Takes the same path as DisposeProc, including its misuse counting.
void HOSTAPI HostHandleSuite::DisposeRegularHandleProc(Handle h)
{
    DisposeProc(h);
}
