// Tests of the host's optional suites and thin wrappers around them. A suite
// that is missing, of another version or short of a procedure counts as
// absent, and every caller has a fall-back for that case.
#ifndef FRAMEWORK_HOSTSUITES_H
#define FRAMEWORK_HOSTSUITES_H

#include "HostInterface.h"

bool BufferSuiteAvailable(const BufferProcs* pProcs);
OSErr AllocateHostBuffer(const BufferProcs* pProcs, int32_t size, BufferID* pBufferID);
void* LockHostBuffer(const BufferProcs* pProcs, BufferID bufferID, Boolean moveHigh);
void UnlockHostBuffer(const BufferProcs* pProcs, BufferID bufferID);
void FreeHostBuffer(const BufferProcs* pProcs, BufferID bufferID);

bool HandleSuiteAvailable(const HandleProcs* pProcs);
void DisposeHostHandle(const HandleProcs* pProcs, Handle h);
// Disposes a handle in the host's Windows form without the handle suite.
void DisposeHandleFallback(Handle h);

bool DescriptorSuiteAvailable(const PIDescriptorParameters* pParameters);
bool ScriptDialogRequested(const PIDescriptorParameters* pParameters);
OSErr CloseScriptReader(PIDescriptorParameters* pParameters, const HandleProcs* pHandleProcs,
                        PIReadDescriptor* pToken);
OSErr CloseScriptWriter(PIDescriptorParameters* pParameters, const HandleProcs* pHandleProcs,
                        PIWriteDescriptor* pToken);

#endif
