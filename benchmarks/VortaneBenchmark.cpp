// Vortane's whole render with the plug-in's defaults on the 4000 x 3000
// benchmark image, on every processor through the plug-in driver's parallel
// loop. Real time is the measure: the work runs on worker threads.
//
//   build/native/benchmarks/benchmarks --benchmark_filter=Vortane/
//
// "Vortane/8-bit RGB", ".../8-bit RGBA" and ".../16-bit RGB" report the
// share of each of the six stages: range selection, selection multiply (no
// selection here, so it does nothing), linearisation, sub-pixel move, blur
// along rays and compose.
//
// "Vortane/against gmic blur_radial" and ".../against gegl zoom blur" render
// the 8-bit RGB image as PPM with those programs (on as many threads), less
// their own load and save, and report the ratio of our whole render to theirs
// (the aim against G'MIC: 0.25 or less). The blur lengths are matched at the
// image's rim as in the blur's own benchmark (VortaneRaysBenchmark.cpp):
// Strength 0.25 with ZoomStart 0.5 against GEGL's factor 0.25 and G'MIC's
// amplitude 2%.
#include "ReferenceProgram.h"
#include "RunVortaneEffect.h"
#include "SyntheticImage.h"
#include "pfFilterVortane.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The plug-in at its defaults, noting when each stage last reported: a
// stage ends about when the calling thread reports its last row of it.
class StageTimingVortane : public pfFilterVortane {
public:
    StageTimingVortane() : pfFilterVortane("Benchmark", 1, 1, 0, "A.\nB.\n") {}

    int32_t Progress(int32_t done, int32_t total) override
    {
        if (total > 0 && done >= 0 && done < total)
            m_afStageEnd[6LL * done / total] = Seconds(m_Start);
        return NoError();
    }
    int32_t Threads()
    {
        int32_t n = 1;
        GetProcessorCount(&n);
        return n;
    }

    std::chrono::steady_clock::time_point m_Start;
    double m_afStageEnd[6] = {};
};

template <class Format>
class VortaneRender {
public:
    typedef typename Format::Image Image;
    typedef typename Format::Component T;
    static constexpr int32_t kPlanes = Format::kColours + Format::kAlpha;

    VortaneRender() : m_lstIn(SyntheticImage<Format>()), m_lstOut(m_lstIn.size()) {}

    bool Run()
    {
        const int32_t nRowBytes = kWidth * kPlanes * static_cast<int32_t>(sizeof(T));
        const int32_t nStep = kPlanes * static_cast<int32_t>(sizeof(T));
        const Image source = Image::FromData(m_lstIn.data(), kWidth, kHeight, nRowBytes, nStep, Format::kColours);
        const Image destination =
            Image::FromData(m_lstOut.data(), kWidth, kHeight, nRowBytes, nStep, Format::kColours);
        m_Plugin.m_Start = std::chrono::steady_clock::now();
        return RunVortaneEffect(&m_Plugin, source, destination, typename Format::Mask(), nullptr) == 0;
    }

    StageTimingVortane m_Plugin;
    std::vector<T> m_lstIn;
    std::vector<T> m_lstOut;
};

template <class Format>
void BM_Vortane(benchmark::State& state)
{
    VortaneRender<Format> render;
    double afStages[6] = {};
    double fTotal = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool bDone = render.Run();
        const double fRun = Seconds(start);
        if (!bDone) {
            state.SkipWithError("render failed");
            break;
        }
        fTotal += fRun;
        // A stage that reported nothing took no time: it ends where the
        // one before it ended.
        double fPrevious = 0.0;
        for (int k = 0; k < 6; ++k) {
            const double fEnd = k == 5 ? fRun : (render.m_Plugin.m_afStageEnd[k] > 0 ? render.m_Plugin.m_afStageEnd[k]
                                                                                     : fPrevious);
            afStages[k] += fEnd - fPrevious;
            fPrevious = fEnd;
            render.m_Plugin.m_afStageEnd[k] = 0.0;
        }
    }
    if (state.iterations() > 0 && fTotal > 0) {
        const char* const names[6] = {"range_%", "multiply_%", "linear_%", "move_%", "blur_%", "compose_%"};
        for (int k = 0; k < 6; ++k)
            state.counters[names[k]] = 100.0 * afStages[k] / fTotal;
        state.counters["total_ms"] = 1000.0 * fTotal / state.iterations();
    }
    state.counters["threads"] = render.m_Plugin.Threads();
}

#if defined(PF_BENCH_PEERS)
void BM_VortaneAgainstGmic(benchmark::State& state)
{
    if (!ReferenceProgramInstalled(state, "gmic"))
        return;
    VortaneRender<pfPixelFormat12> render;
    ReferenceProgram gmic("vortane", "gmic");
    if (!gmic.WriteInput(state, render.m_lstIn.data(), kWidth, kHeight))
        return;
    const std::string strGmic =
        "OMP_NUM_THREADS=" + std::to_string(render.m_Plugin.Threads()) + " gmic -v - " + gmic.Input();
    gmic.TimeAgainst(
        state, [&render] { return render.Run(); }, strGmic + " -o " + gmic.Folder() + "/copy.ppm",
        strGmic + " blur_radial 2%,50%,50% -o " + gmic.Folder() + "/blurred.ppm", render.m_Plugin.Threads());
}

void BM_VortaneAgainstGegl(benchmark::State& state)
{
    if (!ReferenceProgramInstalled(state, "gegl"))
        return;
    VortaneRender<pfPixelFormat12> render;
    ReferenceProgram gegl("vortane", "gegl");
    if (!gegl.WriteInput(state, render.m_lstIn.data(), kWidth, kHeight))
        return;
    const std::string strGegl =
        "GEGL_THREADS=" + std::to_string(render.m_Plugin.Threads()) + " gegl " + gegl.Input() + " -o ";
    gegl.TimeAgainst(
        state, [&render] { return render.Run(); }, strGegl + gegl.Folder() + "/copy.ppm -- gegl:nop",
        strGegl + gegl.Folder() + "/blurred.ppm -- gegl:motion-blur-zoom factor=0.25 center-x=0.5 center-y=0.5",
        render.m_Plugin.Threads());
}
#endif

}  // namespace

BENCHMARK(BM_Vortane<pfPixelFormat12>)
    ->Name("Vortane/8-bit RGB")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Vortane<pfPixelFormat9>)
    ->Name("Vortane/8-bit RGBA")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Vortane<pfPixelFormat6>)
    ->Name("Vortane/16-bit RGB")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The comparisons' figures are medians of their own five rounds.
#if defined(PF_BENCH_PEERS)
BENCHMARK(BM_VortaneAgainstGmic)
    ->Name("Vortane/against gmic blur_radial")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_VortaneAgainstGegl)
    ->Name("Vortane/against gegl zoom blur")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#endif
