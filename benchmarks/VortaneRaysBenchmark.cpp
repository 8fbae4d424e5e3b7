// Vortane's blur along rays with the plug-in's default blur values (Strength
// 0.25, ZoomStart 0.5, no hold-out, origin at the centre) on a 4000 x 3000
// float RGB working image made from the synthetic benchmark image, on every
// processor through the plug-in driver's parallel loop. Real time is the
// measure: the work runs on worker threads.
//
//   build/native/benchmarks/benchmarks --benchmark_filter=VortaneRays
//
// "VortaneRays/plain" reports the share of the clear, pass A (four border
// jobs) and pass B (four band jobs). "VortaneRays/spectral against plain"
// reports the ratio of the two filters (the aim: 2 or less).
//
// "VortaneRays/against gmic blur_radial" and ".../against gegl zoom blur"
// render the same image as 8-bit PPM with those programs (on as many
// threads), less their own load and save, and report the ratio (the aim:
// 0.1 or less). The blur lengths are matched at the image's rim: GEGL's
// motion-blur-zoom with factor 0.25 averages each pixel over the stretch of
// 0.25 of its distance towards the centre, exactly as Strength 0.25 with
// ZoomStart 0.5 does (625 pixels at the corners). G'MIC's blur_radial
// spreads along the rays with a Gaussian-like profile; with amplitude 2% the
// streak of a small bright square placed at 0.8 of the half-width from the
// centre has the spread (standard deviation, about 0.1 of the distance) that
// our blur gives it.
#include "ReferenceProgram.h"
#include "VolumetricAbberationFilter.h"
#include "VortaneFilter.h"
#include "pfFilter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

typedef StaticArgb<char, float, 0, 3, 0, 1> WorkRgb;
typedef DynamicRgbA<0, unsigned char, 0, 1, 0, 255> Strength8;

// The plug-in driver's parallel loop, timing each loop that a run hands it:
// the clear, pass A and pass B, in that order.
class TimingHost : public pfFilter {
public:
    TimingHost() : pfFilter("Benchmark", 1, 1, 0, "") {}
    int16_t Process(FilterRecord*) override { return 0; }
    void SetDefaults(bool) override {}
    const char* GetTitle() const override { return "Benchmark"; }

    int32_t RunParallel(int32_t count, void* context, ParallelTask task) override
    {
        const auto start = std::chrono::steady_clock::now();
        const int32_t status = pfFilter::RunParallel(count, context, task);
        m_lstLoops.push_back(Seconds(start));
        return status;
    }
    int32_t Threads()
    {
        int32_t n = 1;
        GetProcessorCount(&n);
        return n;
    }
    std::vector<double> m_lstLoops;
};

// The benchmark image of the other benchmarks: smooth ramps with fine detail.
std::vector<unsigned char> SyntheticRgb()
{
    std::vector<unsigned char> data(static_cast<size_t>(kWidth) * kHeight * 3);
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            for (int32_t p = 0; p < 3; ++p)
                data[(static_cast<size_t>(y) * kWidth + x) * 3 + p] =
                    static_cast<unsigned char>((x * (p + 1) + y * (3 - p) + ((x ^ y) & 15)) % 255);
    return data;
}

// The working image is blurred in place; each round blurs the last round's
// result, which costs the same. Like the effect pipeline's, it comes from
// the host's memory.
class RaysRender {
public:
    RaysRender() : m_lstRgb(SyntheticRgb())
    {
        m_pWork = static_cast<float*>(m_Host.Allocate(m_lstRgb.size() * sizeof(float)));
        if (m_pWork != nullptr)
            for (size_t i = 0; i < m_lstRgb.size(); ++i)
                m_pWork[i] = m_lstRgb[i] / 255.0f;
    }
    ~RaysRender() { m_Host.Free(m_pWork); }
    RaysRender(const RaysRender&) = delete;
    RaysRender& operator=(const RaysRender&) = delete;

    template <template <class, class> class Filter>
    bool Run()
    {
        if (m_pWork == nullptr)
            return false;
        Filter<WorkRgb, Strength8> filter(&m_Host);
        filter.m_imgSource = filter.m_imgDestination = WorkRgb::Packed(m_pWork, kWidth, kHeight);
        filter.m_fStrength = 0.25;
        filter.m_fZoomStart = 0.5;
        filter.m_fHoldoutRadius = 0.0;
        filter.m_nOriginX = kWidth / 2;
        filter.m_nOriginY = kHeight / 2;
        return filter.Run(4, 6) == 0;
    }

    TimingHost m_Host;
    std::vector<unsigned char> m_lstRgb;
    float* m_pWork = nullptr;
};

void BM_VortaneRaysPlain(benchmark::State& state)
{
    RaysRender render;
    double fLoops[3] = {0, 0, 0};
    for (auto _ : state) {
        render.m_Host.m_lstLoops.clear();
        if (!render.Run<VortaneFilter>() || render.m_Host.m_lstLoops.size() != 3) {
            state.SkipWithError("render failed");
            break;
        }
        for (int i = 0; i < 3; ++i)
            fLoops[i] += render.m_Host.m_lstLoops[i];
    }
    if (state.iterations() > 0) {
        const double n = static_cast<double>(state.iterations());
        state.counters["clear_ms"] = 1000 * fLoops[0] / n;
        state.counters["passA_ms"] = 1000 * fLoops[1] / n;
        state.counters["passB_ms"] = 1000 * fLoops[2] / n;
    }
    state.counters["threads"] = render.m_Host.Threads();
}

void BM_VortaneRaysSpectralAgainstPlain(benchmark::State& state)
{
    RaysRender render;
    TimeSideBySide(
        state, [&render] { return render.Run<VolumetricAbberationFilter>(); },
        [&render] { return render.Run<VortaneFilter>(); }, "spectral", "plain");
}

#if defined(PF_BENCH_PEERS)
void BM_VortaneRaysAgainstGmic(benchmark::State& state)
{
    if (!ReferenceProgramInstalled(state, "gmic"))
        return;
    RaysRender render;
    ReferenceProgram gmic("vortane", "gmic");
    if (!gmic.WriteInput(state, render.m_lstRgb.data(), kWidth, kHeight))
        return;
    const std::string strGmic = "OMP_NUM_THREADS=" + std::to_string(render.m_Host.Threads()) + " gmic -v - " +
                                gmic.Input();
    gmic.TimeAgainst(
        state, [&render] { return render.Run<VortaneFilter>(); }, strGmic + " -o " + gmic.Folder() + "/copy.ppm",
        strGmic + " blur_radial 2%,50%,50% -o " + gmic.Folder() + "/blurred.ppm", render.m_Host.Threads());
}

void BM_VortaneRaysAgainstGegl(benchmark::State& state)
{
    if (!ReferenceProgramInstalled(state, "gegl"))
        return;
    RaysRender render;
    ReferenceProgram gegl("vortane", "gegl");
    if (!gegl.WriteInput(state, render.m_lstRgb.data(), kWidth, kHeight))
        return;
    const std::string strGegl =
        "GEGL_THREADS=" + std::to_string(render.m_Host.Threads()) + " gegl " + gegl.Input() + " -o ";
    gegl.TimeAgainst(
        state, [&render] { return render.Run<VortaneFilter>(); }, strGegl + gegl.Folder() + "/copy.ppm -- gegl:nop",
        strGegl + gegl.Folder() + "/blurred.ppm -- gegl:motion-blur-zoom factor=0.25 center-x=0.5 center-y=0.5",
        render.m_Host.Threads());
}
#endif

}  // namespace

BENCHMARK(BM_VortaneRaysPlain)
    ->Name("VortaneRays/plain")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The comparisons' figures are medians of their own five rounds.
BENCHMARK(BM_VortaneRaysSpectralAgainstPlain)
    ->Name("VortaneRays/spectral against plain")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#if defined(PF_BENCH_PEERS)
BENCHMARK(BM_VortaneRaysAgainstGmic)
    ->Name("VortaneRays/against gmic blur_radial")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_VortaneRaysAgainstGegl)
    ->Name("VortaneRays/against gegl zoom blur")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#endif
