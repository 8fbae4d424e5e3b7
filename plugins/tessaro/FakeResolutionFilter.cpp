#include "FakeResolutionFilter.h"

#include "pfRunValues.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

const double kQuarterTurn = 1.5707963267948966;

// The same double in both passes decides the same set-up, so a set-up is
// rebuilt only when the bits of its input change.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof(double)) == 0;
}

template <class T>
T* Advance(T* pPixel, int32_t nPixelStep)
{
    typedef typename std::conditional<std::is_const<T>::value, const unsigned char, unsigned char>::type Byte;
    return reinterpret_cast<T*>(reinterpret_cast<Byte*>(pPixel) + nPixelStep);
}

}  // namespace

// Adds each pixel's samples into the cells of its sub-samples. Consecutive
// sub-samples in one cell (a run along a row) are gathered privately and
// added with one atomic addition per word. The overflow pass walks the same
// runs but adds only those of registered cells, into their 64-bit sums.
template <class S, class M>
class FakeResolutionFilter<S, M>::Accumulator {
public:
    Accumulator(const FakeResolutionFilter& filter, bool bOverflowPass)
        : m_filter(filter), m_bOverflowPass(bOverflowPass)
    {
    }

    void BeginPixel(const Component* pSource, Component*) { LoadSamples(m_filter.m_source, pSource, m_nSamples); }

    void Hit(uint32_t nCell)
    {
        if (nCell != m_nCell || m_nRun == 0) {
            Flush();
            m_nCell = nCell;
        }
        ++m_nRun;
        for (int k = 0; k < kSums; ++k)
            m_nRunSums[k] += m_nSamples[k];
        // Keeps a run's count well inside one 32-bit addition.
        if (m_nRun >= (uint64_t(1) << 30))
            Flush();
    }

    void EndPixel(int32_t /*nHits*/, int32_t /*nSubSamples*/) {}
    void EndRow() { Flush(); }

private:
    void Flush()
    {
        if (m_nRun == 0)
            return;
        CellWord* pCell = m_filter.Cell(m_nCell);
        if (m_bOverflowPass) {
            if (m_filter.ChunkZeroed(m_nCell) && pCell[kCountIndex] == kOverflowMark) {
                uint64_t* pSums = m_filter.m_pOverflowSums + static_cast<size_t>(pCell[0]) * kWordsPerCell;
                for (int k = 0; k < kSums; ++k)
                    __atomic_fetch_add(&pSums[k], m_nRunSums[k], __ATOMIC_RELAXED);
                __atomic_fetch_add(&pSums[kCountIndex], m_nRun, __ATOMIC_RELAXED);
            }
        } else {
            // 32-bit sums wrap modulo 2^32 here; a cell where that can happen
            // is registered and summed again in 64 bits.
            m_filter.ZeroChunkOnce(m_nCell);
            for (int k = 0; k < kSums; ++k)
                __atomic_fetch_add(&pCell[k], static_cast<CellWord>(m_nRunSums[k]), __ATOMIC_RELAXED);
            const CellWord nOld =
                __atomic_fetch_add(&pCell[kCountIndex], static_cast<CellWord>(m_nRun), __ATOMIC_RELAXED);
            if (kTracksOverflow && nOld <= kExactCount && nOld + m_nRun > kExactCount)
                Register();
        }
        m_nRun = 0;
        std::fill_n(m_nRunSums, kSums, uint64_t(0));
    }

    void Register()
    {
        // The capacity covers every crossing: each needs kExactCount + 1
        // sub-samples of their own.
        const uint32_t nSlot = __atomic_fetch_add(&m_filter.m_pOverflowCells[0], 1u, __ATOMIC_RELAXED);
        if (nSlot < m_filter.m_nOverflowCapacity)
            m_filter.m_pOverflowCells[1 + nSlot] = m_nCell;
    }

    const FakeResolutionFilter& m_filter;
    const bool m_bOverflowPass;
    uint64_t m_nSamples[kSums] = {};
    uint32_t m_nCell = 0;
    uint64_t m_nRun = 0;
    uint64_t m_nRunSums[kSums] = {};
};

// Writes each pixel as the mean of its sub-samples' cell means, blended with
// the pixel's source value by the share of sub-samples that found no cell.
//
// Every mean is a quotient, never a product with a reciprocal: the exact
// integer sum divided by the count is the exact mean rounded once, so a cell
// of equal samples gives back exactly their value whatever its count (49
// samples of 200 times the double nearest 1/49 would come to 199.99...,
// written as 199), and a pixel all of whose sub-samples fall in one cell
// takes that cell's mean unchanged.
template <class S, class M>
class FakeResolutionFilter<S, M>::Resolver {
public:
    Resolver(const FakeResolutionFilter& filter, bool) : m_filter(filter) {}

    void BeginPixel(const Component* pSource, Component* pDestination)
    {
        m_pSource = pSource;
        m_pDestination = pDestination;
        m_nHits = 0;
        m_bOneCell = true;
        std::fill_n(m_fMeanSums, kSums, 0.0);
    }

    void Hit(uint32_t nCell)
    {
        // A run of sub-samples in one cell reuses its means.
        if (!m_bHaveCell || nCell != m_nCell) {
            m_bHaveCell = true;
            m_nCell = nCell;
            LoadMeans(nCell);
        }
        if (!m_bCellValid)
            return;
        if (m_nHits == 0)
            m_nFirstCell = nCell;
        else if (nCell != m_nFirstCell)
            m_bOneCell = false;
        ++m_nHits;
        for (int k = 0; k < kSums; ++k)
            m_fMeanSums[k] += m_fMeans[k];
    }

    void EndPixel(int32_t, int32_t nSubSamples)
    {
        const double w = static_cast<double>(m_nHits) / static_cast<double>(nSubSamples * nSubSamples);
        const double fKeep = 1.0 - w;
        // With one cell, m_fMeans still holds its means: only a valid cell
        // replaces them, and every valid hit was in that cell.
        double fMeans[kSums] = {};
        if (m_nHits != 0) {
            for (int k = 0; k < kSums; ++k)
                fMeans[k] = m_bOneCell ? m_fMeans[k] : m_fMeanSums[k] / static_cast<double>(m_nHits);
        }
        uint64_t nSource[kSums];
        LoadSamples(m_filter.m_source, m_pSource, nSource);
        int k = 0;
        if (S::kAlpha) {
            m_pDestination[m_filter.m_destination.m_nAlphaOffset] = ToComponent(Blend(fMeans[k], nSource[k], w, fKeep));
            ++k;
        }
        for (int c = 0; c < S::kColours; ++c, ++k)
            m_pDestination[c] = ToComponent(Blend(fMeans[k], nSource[k], w, fKeep));
    }

    void EndRow() {}

private:
    void LoadMeans(uint32_t nCell)
    {
        // Both passes map alike, so a cell that is hit here was filled there;
        // should one ever be empty, it counts as no cell rather than 0 / 0.
        m_bCellValid = m_filter.ChunkZeroed(nCell);
        if (!m_bCellValid)
            return;
        const CellWord* pCell = m_filter.Cell(nCell);
        uint64_t nCount = pCell[kCountIndex];
        uint64_t nSums[kSums];
        if (kTracksOverflow && nCount == kOverflowMark) {
            const uint64_t* pSums = m_filter.m_pOverflowSums + static_cast<size_t>(pCell[0]) * kWordsPerCell;
            nCount = pSums[kCountIndex];
            std::copy_n(pSums, kSums, nSums);
        } else {
            for (int k = 0; k < kSums; ++k)
                nSums[k] = pCell[k];
        }
        m_bCellValid = nCount != 0;
        if (!m_bCellValid)
            return;
        for (int k = 0; k < kSums; ++k)
            m_fMeans[k] = Mean(nSums[k], nCount);
    }

    // The exact quotient, rounded once. Counts always convert exactly; a sum
    // does below 2^53 (every 8-bit sum). Only 16-bit cells of more than 2^37
    // sub-samples get past that, and for them the whole part is split off
    // first, so that a cell of equal samples still gives back their value.
    static double Mean(uint64_t nSum, uint64_t nCount)
    {
        if (nSum < (uint64_t(1) << 53))
            return static_cast<double>(nSum) / static_cast<double>(nCount);
        return static_cast<double>(nSum / nCount) +
               static_cast<double>(nSum % nCount) / static_cast<double>(nCount);
    }

    // A blend lies between its two values; rounding could take it a hair
    // outside (7 * 1/9 + 7 * 8/9 is 6.999..., truncated to 6), so a partly
    // covered pixel of a flat region would leave it. Held to the interval,
    // a flat region stays flat, as it does where every sub-sample is covered.
    static double Blend(double fMean, uint64_t nSource, double w, double fKeep)
    {
        const double fSource = static_cast<double>(nSource);
        const double fBlend = fMean * w + fSource * fKeep;
        return std::min(std::max(fBlend, std::min(fMean, fSource)), std::max(fMean, fSource));
    }

    // Truncated toward zero, never rounded, and kept within the format.
    static Component ToComponent(double fValue)
    {
        if (!(fValue > 0.0))
            return 0;
        if (fValue >= S::kMax)
            return static_cast<Component>(S::kMax);
        return static_cast<Component>(static_cast<int32_t>(fValue));
    }

    const FakeResolutionFilter& m_filter;
    const Component* m_pSource = nullptr;
    Component* m_pDestination = nullptr;
    int32_t m_nHits = 0;
    bool m_bOneCell = true;
    uint32_t m_nFirstCell = 0;
    double m_fMeanSums[kSums] = {};
    bool m_bHaveCell = false;
    bool m_bCellValid = false;
    uint32_t m_nCell = 0;
    double m_fMeans[kSums] = {};
};

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::Run(int32_t nProgressPart, int32_t nProgressParts)
{
    return RunPasses(nProgressPart, nProgressParts, false);
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::RunSelection(int32_t nProgressPart, int32_t nProgressParts)
{
    // A mask without samples selects nothing to alter.
    return RunPasses(nProgressPart, nProgressParts, HasMask());
}

template <class S, class M>
bool FakeResolutionFilter<S, M>::HasMask() const
{
    return m_mask.m_bPresent && m_mask.m_pBase != nullptr && m_mask.m_nWidth > 0 && m_mask.m_nHeight > 0;
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::RunPasses(int32_t nProgressPart, int32_t nProgressParts, bool bSelection)
{
    m_nProgressPart = nProgressPart;
    m_nProgressParts = nProgressParts;
    const int32_t noError = host->NoError();
    int32_t nJobs = 1;
    int32_t status = host->GetProcessorCount(&nJobs);
    if (nJobs < 1)
        nJobs = 1;
    if (status == noError)
        status = Prepare();
    // Starting and ending a parallel loop's workers is not free (under Wine
    // on a busy machine about 3 ms a thread). Without cells to sum again in
    // 64 bits, both passes run in one loop; otherwise each pass starts only
    // when RunParallel of the one before has returned. Either way every cell
    // is complete before it is read.
    if (status == noError && m_pOverflowCells == nullptr && nJobs <= kMaxBands) {
        PassGate gate;
        m_pGate = &gate;
        status = host->RunParallel(2 * nJobs, this, bSelection ? &BothPassesJob<true> : &BothPassesJob<false>);
        m_pGate = nullptr;
        ReleaseCells();
        return status;
    }
    if (status == noError)
        status = host->RunParallel(nJobs, this, bSelection ? &AccumulateSelectionJob : &AccumulateJob);
    if (status == noError)
        status = SumOverflowCells(nJobs, bSelection);
    if (status == noError)
        status = host->RunParallel(nJobs, this, bSelection ? &ResolveSelectionJob : &ResolveJob);
    ReleaseCells();
    return status;
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::Prepare()
{
    m_fPlaneAxis += kQuarterTurn;
    m_fOrientation += kQuarterTurn;
    if (m_fInvCellSize <= 0.0)
        m_fInvCellSize = 0.001;
    m_fInvCellSize = 1.0 / m_fInvCellSize;
    m_fCenterX += 0.5;
    m_fCenterY += 0.5;
    m_nSubSamples = pfSubSamplesWithin(m_nSubSamples, kMaxSubSamples);

    const int32_t nWidth = m_destination.m_nWidth;
    const int32_t nHeight = m_destination.m_nHeight;
    const uint64_t nBytes = CellImage::PackedSize(nWidth, nHeight);
    if (nBytes == 0)
        return host->NoError();
    const uint64_t nChunks = (nBytes / sizeof(CellWord) / kWordsPerCell + kChunkCells - 1) / kChunkCells;
    // Row bytes and cell numbers are 32-bit: a larger image is more than
    // memory allows, whatever the host would hand out.
    if (nBytes + nChunks > VelmoraHost::kMaxAllocation)
        return host->OutOfMemoryError();
    m_pCellMemory = host->Allocate(nBytes + nChunks);
    if (m_pCellMemory == nullptr)
        return host->OutOfMemoryError();
    m_cellImage = CellImage::Packed(m_pCellMemory, nWidth, nHeight);
    m_pChunkStates = static_cast<unsigned char*>(m_pCellMemory) + nBytes;
    std::fill_n(m_pChunkStates, static_cast<size_t>(nChunks), static_cast<unsigned char>(kChunkUntouched));

    if (kTracksOverflow) {
        const uint64_t nSubSamples = static_cast<uint64_t>(nWidth) * static_cast<uint64_t>(nHeight) *
                                     static_cast<uint64_t>(m_nSubSamples * m_nSubSamples);
        if (nSubSamples > kExactCount) {
            m_nOverflowCapacity = static_cast<uint32_t>(nSubSamples / (kExactCount + 1) + 1);
            m_pOverflowCells = static_cast<uint32_t*>(host->Allocate((uint64_t(m_nOverflowCapacity) + 1) * 4));
            if (m_pOverflowCells == nullptr)
                return host->OutOfMemoryError();
            m_pOverflowCells[0] = 0;
        }
    }
    return host->NoError();
}

template <class S, class M>
void FakeResolutionFilter<S, M>::ZeroChunkOnce(uint32_t nCell) const
{
    unsigned char* pState = &m_pChunkStates[nCell / kChunkCells];
    if (__atomic_load_n(pState, __ATOMIC_ACQUIRE) == kChunkZeroed)
        return;
    unsigned char nUntouched = kChunkUntouched;
    if (__atomic_compare_exchange_n(pState, &nUntouched, static_cast<unsigned char>(kChunkZeroing), false,
                                    __ATOMIC_ACQUIRE, __ATOMIC_ACQUIRE)) {
        const uint32_t nFirst = nCell / kChunkCells * kChunkCells;
        const uint64_t nCells = std::min<uint64_t>(
            kChunkCells, static_cast<uint64_t>(m_cellImage.m_nWidth) * m_cellImage.m_nHeight - nFirst);
        std::fill_n(Cell(nFirst), static_cast<size_t>(nCells * kWordsPerCell), CellWord(0));
        __atomic_store_n(pState, static_cast<unsigned char>(kChunkZeroed), __ATOMIC_RELEASE);
        return;
    }
    // Another job is zeroing it: a few thousand bytes, so waiting is short.
    while (__atomic_load_n(pState, __ATOMIC_ACQUIRE) != kChunkZeroed) {
#if defined(__i386__) || defined(__x86_64__)
        __builtin_ia32_pause();
#endif
    }
}

template <class S, class M>
void FakeResolutionFilter<S, M>::ReleaseCells()
{
    if (m_pOverflowSums != nullptr)
        host->Free(m_pOverflowSums);
    if (m_pOverflowCells != nullptr)
        host->Free(m_pOverflowCells);
    if (m_pCellMemory != nullptr)
        host->Free(m_pCellMemory);
    m_pOverflowSums = nullptr;
    m_pOverflowCells = nullptr;
    m_nOverflowCapacity = 0;
    m_pCellMemory = nullptr;
    m_pChunkStates = nullptr;
    m_cellImage = CellImage();
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::SumOverflowCells(int32_t nJobs, bool bSelection)
{
    if (!kTracksOverflow || m_pOverflowCells == nullptr)
        return host->NoError();
    uint32_t* pCells = m_pOverflowCells + 1;
    uint32_t nCells = std::min(m_pOverflowCells[0], m_nOverflowCapacity);
    if (nCells == 0)
        return host->NoError();
    // A count that wraps past 2^32 crosses the mark again; sorting also
    // makes the slots independent of the order in which jobs registered.
    std::sort(pCells, pCells + nCells);
    nCells = static_cast<uint32_t>(std::unique(pCells, pCells + nCells) - pCells);

    const uint64_t nWords = uint64_t(nCells) * kWordsPerCell;
    m_pOverflowSums = static_cast<uint64_t*>(host->Allocate(nWords * sizeof(uint64_t)));
    if (m_pOverflowSums == nullptr)
        return host->OutOfMemoryError();
    std::fill_n(m_pOverflowSums, static_cast<size_t>(nWords), uint64_t(0));
    for (uint32_t nSlot = 0; nSlot < nCells; ++nSlot) {
        CellWord* pCell = Cell(pCells[nSlot]);
        pCell[kCountIndex] = kOverflowMark;
        pCell[0] = static_cast<CellWord>(nSlot);
    }
    return host->RunParallel(nJobs, this,
                             bSelection ? &PassJob<Pass::Overflow, true> : &PassJob<Pass::Overflow, false>);
}

template <class S, class M>
template <typename FakeResolutionFilter<S, M>::Pass kPass, bool kSelection>
int32_t FakeResolutionFilter<S, M>::PassJob(void* context, int32_t jobIndex, int32_t jobCount,
                                            int32_t isCallingThread)
{
    FakeResolutionFilter copy(*static_cast<const FakeResolutionFilter*>(context));
    return copy.template RenderPass<kPass, kSelection>(jobIndex, jobCount, isCallingThread != 0);
}

// Jobs 0 to n - 1 accumulate band 0 to n - 1, jobs n to 2n - 1 resolve them.
// A parallel loop hands out its jobs in index order and each runs to its end
// on the thread that took it, so when a resolve job starts, every
// accumulation job has been taken by a running thread: the wait for them
// always ends, even on one thread. A failed accumulation (the calling
// thread's cancel, which also stops the loop) leaves the resolve jobs that
// were already taken with nothing to do.
template <class S, class M>
template <bool kSelection>
int32_t FakeResolutionFilter<S, M>::BothPassesJob(void* context, int32_t jobIndex, int32_t jobCount,
                                                  int32_t isCallingThread)
{
    const FakeResolutionFilter& shared = *static_cast<const FakeResolutionFilter*>(context);
    PassGate* pGate = shared.m_pGate;
    const int32_t nBands = jobCount / 2;
    if (jobIndex < nBands) {
        const int32_t status = PassJob<Pass::Accumulate, kSelection>(context, jobIndex, nBands, isCallingThread);
        std::lock_guard<std::mutex> lock(pGate->mutex);
        pGate->bFailed = pGate->bFailed || status != shared.host->NoError();
        if (++pGate->nAccumulated == nBands)
            pGate->accumulated.notify_all();
        return status;
    }
    {
        // Blocking, not spinning: a waiting calling thread must not keep the
        // workers, which run one priority step lower, off a shared processor.
        std::unique_lock<std::mutex> lock(pGate->mutex);
        pGate->accumulated.wait(lock, [&] { return pGate->nAccumulated == nBands; });
        if (pGate->bFailed)
            return shared.host->NoError();
    }
    return PassJob<Pass::Resolve, kSelection>(context, jobIndex - nBands, nBands, isCallingThread);
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::AccumulateJob(void* context, int32_t jobIndex, int32_t jobCount,
                                                  int32_t isCallingThread)
{
    FakeResolutionFilter copy(*static_cast<const FakeResolutionFilter*>(context));
    return copy.FakeResolutionFilter::Accumulate(jobIndex, jobCount, isCallingThread != 0);
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::ResolveJob(void* context, int32_t jobIndex, int32_t jobCount,
                                               int32_t isCallingThread)
{
    FakeResolutionFilter copy(*static_cast<const FakeResolutionFilter*>(context));
    return copy.FakeResolutionFilter::Resolve(jobIndex, jobCount, isCallingThread != 0);
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::AccumulateSelectionJob(void* context, int32_t jobIndex, int32_t jobCount,
                                                           int32_t isCallingThread)
{
    FakeResolutionFilter copy(*static_cast<const FakeResolutionFilter*>(context));
    return copy.FakeResolutionFilter::AccumulateSelection(jobIndex, jobCount, isCallingThread != 0);
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::ResolveSelectionJob(void* context, int32_t jobIndex, int32_t jobCount,
                                                        int32_t isCallingThread)
{
    FakeResolutionFilter copy(*static_cast<const FakeResolutionFilter*>(context));
    return copy.FakeResolutionFilter::ResolveSelection(jobIndex, jobCount, isCallingThread != 0);
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::Accumulate(int32_t jobIndex, int32_t jobCount, bool reportProgress)
{
    return RenderPass<Pass::Accumulate, false>(jobIndex, jobCount, reportProgress);
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::Resolve(int32_t jobIndex, int32_t jobCount, bool reportProgress)
{
    return RenderPass<Pass::Resolve, false>(jobIndex, jobCount, reportProgress);
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::AccumulateSelection(int32_t jobIndex, int32_t jobCount, bool reportProgress)
{
    return RenderPass<Pass::Accumulate, true>(jobIndex, jobCount, reportProgress);
}

template <class S, class M>
int32_t FakeResolutionFilter<S, M>::ResolveSelection(int32_t jobIndex, int32_t jobCount, bool reportProgress)
{
    return RenderPass<Pass::Resolve, true>(jobIndex, jobCount, reportProgress);
}

// The one walk over a band that every pass shares: per pixel, the selection
// alteration (selection passes), then the n x n sub-samples in rows, each
// mapped to its cell and handed to the pass.
template <class S, class M>
template <typename FakeResolutionFilter<S, M>::Pass kPass, bool kSelection>
int32_t FakeResolutionFilter<S, M>::RenderPass(int32_t jobIndex, int32_t jobCount, bool reportProgress)
{
    typedef typename std::conditional<kPass == Pass::Resolve, Resolver, Accumulator>::type Visitor;

    const int32_t nWidth = m_destination.m_nWidth;
    const int32_t nHeight = m_destination.m_nHeight;
    PlaneCellMapping mapping;
    mapping.SetUp(*this, m_fInvCellSize, m_fOrientation, m_fPlaneOrientation, m_fPlaneAxis);
    const int32_t n = mapping.SubSamples();

    // The selection's unit: a fully selected sample gives the whole scale.
    const double fMaskUnit = S::kMax == 32768 ? 3.0517578125e-05 : 0.00392156862745098;
    const int32_t nMaskOffsetX = (m_mask.m_nWidth - nWidth) / 2;
    const int32_t nMaskOffsetY = (m_mask.m_nHeight - nHeight) / 2;
    double fAltered = 0.0;
    switch (m_nSelectionAlter) {
    case 1: fAltered = m_fInvCellSize; break;
    case 2: fAltered = m_fOrientation; break;
    case 3: fAltered = m_fPlaneOrientation; break;
    default: fAltered = m_fPlaneAxis; break;
    }

    Visitor visitor(*this, kPass == Pass::Overflow);
    PlaneCellMapping::Row rows[kMaxSubSamples];
    double fColumns[kMaxSubSamples];

    const auto renderRow = [&](int32_t y) {
        for (int32_t j = 0; j < n; ++j)
            rows[j] = mapping.RowAt(mapping.SubSampleY(y, j));
        const Component* pSource = m_source.Pixel(0, y);
        Component* pDestination = kPass == Pass::Resolve ? m_destination.Pixel(0, y) : nullptr;
        const unsigned char* pMaskRow = nullptr;
        if (kSelection)
            pMaskRow = m_mask.Row(std::min(std::max(y + nMaskOffsetY, int32_t(0)), m_mask.m_nHeight - 1));

        for (int32_t x = 0; x < nWidth; ++x) {
            if (kSelection) {
                const int32_t nMaskX = std::min(std::max(x + nMaskOffsetX, int32_t(0)), m_mask.m_nWidth - 1);
                const typename M::Component nSample = *reinterpret_cast<const typename M::Component*>(
                    pMaskRow + static_cast<ptrdiff_t>(nMaskX) * m_mask.m_nPixelStep);
                const double s = (nSample * m_fSelectionScale) * fMaskUnit;
                switch (m_nSelectionAlter) {
                case 1: {
                    const double k = m_fInvCellSize / (s + 1.0);
                    if (!SameBits(k, fAltered))
                        mapping.SetCellScale(fAltered = k);
                    break;
                }
                case 2: {
                    const double fOrientation = m_fOrientation + s;
                    if (!SameBits(fOrientation, fAltered))
                        mapping.SetOrientation(fAltered = fOrientation);
                    break;
                }
                case 3: {
                    const double fPlaneOrientation = m_fPlaneOrientation + s;
                    if (!SameBits(fPlaneOrientation, fAltered))
                        mapping.SetPlane(fAltered = fPlaneOrientation, m_fPlaneAxis);
                    break;
                }
                default: {
                    const double fPlaneAxis = m_fPlaneAxis + s;
                    if (!SameBits(fPlaneAxis, fAltered))
                        mapping.SetPlane(m_fPlaneOrientation, fAltered = fPlaneAxis);
                    break;
                }
                }
            }

            visitor.BeginPixel(pSource, pDestination);
            for (int32_t i = 0; i < n; ++i)
                fColumns[i] = mapping.SubSampleX(x, i);
            for (int32_t j = 0; j < n; ++j) {
                for (int32_t i = 0; i < n; ++i) {
                    int32_t nCellX = 0;
                    int32_t nCellY = 0;
                    if (mapping.Map(fColumns[i], rows[j], &nCellX, &nCellY))
                        visitor.Hit(static_cast<uint32_t>(nCellY) * static_cast<uint32_t>(nWidth) +
                                    static_cast<uint32_t>(nCellX));
                }
            }
            visitor.EndPixel(x, n);
            pSource = Advance(pSource, m_source.m_nPixelStep);
            if (kPass == Pass::Resolve)
                pDestination = Advance(pDestination, m_destination.m_nPixelStep);
        }
        visitor.EndRow();
    };

    if (kPass == Pass::Overflow) {
        // This pass walks again rows that the first pass has counted: the bar
        // stays where the first pass left it, at the end of the first half,
        // so that it never runs backwards, and the user can still cancel
        // after every row.
        const int32_t noError = host->NoError();
        const pfBand band = BandOf(nHeight, jobIndex, jobCount);
        for (int32_t y = band.nFirst; y < band.nEnd; ++y) {
            renderRow(y);
            if (reportProgress) {
                const int32_t status =
                    host->Progress((2 * m_nProgressPart + 1) * nHeight - 1, 2 * m_nProgressParts * nHeight);
                if (status != noError)
                    return status;
            }
        }
        return noError;
    }
    // Accumulation fills the first half of this run's share of the progress
    // bar, resolving the second.
    const int32_t nHalf = kPass == Pass::Resolve ? 1 : 0;
    return RenderBandRows(nHeight, jobIndex, jobCount, reportProgress, 2 * m_nProgressPart + nHalf,
                          2 * m_nProgressParts, renderRow);
}

#define PF_DEFINE_FAKE_RESOLUTION_FILTER(n, T, A, C, MAX) \
    template class FakeResolutionFilter<DynamicRgbA<0, T, A, C, 0, MAX>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DEFINE_FAKE_RESOLUTION_FILTER)
#undef PF_DEFINE_FAKE_RESOLUTION_FILTER
