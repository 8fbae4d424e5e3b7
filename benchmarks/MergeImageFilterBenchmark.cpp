// The merge with the selection and a copy through SampleBilinear on a
// 4000 x 3000 8-bit RGBA image on one thread, each timed beside a plain
// memcpy of the same bytes in the same run:
//
//   build/native/benchmarks/benchmarks --benchmark_filter=Merge
//
// Every benchmark reports its own time (ms), memcpy's (memcpy_ms) and their
// ratio; the merge should stay within 3 times memcpy.
#include "MergeImageFilter.h"
#include "ReferenceProgram.h"
#include "SampleBilinear.h"
#include "VelmoraFilter.h"
#include "VelmoraHost.h"
#include "pfPixelFormats.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

typedef pfPixelFormat9 Format;  // 8-bit, transparency, three colours
typedef Format::Image Image;
typedef Format::Mask Mask;

constexpr int32_t W = 4000;
constexpr int32_t H = 3000;
constexpr int32_t P = 4;
constexpr size_t kBytes = static_cast<size_t>(W) * H * P;

// The plain host: one processor, everything on the calling thread.
class OneThreadHost : public VelmoraHost {
public:
    OneThreadHost() : VelmoraHost("Benchmark", 1, 1, 0, "") {}
};

// Selections as users make them.
enum class Selection {
    Ellipse,     // an ellipse with a feathered rim: mostly fully in or fully out
    Everything,  // all selected: the merge changes nothing
    Gradient,    // partly selected everywhere, the slowest case
};

std::vector<unsigned char> MakeMask(Selection eSelection)
{
    std::vector<unsigned char> mask(static_cast<size_t>(W) * H);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            unsigned char v = 255;
            if (eSelection == Selection::Gradient) {
                v = static_cast<unsigned char>(1 + (x + y) % 254);
            } else if (eSelection == Selection::Ellipse) {
                const double dx = (x - W * 0.5) / (W * 0.4);
                const double dy = (y - H * 0.5) / (H * 0.4);
                // 40 pixels of feather around the rim.
                const double d = (std::sqrt(dx * dx + dy * dy) - 1.0) * (W * 0.4) / 40.0;
                v = d <= -0.5 ? 255 : d >= 0.5 ? 0 : static_cast<unsigned char>(255 * (0.5 - d));
            }
            mask[static_cast<size_t>(y) * W + x] = v;
        }
    return mask;
}

std::vector<unsigned char> MakeImage(uint32_t nSeed)
{
    std::vector<unsigned char> data(kBytes);
    uint32_t s = nSeed;
    for (unsigned char& b : data) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        b = static_cast<unsigned char>(s >> 11);
    }
    return data;
}

Image View(std::vector<unsigned char>& data)
{
    return Image::FromData(data.data(), W, H, W * P, P, 3);
}

// A copy of the image through SampleBilinear a quarter pixel off the grid,
// so that all four neighbours count.
class BilinearCopyFilter : public VelmoraFilter {
public:
    Image m_Source;
    Image m_Destination;

    BilinearCopyFilter(VelmoraHost* pHost, const Image& source, const Image& destination)
        : m_Source(source), m_Destination(destination)
    {
        host = pHost;
    }

    int32_t Run(int32_t, int32_t) override { return RunBandJobs(this, &BandJob); }

    static int32_t BandJob(void* context, int32_t jobIndex, int32_t jobCount, int32_t isCallingThread)
    {
        return CopyAndRenderBand<BilinearCopyFilter>(context, jobIndex, jobCount, isCallingThread);
    }

    int32_t RenderBand(int32_t jobIndex, int32_t jobCount, bool reportProgress)
    {
        return RenderBandRows(m_Destination.m_nHeight, jobIndex, jobCount, reportProgress, 0, 1,
                              [this](int32_t y) { CopyRow(y); });
    }

private:
    void CopyRow(int32_t y) const
    {
        double values[Image::kValues];
        unsigned char* pPixel = m_Destination.Pixel(0, y);
        for (int32_t x = 0; x < m_Destination.m_nWidth; ++x, pPixel = m_Destination.Next(pPixel)) {
            SampleBilinear(m_Source, x + 0.25, y + 0.25, values);
            m_Destination.Alpha(pPixel) = static_cast<unsigned char>(static_cast<int32_t>(values[0]));
            for (int k = 0; k < Image::kColours; ++k)
                Image::Colour(pPixel, k) = static_cast<unsigned char>(static_cast<int32_t>(values[1 + k]));
        }
    }
};

// Times fOperation per iteration and, in the same iteration, a memcpy of
// the image's bytes between buffers of its size; reports both and the ratio.
// fPrepare runs untimed before each operation.
template <class Operation, class Prepare>
void TimeBesideMemcpy(benchmark::State& state, Operation operation, Prepare prepare)
{
    std::vector<unsigned char> from = MakeImage(7);
    std::vector<unsigned char> to(kBytes, 1);  // touched, so no page is faulted in during a copy
    double fOperation = 0;
    double fCopy = 0;
    for (auto _ : state) {
        prepare();
        auto start = std::chrono::steady_clock::now();
        if (!operation()) {
            state.SkipWithError("the operation failed");
            break;
        }
        const double fThis = Seconds(start);
        start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        fCopy += Seconds(start);
        fOperation += fThis;
        state.SetIterationTime(fThis);
    }
    if (state.iterations() > 0 && fCopy > 0) {
        state.counters["memcpy_ms"] = 1000 * fCopy / state.iterations();
        state.counters["ratio"] = fOperation / fCopy;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBytes));
}

// What the effect left in the destination: other pixels than the source's,
// or the source's own (every 8-bit blend of a value with itself is one the
// merge checks in double).
enum class Effect { Changed, Unchanged };

void BM_Merge(benchmark::State& state, Selection eSelection, Effect eEffect = Effect::Changed)
{
    OneThreadHost host;
    std::vector<unsigned char> source = MakeImage(1);
    const std::vector<unsigned char> effect = MakeImage(eEffect == Effect::Changed ? 2 : 1);
    std::vector<unsigned char> destination(kBytes);
    std::vector<unsigned char> mask = MakeMask(eSelection);
    MergeImageFilter<Image, Mask> merge(&host, View(source), View(destination),
                                        Mask::FromData(mask.data(), W, H, W, 1, 0));
    // Every merge starts from the effect's result: merged again and again,
    // the destination would drift toward the source.
    TimeBesideMemcpy(
        state, [&] { return merge.Run(0, 1) == host.NoError(); },
        [&] { std::memcpy(destination.data(), effect.data(), kBytes); });
}

void BM_BilinearCopy(benchmark::State& state)
{
    OneThreadHost host;
    std::vector<unsigned char> source = MakeImage(1);
    std::vector<unsigned char> destination(kBytes, 0);
    BilinearCopyFilter copy(&host, View(source), View(destination));
    TimeBesideMemcpy(
        state, [&] { return copy.Run(0, 1) == host.NoError(); }, [] {});
}

void BM_Memcpy(benchmark::State& state)
{
    std::vector<unsigned char> from = MakeImage(7);
    std::vector<unsigned char> to(kBytes, 1);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBytes));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Name("Merge/memcpy of the image")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Merge, ellipse, Selection::Ellipse)
    ->Name("Merge/feathered ellipse selection")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Merge, everything, Selection::Everything)
    ->Name("Merge/everything selected")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Merge, gradient, Selection::Gradient)
    ->Name("Merge/partly selected everywhere")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_Merge, unchanged, Selection::Gradient, Effect::Unchanged)
    ->Name("Merge/partly selected everywhere, effect unchanged")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_BilinearCopy)->Name("Merge/copy through SampleBilinear")->Unit(benchmark::kMillisecond)->UseManualTime();
