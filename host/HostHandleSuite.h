// The host's handle suite. Handles are in the host's Windows form: a block of
// global memory holding the address of a second global block with the data,
// both locked, so that a plug-in that disposes a handle with the global
// memory functions (when no suite is offered) frees what the host made.
#ifndef HOST_TESTHOST_HOSTHANDLESUITE_H
#define HOST_TESTHOST_HOSTHANDLESUITE_H

#include "HostInterface.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class HostHandleSuite {
public:
    HostHandleSuite() = default;
    ~HostHandleSuite();
    HostHandleSuite(const HostHandleSuite&) = delete;
    HostHandleSuite& operator=(const HostHandleSuite&) = delete;

    void MakeCurrent() { s_pCurrent = this; }
    static HostHandleSuite* Current() { return s_pCurrent; }

    HandleProcs Table() const;

    // The host's own use: make a handle holding the bytes, read one back,
    // dispose one, or forget one that the plug-in disposed without the suite.
    Handle Create(const void* pData, int32_t nSize);
    bool Read(Handle h, std::vector<uint8_t>& lstBytes) const;
    void Dispose(Handle h);
    void Forget(Handle h);
    bool Owns(Handle h) const;

    int32_t Outstanding() const;
    int32_t Misuses() const { return m_nMisuses; }  // unknown handles, unbalanced unlocks
    void ResetCounters() { m_nMisuses = 0; }
    void DisposeAll();

    static Handle HOSTAPI NewProc(int32_t nSize);
    static void HOSTAPI DisposeProc(Handle h);
    static int32_t HOSTAPI GetSizeProc(Handle h);
    static OSErr HOSTAPI SetSizeProc(Handle h, int32_t nNewSize);
    static char* HOSTAPI LockProc(Handle h, Boolean fMoveHigh);
    static void HOSTAPI UnlockProc(Handle h);
    static void HOSTAPI RecoverSpaceProc(int32_t nSize);
    static void HOSTAPI DisposeRegularHandleProc(Handle h);

    // Some hosts answer 0 for the size of every handle they made.
    void SetSizesKnown(bool fKnown) { m_fSizesKnown = fKnown; }

private:
    struct Entry {
        int32_t nSize = 0;
        int32_t nLocks = 0;
    };

    Handle NewLocked(int32_t nSize);
    void FreeLocked(Handle h);

    static HostHandleSuite* s_pCurrent;

    mutable std::recursive_mutex m_mutex;
    std::map<Handle, Entry> m_mapHandles;
    int32_t m_nMisuses = 0;
    bool m_fSizesKnown = true;
};

#endif
