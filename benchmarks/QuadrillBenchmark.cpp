// Quadrill's blurs on a 4000 x 3000 synthetic image, rendered as the plug-in
// renders them: through its run function, on the calling thread alone.
//
//   build/native/benchmarks/benchmarks --benchmark_filter=Quadrill
//
// "Quadrill/8-bit RGB" times the default normal blur (no selection), the
// selection-driven blur (a diagonal ramp of a selection) and the aberration
// blur; "Quadrill/selection against normal" and "Quadrill/aberration
// against normal" report those blurs' times as ratios of the normal blur's
// (the aim: 3 or less). "Quadrill/against cv::blur" times OpenCV's box
// filter of the same size on one thread (the aim: 2 or less), and
// "Quadrill/against gegl box-blur" GEGL's box blur of the same radius on
// every processor, less GEGL's own load and save (the aim: 0.5 or less).
// Each blur's "peak_MiB" is the most working memory that the host had handed
// out at once during a render.
#include "PluginRender.h"
#include "ReferenceProgram.h"
#include "RunQuadrillEffect.h"
#include "pfFilterQuadrill.h"
#include "pfPixelFormats.h"

#include <benchmark/benchmark.h>

#if defined(PF_HAVE_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

enum QuadrillBlurKind : int64_t { kNormal = 0, kSelection = 1, kAberration = 2 };

// The plug-in with the host's working memory counted as it hands it out and
// takes it back.
class MeasuredQuadrill : public pfFilterQuadrill {
public:
    using pfFilterQuadrill::pfFilterQuadrill;

    void* Allocate(uint64_t size) override
    {
        void* p = pfFilterQuadrill::Allocate(size);
        if (p != nullptr) {
            m_mapSizes[p] = size;
            m_nHeld += size;
            m_nPeak = m_nHeld > m_nPeak ? m_nHeld : m_nPeak;
        }
        return p;
    }
    void Free(void* p) override
    {
        auto it = m_mapSizes.find(p);
        if (it != m_mapSizes.end()) {
            m_nHeld -= it->second;
            m_mapSizes.erase(it);
        }
        pfFilterQuadrill::Free(p);
    }
    double PeakMiB() const { return static_cast<double>(m_nPeak) / (1024.0 * 1024.0); }

private:
    std::map<void*, uint64_t> m_mapSizes;
    uint64_t m_nHeld = 0;
    uint64_t m_nPeak = 0;
};

// The plug-in's defaults (the aberration blur in mode 2), the selection-
// driven blur with a diagonal ramp of a selection.
template <class Format>
class DefaultsRender : public PluginRender<MeasuredQuadrill, Format> {
public:
    explicit DefaultsRender(int64_t nKind)
        : PluginRender<MeasuredQuadrill, Format>("Auravel \xBBQuadrill\xAB", nKind == kSelection)
    {
        if (nKind == kAberration)
            this->Object().m_paramMode.SetValue(2);
    }
    // The default radius in pixels of this image (Aspect 0: both axes).
    double Radius()
    {
        return QuadrillEffectRadii(this->Object().m_paramRadius.GetValue(), 0.0, kWidth, kHeight, 1, 1).fX;
    }
};

template <class Format>
void BM_QuadrillDefaults(benchmark::State& state)
{
    DefaultsRender<Format> render(state.range(0));
    TimeRenders(state, render);
    state.counters["peak_MiB"] = render.Object().PeakMiB();
}

// Argument: the blur set against the normal one in the same rounds.
void BM_QuadrillBlurAgainstNormal(benchmark::State& state)
{
    typedef pfPixelFormat12 Format;
    DefaultsRender<Format> normal(kNormal);
    DefaultsRender<Format> other(state.range(0));
    TimeSideBySide(
        state, [&other] { return other.Run(); }, [&normal] { return normal.Run(); },
        state.range(0) == kSelection ? "selection" : "aberration", "normal");
    state.counters["peak_MiB"] = other.Object().PeakMiB();
    state.counters["normal_peak_MiB"] = normal.Object().PeakMiB();
}

// cv::blur of the box that our default radius spans (2r + 1 pixels, taken
// to the nearest odd size), mirrored at the edges as our default is, on one
// thread as ours runs. OpenCV runs only natively: the Windows build times
// our side alone.
#if defined(PF_BENCH_PEERS)
void BM_QuadrillAgainstOpenCvBlur(benchmark::State& state)
{
    typedef pfPixelFormat12 Format;
    DefaultsRender<Format> render(kNormal);
    const int nBox = 2 * static_cast<int>(std::lround(render.Radius())) + 1;
    std::function<bool()> opencv;
#if defined(PF_HAVE_OPENCV)
    cv::setNumThreads(1);
    cv::Mat source(kHeight, kWidth, CV_8UC3, render.Source().data());
    cv::Mat destination(kHeight, kWidth, CV_8UC3);
    opencv = [&] {
        cv::blur(source, destination, cv::Size(nBox, nBox), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
        benchmark::DoNotOptimize(destination.data);
        return true;
    };
#endif
    TimeSideBySide(state, [&render] { return render.Run(); }, opencv, "quadrill", "opencv");
    state.counters["box"] = nBox;
}

void BM_QuadrillAgainstGeglBoxBlur(benchmark::State& state)
{
    if (!ReferenceProgramInstalled(state, "gegl"))
        return;
    typedef pfPixelFormat12 Format;
    DefaultsRender<Format> render(kNormal);
    ReferenceProgram gegl("quadrill", "gegl");
    if (!gegl.WriteInput(state, render.Source().data(), kWidth, kHeight))
        return;
    const int32_t nThreads = static_cast<int32_t>(std::thread::hardware_concurrency());
    const std::string strGegl =
        "GEGL_THREADS=" + std::to_string(nThreads > 0 ? nThreads : 1) + " gegl " + gegl.Input() + " -o ";
    const std::string strRadius = std::to_string(std::lround(render.Radius()));
    gegl.TimeAgainst(
        state, [&render] { return render.Run(); }, strGegl + gegl.Folder() + "/copy.ppm -- gegl:nop",
        strGegl + gegl.Folder() + "/blurred.ppm -- gegl:box-blur radius=" + strRadius, nThreads);
}
#endif

}  // namespace

// Argument: 0 the normal blur, 1 the selection-driven blur, 2 the aberration
// blur.
BENCHMARK_TEMPLATE(BM_QuadrillDefaults, pfPixelFormat12)
    ->Name("Quadrill/8-bit RGB")
    ->Arg(kNormal)
    ->Arg(kSelection)
    ->Arg(kAberration)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_QuadrillDefaults, pfPixelFormat9)
    ->Name("Quadrill/8-bit RGBA")
    ->Arg(kNormal)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_QuadrillDefaults, pfPixelFormat6)
    ->Name("Quadrill/16-bit RGB")
    ->Arg(kNormal)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The comparisons' figures are medians of their own five rounds.
BENCHMARK(BM_QuadrillBlurAgainstNormal)
    ->Name("Quadrill/selection against normal")
    ->Arg(kSelection)
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_QuadrillBlurAgainstNormal)
    ->Name("Quadrill/aberration against normal")
    ->Arg(kAberration)
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#if defined(PF_BENCH_PEERS)
BENCHMARK(BM_QuadrillAgainstOpenCvBlur)
    ->Name("Quadrill/against cv::blur")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_QuadrillAgainstGeglBoxBlur)
    ->Name("Quadrill/against gegl box-blur")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#endif
