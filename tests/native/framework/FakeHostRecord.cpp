/*
 * Free functions supply a host's buffer, progress, abort and advance procedures, and each acts on
 * the one FakeHostRecord in s_pCurrent. The constructor sets s_pCurrent and the destructor clears
 * it, so the most recently built record is the one answered for. Progress and abort calls are
 * counted and then passed to optional hooks. Buffers are malloc'd blocks kept in liveBuffers under
 * a made-up identifier, and the destructor frees any still live. The constructor wires these
 * procedures into a record describing a 3-plane, 8-bit RGB image.
 */
#include "FakeHostRecord.h"

FakeHostRecord* FakeHostRecord::s_pCurrent = nullptr;

namespace {

OSErr AdvanceState()
{
    ++FakeHostRecord::s_pCurrent->advanceCalls;
    return FakeHostRecord::s_pCurrent->advanceStatus;
}

void ProgressReport(int32_t done, int32_t total)
{
    FakeHostRecord* h = FakeHostRecord::s_pCurrent;
    ++h->progressCalls;
    if (h->onProgress)
        h->onProgress(done, total);
}

Boolean TestAbort()
{
    FakeHostRecord* h = FakeHostRecord::s_pCurrent;
    ++h->abortCalls;
    // A set onAbort hook decides the answer; abortAnswer is used only when no hook is set.
    return h->onAbort ? h->onAbort() : h->abortAnswer;
}

OSErr AllocateBuffer(int32_t size, BufferID* pID)
{
    FakeHostRecord* h = FakeHostRecord::s_pCurrent;
    if (h->refuseBuffers)
        return memFullErr;
    // The whole pointer width carries the identifier, as in 64-bit hosts.
    *pID = reinterpret_cast<BufferID>((uintptr_t(h->nextBuffer++) << (sizeof(void*) * 4)) | 1u);
    // At least one byte is allocated, so a zero or negative size still gets a block of its own.
    h->liveBuffers[*pID] = std::malloc(size > 0 ? size_t(size) : 1);
    return noErr;
}

void* LockBuffer(BufferID id, Boolean)
{
    FakeHostRecord* h = FakeHostRecord::s_pCurrent;
    // failLock makes every lock return null, whatever the identifier.
    return h->failLock ? nullptr : h->liveBuffers[id];
}

void UnlockBuffer(BufferID)
{
}

void FreeBuffer(BufferID id)
{
    FakeHostRecord* h = FakeHostRecord::s_pCurrent;
    std::free(h->liveBuffers[id]);
    h->liveBuffers.erase(id);
    // The count rises on every call, even for an identifier the map never held.
    ++h->buffersFreed;
}

int32_t BufferSpace()
{
    // A fixed 1 GiB is reported as free space, whatever has been allocated.
    return 1 << 30;
}

}  // namespace

FakeHostRecord::FakeHostRecord()
{
    s_pCurrent = this;
    // A host that offers only the five procedures we call, as some do.
    buffers = BufferProcs{};
    buffers.bufferProcsVersion = kCurrentBufferProcsVersion;
    buffers.numBufferProcs = kBufferProcsCountWeUse;
    buffers.allocateProc = AllocateBuffer;
    buffers.lockProc = LockBuffer;
    buffers.unlockProc = UnlockBuffer;
    buffers.freeProc = FreeBuffer;
    buffers.spaceProc = BufferSpace;
    record.advanceState = AdvanceState;
    record.progressProc = ProgressReport;
    record.abortProc = TestAbort;
    record.bufferProcs = &buffers;
    record.platformData = &platform;
    // The first coordinate becomes filterRect.bottom in the setup tests, so this image is 100 high
    // and 200 wide.
    record.imageSize = Point{100, 200};
    record.planes = 3;
    record.imageMode = plugInModeRGBColor;
    record.depth = 8;
    record.inLayerPlanes = 3;
}

FakeHostRecord::~FakeHostRecord()
{
    for (auto& b : liveBuffers)
        std::free(b.second);
    s_pCurrent = nullptr;
}
