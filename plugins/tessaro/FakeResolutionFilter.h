// Tessaro's effect: the image laid out as a mosaic of cells on a virtual
// plane, tilted in three dimensions and seen in perspective. The first pass
// sums the source under every sub-sample into the cell its view ray meets;
// the second writes each pixel from the means of its sub-samples' cells,
// blended with the pixel's own value by the share of sub-samples that met no
// cell. With a selection, each pixel's selection sample alters one value of
// its geometry (cell size, grid orientation, plane tilt or tilt axis) in both
// passes alike.
//
// The cell sums are integers, so that they are exact and come out the same
// whatever order the jobs add them in: 32-bit words for 8-bit images (the
// memory of a float cell image), 64-bit words for 16-bit ones. Jobs add a run
// of sub-samples that land in one cell with one atomic addition per word.
// A 32-bit sum of 8-bit samples is exact up to 16,843,009 samples per cell;
// the few cells that take more are registered as they cross that count and
// summed again into 64-bit words before the resolve pass reads them.
//
// The cell image has one cell per destination pixel, but a render meets only
// the cells that its view rays reach: a few hundred of the millions at the
// usual cell sizes. Zeroing it all would cost more than both passes, most of
// it in first touches of fresh pages, so it is zeroed in chunks of about one
// page, each by the first job that adds into it.
#ifndef TESSARO_FAKERESOLUTIONFILTER_H
#define TESSARO_FAKERESOLUTIONFILTER_H

#include "PlaneCellMapping.h"
#include "StaticArgb.h"
#include "VelmoraFilter.h"
#include "pfPixelFormats.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

template <class T>
struct FakeResolutionCellWord;
template <>
struct FakeResolutionCellWord<unsigned char> {
    typedef uint32_t Type;
};
template <>
struct FakeResolutionCellWord<unsigned short> {
    typedef uint64_t Type;
};

// What a render of the mosaic takes from the parameters, the render's size
// and its scale, the same in every pixel format: the run function reads it
// once.
struct TessaroValues {
    // Sub-samples per axis: past this the cost grows without visible gain.
    static constexpr int32_t kMaxSubSamples = 64;

    double m_fOriginX = 0.0;  // rendered pixels
    double m_fOriginY = 0.0;
    double m_fOrientation = 0.0;  // radians; Prepare adds a quarter turn
    double m_fPlaneOrientation = 0.0;
    double m_fPlaneAxis = 0.0;  // radians; Prepare adds a quarter turn
    double m_fShearOrientation = 0.0;
    // The cell edge in full-resolution pixels; Prepare makes it cells per pixel.
    double m_fInvCellSize = 0.0;
    double m_fAspect = 0.0;
    // Eye distance as a share of the full-resolution width plus height.
    double m_fFocalFactor = 0.5;
    double m_fPivotX = 0.0;
    double m_fPivotY = 0.0;
    double m_fCenterX = 0.0;  // Prepare adds half a cell
    double m_fCenterY = 0.0;
    double m_fShear = 0.0;
    int32_t m_nSubSamples = 1;
    double m_fScaleX = 1.0;  // full-resolution pixels per rendered pixel
    double m_fScaleY = 1.0;
    double m_fSelectionScale = 0.0;
    int32_t m_nSelectionAlter = 1;  // 1 size, 2 rotation, 3 plane, anything else axis
};

// S is the view of source and destination, M that of the selection mask.
template <class S, class M>
class FakeResolutionFilter : public VelmoraFilter, public TessaroValues {
public:
    typedef typename S::Component Component;
    typedef typename FakeResolutionCellWord<Component>::Type CellWord;
    // One element per destination pixel: transparency sum (when the format
    // has transparency), colour sums, then the number of sub-samples.
    typedef StaticArgb<char, CellWord, S::kAlpha, S::kColours, 1, S::kMax> CellImage;

    static constexpr int kSums = S::kAlpha + S::kColours;
    static constexpr int kCountIndex = kSums;
    static constexpr int kWordsPerCell = kSums + 1;
    // Only 32-bit sums can wrap; (2^32 - 1) / 255 samples of 255 still fit.
    static constexpr bool kTracksOverflow = sizeof(CellWord) == 4;
    static constexpr uint64_t kExactCount = 0xFFFFFFFFu / static_cast<uint32_t>(S::kMax);
    // Marks a registered cell in the count word; its first word then holds
    // the cell's slot among the 64-bit sums. No unregistered count gets there.
    static constexpr CellWord kOverflowMark = static_cast<CellWord>(~CellWord(0));
    // Bands per pass when both passes share one parallel loop of twice as
    // many jobs.
    static constexpr int32_t kMaxBands = 0x3FFFFFFF;
    // Cells per chunk that is zeroed at once: a 4 KiB page of them, or one.
    static constexpr uint32_t kChunkCells =
        std::max<uint32_t>(1, 4096 / (kWordsPerCell * static_cast<uint32_t>(sizeof(CellWord))));
    // A chunk's state, one byte each after the cell image's bytes.
    enum : unsigned char { kChunkUntouched = 0, kChunkZeroing = 1, kChunkZeroed = 2 };

    explicit FakeResolutionFilter(VelmoraHost* pHost) { host = pHost; }
    FakeResolutionFilter(VelmoraHost* pHost, const TessaroValues& values) : TessaroValues(values) { host = pHost; }
    FakeResolutionFilter(const FakeResolutionFilter&) = default;
    FakeResolutionFilter& operator=(const FakeResolutionFilter&) = default;

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override;
    virtual int32_t RunSelection(int32_t nProgressPart, int32_t nProgressParts);
    virtual int32_t Accumulate(int32_t jobIndex, int32_t jobCount, bool reportProgress);
    virtual int32_t Resolve(int32_t jobIndex, int32_t jobCount, bool reportProgress);
    virtual int32_t AccumulateSelection(int32_t jobIndex, int32_t jobCount, bool reportProgress);
    virtual int32_t ResolveSelection(int32_t jobIndex, int32_t jobCount, bool reportProgress);

    // Turns the run function's values into the passes' form and creates the
    // cell image, every chunk still to be zeroed. Run and RunSelection call
    // it; the object then renders once.
    int32_t Prepare();
    // Gives back what Prepare and the passes allocated; safe to repeat.
    void ReleaseCells();

    static int32_t AccumulateJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread);
    static int32_t ResolveJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread);
    static int32_t AccumulateSelectionJob(void* context, int32_t jobIndex, int32_t jobCount,
                                          int32_t isCallingThread);
    static int32_t ResolveSelectionJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread);

    S m_source;
    S m_destination;
    M m_mask;
    void* m_pCellMemory = nullptr;
    CellImage m_cellImage;
    // Per chunk of kChunkCells cells: kChunkUntouched, kChunkZeroing or kChunkZeroed.
    unsigned char* m_pChunkStates = nullptr;
    int32_t m_nProgressPart = 0;
    int32_t m_nProgressParts = 1;
    // Cells whose count crossed kExactCount: a fill counter, then the cells.
    uint32_t* m_pOverflowCells = nullptr;
    uint32_t m_nOverflowCapacity = 0;
    // Per registered cell: kSums 64-bit sums and the 64-bit count.
    uint64_t* m_pOverflowSums = nullptr;
    // Where the jobs of both passes run in one parallel loop: the count of
    // finished accumulation bands that the resolve jobs wait for, and whether
    // one of them failed (RunPasses owns it).
    struct PassGate {
        std::mutex mutex;
        std::condition_variable accumulated;
        int32_t nAccumulated = 0;
        bool bFailed = false;
    };
    PassGate* m_pGate = nullptr;

private:
    enum class Pass { Accumulate, Overflow, Resolve };

    template <Pass kPass, bool kSelection>
    int32_t RenderPass(int32_t jobIndex, int32_t jobCount, bool reportProgress);
    template <Pass kPass, bool kSelection>
    static int32_t PassJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread);
    template <bool kSelection>
    static int32_t BothPassesJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread);

    int32_t RunPasses(int32_t nProgressPart, int32_t nProgressParts, bool bSelection);
    int32_t SumOverflowCells(int32_t nJobs, bool bSelection);
    bool HasMask() const;

    CellWord* Cell(uint32_t nCell) const
    {
        return reinterpret_cast<CellWord*>(m_cellImage.m_pBase) + static_cast<size_t>(nCell) * kWordsPerCell;
    }

    // Zeroes the chunk of the cell unless that is done; returns when it is.
    // The accumulation pass calls it before it adds into the cell.
    void ZeroChunkOnce(uint32_t nCell) const;
    // Whether the cell's chunk was zeroed, so that its words are sums. Only
    // between passes: a cell of an untouched chunk has met no sub-sample.
    bool ChunkZeroed(uint32_t nCell) const
    {
        return __atomic_load_n(&m_pChunkStates[nCell / kChunkCells], __ATOMIC_ACQUIRE) == kChunkZeroed;
    }

    // The source's samples in cell order: transparency first.
    static void LoadSamples(const S& view, const Component* pPixel, uint64_t* pSamples)
    {
        int k = 0;
        if (S::kAlpha)
            pSamples[k++] = pPixel[view.m_nAlphaOffset];
        for (int c = 0; c < S::kColours; ++c)
            pSamples[k++] = pPixel[c];
    }

    class Accumulator;
    class Resolver;
};

// One instance per pixel format, compiled once in the plug-in in format order.
#define PF_DECLARE_FAKE_RESOLUTION_FILTER(n, T, A, C, MAX) \
    extern template class FakeResolutionFilter<DynamicRgbA<0, T, A, C, 0, MAX>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DECLARE_FAKE_RESOLUTION_FILTER)
#undef PF_DECLARE_FAKE_RESOLUTION_FILTER

#endif
