// Confines an effect's result to the host's selection: blends the untouched
// source back into the destination in proportion to how little each pixel
// is selected. Fully selected pixels keep the effect exactly, unselected
// ones get the source back exactly. Without a selection nothing changes.
//
// A host may also select a rectangle and hand no mask. That is a selection
// with hard edges: every pixel inside it fully selected, every pixel outside
// unselected, and the merge gives the source back outside it.
#ifndef FRAMEWORK_MERGEIMAGEFILTER_H
#define FRAMEWORK_MERGEIMAGEFILTER_H

#include "HostInterface.h"
#include "MergeBlend.h"
#include "VelmoraFilter.h"
#include "pfPixelFormats.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <class Image, class Mask>
class MergeImageFilter : public VelmoraFilter {
public:
    Image m_Source;
    Image m_Destination;
    Mask m_Mask;
    int32_t progressPart = 0;
    int32_t progressParts = 1;
    // The rectangle selected without a mask, in the views' pixels (right
    // and bottom exclusive); looked at only while the mask view is absent.
    bool m_bRectangle = false;
    int32_t m_nLeft = 0;
    int32_t m_nTop = 0;
    int32_t m_nRight = 0;
    int32_t m_nBottom = 0;

    MergeImageFilter() = default;
    MergeImageFilter(VelmoraHost* pHost, const Image& source, const Image& destination, const Mask& mask)
        : m_Source(source), m_Destination(destination), m_Mask(mask)
    {
        host = pHost;
    }

    // Selects the rectangle from (nLeft, nTop) up to, not including,
    // (nRight, nBottom); the part beyond the views is left out.
    void SelectRectangle(int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom)
    {
        m_bRectangle = true;
        m_nLeft = std::min(std::max<int32_t>(nLeft, 0), m_Source.m_nWidth);
        m_nTop = std::min(std::max<int32_t>(nTop, 0), m_Source.m_nHeight);
        m_nRight = std::max(std::min(nRight, m_Source.m_nWidth), m_nLeft);
        m_nBottom = std::max(std::min(nBottom, m_Source.m_nHeight), m_nTop);
    }

    int32_t Run(int32_t nProgressPart, int32_t nProgressParts) override
    {
        progressPart = nProgressPart;
        progressParts = nProgressParts;
        return RunBandJobs(this, &BandJob);
    }

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<MergeImageFilter>(context, jobIndex, jobCount, isCallingThread);
    }

    virtual int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        if (m_Mask.m_bPresent)
            return RenderBandRows(m_Source.m_nHeight, jobIndex, jobCount, reportProgress, progressPart,
                                  progressParts, [this](int32_t y) { MergeRow(y); });
        if (m_bRectangle)
            return RenderBandRows(m_Source.m_nHeight, jobIndex, jobCount, reportProgress, progressPart,
                                  progressParts, [this](int32_t y) { RestoreOutsideRectangle(y); });
        return host->NoError();
    }

private:
    typedef typename Image::Component T;
    typedef typename Mask::Component M;
    typedef MergeBlend<T, Image::kColours + Image::kAlpha> Kernel;
    // The bytes of the planes that the merge writes in one pixel.
    static constexpr int32_t kMergedBytes = (Image::kColours + Image::kAlpha) * static_cast<int32_t>(sizeof(T));

    // Where the planes lie in the pixels of both images, read from the views
    // once a row and kept in locals: 8-bit stores may alias the view fields.
    struct PixelLayout {
        int32_t nSourceStep;
        int32_t nDestinationStep;
        int32_t nSourceAlpha;
        int32_t nDestinationAlpha;
        // A pixel holds exactly the planes that the merge writes, in both
        // images: a run of unselected pixels is one block copy.
        bool bPacked;
    };

    PixelLayout LayoutOfPixels() const
    {
        PixelLayout layout{m_Source.m_nPixelStep, m_Destination.m_nPixelStep, m_Source.m_nAlphaOffset,
                           m_Destination.m_nAlphaOffset, false};
        layout.bPacked = layout.nSourceStep == kMergedBytes && layout.nDestinationStep == kMergedBytes &&
                         (!Image::kAlpha ||
                          (layout.nSourceAlpha == Image::kColours && layout.nDestinationAlpha == Image::kColours));
        return layout;
    }

    void MergeRow(int32_t y) const
    {
        const int32_t nWidth = m_Source.m_nWidth;
        const unsigned char* pSourceRow = m_Source.Row(y);
        unsigned char* pDestinationRow = m_Destination.Row(y);
        const unsigned char* pMask = m_Mask.Row(y);
        const PixelLayout layout = LayoutOfPixels();
        const int32_t nSourceStep = layout.nSourceStep;
        const int32_t nDestinationStep = layout.nDestinationStep;
        const int32_t nMaskStep = m_Mask.m_nPixelStep;
        const bool bVector = layout.bPacked && nMaskStep == static_cast<int32_t>(sizeof(M));
        // Selections are mostly all or nothing: whole runs of fully selected
        // pixels keep the effect untouched and whole runs of unselected ones
        // get the source back, both exactly what the blend gives there (m is
        // exactly 1 or 0). Only the pixels in between are blended.
        int32_t x = 0;
        while (x < nWidth) {
            const int32_t nSample = SampleAt(pMask, nMaskStep, x);
            if (nSample == Mask::kMax) {
                x = RunEnd<true>(pMask, nMaskStep, x + 1, nWidth);
                continue;
            }
            if (nSample == 0) {
                const int32_t nEnd = RunEnd<false>(pMask, nMaskStep, x + 1, nWidth);
                RestoreRun(pSourceRow, pDestinationRow, x, nEnd, layout);
                x = nEnd;
                continue;
            }
            // A run of partly selected pixels is blended across pixels where
            // the layout allows; what is left, one pixel at a time.
            const int32_t nEnd = bVector ? Kernel::PartialRunEnd(pMask, x + 1, nWidth) : x + 1;
            if (bVector) {
                const unsigned char* pSource = pSourceRow + static_cast<ptrdiff_t>(x) * nSourceStep;
                unsigned char* pDestination = pDestinationRow + static_cast<ptrdiff_t>(x) * nDestinationStep;
                if (!PartlyOverlap(pSource, pDestination, static_cast<size_t>(nEnd - x) * kMergedBytes))
                    x += Kernel::Blend(pSource, pDestination, pMask + static_cast<ptrdiff_t>(x) * nMaskStep, nEnd - x);
            }
            for (; x < nEnd; ++x)
                BlendPixel(reinterpret_cast<const T*>(pSourceRow + static_cast<ptrdiff_t>(x) * nSourceStep),
                           reinterpret_cast<T*>(pDestinationRow + static_cast<ptrdiff_t>(x) * nDestinationStep),
                           SampleAt(pMask, nMaskStep, x), layout.nSourceAlpha, layout.nDestinationAlpha);
        }
    }

    // Outside the selected rectangle, row y gets the source back.
    void RestoreOutsideRectangle(int32_t y) const
    {
        const PixelLayout layout = LayoutOfPixels();
        const unsigned char* pSourceRow = m_Source.Row(y);
        unsigned char* pDestinationRow = m_Destination.Row(y);
        if (y < m_nTop || y >= m_nBottom) {
            RestoreRun(pSourceRow, pDestinationRow, 0, m_Source.m_nWidth, layout);
        } else {
            RestoreRun(pSourceRow, pDestinationRow, 0, m_nLeft, layout);
            RestoreRun(pSourceRow, pDestinationRow, m_nRight, m_Source.m_nWidth, layout);
        }
    }

    // Pixels x0 up to x1 of a row, unselected, get the source back exactly.
    static void RestoreRun(const unsigned char* pSourceRow, unsigned char* pDestinationRow, int32_t x0, int32_t x1,
                           const PixelLayout& layout)
    {
        if (x1 <= x0)
            return;
        const unsigned char* pSource = pSourceRow + static_cast<ptrdiff_t>(x0) * layout.nSourceStep;
        unsigned char* pDestination = pDestinationRow + static_cast<ptrdiff_t>(x0) * layout.nDestinationStep;
        if (layout.bPacked) {
            // memmove: a host may hand the same buffer as source and destination.
            std::memmove(pDestination, pSource, static_cast<size_t>(x1 - x0) * kMergedBytes);
            return;
        }
        for (int32_t x = x0; x < x1; ++x, pSource += layout.nSourceStep, pDestination += layout.nDestinationStep)
            CopyPixel(reinterpret_cast<const T*>(pSource), reinterpret_cast<T*>(pDestination), layout.nSourceAlpha,
                      layout.nDestinationAlpha);
    }

    // Source and destination that overlap without being one buffer: only
    // the pixel-by-pixel blend reads each value before it is overwritten
    // in the order it always did.
    static bool PartlyOverlap(const unsigned char* pSource, const unsigned char* pDestination, size_t nBytes)
    {
        const uintptr_t nSource = reinterpret_cast<uintptr_t>(pSource);
        const uintptr_t nDestination = reinterpret_cast<uintptr_t>(pDestination);
        return nSource != nDestination && nSource < nDestination + nBytes && nDestination < nSource + nBytes;
    }

    // The mask sample of pixel x; a 16-bit sample above full scale is still
    // just fully selected.
    static int32_t SampleAt(const unsigned char* pMask, int32_t nMaskStep, int32_t x)
    {
        M nSample;
        std::memcpy(&nSample, pMask + static_cast<ptrdiff_t>(x) * nMaskStep, sizeof(M));
        return std::min<int32_t>(nSample, Mask::kMax);
    }

    // The first pixel from x on whose sample is not fully selected (bFull)
    // or not unselected (!bFull). A mask of adjacent samples is read eight
    // bytes at a time while the word is all one value.
    template <bool bFull>
    static int32_t RunEnd(const unsigned char* pMask, int32_t nMaskStep, int32_t x, int32_t nWidth)
    {
        if (nMaskStep == static_cast<int32_t>(sizeof(M))) {
            constexpr int32_t kPerWord = static_cast<int32_t>(8 / sizeof(M));
            const uint64_t nRepeat = sizeof(M) == 1 ? 0x0101010101010101ull : 0x0001000100010001ull;
            const uint64_t nWord = bFull ? nRepeat * static_cast<uint64_t>(Mask::kMax) : 0;
            while (x <= nWidth - kPerWord) {
                uint64_t n;
                std::memcpy(&n, pMask + static_cast<ptrdiff_t>(x) * sizeof(M), sizeof(n));
                if (n != nWord)
                    break;
                x += kPerWord;
            }
        }
        while (x < nWidth && SampleAt(pMask, nMaskStep, x) == (bFull ? Mask::kMax : 0))
            ++x;
        return x;
    }

    static void CopyPixel(const T* pSource, T* pDestination, int32_t nSourceAlpha, int32_t nDestinationAlpha)
    {
        if (Image::kAlpha)
            pDestination[nDestinationAlpha] = pSource[nSourceAlpha];
        for (int k = 0; k < Image::kColours; ++k)
            pDestination[k] = pSource[k];
    }

    static void BlendPixel(const T* pSource, T* pDestination, int32_t nSample, int32_t nSourceAlpha,
                           int32_t nDestinationAlpha)
    {
        // The across-pixel blend's weights, so both give the same bytes.
        const double m = nSample * Kernel::kScale;
        if (Image::kAlpha) {
            T& nAlpha = pDestination[nDestinationAlpha];
            nAlpha = Blend(pSource[nSourceAlpha], nAlpha, m);
        }
        for (int k = 0; k < Image::kColours; ++k)
            pDestination[k] = Blend(pSource[k], pDestination[k], m);
    }

    // Truncated toward zero, as all effect results are.
    static T Blend(T nSource, T nDestination, double m)
    {
        return static_cast<T>(static_cast<int32_t>((1.0 - m) * nSource + m * nDestination));
    }
};

// The tail of a run function whose effect is confined to the selection:
// runs the effect over the first half of the progress and, only when it
// succeeded, the merge over the second. Returns the host status: 0, or the
// first failure unchanged.
template <class Image, class Mask>
int16_t pfRunConfinedToSelection(VelmoraHost* pHost, VelmoraFilter& effect, const Image& source,
                                 const Image& destination, const Mask& mask)
{
    int32_t status = effect.Run(0, 2);
    if (status == pHost->NoError()) {
        MergeImageFilter<Image, Mask> merge(pHost, source, destination, mask);
        status = merge.Run(1, 2);
    }
    return status == pHost->NoError() ? int16_t(0) : static_cast<int16_t>(status);
}

// Confines the render that the record holds, its output over its input, to
// the rectangle rcSelection of the request's pixels (right and bottom
// exclusive): the hard-edged selection of a host that hands no mask. Outside
// it the output gets the input back. Its rows are reported as a progress of
// their own. Returns the host status: 0, or the failure of a progress call;
// a record that no pixel format covers has nothing to confine and gives 0.
int16_t pfConfineToRectangle(VelmoraHost* pHost, FilterRecord* pFilterRecord, const Rect& rcSelection);

// One instance per pixel format, compiled once in the framework in format order.
#define PF_DECLARE_MERGE_IMAGE_FILTER(n, T, A, C, MAX) \
    extern template class MergeImageFilter<DynamicRgbA<0, T, A, C, 0, MAX>, DynamicRgbA<0, T, 0, 1, 0, MAX>>;
PF_FOR_EACH_PIXEL_FORMAT(PF_DECLARE_MERGE_IMAGE_FILTER)
#undef PF_DECLARE_MERGE_IMAGE_FILTER

#endif
