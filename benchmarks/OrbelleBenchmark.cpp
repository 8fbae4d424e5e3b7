// Orbelle's default sphere on a 4000 x 3000 synthetic image, on every
// processor through the plug-in driver's parallel loop. Real time is the
// measure: the work runs on worker threads.
//
//   build/native/benchmarks/benchmarks --benchmark_filter=Orbelle
//
// "Orbelle/against gmic spherize" renders the same 8-bit RGB image with
// G'MIC's spherize (when gmic is on the path) with as many threads, times it
// less G'MIC's own load and save of the image, and reports both times and
// their ratio; a ratio of 0.5 or less is the aim. Ours renders a ball of
// the same area as G'MIC's there, and reports the share of pixels changed.
#include "OrbelleFilter.h"
#include "ReferenceProgram.h"
#include "SyntheticImage.h"
#include "pfFilter.h"
#include "pfPixelFormats.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr double kDegrees = 0.017453292519943295;

class BenchmarkHost : public pfFilter {
public:
    BenchmarkHost() : pfFilter("Benchmark", 1, 1, 0, "") {}
    int16_t Process(FilterRecord*) override { return 0; }
    void SetDefaults(bool) override {}
    const char* GetTitle() const override { return "Benchmark"; }
};

// The render under test, set up as the run function sets it for a fresh
// plug-in, over images that it owns.
template <class Format>
class DefaultSphereRender {
public:
    typedef typename Format::Image Image;
    typedef typename Format::Component T;
    static constexpr int32_t W = kWidth;
    static constexpr int32_t H = kHeight;
    static constexpr int32_t P = Format::kColours + Format::kAlpha;

    explicit DefaultSphereRender(int32_t nAntialias)
        : m_Source(SyntheticImage<Format>()), m_Destination(m_Source.size()), m_Filter(&m_Host)
    {
        const int32_t nRowBytes = W * P * static_cast<int32_t>(sizeof(T));
        const int32_t nPixelStep = P * static_cast<int32_t>(sizeof(T));
        OrbelleFilter<Image>& f = m_Filter;
        f.m_Source = Image::FromData(m_Source.data(), W, H, nRowBytes, nPixelStep, Format::kColours);
        f.m_Destination = Image::FromData(m_Destination.data(), W, H, nRowBytes, nPixelStep, Format::kColours);
        f.m_Backdrop = f.m_Source;
        f.m_fRadiusX = 35;
        f.m_fRadiusY = 50;
        f.m_fRefraction = 3;
        f.m_fDirection = -50 * kDegrees;
        f.m_nSubSamples = nAntialias + 1;
        f.m_nOutsideMode = 1;
        f.m_fDiffuse = 0.1;
        f.m_fSpecular = 1;
        f.m_fGlossiness = 1;
        f.m_fFresnel = 0.7;
        f.m_fFresnelCurve = 1;
        f.m_fBackLight = 1;
        f.m_fTransparency = 1;
        f.m_fTransparencyFresnel = 0;
        f.m_fTransparencyFresnelCurve = 1;
        f.m_fColorFresnel = 0;
        f.m_fColorFresnelCurve = 1;
        f.m_fLightDirection = -340 * kDegrees;
        f.m_fLightInclination = -25 * kDegrees;
    }

    // A round ball of the given radius (in the plug-in's units) in place of
    // the default oval.
    void SetRadius(double fRadius) { m_Filter.m_fRadiusX = m_Filter.m_fRadiusY = fRadius; }

    bool Run() { return m_Filter.Run(0, 1) == 0; }

    // The share of pixels that the last render changed, in percent.
    double ChangedPercent() const
    {
        int64_t nChanged = 0;
        for (size_t i = 0; i < m_Source.size(); i += P)
            for (int32_t p = 0; p < P; ++p)
                if (m_Source[i + p] != m_Destination[i + p]) {
                    ++nChanged;
                    break;
                }
        return 100.0 * static_cast<double>(nChanged) / (static_cast<double>(W) * H);
    }
    int32_t Threads()
    {
        int32_t n = 1;
        m_Host.GetProcessorCount(&n);
        return n;
    }
    const std::vector<T>& Source() const { return m_Source; }
    T* Destination() { return m_Destination.data(); }

private:
    BenchmarkHost m_Host;
    std::vector<T> m_Source;
    std::vector<T> m_Destination;
    OrbelleFilter<Image> m_Filter;
};

template <class Format>
void BM_OrbelleDefaultSphere(benchmark::State& state)
{
    DefaultSphereRender<Format> render(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        if (!render.Run())
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(render.Destination());
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = render.Threads();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(DefaultSphereRender<Format>::W) *
                            DefaultSphereRender<Format>::H);
}

#if defined(PF_BENCH_PEERS)
void BM_OrbelleAgainstGmicSpherize(benchmark::State& state)
{
    if (!ReferenceProgramInstalled(state, "gmic"))
        return;
    typedef DefaultSphereRender<pfPixelFormat12> Render;
    Render render(0);
    // G'MIC's default spherize changes about 41 % of the pixels, the default
    // oval about 7 %: a round ball of radius 100 (1250 pixels here) does the
    // same work as G'MIC.
    render.SetRadius(100);
    ReferenceProgram gmic("orbelle", "gmic");
    if (!gmic.WriteInput(state, render.Source().data(), Render::W, Render::H))
        return;
    const std::string strGmic = "OMP_NUM_THREADS=" + std::to_string(render.Threads()) + " gmic -v -1 " + gmic.Input();
    gmic.TimeAgainst(
        state, [&render] { return render.Run(); }, strGmic + " -o " + gmic.Folder() + "/copy.ppm",
        strGmic + " spherize , -o " + gmic.Folder() + "/spherized.ppm", render.Threads());
    state.counters["changed_pct"] = render.ChangedPercent();
}
#endif

}  // namespace

// Antialias 0 (the default) and 2.
BENCHMARK_TEMPLATE(BM_OrbelleDefaultSphere, pfPixelFormat12)
    ->Name("Orbelle/8-bit RGB")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_OrbelleDefaultSphere, pfPixelFormat9)
    ->Name("Orbelle/8-bit RGBA")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_OrbelleDefaultSphere, pfPixelFormat6)
    ->Name("Orbelle/16-bit RGB")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Its figures are medians of its own five rounds.
#if defined(PF_BENCH_PEERS)
BENCHMARK(BM_OrbelleAgainstGmicSpherize)
    ->Name("Orbelle/against gmic spherize")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#endif

