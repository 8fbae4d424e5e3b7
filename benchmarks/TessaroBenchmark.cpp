// Tessaro's defaults on a 4000 x 3000 synthetic image, rendered as the
// plug-in renders them: through its run function, on every processor. Real
// time is the measure: the work runs on worker threads.
//
//   build/native/benchmarks/benchmarks --benchmark_filter=Tessaro
//
// "Tessaro/selection against plain" renders the 8-bit RGB image plainly and
// with a selection that alters the cell size, and reports their ratio (the
// aim: 2 or less). "Tessaro/against gegl pixelize" renders the same image
// with GEGL's block pixelize of 16 x 16 (when gegl is on the path, with as
// many threads), takes off GEGL's own load and save of the image (timed
// alone with gegl:nop), and reports both times and their ratio (the aim: 0.5
// or less).
#include "PluginRender.h"
#include "ReferenceProgram.h"
#include "RunTessaroEffect.h"
#include "pfFilterTessaro.h"
#include "pfPixelFormats.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const char* const kTitle = "Auravel \xBBTessaro\xAB";

// Argument 0: plain; 1: with the selection altering the cell size.
template <class Format>
void BM_TessaroDefaults(benchmark::State& state)
{
    PluginRender<pfFilterTessaro, Format> render(kTitle, state.range(0) != 0);
    TimeRenders(state, render);
    state.counters["threads"] = render.Threads();
}

void BM_TessaroSelectionAgainstPlain(benchmark::State& state)
{
    typedef pfPixelFormat12 Format;
    PluginRender<pfFilterTessaro, Format> plain(kTitle, false);
    PluginRender<pfFilterTessaro, Format> selection(kTitle, true);
    TimeSideBySide(
        state, [&selection] { return selection.Run(); }, [&plain] { return plain.Run(); }, "selection", "plain");
    state.counters["threads"] = plain.Threads();
}

#if defined(PF_BENCH_PEERS)
void BM_TessaroAgainstGeglPixelize(benchmark::State& state)
{
    if (!ReferenceProgramInstalled(state, "gegl"))
        return;
    typedef pfPixelFormat12 Format;
    PluginRender<pfFilterTessaro, Format> render(kTitle, false);
    ReferenceProgram gegl("tessaro", "gegl");
    if (!gegl.WriteInput(state, render.Source().data(), kWidth, kHeight))
        return;
    const std::string strGegl = "GEGL_THREADS=" + std::to_string(render.Threads()) + " gegl " + gegl.Input() + " -o ";
    gegl.TimeAgainst(
        state, [&render] { return render.Run(); }, strGegl + gegl.Folder() + "/copy.ppm -- gegl:nop",
        strGegl + gegl.Folder() + "/pixelized.ppm -- gegl:pixelize size-x=16 size-y=16", render.Threads());
}
#endif

}  // namespace

BENCHMARK_TEMPLATE(BM_TessaroDefaults, pfPixelFormat12)
    ->Name("Tessaro/8-bit RGB")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_TessaroDefaults, pfPixelFormat9)
    ->Name("Tessaro/8-bit RGBA")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_TessaroDefaults, pfPixelFormat6)
    ->Name("Tessaro/16-bit RGB")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The comparisons' figures are medians of their own five rounds.
BENCHMARK(BM_TessaroSelectionAgainstPlain)
    ->Name("Tessaro/selection against plain")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#if defined(PF_BENCH_PEERS)
BENCHMARK(BM_TessaroAgainstGeglPixelize)
    ->Name("Tessaro/against gegl pixelize")
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
#endif
