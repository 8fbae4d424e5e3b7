/*
 * Checks each optional host suite before use and wraps its calls. Every wrapper runs the
 * availability test again on each call, so a wrapper given an absent suite returns a failure value
 * or does nothing instead of calling through a null pointer. The script helpers close a descriptor
 * reader or writer and pass the descriptor handle between host and plug-in. They dispose the old
 * handle through the handle suite or, without that suite, through the platform fall-back.
 */
#include "HostSuites.h"

#include <cstddef>

namespace {

// Versions compare as signed 16-bit numbers, counts as unsigned ones.
bool VersionAndCount(int16_t version, int16_t wanted, int16_t count, uint16_t minimum)
{
    // Example: a count of -1 reads as 65535 and so passes any minimum, while the version must
    // match exactly.
    return version == wanted && uint16_t(count) >= minimum;
}

}  // namespace

bool BufferSuiteAvailable(const BufferProcs* p)
{
    return p != nullptr && VersionAndCount(p->bufferProcsVersion, kCurrentBufferProcsVersion, p->numBufferProcs,
                                             kBufferProcsCountWeUse) &&
           p->allocateProc && p->lockProc && p->unlockProc && p->freeProc && p->spaceProc;
}

OSErr AllocateHostBuffer(const BufferProcs* p, int32_t size, BufferID* pBufferID)
{
    *pBufferID = 0;
    // The id is cleared first so that a caller sees 0 when the suite is absent and memFullErr is
    // returned.
    if (!BufferSuiteAvailable(p))
        return memFullErr;
    return p->allocateProc(size, pBufferID);
}

void* LockHostBuffer(const BufferProcs* p, BufferID bufferID, Boolean moveHigh)
{
    return BufferSuiteAvailable(p) ? p->lockProc(bufferID, moveHigh) : nullptr;
}

void UnlockHostBuffer(const BufferProcs* p, BufferID bufferID)
{
    if (BufferSuiteAvailable(p))
        p->unlockProc(bufferID);
}

void FreeHostBuffer(const BufferProcs* p, BufferID bufferID)
{
    if (BufferSuiteAvailable(p))
        p->freeProc(bufferID);
}

bool HandleSuiteAvailable(const HandleProcs* p)
{
    return p != nullptr && VersionAndCount(p->handleProcsVersion, kCurrentHandleProcsVersion, p->numHandleProcs,
                                             kHandleProcsCountWeUse) &&
           p->newProc && p->disposeProc && p->getSizeProc && p->setSizeProc;
}

void DisposeHostHandle(const HandleProcs* p, Handle h)
{
    if (HandleSuiteAvailable(p))
        p->disposeProc(h);
    else
        DisposeHandleFallback(h);
}

bool DescriptorSuiteAvailable(const PIDescriptorParameters* p)
{
    if (p == nullptr || p->descriptorParametersVersion != kCurrentDescriptorParametersVersion)
        return false;
    const ReadDescriptorProcs* r = p->readDescriptorProcs;
    const WriteDescriptorProcs* w = p->writeDescriptorProcs;
    if (r == nullptr || w == nullptr)
        return false;
    // The reader must report at least 18 procedures, and each of the 18 tested below must be
    // non-null.
    if (!VersionAndCount(r->readDescriptorProcsVersion, kCurrentReadDescriptorProcsVersion, r->numReadDescriptorProcs,
                         18))
        return false;
    if (!(r->openReadDescriptorProc && r->closeReadDescriptorProc && r->getKeyProc && r->getIntegerProc &&
          r->getFloatProc && r->getUnitFloatProc && r->getBooleanProc && r->getTextProc && r->getAliasProc &&
          r->getEnumeratedProc && r->getClassProc && r->getSimpleReferenceProc && r->getObjectProc &&
          r->getCountProc && r->getStringProc && r->getPinnedIntegerProc && r->getPinnedFloatProc &&
          r->getPinnedUnitFloatProc))
        return false;
    if (!VersionAndCount(w->writeDescriptorProcsVersion, kCurrentWriteDescriptorProcsVersion,
                         w->numWriteDescriptorProcs, 16))
        return false;
    // Only the write procedures that are actually called need to be there;
    // a null one would otherwise be called blindly.
    return w->openWriteDescriptorProc && w->closeWriteDescriptorProc && w->putIntegerProc && w->putFloatProc &&
           w->putBooleanProc;
}

bool ScriptDialogRequested(const PIDescriptorParameters* p)
{
    // True only when the host asks for the dialog; a null block counts as no request.
    return p != nullptr && p->playInfo == plugInDialogDisplay;
}

OSErr CloseScriptReader(PIDescriptorParameters* p, const HandleProcs* pHandleProcs, PIReadDescriptor* pToken)
{
    // Precondition: the descriptor suite is available and pToken is open. The close status is
    // returned, but the descriptor handle is disposed and both it and the token are nulled in any
    // case, so neither field is left pointing at something already released.
    OSErr status = p->readDescriptorProcs->closeReadDescriptorProc(*pToken);
    DisposeHostHandle(pHandleProcs, p->descriptor);
    p->descriptor = nullptr;
    *pToken = nullptr;
    return status;
}

OSErr CloseScriptWriter(PIDescriptorParameters* p, const HandleProcs* pHandleProcs, PIWriteDescriptor* pToken)
{
    // Any descriptor the host passed in is disposed before the writer's new handle takes its place
    // in p->descriptor.
    if (p->descriptor != nullptr) {
        DisposeHostHandle(pHandleProcs, p->descriptor);
        p->descriptor = nullptr;
    }
    PIDescriptorHandle newDescriptor = nullptr;
    p->writeDescriptorProcs->closeWriteDescriptorProc(*pToken, &newDescriptor);
    p->descriptor = newDescriptor;
    p->recordInfo = plugInDialogDontDisplay;  // the dialog is optional when the action replays
    *pToken = nullptr;
    return noErr;
}
