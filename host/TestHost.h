// Our own filter host: loads a plug-in library, hands it an image through the
// filter record and drives its selectors as a host would, while watching
// what the plug-in does with the host's services (memory left behind, calls
// from the wrong thread, writes past the end of a buffer).
//
// The host's procedures carry no context pointer, so they reach the host
// object through a process-wide pointer: one TestHost drives plug-ins at a
// time (the one most recently constructed or used).
#ifndef HOST_TESTHOST_TESTHOST_H
#define HOST_TESTHOST_TESTHOST_H

#include "DescriptorFile.h"
#include "HostBufferSuite.h"
#include "HostDescriptorSuite.h"
#include "HostHandleSuite.h"
#include "HostInterface.h"
#include "PiplReader.h"
#include "TestImage.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// How the host offers one suite; the defaults offer it as it should be.
struct SuiteVariant {
    bool fOffered = true;
    int32_t nVersion = -1;  // -1: the current version
    int32_t nCount = -1;    // -1: the full procedure count
    int32_t nNullProc = 0;  // 1-based position of a procedure left null; 0: none
};

// How the planes are described to the plug-in.
enum class PlaneLayout {
    Layer,   // a layer: colour planes, then transparency, then extra planes as non-layer planes
    Flat,    // a flat image: every plane a non-layer plane
    Legacy,  // an old host: all plane counts 0, only `planes`
};

struct TestHostOptions {
    // The record.
    PlaneLayout eLayout = PlaneLayout::Layer;
    int32_t nRowPadding = 0;   // bytes added to every row of inData, outData and maskData
    int32_t nImageMode = -1;   // -1: from the image (1, 3, 10, 11)
    int32_t nDepthField = -1;  // -1: from the image (8, 16)
    // A rectangular selection without a mask, handed as the filter
    // rectangle (cut to the image); empty: the whole image. A mask, when
    // set, takes its place.
    Rect rcSelection{0, 0, 0, 0};

    // Host procedures.
    bool fAdvanceState = true;
    bool fProgress = true;
    bool fAbort = true;
    bool fColorServices = true;
    bool fPlatformData = true;
    bool fPlatformWindow = true;  // false: the platform data's window is 0
    int32_t nAbortAfter = -1;  // the first N abort tests answer no, every later one yes; -1 never aborts

    // Suites.
    SuiteVariant buffer;
    SuiteVariant handle;
    SuiteVariant readDescriptor;
    SuiteVariant writeDescriptor;
    SuiteVariant descriptorParameters;  // only fOffered and nVersion apply
    HostBufferSuite::Limits bufferLimits;

    // Scripting: with fDescriptor the plug-in gets a descriptor holding
    // lstDescriptor (a replay); without it, none (a plain menu run).
    bool fDescriptor = false;
    std::vector<DescriptorItem> lstDescriptor;
    int16_t nPlayInfo = plugInDialogDisplay;

    // Colour services: the colour the "user" picks (0..255), or a cancel.
    int16_t aColor[3] = {255, 128, 0};
    bool fColorCancel = false;

    // The run.
    bool fCallParameters = true;

    // Every field of the record that the host does not fill holds a junk
    // pattern rather than 0: a plug-in must not read what it was not given.
    bool fJunkInUnusedFields = false;
    bool fHandleSizesKnown = true;  // false: the handle suite answers 0 for every size

    // A test's hands in the middle of a run: called on every progress report
    // and before every advance-state delivery (the record holds the request),
    // on the calling thread, after the host has counted the call.
    std::function<void(int32_t nDone, int32_t nTotal)> onProgress;
    std::function<void(const FilterRecord& record)> onAdvanceState;

    // What a minimal real host hands a filter: descriptor parameters that say
    // "don't display" yet offer neither suite nor a descriptor, an abort test
    // that never answers yes, handles whose size it does not tell.
    static TestHostOptions MinimalHost()
    {
        TestHostOptions options;
        options.readDescriptor.fOffered = false;
        options.writeDescriptor.fOffered = false;
        options.nPlayInfo = plugInDialogDontDisplay;
        options.nAbortAfter = -1;
        options.fHandleSizesKnown = false;
        return options;
    }
};

struct SelectorCall {
    int16_t nSelector = 0;
    OSErr nStatus = 0;
    bool fStored = true;  // false when the plug-in left the result untouched
};

class TestHost {
public:
    struct Counters {
        int32_t nProgressCalls = 0;
        int32_t nLastDone = 0;
        int32_t nLastTotal = 0;
        int32_t nAbortCalls = 0;
        int32_t nAdvanceStateCalls = 0;
        int32_t nContinueCalls = 0;
        int32_t nColorServicesCalls = 0;
        int32_t nOffThreadCalls = 0;  // progress, abort or advance-state from another thread
        int32_t nOverruns = 0;        // buffers whose row padding or trailing guard was written
        int32_t nUnstoredResults = 0; // selector calls that stored no status
        int32_t nTailWrites = 0;      // selector calls after which the bytes past the record had changed
    };

    TestHost();
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    TestHostOptions& Options() { return m_Options; }

    // The image that the plug-in filters, and an optional selection of the
    // same size (one grey plane; converted to the image's depth).
    void SetImage(const TestImage& image);
    void SetImage(TestImage&& image);  // without a copy
    bool SetMask(const TestImage& mask, std::string& strError);
    void ClearMask();
    const TestImage& Image() const { return m_Image; }
    // The image as the last run left it: the plug-in's output where it wrote
    // at scale 1, the input elsewhere; the input unchanged after a failed run.
    const TestImage& Result() const { return m_fResultIsImage ? m_Image : m_Result; }

    bool Load(const std::string& strPath);
    void Unload();
    bool IsLoaded() const { return m_pEntry != nullptr; }
    const std::string& EntryName() const { return m_strEntryName; }
    bool HasPropertyList() const { return m_fHasPipl; }
    const std::vector<PiplProperty>& Properties() const { return m_lstProperties; }
    // Why the last load failed, or what the host itself could not do in the
    // last run (empty when it did all).
    const std::string& Error() const { return m_strError; }

    // A fresh record from the image, the mask and the options; RunFilter
    // does this itself. Tests may then change fields and call AdvanceState.
    void PrepareRecord();
    FilterRecord& Record() { return m_Record; }

    // One call of the entry point with the current record.
    OSErr CallSelector(int16_t nSelector);
    // The About selector, with an About record rather than the filter record.
    OSErr About();
    // A whole filter run: Parameters (unless switched off), Prepare, Start,
    // Continue while the plug-in still requests data, Finish after success.
    // Returns the first failing status, or 0.
    OSErr RunFilter();
    const std::vector<SelectorCall>& Calls() const { return m_lstCalls; }
    // The last run's time in seconds: in the plug-in (its selector calls,
    // less the host's work in its advance-state calls), and in all.
    double PluginSeconds() const { return m_fPluginSeconds; }
    double RunSeconds() const { return m_fRunSeconds; }

    // The host's advance-state: commits the output of the previous request,
    // then fills the buffers for the rectangles and planes now requested.
    OSErr AdvanceState();

    const Counters& GetCounters() const { return m_Counters; }
    void ResetCounters();
    HostBufferSuite& Buffers() { return m_Buffers; }
    HostHandleSuite& Handles() { return m_Handles; }
    HostDescriptorSuite& Descriptors() { return m_Descriptors; }
    // What the plug-in handed back for recording in the last run.
    bool HasRecorded() const { return m_fRecorded; }
    const std::vector<DescriptorItem>& Recorded() const { return m_lstRecorded; }
    const ColorServicesInfo& LastColorRequest() const { return m_LastColorRequest; }
    intptr_t PrivateData() const { return m_nPrivateData; }
    intptr_t WindowHandle() const { return m_nWindow; }

    // Memory a run left behind: host buffers not freed, handles not disposed
    // (counted only while the handle suite is offered; the plug-in's
    // parameters handle excepted) and descriptor tokens not closed.
    int32_t BuffersLeft() const { return m_Buffers.Outstanding(); }
    int32_t HandlesLeft() const;
    int32_t TokensLeft() const { return m_Descriptors.OpenTokens(); }
    int32_t Leaks() const { return BuffersLeft() + HandlesLeft() + TokensLeft(); }

    static TestHost* Active() { return s_pActive; }

private:
    struct Delivery {
        Rect inRect{}, outRect{}, maskRect{};
        int16_t nInLo = 0, nInHi = 0, nOutLo = 0, nOutHi = 0;
        Fixed nInputRate = 0x10000;
        ByteBuffer lstIn, lstOut, lstMask;
        int32_t nInRowBytes = 0, nOutRowBytes = 0, nMaskRowBytes = 0;
        size_t nInUsed = 0, nOutUsed = 0, nMaskUsed = 0;  // bytes before the guard
        bool fPending = false;  // delivered and not yet committed
    };

    void MakeCurrent();
    void EnsureWindow();
    OSErr Deliver();
    void DropDelivery();
    bool RequestPending() const;
    // Copies the output of the last delivery into the result. Returns
    // nStatus, or the host's out-of-memory when it cannot hold the result
    // and nStatus was success.
    OSErr CommitOutput(OSErr nStatus);
    void CheckGuards(const ByteBuffer& lstBuffer, size_t nUsed, int32_t nRowBytes, int32_t nUsedRowBytes,
                     int32_t nRows);
    void HarvestDescriptor(Handle hReplay);
    void NoteThread();

    static OSErr HOSTAPI AdvanceStateProc(void);
    static void HOSTAPI ProgressProc(int32_t nDone, int32_t nTotal);
    static Boolean HOSTAPI AbortProc(void);
    static OSErr HOSTAPI ColorServicesProc(ColorServicesInfo* pInfo);

    static TestHost* s_pActive;

    TestHostOptions m_Options;
    TestImage m_Image;
    TestImage m_Mask;
    bool m_fHaveMask = false;
    TestImage m_Result;
    // The result is the image until a run's output is committed: the copy
    // is made then, and a run that commits nothing makes none.
    bool m_fResultIsImage = true;
    double m_fPluginSeconds = 0;
    double m_fRunSeconds = 0;
    double m_fAdvanceSeconds = 0;  // the host's advance-state work, which runs inside selector calls

    void* m_hModule = nullptr;
    PluginEntryProc m_pEntry = nullptr;
    std::string m_strEntryName;
    bool m_fHasPipl = false;
    std::vector<PiplProperty> m_lstProperties;
    std::string m_strError;
    intptr_t m_nPrivateData = 0;
    unsigned long m_nHostThread = 0;

    HostBufferSuite m_Buffers;
    HostHandleSuite m_Handles;
    HostDescriptorSuite m_Descriptors{m_Handles};
    BufferProcs m_BufferProcs{};
    HandleProcs m_HandleProcs{};
    ReadDescriptorProcs m_ReadProcs{};
    WriteDescriptorProcs m_WriteProcs{};
    PIDescriptorParameters m_DescriptorParameters{};
    PlatformData m_Platform{};
    intptr_t m_nWindow = 0;  // the host's main window, handed over unless the options say otherwise
    unsigned char m_aErrorString[256] = {};
    // Hosts append fields after the record we know; the plug-in must not
    // write into them.
    struct RecordBlock {
        FilterRecord record;
        uint8_t aTail[64];
    };
    RecordBlock m_RecordBlock{};
    FilterRecord& m_Record = m_RecordBlock.record;
    AboutRecord m_AboutRecord{};
    bool m_fRecordReady = false;

    Delivery m_Delivery;
    std::mutex m_mutexCounters;  // a faulty plug-in may call from its worker threads
    Counters m_Counters;
    bool m_fHandleSuiteOffered = true;
    std::vector<SelectorCall> m_lstCalls;
    bool m_fRecorded = false;
    std::vector<DescriptorItem> m_lstRecorded;
    ColorServicesInfo m_LastColorRequest{};
};

#endif
