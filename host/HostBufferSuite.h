// The host's buffer suite: memory a plug-in borrows for one render. It
// counts what is handed out so a run can prove that nothing was left behind,
// and can refuse memory or fail a lock on request to drive a plug-in's
// out-of-memory paths. Its space is the host's whole budget for the plug-in:
// the image data of the host's requests comes out of it too.
#ifndef HOST_TESTHOST_HOSTBUFFERSUITE_H
#define HOST_TESTHOST_HOSTBUFFERSUITE_H

#include "HostInterface.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class HostBufferSuite {
public:
    struct Limits {
        int32_t nRefuseAfter = -1;    // grant this many allocations, refuse the rest; -1 never refuses
        int32_t nFailLocksAfter = -1;  // this many locks succeed, later ones give null; -1 never fails
        // Bytes that may be outstanding at once; kProcessSpace: what the
        // process can still hold when the limits are set, less what the
        // host holds back for itself.
        int64_t nSpace = kProcessSpace;
    };
    static constexpr int64_t kProcessSpace = -1;

    HostBufferSuite();
    ~HostBufferSuite();
    HostBufferSuite(const HostBufferSuite&) = delete;
    HostBufferSuite& operator=(const HostBufferSuite&) = delete;

    // The suite's procedures reach the instance made current here.
    void MakeCurrent() { s_pCurrent = this; }
    static HostBufferSuite* Current() { return s_pCurrent; }

    // nHeldBack: bytes the host still needs for itself, left out of the
    // process's space.
    void SetLimits(const Limits& limits, int64_t nHeldBack = 0);
    // As set, with the process's space resolved to bytes.
    const Limits& GetLimits() const { return m_Limits; }
    // The image data of the host's current delivery, and the space left
    // beside the buffers and that data.
    void SetRequestBytes(int64_t nBytes);
    int64_t SpaceLeft() const;
    // The full procedure table; the record gets a copy that may be altered.
    BufferProcs Table() const;

    // Counters since the last ResetCounters.
    int32_t Outstanding() const;  // buffers not freed
    int64_t OutstandingBytes() const;
    int32_t Allocations() const { return m_nAllocations; }  // granted
    int32_t Refusals() const { return m_nRefusals; }
    int32_t LockFailures() const { return m_nLockFailures; }
    int32_t LockedNow() const;  // locks not balanced by an unlock
    int32_t Misuses() const { return m_nMisuses; }  // unknown identifiers, double frees, unbalanced unlocks
    void ResetCounters();
    // Frees whatever is still outstanding (after it has been counted).
    void FreeAll();

    // The procedures themselves, public so that tests can call them directly.
    static OSErr HOSTAPI AllocateProc(int32_t nSize, BufferID* pBufferID);
    static void* HOSTAPI LockProc(BufferID nBufferID, Boolean fMoveHigh);
    static void HOSTAPI UnlockProc(BufferID nBufferID);
    static void HOSTAPI FreeProc(BufferID nBufferID);
    static int32_t HOSTAPI SpaceProc(void);
    static OSErr HOSTAPI ReserveProc(int32_t nSize);
    static OSErr HOSTAPI AllocateProc64(int64_t nSize, BufferID* pBufferID);
    static int64_t HOSTAPI SpaceProc64(void);

private:
    struct Block {
        std::vector<uint8_t> lstBytes;
        int64_t nSize = 0;  // as asked; a block of 0 bytes still gets an address
        int32_t nLocks = 0;
    };

    // Identifiers fill the whole pointer on 64-bit hosts, so a plug-in that
    // kept only 32 bits of one would lose it.
    static BufferID MakeId(uintptr_t n)
    {
        if (sizeof(uintptr_t) == 8)
            n |= uintptr_t(0xB0FEu) << (sizeof(uintptr_t) == 8 ? 48 : 0);
        return reinterpret_cast<BufferID>(n);
    }

    static HostBufferSuite* s_pCurrent;

    mutable std::mutex m_mutex;
    Limits m_Limits;
    std::map<BufferID, Block> m_mapBlocks;
    uintptr_t m_nNextId = 1;
    int64_t m_nBytes = 0;
    int64_t m_nRequestBytes = 0;
    int32_t m_nAllocations = 0;
    int32_t m_nRefusals = 0;
    int32_t m_nLocks = 0;
    int32_t m_nLockFailures = 0;
    int32_t m_nMisuses = 0;
};

#endif
