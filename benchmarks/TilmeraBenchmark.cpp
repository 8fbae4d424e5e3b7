// Tilmera's defaults on a 4000 x 3000 synthetic image, rendered as the
// plug-in renders them: through its run function, on every processor. Real
// time is the measure: the work runs on worker threads.
//
//   build/native/benchmarks/benchmarks --benchmark_filter=Tilmera
//
// "Tilmera/against opencv warpPerspective" renders the 8-bit RGB image and,
// in the same rounds, OpenCV's perspective warp of it with the homography of
// the default plane (the tile at half size about the centre, mirrored
// beyond its edges: bilinear, reflected border) on as many threads, and
// reports both times and their ratio (the aim: 2 or less). "Tilmera/against
// gmic warp_perspective" renders the same image with G'MIC's perspective
// warp (mirror boundary) on as many threads, takes off G'MIC's own load and
// save of the image, and reports both times and their ratio (the aim: 0.5 or
// less).
#include "PluginRender.h"
#include "ReferenceProgram.h"
#include "RunTilmeraEffect.h"
#include "pfFilterTilmera.h"
#include "pfPixelFormats.h"

#include <benchmark/benchmark.h>

#if defined(PF_HAVE_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

template <class Format>
class DefaultsRender : public PluginRender<pfFilterTilmera, Format> {
public:
    DefaultsRender() : PluginRender<pfFilterTilmera, Format>("Auravel \xBBTilmera\xAB", false) {}
};

template <class Format>
void BM_TilmeraDefaults(benchmark::State& state)
{
    DefaultsRender<Format> render;
    TimeRenders(state, render);
    state.counters["threads"] = render.Threads();
}

// OpenCV runs only natively: the Windows build times our side alone.
#if defined(PF_BENCH_PEERS)
void BM_TilmeraAgainstOpenCvWarpPerspective(benchmark::State& state)
{
    typedef pfPixelFormat12 Format;
    DefaultsRender<Format> render;
    std::function<bool()> opencv;
#if defined(PF_HAVE_OPENCV)
    cv::setNumThreads(render.Threads());
    cv::Mat source(kHeight, kWidth, CV_8UC3, render.Source().data());
    cv::Mat destination(kHeight, kWidth, CV_8UC3);
    // From a destination pixel to the source: the default plane shows the
    // tile at half size (twice the steps) with its centre on the picture's.
    const cv::Matx33d toSource(2.0, 0.0, -0.5 * kWidth, 0.0, 2.0, -0.5 * kHeight, 0.0, 0.0, 1.0);
    opencv = [&] {
        cv::warpPerspective(source, destination, toSource, destination.size(), cv::INTER_LINEAR | cv::WARP_INVERSE_MAP,
                            cv::BORDER_REFLECT);
        benchmark::DoNotOptimize(destination.data);
        return true;
    };
#endif
    TimeSideBySide(state, [&render] { return render.Run(); }, opencv, "tilmera", "opencv");
    state.counters["threads"] = render.Threads();
}

void BM_TilmeraAgainstGmicWarpPerspective(benchmark::State& state)
{
    if (!ReferenceProgramInstalled(state, "gmic"))
        return;
    typedef pfPixelFormat12 Format;
    DefaultsRender<Format> render;
    ReferenceProgram gmic("tilmera", "gmic");
    if (!gmic.WriteInput(state, render.Source().data(), kWidth, kHeight))
        return;
    const std::string strGmic = "OMP_NUM_THREADS=" + std::to_string(render.Threads()) + " gmic -v -1 " + gmic.Input();
    gmic.TimeAgainst(
        state, [&render] { return render.Run(); }, strGmic + " -o " + gmic.Folder() + "/copy.ppm",
        strGmic + " warp_perspective 1.5,0,1,50,50,3 -o " + gmic.Folder() + "/warped.ppm", render.Threads());
}
#endif

}  // namespace

BENCHMARK_TEMPLATE(BM_TilmeraDefaults, pfPixelFormat12)
    ->Name("Tilmera/8-bit RGB")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_TilmeraDefaults, pfPixelFormat9)
    ->Name("Tilmera/8-bit RGBA")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_TilmeraDefaults, pfPixelFormat6)
    ->Name("Tilmera/16-bit RGB")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The comparisons' figures are medians of their own five rounds.
#if defined(PF_BENCH_PEERS)
BENCHMARK(BM_TilmeraAgainstOpenCvWarpPerspective)
    ->Name("Tilmera/against opencv warpPerspective")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_TilmeraAgainstGmicWarpPerspective)
    ->Name("Tilmera/against gmic warp_perspective")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#endif
