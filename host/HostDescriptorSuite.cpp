/*
 * Serves the plug-in read and write descriptor procedures from DescriptorItem lists, and counts
 * each open, close, value, type mismatch and misuse for tests. A read token is a ReadState
 * pointer: its items are unpacked from the descriptor handle, GetKeyProc advances a cursor, and
 * each get procedure reads the item GetKeyProc last returned. A write token is a WriteState
 * collecting items; closing it packs them into a new handle through m_Handles. Tokens are valid
 * only while they are in m_setReads or m_setWrites, and all state sits behind one recursive mutex
 * reached through s_pCurrent.
 */
#include "HostDescriptorSuite.h"

#include "HostHandleSuite.h"
#include "HostMemory.h"

#include <memory>
#include <type_traits>

HostDescriptorSuite* HostDescriptorSuite::s_pCurrent = nullptr;

namespace {

constexpr OSErr paramErr = -50;
constexpr OSErr wrongTypeErr = -1703;  // the item is not of the type asked for
constexpr OSErr eofErr = -39;          // the item's value ends early
// A key array without its closing 0 would make us read forever.
constexpr size_t kMaxRequestedKeys = 4096;

// Integers, flags, enumerated values and classes: one type each, the value
// in nValue. A flag reads as 0 or 1 whatever number a recorded file holds.
template <typename T>
auto TakeWhole(DescType nType, T* pValue)
{
    return [nType, pValue](const DescriptorItem& item) {
        if (item.nType != nType)
            return false;
        // Any nonzero stored number reads as 1, so a hand-edited "bool 5" cannot hand the plug-in
        // a 5.
        if constexpr (std::is_same_v<T, Boolean>)
            *pValue = item.nValue ? 1 : 0;
        else
            *pValue = T(item.nValue);
        return true;
    };
}

// A missing bound leaves that side open.
OSErr PinFloat(OSErr nErr, const double* pMin, const double* pMax, double* pValue)
{
    if (nErr == noErr) {
        if (pMin && *pValue < *pMin)
            *pValue = *pMin;
        if (pMax && *pValue > *pMax)
            *pValue = *pMax;
    }
    return nErr;
}

}  // namespace

HostDescriptorSuite::~HostDescriptorSuite()
{
    // Deletes any states still open, so tokens a plug-in kept become invalid and are counted as
    // misuse if used.
    CloseAll();
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

ReadDescriptorProcs HostDescriptorSuite::ReadTable() const
{
    ReadDescriptorProcs procs{};
    procs.readDescriptorProcsVersion = kCurrentReadDescriptorProcsVersion;
    procs.numReadDescriptorProcs = kCurrentReadDescriptorProcsCount;
    procs.openReadDescriptorProc = &OpenReadProc;
    procs.closeReadDescriptorProc = &CloseReadProc;
    procs.getKeyProc = &GetKeyProc;
    procs.getIntegerProc = &GetIntegerProc;
    procs.getFloatProc = &GetFloatProc;
    procs.getUnitFloatProc = &GetUnitFloatProc;
    procs.getBooleanProc = &GetBooleanProc;
    procs.getTextProc = &GetTextProc;
    procs.getAliasProc = &GetAliasProc;
    procs.getEnumeratedProc = &GetEnumeratedProc;
    procs.getClassProc = &GetClassProc;
    procs.getSimpleReferenceProc = &GetSimpleReferenceProc;
    procs.getObjectProc = &GetObjectProc;
    procs.getCountProc = &GetCountProc;
    procs.getStringProc = &GetStringProc;
    procs.getPinnedIntegerProc = &GetPinnedIntegerProc;
    procs.getPinnedFloatProc = &GetPinnedFloatProc;
    procs.getPinnedUnitFloatProc = &GetPinnedUnitFloatProc;
    return procs;
}

WriteDescriptorProcs HostDescriptorSuite::WriteTable() const
{
    WriteDescriptorProcs procs{};
    procs.writeDescriptorProcsVersion = kCurrentWriteDescriptorProcsVersion;
    procs.numWriteDescriptorProcs = kCurrentWriteDescriptorProcsCount;
    procs.openWriteDescriptorProc = &OpenWriteProc;
    procs.closeWriteDescriptorProc = &CloseWriteProc;
    procs.putIntegerProc = &PutIntegerProc;
    procs.putFloatProc = &PutFloatProc;
    procs.putUnitFloatProc = &PutUnitFloatProc;
    procs.putBooleanProc = &PutBooleanProc;
    procs.putTextProc = &PutTextProc;
    procs.putAliasProc = &PutAliasProc;
    procs.putEnumeratedProc = &PutEnumeratedProc;
    procs.putClassProc = &PutClassProc;
    procs.putSimpleReferenceProc = &PutSimpleReferenceProc;
    procs.putObjectProc = &PutObjectProc;
    procs.putCountProc = &PutCountProc;
    procs.putStringProc = &PutStringProc;
    procs.putScopedClassProc = &PutScopedClassProc;
    procs.putScopedObjectProc = &PutScopedObjectProc;
    return procs;
}

Handle HostDescriptorSuite::MakeDescriptor(const std::vector<DescriptorItem>& lstItems)
{
    std::vector<uint8_t> lstBytes = DescriptorFile::Pack(lstItems);
    // The packed size is passed as int32_t.
    return m_Handles.Create(lstBytes.data(), int32_t(lstBytes.size()));
}

bool HostDescriptorSuite::ReadDescriptor(Handle hDescriptor, std::vector<DescriptorItem>& lstItems) const
{
    std::vector<uint8_t> lstBytes;
    // Fails if the handle cannot be read or its length is not a multiple of 28 bytes.
    return m_Handles.Read(hDescriptor, lstBytes) && DescriptorFile::Unpack(lstBytes, lstItems);
}

int32_t HostDescriptorSuite::OpenTokens() const
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return int32_t(m_setReads.size() + m_setWrites.size());
}

void HostDescriptorSuite::ResetCounters()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Also forgets the requested keys and the last written handle; it does not dispose that
    // handle.
    m_Counters = Counters();
    m_lstRequestedKeys.clear();
    m_hLastWritten = nullptr;
}

void HostDescriptorSuite::CloseAll()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (ReadState* p : m_setReads)
        delete p;
    for (WriteState* p : m_setWrites)
        delete p;
    m_setReads.clear();
    m_setWrites.clear();
}

HostDescriptorSuite::ReadState* HostDescriptorSuite::FindRead(PIReadDescriptor token)
{
    // The token is looked up in the set before it is dereferenced, so a closed or invented token
    // is counted as misuse and never read.
    ReadState* p = reinterpret_cast<ReadState*>(token);
    if (!m_setReads.count(p)) {
        ++m_Counters.nMisuses;
        return nullptr;
    }
    return p;
}

HostDescriptorSuite::WriteState* HostDescriptorSuite::FindWrite(PIWriteDescriptor token)
{
    WriteState* p = reinterpret_cast<WriteState*>(token);
    if (!m_setWrites.count(p)) {
        ++m_Counters.nMisuses;
        return nullptr;
    }
    return p;
}

const DescriptorItem* HostDescriptorSuite::Current(ReadState* pState)
{
    if (!pState)
        return nullptr;
    // A cursor of 0 means GetKeyProc has not yet returned an item, so there is nothing to read.
    if (pState->nNext == 0) {
        ++m_Counters.nMisuses;
        return nullptr;
    }
    return &pState->lstItems[pState->nNext - 1];
}

OSErr HostDescriptorSuite::Unsupported()
{
    // Counts the attempt only when a suite is current; the caller gets paramErr either way.
    if (HostDescriptorSuite* pSelf = s_pCurrent) {
        std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
        ++pSelf->m_Counters.nMisuses;
    }
    return paramErr;
}

// ---- Reading ---------------------------------------------------------------

PIReadDescriptor HOSTAPI HostDescriptorSuite::OpenReadProc(PIDescriptorHandle hDescriptor, DescriptorKeyID* pKeys)
{
    HostDescriptorSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    return OrWhenMemoryFull<PIReadDescriptor>(nullptr, [pSelf, hDescriptor, pKeys]() -> PIReadDescriptor {
        pSelf->m_lstRequestedKeys.clear();
        // The requested keys are recorded even when there is no descriptor, so a test can see what
        // a plug-in asked for on a first run.
        for (size_t i = 0; pKeys && pKeys[i] != 0 && i < kMaxRequestedKeys; ++i)
            pSelf->m_lstRequestedKeys.push_back(pKeys[i]);
        // A null descriptor is the normal case of nothing recorded, so it is not counted as
        // misuse.
        if (!hDescriptor)
            return nullptr;
        std::unique_ptr<ReadState> pState(new ReadState);
        if (!pSelf->ReadDescriptor(hDescriptor, pState->lstItems)) {
            ++pSelf->m_Counters.nMisuses;
            return nullptr;
        }
        pSelf->m_setReads.insert(pState.get());
        ++pSelf->m_Counters.nReadOpens;
        return reinterpret_cast<PIReadDescriptor>(pState.release());
    });
}

OSErr HOSTAPI HostDescriptorSuite::CloseReadProc(PIReadDescriptor token)
{
    HostDescriptorSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return paramErr;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    ReadState* pState = pSelf->FindRead(token);
    if (!pState)
        return paramErr;
    pSelf->m_setReads.erase(pState);
    delete pState;
    ++pSelf->m_Counters.nReadCloses;
    return noErr;
}

Boolean HOSTAPI HostDescriptorSuite::GetKeyProc(PIReadDescriptor token, DescriptorKeyID* pKey, DescType* pType,
                                                int32_t* pFlags)
{
    HostDescriptorSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return false;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    ReadState* pState = pSelf->FindRead(token);
    // Returns false at the end of the list, which ends a plug-in's key loop.
    if (!pState || pState->nNext >= pState->lstItems.size())
        return false;
    // The cursor moves before the get procedures read, so they see the item just returned.
    const DescriptorItem& item = pState->lstItems[pState->nNext++];
    if (pKey)
        *pKey = item.nKey;
    if (pType)
        *pType = item.nType;
    if (pFlags)
        *pFlags = 0;
    return true;
}

template <typename T, typename Take>
OSErr HostDescriptorSuite::Get(PIReadDescriptor token, T* pValue, Take fnTake)
{
    HostDescriptorSuite* pSelf = s_pCurrent;
    if (!pSelf || !pValue)
        return paramErr;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    const DescriptorItem* pItem = pSelf->Current(pSelf->FindRead(token));
    if (!pItem)
        return paramErr;
    // A truncated item fails with eofErr before its type is checked, so even a get of the wrong
    // type reports the cut value.
    if (pItem->fTruncated) {
        ++pSelf->m_Counters.nTruncatedValues;
        return eofErr;
    }
    if (!fnTake(*pItem)) {
        ++pSelf->m_Counters.nTypeMismatches;
        return wrongTypeErr;
    }
    ++pSelf->m_Counters.nValuesRead;
    return noErr;
}

OSErr HOSTAPI HostDescriptorSuite::GetIntegerProc(PIReadDescriptor token, int32_t* pValue)
{
    return Get(token, pValue, TakeWhole(typeInteger, pValue));
}

OSErr HOSTAPI HostDescriptorSuite::GetFloatProc(PIReadDescriptor token, double* pValue)
{
    // A unit float also reads here, without its unit.
    return Get(token, pValue, [=](const DescriptorItem& item) {
        // An integer item reads as a float, as numbers do in a script.
        if (item.nType == typeFloat || item.nType == typeUnitFloat)
            *pValue = item.fValue;
        else if (item.nType == typeInteger)
            *pValue = item.nValue;
        else
            return false;
        return true;
    });
}

OSErr HOSTAPI HostDescriptorSuite::GetUnitFloatProc(PIReadDescriptor token, DescType* pUnit, double* pValue)
{
    // A plain float reads here with unit 0. An integer item is refused, unlike in GetFloatProc.
    return Get(token, pValue, [=](const DescriptorItem& item) {
        if (item.nType != typeUnitFloat && item.nType != typeFloat)
            return false;
        if (pUnit)
            *pUnit = item.nType == typeUnitFloat ? item.nUnit : 0;
        *pValue = item.fValue;
        return true;
    });
}

OSErr HOSTAPI HostDescriptorSuite::GetBooleanProc(PIReadDescriptor token, Boolean* pValue)
{
    return Get(token, pValue, TakeWhole(typeBoolean, pValue));
}

OSErr HOSTAPI HostDescriptorSuite::GetEnumeratedProc(PIReadDescriptor token, DescType* pValue)
{
    return Get(token, pValue, TakeWhole(typeEnumerated, pValue));
}

OSErr HOSTAPI HostDescriptorSuite::GetClassProc(PIReadDescriptor token, DescType* pValue)
{
    return Get(token, pValue, TakeWhole(typeType, pValue));
}

OSErr HOSTAPI HostDescriptorSuite::GetPinnedIntegerProc(PIReadDescriptor token, int32_t nMin, int32_t nMax,
                                                        int32_t* pValue)
{
    // A failed read leaves *pValue untouched by the pin.
    OSErr nErr = GetIntegerProc(token, pValue);
    // Bounds given in reverse order are ignored. With 0 and 10, 12 becomes 10 and -3 becomes 0.
    if (nErr == noErr && nMin <= nMax)
        *pValue = *pValue < nMin ? nMin : *pValue > nMax ? nMax : *pValue;
    return nErr;
}

OSErr HOSTAPI HostDescriptorSuite::GetPinnedFloatProc(PIReadDescriptor token, const double* pMin,
                                                      const double* pMax, double* pValue)
{
    // Uses GetFloatProc, so an integer item is also pinned as a float here.
    return PinFloat(GetFloatProc(token, pValue), pMin, pMax, pValue);
}

OSErr HOSTAPI HostDescriptorSuite::GetPinnedUnitFloatProc(PIReadDescriptor token, const double* pMin,
                                                          const double* pMax, DescType* pUnit, double* pValue)
{
    return PinFloat(GetUnitFloatProc(token, pUnit, pValue), pMin, pMax, pValue);
}

// The test host records numbers, flags and codes only; the other item kinds
// are refused, and the refusal is counted so that a test sees the attempt.
OSErr HOSTAPI HostDescriptorSuite::GetTextProc(PIReadDescriptor, Handle*) { return Unsupported(); }
// Refused procedures leave the cursor where it is and return paramErr.
OSErr HOSTAPI HostDescriptorSuite::GetAliasProc(PIReadDescriptor, Handle*) { return Unsupported(); }
OSErr HOSTAPI HostDescriptorSuite::GetSimpleReferenceProc(PIReadDescriptor, void*) { return Unsupported(); }
OSErr HOSTAPI HostDescriptorSuite::GetObjectProc(PIReadDescriptor, DescType*, PIDescriptorHandle*)
{
    return Unsupported();
}
OSErr HOSTAPI HostDescriptorSuite::GetCountProc(PIReadDescriptor, uint32_t*) { return Unsupported(); }
OSErr HOSTAPI HostDescriptorSuite::GetStringProc(PIReadDescriptor, unsigned char*) { return Unsupported(); }

// ---- Writing ---------------------------------------------------------------

PIWriteDescriptor HOSTAPI HostDescriptorSuite::OpenWriteProc(void)
{
    HostDescriptorSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return nullptr;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    // The new state is owned by the unique_ptr until it is in the set, so a failure in between
    // does not leak it.
    return OrWhenMemoryFull<PIWriteDescriptor>(nullptr, [pSelf] {
        std::unique_ptr<WriteState> pState(new WriteState);
        pSelf->m_setWrites.insert(pState.get());
        ++pSelf->m_Counters.nWriteOpens;
        return reinterpret_cast<PIWriteDescriptor>(pState.release());
    });
}

OSErr HOSTAPI HostDescriptorSuite::CloseWriteProc(PIWriteDescriptor token, PIDescriptorHandle* pNewDescriptor)
{
    HostDescriptorSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return paramErr;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    WriteState* pState = pSelf->FindWrite(token);
    if (!pState)
        return paramErr;
    // The items are packed before the state is deleted, because the lambda reads pState->lstItems.
    Handle hDescriptor =
        OrWhenMemoryFull<Handle>(nullptr, [pSelf, pState] { return pSelf->MakeDescriptor(pState->lstItems); });
    // The token is closed even when packing fails, so a plug-in does not have to close it a second
    // time after memFullErr.
    pSelf->m_setWrites.erase(pState);
    delete pState;
    ++pSelf->m_Counters.nWriteCloses;
    if (!hDescriptor)
        return memFullErr;
    pSelf->m_hLastWritten = hDescriptor;
    // With no place to return it, the new handle is disposed at once.
    if (pNewDescriptor)
        *pNewDescriptor = hDescriptor;
    else
        pSelf->m_Handles.Dispose(hDescriptor);
    return noErr;
}

OSErr HostDescriptorSuite::Put(PIWriteDescriptor token, const DescriptorItem& item)
{
    HostDescriptorSuite* pSelf = s_pCurrent;
    if (!pSelf)
        return paramErr;
    std::lock_guard<std::recursive_mutex> lock(pSelf->m_mutex);
    WriteState* pState = pSelf->FindWrite(token);
    if (!pState)
        return paramErr;
    // The item is appended only when the whole push succeeds; otherwise the token's list is
    // unchanged and memFullErr is returned.
    if (!OrWhenMemoryFull(false, [pState, &item] {
            pState->lstItems.push_back(item);
            return true;
        }))
        return memFullErr;
    ++pSelf->m_Counters.nValuesWritten;
    return noErr;
}

OSErr HOSTAPI HostDescriptorSuite::PutIntegerProc(PIWriteDescriptor token, DescriptorKeyID nKey, int32_t nValue)
{
    return Put(token, DescriptorItem::Integer(nKey, nValue));
}

OSErr HOSTAPI HostDescriptorSuite::PutFloatProc(PIWriteDescriptor token, DescriptorKeyID nKey, const double* pValue)
{
    // A null value pointer is counted as misuse and returns paramErr.
    if (!pValue)
        return Unsupported();
    return Put(token, DescriptorItem::Float(nKey, *pValue));
}

OSErr HOSTAPI HostDescriptorSuite::PutUnitFloatProc(PIWriteDescriptor token, DescriptorKeyID nKey, DescType nUnit,
                                                    const double* pValue)
{
    if (!pValue)
        return Unsupported();
    return Put(token, DescriptorItem{nKey, typeUnitFloat, nUnit, 0, *pValue});
}

OSErr HOSTAPI HostDescriptorSuite::PutBooleanProc(PIWriteDescriptor token, DescriptorKeyID nKey, Boolean fValue)
{
    // Any nonzero Boolean is stored as 1.
    return Put(token, DescriptorItem::Bool(nKey, fValue != 0));
}

OSErr HOSTAPI HostDescriptorSuite::PutEnumeratedProc(PIWriteDescriptor token, DescriptorKeyID nKey, DescType nType,
                                                     DescType nValue)
{
    // The enumeration type goes in nUnit and the value's bits in nValue, the layout Format and
    // GetEnumeratedProc expect.
    return Put(token, DescriptorItem{nKey, typeEnumerated, nType, int32_t(nValue), 0});
}

OSErr HOSTAPI HostDescriptorSuite::PutClassProc(PIWriteDescriptor token, DescriptorKeyID nKey, DescType nValue)
{
    // The class code's bits are stored in nValue, with no unit.
    return Put(token, DescriptorItem{nKey, typeType, 0, int32_t(nValue), 0});
}

// The same refusal as on the read side: counted as misuse, with paramErr returned.
OSErr HOSTAPI HostDescriptorSuite::PutTextProc(PIWriteDescriptor, DescriptorKeyID, Handle) { return Unsupported(); }
OSErr HOSTAPI HostDescriptorSuite::PutAliasProc(PIWriteDescriptor, DescriptorKeyID, Handle) { return Unsupported(); }
OSErr HOSTAPI HostDescriptorSuite::PutSimpleReferenceProc(PIWriteDescriptor, DescriptorKeyID, const void*)
{
    return Unsupported();
}
OSErr HOSTAPI HostDescriptorSuite::PutObjectProc(PIWriteDescriptor, DescriptorKeyID, DescType, PIDescriptorHandle)
{
    return Unsupported();
}
OSErr HOSTAPI HostDescriptorSuite::PutCountProc(PIWriteDescriptor, DescriptorKeyID, uint32_t) { return Unsupported(); }
OSErr HOSTAPI HostDescriptorSuite::PutStringProc(PIWriteDescriptor, DescriptorKeyID, const unsigned char*)
{
    return Unsupported();
}
OSErr HOSTAPI HostDescriptorSuite::PutScopedClassProc(PIWriteDescriptor, DescriptorKeyID, DescType)
{
    return Unsupported();
}
OSErr HOSTAPI HostDescriptorSuite::PutScopedObjectProc(PIWriteDescriptor, DescriptorKeyID, DescType,
                                                       PIDescriptorHandle)
{
    return Unsupported();
}
