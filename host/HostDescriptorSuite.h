// The host's scripting descriptor suites: the read procedures that hand a
// plug-in its recorded parameters and the write procedures with which it
// hands them back. Descriptors live in handles of the handle suite; their
// contents are the host's business (DescriptorFile::Pack).
#ifndef HOST_TESTHOST_HOSTDESCRIPTORSUITE_H
#define HOST_TESTHOST_HOSTDESCRIPTORSUITE_H

#include "DescriptorFile.h"
#include "HostInterface.h"

#include <mutex>
#include <set>
#include <vector>

class HostHandleSuite;

class HostDescriptorSuite {
public:
    explicit HostDescriptorSuite(HostHandleSuite& handles) : m_Handles(handles) {}
    ~HostDescriptorSuite();
    HostDescriptorSuite(const HostDescriptorSuite&) = delete;
    HostDescriptorSuite& operator=(const HostDescriptorSuite&) = delete;

    void MakeCurrent() { s_pCurrent = this; }
    static HostDescriptorSuite* Current() { return s_pCurrent; }

    ReadDescriptorProcs ReadTable() const;
    WriteDescriptorProcs WriteTable() const;

    // The host's side: a descriptor handle from items, and items from one.
    Handle MakeDescriptor(const std::vector<DescriptorItem>& lstItems);
    bool ReadDescriptor(Handle hDescriptor, std::vector<DescriptorItem>& lstItems) const;

    // What the plug-in did, since the last ResetCounters.
    struct Counters {
        int32_t nReadOpens = 0;
        int32_t nReadCloses = 0;
        int32_t nWriteOpens = 0;
        int32_t nWriteCloses = 0;
        int32_t nValuesRead = 0;     // get procedures that delivered a value
        int32_t nValuesWritten = 0;  // put procedures that stored one
        int32_t nTypeMismatches = 0;  // a get procedure of the wrong type for the item
        int32_t nTruncatedValues = 0;  // a get procedure on a value cut short (a broken replay)
        int32_t nMisuses = 0;  // unknown tokens, a get before any key, unsupported procedures
    };
    const Counters& GetCounters() const { return m_Counters; }
    // Keys that the last open-read call listed, without the closing 0.
    const std::vector<DescriptorKeyID>& RequestedKeys() const { return m_lstRequestedKeys; }
    // The descriptor that the last close-write call made. The host compares
    // handles by this, not by address: a handle disposed by the plug-in may
    // leave its address to the next one made.
    Handle LastWritten() const { return m_hLastWritten; }
    int32_t OpenTokens() const;
    void ResetCounters();
    void CloseAll();

    static PIReadDescriptor HOSTAPI OpenReadProc(PIDescriptorHandle hDescriptor, DescriptorKeyID* pKeys);
    static OSErr HOSTAPI CloseReadProc(PIReadDescriptor token);
    static Boolean HOSTAPI GetKeyProc(PIReadDescriptor token, DescriptorKeyID* pKey, DescType* pType, int32_t* pFlags);
    static OSErr HOSTAPI GetIntegerProc(PIReadDescriptor token, int32_t* pValue);
    static OSErr HOSTAPI GetFloatProc(PIReadDescriptor token, double* pValue);
    static OSErr HOSTAPI GetUnitFloatProc(PIReadDescriptor token, DescType* pUnit, double* pValue);
    static OSErr HOSTAPI GetBooleanProc(PIReadDescriptor token, Boolean* pValue);
    static OSErr HOSTAPI GetTextProc(PIReadDescriptor token, Handle* pValue);
    static OSErr HOSTAPI GetAliasProc(PIReadDescriptor token, Handle* pValue);
    static OSErr HOSTAPI GetEnumeratedProc(PIReadDescriptor token, DescType* pValue);
    static OSErr HOSTAPI GetClassProc(PIReadDescriptor token, DescType* pValue);
    static OSErr HOSTAPI GetSimpleReferenceProc(PIReadDescriptor token, void* pValue);
    static OSErr HOSTAPI GetObjectProc(PIReadDescriptor token, DescType* pType, PIDescriptorHandle* pValue);
    static OSErr HOSTAPI GetCountProc(PIReadDescriptor token, uint32_t* pValue);
    static OSErr HOSTAPI GetStringProc(PIReadDescriptor token, unsigned char* pValue);
    static OSErr HOSTAPI GetPinnedIntegerProc(PIReadDescriptor token, int32_t nMin, int32_t nMax, int32_t* pValue);
    static OSErr HOSTAPI GetPinnedFloatProc(PIReadDescriptor token, const double* pMin, const double* pMax,
                                            double* pValue);
    static OSErr HOSTAPI GetPinnedUnitFloatProc(PIReadDescriptor token, const double* pMin, const double* pMax,
                                                DescType* pUnit, double* pValue);

    static PIWriteDescriptor HOSTAPI OpenWriteProc(void);
    static OSErr HOSTAPI CloseWriteProc(PIWriteDescriptor token, PIDescriptorHandle* pNewDescriptor);
    static OSErr HOSTAPI PutIntegerProc(PIWriteDescriptor token, DescriptorKeyID nKey, int32_t nValue);
    static OSErr HOSTAPI PutFloatProc(PIWriteDescriptor token, DescriptorKeyID nKey, const double* pValue);
    static OSErr HOSTAPI PutUnitFloatProc(PIWriteDescriptor token, DescriptorKeyID nKey, DescType nUnit,
                                          const double* pValue);
    static OSErr HOSTAPI PutBooleanProc(PIWriteDescriptor token, DescriptorKeyID nKey, Boolean fValue);
    static OSErr HOSTAPI PutTextProc(PIWriteDescriptor token, DescriptorKeyID nKey, Handle hValue);
    static OSErr HOSTAPI PutAliasProc(PIWriteDescriptor token, DescriptorKeyID nKey, Handle hValue);
    static OSErr HOSTAPI PutEnumeratedProc(PIWriteDescriptor token, DescriptorKeyID nKey, DescType nType,
                                           DescType nValue);
    static OSErr HOSTAPI PutClassProc(PIWriteDescriptor token, DescriptorKeyID nKey, DescType nValue);
    static OSErr HOSTAPI PutSimpleReferenceProc(PIWriteDescriptor token, DescriptorKeyID nKey, const void* pValue);
    static OSErr HOSTAPI PutObjectProc(PIWriteDescriptor token, DescriptorKeyID nKey, DescType nType,
                                       PIDescriptorHandle hValue);
    static OSErr HOSTAPI PutCountProc(PIWriteDescriptor token, DescriptorKeyID nKey, uint32_t nCount);
    static OSErr HOSTAPI PutStringProc(PIWriteDescriptor token, DescriptorKeyID nKey, const unsigned char* pValue);
    static OSErr HOSTAPI PutScopedClassProc(PIWriteDescriptor token, DescriptorKeyID nKey, DescType nValue);
    static OSErr HOSTAPI PutScopedObjectProc(PIWriteDescriptor token, DescriptorKeyID nKey, DescType nType,
                                             PIDescriptorHandle hValue);

private:
    struct ReadState {
        std::vector<DescriptorItem> lstItems;
        size_t nNext = 0;
    };
    struct WriteState {
        std::vector<DescriptorItem> lstItems;
    };

    ReadState* FindRead(PIReadDescriptor token);
    WriteState* FindWrite(PIWriteDescriptor token);
    // The item that the last get-key call named; null (and counted) when none.
    const DescriptorItem* Current(ReadState* pState);
    static OSErr Unsupported();
    static OSErr Put(PIWriteDescriptor token, const DescriptorItem& item);
    // The typed get procedures differ only in the item types they read and
    // how they deliver the value (fnTake, false for a type not read).
    template <typename T, typename Take>
    static OSErr Get(PIReadDescriptor token, T* pValue, Take fnTake);

    static HostDescriptorSuite* s_pCurrent;

    HostHandleSuite& m_Handles;
    mutable std::recursive_mutex m_mutex;
    std::set<ReadState*> m_setReads;
    std::set<WriteState*> m_setWrites;
    std::vector<DescriptorKeyID> m_lstRequestedKeys;
    Counters m_Counters;
    Handle m_hLastWritten = nullptr;
};

#endif
