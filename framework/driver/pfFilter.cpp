#include "pfFilter.h"

#include "HostSuites.h"
#include "MergeImageFilter.h"
#include "pfHeapBlock.h"
#include "pfPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <utility>

pfCriticalSection g_csTaskLock;

namespace {

int32_t g_nNextTask = 0;
// The first failure of a task on a worker thread. Workers' failures must not
// be lost; the calling thread's own failure still takes priority.
int32_t g_nWorkerStatus = 0;
WorkerThreadInfo g_aWorkers[64];
// Workers started and not yet done with their last task, under
// g_csTaskLock; the last one to end wakes the calling thread.
int32_t g_nRunningWorkers = 0;
pfCondition g_cvWorkersDone;

constexpr int32_t kMaxThreads = 64;
// How often the calling thread asks the host while it waits for workers:
// often enough for a cancel or a dialog to answer at once, seldom enough to
// cost nothing.
constexpr uint32_t kHostWaitReportMs = 50;

// Claims the next task index under the lock; false when none is left.
bool ClaimTask(int32_t count, int32_t* pIndex)
{
    pfLock lock(g_csTaskLock);
    if (g_nNextTask < count) {
        *pIndex = g_nNextTask++;
        return true;
    }
    return false;
}

void StopHandingOutTasks(int32_t count)
{
    pfLock lock(g_csTaskLock);
    g_nNextTask = count;
}

void ScaleCoordinate(int16_t* pValue, uint32_t multiplier, uint32_t divisor)
{
    uint32_t product = static_cast<uint32_t>(static_cast<int32_t>(*pValue)) * multiplier;
    *pValue = static_cast<int16_t>(product / divisor);
}

}  // namespace

const char* const pfFilter::kHostNotCompatibleText =
    "Sorry, but this Plug-In requires some functions\n which are not supported by this host.\n you need a photoshop "
    "3.0+ compatible host to run this filter.";

void ScaleRect(Rect* pRect, uint32_t multiplier, uint32_t divisor)
{
    ScaleCoordinate(&pRect->top, multiplier, divisor);
    ScaleCoordinate(&pRect->left, multiplier, divisor);
    ScaleCoordinate(&pRect->bottom, multiplier, divisor);
    ScaleCoordinate(&pRect->right, multiplier, divisor);
}

pfFilter::pfFilter(std::string strName, int32_t nMajor, int32_t nMinor, int32_t nRevision, std::string strDescription)
    : VelmoraHost(std::move(strName), nMajor, nMinor, nRevision, std::move(strDescription)),
      m_Preview(pfCreatePreview(m_PreviewLoop))
{
}

// Never calls the host: at unload no host call is running. Blocks still
// listed are the host's to reclaim; heap blocks are ours.
pfFilter::~pfFilter()
{
    for (void* p : m_setHeapBlocks)
        pfFreeHeapBlock(p);
    pfReleaseKeptHeapBlocks();
}

void pfFilter::InitInterface(FilterRecord* pFilterRecord)
{
    if (pFilterRecord == nullptr)
        return;
    m_Wiring.ApplyEnableRules(pFilterRecord->maskData != nullptr, IsColourImage(*pFilterRecord));
}

void pfFilter::SetDefaults(bool recordUndo)
{
    m_Wiring.ApplyDefaults(recordUndo ? &m_UndoBuffer : nullptr);
}

void pfFilter::RegisterParameters(const pfParameterWiring& wiring, void (*pfnAfterValues)(pfFilter*))
{
    m_Wiring = wiring;
    wiring.SetControlIds();
    if (pfParameter* pButton = wiring.Find(pfParameterRole::RandomizeButton))
        pButton->SetChangeCallback(&pfFilter::OnRandomizeButton, this);
    wiring.ApplySpecs();
    if (pfnAfterValues != nullptr)
        pfnAfterValues(this);
    wiring.Register(m_Parameters, m_lstUI);
    SetDefaults(false);
    m_Parameters.ValidateAll();
}

void pfFilter::OnRandomizeButton(pfParameter*, void* pContext)
{
    auto* pPlugin = static_cast<pfFilter*>(pContext);
    if (pPlugin == nullptr)
        return;
    pPlugin->RandomizeParameters(pPlugin->m_Wiring.PrepareRandomize());
}

bool pfFilter::IsColourImage(const FilterRecord& record)
{
    const bool bColourMode = record.imageMode == plugInModeRGBColor || record.imageMode == plugInModeMultichannel ||
                             record.imageMode == plugInModeRGB48;
    return bColourMode && (record.inLayerPlanes >= 3 || record.inNonLayerPlanes >= 3);
}

int16_t pfFilter::DoParametersSelector(FilterRecord*)
{
    m_Parameters.ValidateAll();
    return noErr;
}

void pfFilter::HandleSelector(int16_t selector, FilterRecord* filterParamBlock, intptr_t*, int16_t* result)
{
    m_pFilterRecord = filterParamBlock;
    switch (selector) {
    case filterSelectorAbout:
        *result = DoAboutSelector(filterParamBlock);
        break;
    case filterSelectorParameters:
        *result = DoParametersSelector(filterParamBlock);
        break;
    case filterSelectorPrepare:
        *result = DoPrepareSelector(filterParamBlock);
        break;
    case filterSelectorStart:
        *result = DoStartSelector(filterParamBlock);
        break;
    case filterSelectorContinue:
        *result = DoContinueSelector(filterParamBlock);
        break;
    case filterSelectorFinish:
        *result = DoFinishSelector(filterParamBlock);
        break;
    default:
        *result = errSelectorNotHandled;
        break;
    }
}

std::string pfFilter::FormatAboutText() const
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s v%d.%d.%d\r%s", name.c_str(), static_cast<int>(major),
                  static_cast<int>(minor), static_cast<int>(revision), description.c_str());
    return buffer;
}

int16_t pfFilter::DoAboutSelector(FilterRecord*)
{
    std::string text = FormatAboutText();
    ShowAbout(text.c_str());
    return noErr;
}

int16_t pfFilter::DoPrepareSelector(FilterRecord* pFilterRecord)
{
    if (pFilterRecord != nullptr) {
        pFilterRecord->bufferSpace = 0;
        pFilterRecord->maxSpace = 0;
    }
    return noErr;
}

int16_t pfFilter::DoStartSelector(FilterRecord* pFilterRecord)
{
    if (pFilterRecord == nullptr)
        return errPlugInAlreadyReported;

    // Noted before the dialog's preview or the final render sets the record
    // up for the whole image.
    NoteHostSelection(pFilterRecord);
    int16_t status = noErr;
    if (pFilterRecord->advanceState == nullptr || pFilterRecord->progressProc == nullptr) {
        ShowErrorMessage(kHostNotCompatibleText, GetTitle());
        status = errPlugInAlreadyReported;
    } else {
        // The values the dialog starts from, in this order: the object's own
        // (defaults, or what the last run left), the host's script, and,
        // once the windows exist and before the controls are bound, the
        // values last accepted with OK.
        m_Parameters.ValidateAll();
        if (m_Parameters.ReadScriptParams(pFilterRecord)) {
            status = m_Preview->Open(this, pFilterRecord, &m_lstUI);
            if (status == noErr) {
                m_Preview->ReadLastUsedSettings();
                status = m_Preview->Show();
            }
        }
        m_Parameters.WriteScriptParams(pFilterRecord);
        // Cancel, or windows that could not be made: no render.
        if (status == noErr) {
            m_Parameters.ValidateAll();
            status = SetupFilterRecord(pFilterRecord, 1);
            if (status == noErr) {
                PreviewLevel = 0;
                status = Render(pFilterRecord);
                Progress(0, 1);
            }
        }
    }
    // The host must ask for nothing more, whatever happened.
    pFilterRecord->inRect = Rect{0, 0, 0, 0};
    pFilterRecord->outRect = Rect{0, 0, 0, 0};
    pFilterRecord->maskRect = Rect{0, 0, 0, 0};
    return status;
}

int16_t pfFilter::DoContinueSelector(FilterRecord*)
{
    return noErr;
}

int16_t pfFilter::DoFinishSelector(FilterRecord*)
{
    return noErr;
}

int16_t pfFilter::SetupFilterRecord(FilterRecord* r, uint32_t nScaleFactor)
{
    uint32_t s = nScaleFactor == 0 ? 1 : nScaleFactor;
    Rect whole{0, 0, r->imageSize.v, r->imageSize.h};
    r->filterRect = whole;
    Rect scaled = whole;
    ScaleRect(&scaled, 1, s);
    r->inRect = scaled;
    r->outRect = scaled;
    if (r->haveMask)
        r->maskRect = scaled;

    int32_t planes = int32_t(r->inLayerPlanes) + r->inTransparencyMask + r->inLayerMasks + r->inInvertedLayerMasks +
                     r->inNonLayerPlanes;
    if (planes < r->planes)
        planes = r->planes;
    r->inLoPlane = 0;
    r->outLoPlane = 0;
    r->inHiPlane = static_cast<int16_t>(planes - 1);
    r->outHiPlane = static_cast<int16_t>(planes - 1);

    r->inputRate = static_cast<Fixed>(s << 16);
    r->maskRate = static_cast<Fixed>(s << 16);
    r->inputPadding = 255;
    r->outputPadding = 255;
    r->maskPadding = 0;
    if (r->haveMask && !r->isFloating)
        r->autoMask = false;
    r->wantsAbsolute = false;
    return r->advanceState();
}

// A selection mask rules wherever the host hands one; a filterRect that is
// the whole image, or that holds no pixel of it (a host that never filled
// it), confines nothing.
void pfFilter::NoteHostSelection(const FilterRecord* r)
{
    m_rcHostSelection = Rect{0, 0, 0, 0};
    if (r->haveMask)
        return;
    const Rect& rc = r->filterRect;
    const int16_t top = std::max<int16_t>(rc.top, 0);
    const int16_t left = std::max<int16_t>(rc.left, 0);
    const int16_t bottom = std::min<int16_t>(rc.bottom, r->imageSize.v);
    const int16_t right = std::min<int16_t>(rc.right, r->imageSize.h);
    if (bottom <= top || right <= left)
        return;
    if (top == 0 && left == 0 && bottom == r->imageSize.v && right == r->imageSize.h)
        return;
    m_rcHostSelection = Rect{top, left, bottom, right};
}

int16_t pfFilter::Render(FilterRecord* r)
{
    const int16_t status = Process(r);
    const Rect& rc = m_rcHostSelection;
    if (status != noErr || rc.bottom <= rc.top || rc.right <= rc.left)
        return status;
    // A preview's request is the image reduced by the factor the record was
    // set up with: its pixel x is the image's pixel x times the factor, so
    // the rectangle keeps the reduced pixels whose image pixel it holds.
    const int32_t s = std::max<int32_t>(r->inputRate >> 16, 1);
    auto reduce = [s](int16_t v) { return static_cast<int16_t>((int32_t(v) + s - 1) / s); };
    const Rect reduced{static_cast<int16_t>(reduce(rc.top) - r->outRect.top),
                       static_cast<int16_t>(reduce(rc.left) - r->outRect.left),
                       static_cast<int16_t>(reduce(rc.bottom) - r->outRect.top),
                       static_cast<int16_t>(reduce(rc.right) - r->outRect.left)};
    return pfConfineToRectangle(this, r, reduced);
}

int16_t pfFilter::SetUpPreview(FilterRecord* pFilterRecord, uint32_t nTotalFactor)
{
    return SetupFilterRecord(pFilterRecord, nTotalFactor);
}

int16_t pfFilter::RenderPreview(FilterRecord* pFilterRecord, int32_t nLevel)
{
    SetPreviewLevel(nLevel);
    const int16_t status = Render(pFilterRecord);
    // Lets the messages that came during the render through; its answer is
    // not the render's.
    Progress(0, 1);
    return status;
}

// A request side of 0 (a scale larger than the image) counts as 1, so the
// queries never divide by zero.
int32_t pfFilter::GetHorizontalScale() const
{
    const FilterRecord* r = m_pFilterRecord;
    int32_t extent = int32_t(r->outRect.right) - r->outRect.left;
    return int32_t(r->imageSize.h) / (extent == 0 ? 1 : extent);
}

int32_t pfFilter::GetVerticalScale() const
{
    const FilterRecord* r = m_pFilterRecord;
    int32_t extent = int32_t(r->outRect.bottom) - r->outRect.top;
    return int32_t(r->imageSize.v) / (extent == 0 ? 1 : extent);
}

int32_t pfFilter::Progress(int32_t done, int32_t total)
{
    pfLock lock(m_csHost);
    m_nLastDone = done;
    m_nLastTotal = total;
    ++m_nProgressReports;
    int32_t status = NoError();
    if (m_pFilterRecord != nullptr && m_pFilterRecord->progressProc != nullptr)
        m_pFilterRecord->progressProc(done, total);
    if (!m_PreviewLoop.InPreview()) {
        if (m_pFilterRecord != nullptr && m_pFilterRecord->abortProc != nullptr && m_pFilterRecord->abortProc())
            status = userCanceledErr;
    } else if (PumpWaitingMessages() == -1) {
        status = -1;
    } else if (m_PreviewLoop.ShouldStopRender(GetTickCountMs())) {
        status = userCanceledErr;
    }
    if (status != NoError())
        m_bStopping = true;
    return status;
}

bool pfFilter::Stopping() const
{
    return m_bStopping;
}

void* pfFilter::Allocate(uint64_t size)
{
    if (size > kMaxAllocation)
        return nullptr;
    pfLock lock(m_csHost);
    const BufferProcs* pProcs = m_pFilterRecord != nullptr ? m_pFilterRecord->bufferProcs : nullptr;
    if (BufferSuiteAvailable(pProcs)) {
        BufferID bufferID = 0;
        OSErr err = AllocateHostBuffer(pProcs, static_cast<int32_t>(size), &bufferID);
        if (err != noErr || bufferID == 0)
            return nullptr;
        void* p = LockHostBuffer(pProcs, bufferID, false);
        if (p == nullptr) {
            FreeHostBuffer(pProcs, bufferID);
            return nullptr;
        }
        try {
            m_mapBuffers[p] = bufferID;
        } catch (const std::bad_alloc&) {
            UnlockHostBuffer(pProcs, bufferID);
            FreeHostBuffer(pProcs, bufferID);
            return nullptr;
        }
        return p;
    }
    void* p = pfAllocateHeapBlock(static_cast<size_t>(size));
    if (p == nullptr)
        return nullptr;
    try {
        m_setHeapBlocks.insert(p);
    } catch (const std::bad_alloc&) {
        pfFreeHeapBlock(p);
        return nullptr;
    }
    return p;
}

// Where a block goes back to is decided by where it came from, not by
// whether the host's suite happens to be usable now.
void pfFilter::Free(void* pointer)
{
    if (pointer == nullptr)
        return;
    pfLock lock(m_csHost);
    auto it = m_mapBuffers.find(pointer);
    if (it != m_mapBuffers.end()) {
        const BufferProcs* pProcs = m_pFilterRecord != nullptr ? m_pFilterRecord->bufferProcs : nullptr;
        UnlockHostBuffer(pProcs, it->second);
        FreeHostBuffer(pProcs, it->second);
        m_mapBuffers.erase(it);
        return;
    }
    auto heap = m_setHeapBlocks.find(pointer);
    if (heap != m_setHeapBlocks.end()) {
        m_setHeapBlocks.erase(heap);
        pfFreeHeapBlock(pointer);
    }
}

void pfFilter::RandomizeParameters(double fAmount)
{
    m_Parameters.RandomizeAll(fAmount, &m_UndoBuffer);
    m_Preview->ParametersChanged();
}

int32_t pfFilter::OutOfMemoryError() const
{
    return memFullErr;
}

int32_t pfFilter::GetProcessorCount(int32_t* count)
{
    *count = pfSystemProcessorCount();
    return NoError();
}

int32_t pfFilter::RunTask(ParallelTask task, void* context, int32_t index, int32_t count, int32_t isCallingThread)
{
    try {
        return task(context, index, count, isCallingThread);
    } catch (const std::bad_alloc&) {
        return OutOfMemoryError();
    } catch (...) {
        return kInternalError;
    }
}

unsigned PF_THREADCALL pfFilter::WorkerThreadProc(void* pInfo)
{
    auto* info = static_cast<WorkerThreadInfo*>(pInfo);
    int32_t index = 0;
    while (ClaimTask(info->nCount, &index)) {
        int32_t status = info->pHost->RunTask(info->pTask, info->pContext, index, info->nCount, 0);
        if (status != info->pHost->NoError()) {
            pfLock lock(g_csTaskLock);
            if (g_nWorkerStatus == 0)
                g_nWorkerStatus = status;
            g_nNextTask = info->nCount;
            break;
        }
    }
    pfLock lock(g_csTaskLock);
    if (--g_nRunningWorkers == 0)
        g_cvWorkersDone.WakeAll();
    return 0;
}

// Once the calling thread has no task left it is still the only thread that
// may talk to the host, and workers may hold the longest tasks (or every
// task, when there are few): it asks the host at once if none of its tasks
// reported during this loop, then every kHostWaitReportMs until the workers
// are done, repeating the last position so the host's bar never moves back.
// A cancel hands out no further task; the caller then waits for the tasks
// that workers hold.
int32_t pfFilter::AttendHostWhileWorkersRun(int32_t count, uint32_t nReportsBefore)
{
    bool bAsk = false;
    int32_t done = 0;
    int32_t total = 1;
    {
        pfLock lock(m_csHost);
        bAsk = m_nProgressReports == nReportsBefore;
    }
    for (;;) {
        if (bAsk) {
            {
                pfLock lock(m_csHost);
                done = m_nLastDone;
                total = m_nLastTotal;
            }
            const int32_t status = Progress(done, total);
            if (status != NoError()) {
                StopHandingOutTasks(count);
                return status;
            }
        }
        pfLock lock(g_csTaskLock);
        if (g_nRunningWorkers == 0)
            return NoError();
        g_cvWorkersDone.Wait(g_csTaskLock, kHostWaitReportMs);
        if (g_nRunningWorkers == 0)
            return NoError();
        bAsk = true;
    }
}

int32_t pfFilter::RunParallel(int32_t count, void* context, ParallelTask task)
{
    g_nNextTask = 0;
    g_nWorkerStatus = 0;
    g_nRunningWorkers = 0;
    m_bStopping = false;
    uint32_t nReportsBefore = 0;
    {
        pfLock lock(m_csHost);
        nReportsBefore = m_nProgressReports;
    }
    int32_t n = 1;
    GetProcessorCount(&n);
    if (count < n)
        n = count;
    if (n > kMaxThreads)
        n = kMaxThreads;

    int32_t status = NoError();
    int32_t nStarted = 0;
    for (int32_t i = 0; i < n - 1; ++i) {
        WorkerThreadInfo& info = g_aWorkers[i];
        info = WorkerThreadInfo{count, i, this, context, task, nullptr, 0};
        {
            pfLock lock(g_csTaskLock);
            ++g_nRunningWorkers;
        }
        if (pfStartThread(&pfFilter::WorkerThreadProc, &info, &info.hThread, &info.nThreadId)) {
            ++nStarted;
        } else {
            info.hThread = nullptr;
            pfLock lock(g_csTaskLock);
            --g_nRunningWorkers;
        }
    }

    int32_t index = 0;
    while (ClaimTask(count, &index)) {
        status = RunTask(task, context, index, count, 1);
        if (status != NoError()) {
            StopHandingOutTasks(count);
            break;
        }
    }
    if (status == NoError() && nStarted > 0)
        status = AttendHostWhileWorkersRun(count, nReportsBefore);

    for (int32_t i = 0; i < n - 1; ++i) {
        if (g_aWorkers[i].hThread != nullptr) {
            pfJoinThread(g_aWorkers[i].hThread);
            g_aWorkers[i].hThread = nullptr;
        }
    }
    if (status == NoError() && g_nWorkerStatus != 0)
        status = g_nWorkerStatus;
    return status;
}

bool pfFilter::RequestColor(FilterRecord* pFilterRecord, double* fRed, double* fGreen, double* fBlue)
{
    ColorServicesInfo info{};
    info.infoSize = 36;
    info.selector = plugIncolorServicesChooseColor;
    info.sourceSpace = (pFilterRecord->imageMode == plugInModeGrayScale || pFilterRecord->imageMode == plugInModeGray16)
                           ? plugIncolorServicesGraySpace
                           : plugIncolorServicesRGBSpace;
    info.resultSpace = plugIncolorServicesRGBSpace;
    info.reservedSourceSpaceInfo = nullptr;
    info.reservedResultSpaceInfo = nullptr;
    info.reserved = nullptr;
    info.selectorParameter.pickerPrompt = nullptr;
    info.colorComponents[0] = static_cast<int16_t>(*fRed * 255.0);
    info.colorComponents[1] = static_cast<int16_t>(*fGreen * 255.0);
    info.colorComponents[2] = static_cast<int16_t>(*fBlue * 255.0);
    info.colorComponents[3] = 0;

    if (pFilterRecord->colorServices != nullptr) {
        if (pFilterRecord->colorServices(&info) != noErr)
            return false;
        const double kScale = 0.00392156862745098;
        *fRed = info.colorComponents[0] * kScale;
        *fGreen = info.colorComponents[1] * kScale;
        *fBlue = info.colorComponents[2] * kScale;
    } else if (!m_Preview->AlternativeColorSelection(pFilterRecord, fRed, fGreen, fBlue)) {
        return false;
    }

    if (pFilterRecord->imageMode == plugInModeGrayScale) {
        double grey = 0.292687786 * *fRed + 0.552149646 * *fGreen + 0.155162568 * *fBlue;
        *fRed = *fGreen = *fBlue = grey;
    }
    return true;
}

void pfDispatchEntry(pfFilter* pFilter, int16_t selector, void* paramBlock, intptr_t* data, int16_t* result)
{
    // The About selector hands an About record, not a filter record: nothing
    // of it may be read as one.
    FilterRecord* pFilterRecord = selector == filterSelectorAbout ? nullptr : static_cast<FilterRecord*>(paramBlock);
    try {
        pFilter->HandleSelector(selector, pFilterRecord, data, result);
    } catch (const std::bad_alloc&) {
        *result = memFullErr;
    } catch (...) {
        *result = pfFilter::kInternalError;
    }
    pfReleaseKeptHeapBlocks();
}
