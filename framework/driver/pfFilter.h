// The plug-in driver: answers the host's selectors, implements the host
// services on the host's record, and owns everything a plug-in keeps from one
// host call to the next. Each plug-in derives its class from it.
#ifndef FRAMEWORK_PFFILTER_H
#define FRAMEWORK_PFFILTER_H

#include "HostInterface.h"
#include "VelmoraHost.h"
#include "pfDialogPlugIn.h"
#include "pfParameterWiring.h"
#include "pfParameters.h"
#include "pfPreview.h"
#include "pfPreviewLoop.h"
#include "pfThreads.h"
#include "pfUndoBuffer.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

class pfParameterUI;

// The lock of the parallel loop's task counter, one per loaded library.
extern pfCriticalSection g_csTaskLock;

struct WorkerThreadInfo {
    int32_t nCount;
    int32_t nWorker;
    class pfFilter* pHost;
    void* pContext;
    ParallelTask pTask;
    void* hThread;
    uint32_t nThreadId;
};

// Effect code sees it as its VelmoraHost, the dialog as its pfDialogPlugIn.
class pfFilter : public VelmoraHost, public pfDialogPlugIn {
public:
    // The text of the message box for hosts that lack the procedures we need.
    static const char* const kHostNotCompatibleText;
    // The status of a failure that is neither a cancel nor lack of memory
    // (an exception thrown where the host cannot take it).
    static constexpr int16_t kInternalError = -30100;

    pfFilter(std::string name, int32_t major, int32_t minor, int32_t revision, std::string description);
    ~pfFilter() override;

    int32_t Progress(int32_t done, int32_t total) override;
    void* Allocate(uint64_t size) override;
    void Free(void* pointer) override;
    int32_t GetProcessorCount(int32_t* count) override;
    int32_t RunParallel(int32_t count, void* context, ParallelTask task) override;
    int32_t OutOfMemoryError() const override;
    bool Stopping() const override;

    virtual int16_t Process(FilterRecord* pFilterRecord) = 0;
    // Enables the controls of the table rows that follow the mask or the
    // colour image; a plug-in with rules of its own adds them after.
    void InitInterface(FilterRecord* pFilterRecord) override;
    // The table's reset: one undo group (when recordUndo) of every value it sets.
    void SetDefaults(bool recordUndo) override;
    const char* GetTitle() const override = 0;
    virtual int16_t DoParametersSelector(FilterRecord* pFilterRecord);

    void HandleSelector(int16_t selector, FilterRecord* filterParamBlock, intptr_t* data, int16_t* result);
    int16_t DoAboutSelector(FilterRecord* pFilterRecord);
    int16_t DoPrepareSelector(FilterRecord* pFilterRecord);
    int16_t DoStartSelector(FilterRecord* pFilterRecord);
    int16_t DoContinueSelector(FilterRecord* pFilterRecord);
    int16_t DoFinishSelector(FilterRecord* pFilterRecord);

    static int16_t SetupFilterRecord(FilterRecord* pFilterRecord, uint32_t nScaleFactor);
    // One render of the request that the record holds, preview or final:
    // Process, then, when the host selected a rectangle without a mask, the
    // result confined to it. The effect itself always sees the whole image.
    int16_t Render(FilterRecord* pFilterRecord);
    int32_t GetHorizontalScale() const;
    int32_t GetVerticalScale() const;
    int32_t GetPreviewLevel() const { return PreviewLevel; }
    void SetPreviewLevel(int32_t nLevel) { PreviewLevel = nLevel; }

    // The randomize button's callback (context: the plug-in object): the
    // table's rows that stay are marked, the others change by the amount.
    static void OnRandomizeButton(pfParameter* pChanged, void* pContext);
    // RGB, multichannel or 48-bit RGB with at least three planes: an image
    // whose colours can be told apart.
    static bool IsColourImage(const FilterRecord& record);

    bool RequestColor(FilterRecord* pFilterRecord, double* fRed, double* fGreen, double* fBlue) override;
    int16_t SetUpPreview(FilterRecord* pFilterRecord, uint32_t nTotalFactor) override;
    int16_t RenderPreview(FilterRecord* pFilterRecord, int32_t nLevel) override;

    // The About box's text: title, version and About text, bounded to the
    // box's 512-byte buffer.
    std::string FormatAboutText() const;

    FilterRecord* GetFilterRecord() const { return m_pFilterRecord; }
    pfPreview& GetPreview() { return *m_Preview; }
    pfPreviewLoop& GetPreviewLoop() { return m_PreviewLoop; }
    const pfInterfaceIds& GetInterfaceIds() const override { return m_InterfaceIds; }
    pfParameters& GetParameters() override { return m_Parameters; }
    pfUndoBuffer& GetUndoBuffer() override { return m_UndoBuffer; }
    std::list<pfParameterUI*>& GetUI() { return m_lstUI; }
    // Host buffers handed out and not yet returned.
    size_t OutstandingHostBuffers() const { return m_mapBuffers.size(); }

protected:
    // What a plug-in's randomize button does once it has marked the values
    // that stay: the randomizable values change as one undo group, and the
    // preview and the undo buttons follow (the setters have shown the values).
    void RandomizeParameters(double fAmount);

    // What the dialog's preview loop and Progress share; made before the
    // front end, which keeps a reference to it, and outlives it.
    pfPreviewLoop m_PreviewLoop;

    // Wires the table to the members in this order: the bindings' control
    // ids, the randomize button's callback, the rows' values and flags,
    // pfnAfterValues (callbacks that the first values must not run), the
    // bindings attached and listed, the parameters registered, the reset,
    // the validation. Callbacks that every value must reach are set before.
    template <size_t N>
    void RegisterParameters(const pfParameterRow (&aRows)[N], pfParameter* const (&apParameters)[N],
                            pfParameterUI* const (&apBindings)[N], void (*pfnAfterValues)(pfFilter*) = nullptr)
    {
        RegisterParameters(pfParameterWiring{aRows, apParameters, apBindings, N}, pfnAfterValues);
    }
    void RegisterParameters(const pfParameterWiring& wiring, void (*pfnAfterValues)(pfFilter*));

    // The dialog front end; made with the object, so never null.
    std::unique_ptr<pfPreview> m_Preview;
    pfInterfaceIds m_InterfaceIds;
    pfParameters m_Parameters;
    std::list<pfParameterUI*> m_lstUI;
    pfUndoBuffer m_UndoBuffer;
    int32_t PreviewLevel = 0;
    FilterRecord* m_pFilterRecord = nullptr;
    // The rectangle that the host selected without a mask, in the image's
    // pixels, as its filterRect gave it before the record was set up for the
    // whole image; empty when nothing is to be confined.
    Rect m_rcHostSelection{0, 0, 0, 0};
    std::map<void*, BufferID> m_mapBuffers;
    std::set<void*> m_setHeapBlocks;
    pfCriticalSection m_csHost;

private:
    pfParameterWiring m_Wiring;

    void NoteHostSelection(const FilterRecord* pFilterRecord);
    static unsigned PF_THREADCALL WorkerThreadProc(void* pInfo);
    int32_t RunTask(ParallelTask task, void* context, int32_t index, int32_t count, int32_t isCallingThread);
    int32_t AttendHostWhileWorkersRun(int32_t count, uint32_t nReportsBefore);

    // The last position reported to the host (0 of 1 before the first
    // report, and again after each render, which ends with that report) and
    // how many reports were made, under m_csHost: what the calling thread
    // repeats while it waits for workers.
    int32_t m_nLastDone = 0;
    int32_t m_nLastTotal = 1;
    uint32_t m_nProgressReports = 0;
    // Set by the calling thread when a report is answered with a stop, read
    // by workers; cleared as each parallel loop starts.
    std::atomic<bool> m_bStopping{false};
};

// Each coordinate times multiplier over divisor: the product on the
// sign-extended coordinate in 32 bits, the division unsigned and truncating.
void ScaleRect(Rect* pRect, uint32_t multiplier, uint32_t divisor);

// Called by each plug-in's ENTRYPOINT: hands the call to the plug-in object
// and keeps every C++ exception on this side of the host.
void pfDispatchEntry(pfFilter* pFilter, int16_t selector, void* paramBlock, intptr_t* data, int16_t* result);

#endif
