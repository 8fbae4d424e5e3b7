// A fake host whose descriptor suites keep what a plug-in writes and hand
// back what a test lays out, and whose handle suite counts what is given
// back, wired into a filter record: for the scripting tests of the
// parameters and of every plug-in.
#ifndef TESTS_FAKESCRIPTINGHOST_H
#define TESTS_FAKESCRIPTINGHOST_H

#include "HostInterface.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace fakescripting {

// One descriptor entry: its key and type, its value in the field matching the type, and getStatus,
// which the Get call returns after writing the value, so a test can make a read fail once a value
// was delivered.
struct Item {
    DescriptorKeyID key;
    DescType type;
    double fValue;
    int32_t nValue;
    bool bValue;
    OSErr getStatus;
};

// The three builders leave the other value fields zero and getStatus noErr.
inline Item FloatItem(DescriptorKeyID key, double v)
{
    return Item{key, typeFloat, v, 0, false, noErr};
}
inline Item IntItem(DescriptorKeyID key, int32_t v)
{
    return Item{key, typeInteger, 0.0, v, false, noErr};
}
inline Item BoolItem(DescriptorKeyID key, bool v)
{
    return Item{key, typeBoolean, 0.0, 0, v, noErr};
}

// A descriptor handle of the fake host points at one of these.
struct FakeDescriptor {
    // GetKey hands these out in this order.
    std::vector<Item> lstItems;
};

// Everything the suites record or refuse lives here, one host per ScriptingRecord.
struct FakeHost {
    std::vector<std::unique_ptr<FakeDescriptor>> lstDescriptors;
    // Every key list passed to OpenRead, appended across opens and kept even when the read is
    // refused.
    std::vector<DescriptorKeyID> lstOfferedKeys;
    // The current write's items; OpenWrite clears it and CloseWrite copies it.
    std::vector<Item> lstPuts;
    std::vector<Handle> lstDisposed;
    // With these false, OpenRead or OpenWrite returns null without opening.
    bool bGiveReadToken = true;
    bool bGiveWriteToken = true;
    int nReadsClosed = 0;
    // The reader's state: the descriptor and the current item.
    FakeDescriptor* pReading = nullptr;
    // Counts items given out: item nNext - 1 is current, and 0 means GetKey has not been called
    // since the open.
    size_t nNext = 0;

    // The handle is the address of a descriptor the host owns until it is destroyed; unique_ptr
    // keeps that address fixed while the vector grows.
    Handle NewDescriptor(std::vector<Item> lstItems)
    {
        lstDescriptors.push_back(std::make_unique<FakeDescriptor>(FakeDescriptor{std::move(lstItems)}));
        return reinterpret_cast<Handle>(lstDescriptors.back().get());
    }
};

// The suite functions get no context, so they reach the host only through this; it is null outside
// a ScriptingRecord's life, so only one record may live at a time.
inline FakeHost* g_pHost = nullptr;

// Only their addresses are used, as two distinct non-null tokens.
inline int s_nReadToken;
inline int s_nWriteToken;

// The item the last GetKey returned, or null before the first GetKey or outside a read.
inline const Item* Current()
{
    if (g_pHost->pReading == nullptr || g_pHost->nNext == 0)
        return nullptr;
    return &g_pHost->pReading->lstItems[g_pHost->nNext - 1];
}

// Reads keys up to a 0 terminator, so keys must not be null, and records them before deciding
// whether to refuse; an open restarts at the first item.
inline PIReadDescriptor HOSTAPI OpenRead(PIDescriptorHandle descriptor, DescriptorKeyID* keys)
{
    for (DescriptorKeyID* k = keys; *k != 0; ++k)
        g_pHost->lstOfferedKeys.push_back(*k);
    if (!g_pHost->bGiveReadToken)
        return nullptr;
    g_pHost->pReading = reinterpret_cast<FakeDescriptor*>(descriptor);
    g_pHost->nNext = 0;
    return reinterpret_cast<PIReadDescriptor>(&s_nReadToken);
}
// After a close every getter fails, since the reader is cleared.
inline OSErr HOSTAPI CloseRead(PIReadDescriptor)
{
    ++g_pHost->nReadsClosed;
    g_pHost->pReading = nullptr;
    return noErr;
}
// Advances one item per call and reports no flags; returns false at the end or with no read open.
inline Boolean HOSTAPI GetKey(PIReadDescriptor, DescriptorKeyID* key, DescType* type, int32_t* flags)
{
    FakeDescriptor* d = g_pHost->pReading;
    if (d == nullptr || g_pHost->nNext >= d->lstItems.size())
        return false;
    const Item& item = d->lstItems[g_pHost->nNext++];
    *key = item.key;
    *type = item.type;
    *flags = 0;
    return true;
}
// A missing item or a type mismatch returns the error without writing v; otherwise v is written
// and getStatus returned, and GetFloat and GetBoolean follow the same rule.
inline OSErr HOSTAPI GetInteger(PIReadDescriptor, int32_t* v)
{
    const Item* item = Current();
    if (item == nullptr || item->type != typeInteger)
        return -1703;
    *v = item->nValue;
    return item->getStatus;
}
inline OSErr HOSTAPI GetFloat(PIReadDescriptor, double* v)
{
    const Item* item = Current();
    if (item == nullptr || item->type != typeFloat)
        return -1703;
    *v = item->fValue;
    return item->getStatus;
}
inline OSErr HOSTAPI GetBoolean(PIReadDescriptor, Boolean* v)
{
    const Item* item = Current();
    if (item == nullptr || item->type != typeBoolean)
        return -1703;
    *v = item->bValue ? 1 : 0;
    return item->getStatus;
}
// The getters from here on fail with -1 and write nothing.
inline OSErr HOSTAPI GetUnitFloat(PIReadDescriptor, DescType*, double*)
{
    return -1;
}
inline OSErr HOSTAPI GetHandle(PIReadDescriptor, Handle*)
{
    return -1;
}
inline OSErr HOSTAPI GetType(PIReadDescriptor, DescType*)
{
    return -1;
}
inline OSErr HOSTAPI GetSimpleReference(PIReadDescriptor, void*)
{
    return -1;
}
inline OSErr HOSTAPI GetObject(PIReadDescriptor, DescType*, PIDescriptorHandle*)
{
    return -1;
}
inline OSErr HOSTAPI GetCount(PIReadDescriptor, uint32_t*)
{
    return -1;
}
inline OSErr HOSTAPI GetString(PIReadDescriptor, unsigned char*)
{
    return -1;
}
inline OSErr HOSTAPI GetPinnedInteger(PIReadDescriptor, int32_t, int32_t, int32_t*)
{
    return -1;
}
inline OSErr HOSTAPI GetPinnedFloat(PIReadDescriptor, const double*, const double*, double*)
{
    return -1;
}
inline OSErr HOSTAPI GetPinnedUnitFloat(PIReadDescriptor, const double*, const double*, DescType*, double*)
{
    return -1;
}

// A refused open leaves lstPuts as it was; an accepted one drops earlier puts.
inline PIWriteDescriptor HOSTAPI OpenWrite()
{
    if (!g_pHost->bGiveWriteToken)
        return nullptr;
    g_pHost->lstPuts.clear();
    return reinterpret_cast<PIWriteDescriptor>(&s_nWriteToken);
}
// Copies the puts into a fresh descriptor, so a test can feed what a plug-in wrote back into
// OpenRead.
inline OSErr HOSTAPI CloseWrite(PIWriteDescriptor, PIDescriptorHandle* newDescriptor)
{
    *newDescriptor = g_pHost->NewDescriptor(g_pHost->lstPuts);
    return noErr;
}
inline OSErr HOSTAPI PutInteger(PIWriteDescriptor, DescriptorKeyID key, int32_t v)
{
    g_pHost->lstPuts.push_back(IntItem(key, v));
    return noErr;
}
inline OSErr HOSTAPI PutFloat(PIWriteDescriptor, DescriptorKeyID key, const double* v)
{
    g_pHost->lstPuts.push_back(FloatItem(key, *v));
    return noErr;
}
inline OSErr HOSTAPI PutBoolean(PIWriteDescriptor, DescriptorKeyID key, Boolean v)
{
    g_pHost->lstPuts.push_back(BoolItem(key, v != 0));
    return noErr;
}

// Only records the handle; the descriptor stays owned by the host.
inline void HOSTAPI DisposeHandle(Handle h)
{
    g_pHost->lstDisposed.push_back(h);
}
inline Handle HOSTAPI NewHandle(int32_t)
{
    return nullptr;
}
inline int32_t HOSTAPI GetHandleSize(Handle)
{
    return 0;
}
inline OSErr HOSTAPI SetHandleSize(Handle, int32_t)
{
    return -1;
}

// Filled by position in suite order; GetHandle and GetType each take two consecutive slots.
inline ReadDescriptorProcs MakeReadProcs()
{
    return ReadDescriptorProcs{kCurrentReadDescriptorProcsVersion,
                               kCurrentReadDescriptorProcsCount,
                               OpenRead,
                               CloseRead,
                               GetKey,
                               GetInteger,
                               GetFloat,
                               GetUnitFloat,
                               GetBoolean,
                               GetHandle,
                               GetHandle,
                               GetType,
                               GetType,
                               GetSimpleReference,
                               GetObject,
                               GetCount,
                               GetString,
                               GetPinnedInteger,
                               GetPinnedFloat,
                               GetPinnedUnitFloat};
}

// Zero-filled first, so every put other than integer, float and boolean is null.
inline WriteDescriptorProcs MakeWriteProcs()
{
    WriteDescriptorProcs w{};
    w.writeDescriptorProcsVersion = kCurrentWriteDescriptorProcsVersion;
    w.numWriteDescriptorProcs = kCurrentWriteDescriptorProcsCount;
    w.openWriteDescriptorProc = OpenWrite;
    w.closeWriteDescriptorProc = CloseWrite;
    w.putIntegerProc = PutInteger;
    w.putFloatProc = PutFloat;
    w.putBooleanProc = PutBoolean;
    return w;
}

// The fake host's suites in a record, the host itself made current.
struct ScriptingRecord {
    // Members are built in declaration order, so readProcs and writeProcs exist before descriptor
    // takes their addresses.
    ScriptingRecord()
        : readProcs(MakeReadProcs()), writeProcs(MakeWriteProcs()),
          handleProcs{kCurrentHandleProcsVersion,
                      kCurrentHandleProcsCount,
                      NewHandle,
                      DisposeHandle,
                      GetHandleSize,
                      SetHandleSize,
                      nullptr,
                      nullptr,
                      nullptr,
                      nullptr},
          descriptor{kCurrentDescriptorParametersVersion, plugInDialogDontDisplay, 0, nullptr, &writeProcs, &readProcs}
    {
        g_pHost = &host;
        // Reset to zeros, then given only the descriptor and handle suites.
        record = FilterRecord{};
        record.descriptorParameters = &descriptor;
        record.handleProcs = &handleProcs;
    }
    ~ScriptingRecord() { g_pHost = nullptr; }
    // Not copyable: descriptor and record hold addresses of this object's members, and g_pHost
    // points at its host.
    ScriptingRecord(const ScriptingRecord&) = delete;
    ScriptingRecord& operator=(const ScriptingRecord&) = delete;

    FakeHost host;
    ReadDescriptorProcs readProcs;
    WriteDescriptorProcs writeProcs;
    HandleProcs handleProcs;
    PIDescriptorParameters descriptor;
    FilterRecord record;
};

}  // namespace fakescripting

#endif
