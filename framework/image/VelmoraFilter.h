// The base of every image operation. A filter lives on the stack of a run
// function for one render. Filters that split their work follow one band
// convention: Run hands one job per processor to the host's parallel loop,
// each job copies the filter and renders its own band of rows on the copy,
// and only the job on the calling thread reports progress (and so is the
// only one that can stop early on a cancel).
#ifndef FRAMEWORK_VELMORAFILTER_H
#define FRAMEWORK_VELMORAFILTER_H

#include "VelmoraHost.h"

#include <cstdint>

// Rows [nFirst, nEnd) of one job's band.
struct pfBand {
    int32_t nFirst;
    int32_t nEnd;
};

class VelmoraFilter {
public:
    virtual ~VelmoraFilter() = default;
    virtual int32_t Run(int32_t progressPart, int32_t progressParts) = 0;

    // Not owned; the plug-in object during a render.
    VelmoraHost* host = nullptr;

    // Job i of n covers rows [i * (H / n), (i + 1) * (H / n)); the last job
    // also takes the remainder, so when H < n it renders the whole image.
    static pfBand BandOf(int32_t nHeight, int32_t jobIndex, int32_t jobCount)
    {
        if (nHeight <= 0)
            return pfBand{0, 0};
        if (jobCount < 1)
            jobCount = 1;
        const uint32_t nRows = static_cast<uint32_t>(nHeight) / static_cast<uint32_t>(jobCount);
        pfBand band;
        band.nFirst = static_cast<int32_t>(static_cast<uint32_t>(jobIndex) * nRows);
        band.nEnd = jobIndex == jobCount - 1 ? nHeight : band.nFirst + static_cast<int32_t>(nRows);
        return band;
    }

    // The BandJob of a filter class: a ParallelTask that renders one band on
    // a private copy, so that no job writes to the shared filter object.
    template <class Filter>
    static int32_t CopyAndRenderBand(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        Filter copy(*static_cast<const Filter*>(context));
        return copy.RenderBand(jobIndex, jobCount, isCallingThread != 0);
    }

protected:
    VelmoraFilter() = default;
    VelmoraFilter(const VelmoraFilter&) = default;
    VelmoraFilter& operator=(const VelmoraFilter&) = default;

    // Run's part of the band convention: one job per processor. context must
    // point to the object as the task's own class, not to this base.
    int32_t RunBandJobs(void* context, ParallelTask task)
    {
        int32_t count = 1;
        const int32_t status = host->GetProcessorCount(&count);
        if (status != host->NoError())
            return status;
        if (count < 1)
            count = 1;
        return host->RunParallel(count, context, task);
    }

    // RenderBand's part of the band convention: renderRow(y) for each row of
    // the band, each followed by a progress report on the calling thread.
    // The first status that is not success ends the band and is returned;
    // rows already written stay written.
    template <class RowRenderer>
    int32_t RenderBandRows(int32_t nHeight, int32_t jobIndex, int32_t jobCount, bool reportProgress,
                           int32_t progressPart, int32_t progressParts, RowRenderer renderRow)
    {
        const int32_t noError = host->NoError();
        const pfBand band = BandOf(nHeight, jobIndex, jobCount);
        for (int32_t y = band.nFirst; y < band.nEnd; ++y) {
            renderRow(y);
            if (reportProgress) {
                const int32_t status = host->Progress(progressPart * nHeight + y, progressParts * nHeight);
                if (status != noError)
                    return status;
            }
        }
        return noError;
    }
};

#endif
