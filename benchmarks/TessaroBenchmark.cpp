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
#include "ReferenceProgram.h"
#include "RunTessaroEffect.h"
#include "SyntheticImage.h"
#include "pfFilterTessaro.h"
#include "pfPixelFormats.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// A fresh plug-in object with its default values, a final render's record
// (scales 1) and the images, optionally with a selection: a diagonal ramp.
template <class Format>
class DefaultsRender {
public:
    typedef typename Format::Image Image;
    typedef typename Format::Mask Mask;
    typedef typename Format::Component T;
    static constexpr int32_t P = Format::kColours + Format::kAlpha;

    explicit DefaultsRender(bool bSelection)
        : m_pPlugin(std::make_unique<pfFilterTessaro>("Auravel \xBBTessaro\xAB", 1, 1, 0, "")),
          m_Source(SyntheticImage<Format>()),
          m_Destination(m_Source.size())
    {
        m_Record.imageSize = Point{static_cast<int16_t>(kHeight), static_cast<int16_t>(kWidth)};
        m_Record.outRect = Rect{0, 0, static_cast<int16_t>(kHeight), static_cast<int16_t>(kWidth)};
        intptr_t nData = 0;
        int16_t nResult = 0;
        m_pPlugin->HandleSelector(filterSelectorContinue, &m_Record, &nData, &nResult);
        if (bSelection) {
            m_lstMask.resize(static_cast<size_t>(kWidth) * kHeight);
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < kWidth; ++x)
                    m_lstMask[static_cast<size_t>(y) * kWidth + x] =
                        static_cast<T>(static_cast<int64_t>(Format::kMax) * (x + y) / (kWidth + kHeight - 2));
        }
    }

    bool Run()
    {
        const int32_t nRowBytes = kWidth * P * static_cast<int32_t>(sizeof(T));
        const int32_t nPixelStep = P * static_cast<int32_t>(sizeof(T));
        const Image source = Image::FromData(m_Source.data(), kWidth, kHeight, nRowBytes, nPixelStep, Format::kColours);
        const Image destination =
            Image::FromData(m_Destination.data(), kWidth, kHeight, nRowBytes, nPixelStep, Format::kColours);
        Mask mask;
        if (!m_lstMask.empty())
            mask = Mask::FromData(m_lstMask.data(), kWidth, kHeight, kWidth * static_cast<int32_t>(sizeof(T)),
                                  static_cast<int32_t>(sizeof(T)), 0);
        return RunTessaroEffect(m_pPlugin.get(), source, destination, mask, &m_Record) == 0;
    }
    int32_t Threads()
    {
        int32_t n = 1;
        m_pPlugin->GetProcessorCount(&n);
        return n;
    }
    const std::vector<T>& Source() const { return m_Source; }
    T* Destination() { return m_Destination.data(); }

private:
    FilterRecord m_Record{};
    std::unique_ptr<pfFilterTessaro> m_pPlugin;
    std::vector<T> m_Source;
    std::vector<T> m_Destination;
    std::vector<T> m_lstMask;
};

template <class Format>
void BM_TessaroDefaults(benchmark::State& state)
{
    DefaultsRender<Format> render(state.range(0) != 0);
    for (auto _ : state) {
        if (!render.Run())
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(render.Destination());
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = render.Threads();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kWidth) * kHeight);
}

void BM_TessaroSelectionAgainstPlain(benchmark::State& state)
{
    typedef pfPixelFormat12 Format;
    DefaultsRender<Format> plain(false);
    DefaultsRender<Format> selection(true);
    double fPlain = 0, fSelection = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const bool bPlain = plain.Run();
        const double fPlainRun = Seconds(start);
        start = std::chrono::steady_clock::now();
        const bool bSelection = selection.Run();
        const double fSelectionRun = Seconds(start);
        if (!bPlain || !bSelection) {
            state.SkipWithError("render failed");
            break;
        }
        state.SetIterationTime(fSelectionRun);
        fPlain += fPlainRun;
        fSelection += fSelectionRun;
    }
    if (state.iterations() > 0 && fPlain > 0) {
        state.counters["plain_ms"] = 1000 * fPlain / state.iterations();
        state.counters["selection_ms"] = 1000 * fSelection / state.iterations();
        state.counters["ratio"] = fSelection / fPlain;
    }
    state.counters["threads"] = plain.Threads();
}

void BM_TessaroAgainstGeglPixelize(benchmark::State& state)
{
    if (!ReferenceProgramInstalled(state, "gegl"))
        return;
    typedef pfPixelFormat12 Format;
    DefaultsRender<Format> render(false);
    ReferenceProgram gegl("tessaro", "gegl");
    if (!gegl.WriteInput(state, render.Source().data(), kWidth, kHeight))
        return;
    const std::string strGegl = "GEGL_THREADS=" + std::to_string(render.Threads()) + " gegl " + gegl.Input() + " -o ";
    gegl.TimeAgainst(
        state, [&render] { return render.Run(); }, strGegl + gegl.Folder() + "/copy.ppm -- gegl:nop",
        strGegl + gegl.Folder() + "/pixelized.ppm -- gegl:pixelize size-x=16 size-y=16", render.Threads());
}

}  // namespace

// Argument 0: plain; 1: with the selection altering the cell size.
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
BENCHMARK(BM_TessaroSelectionAgainstPlain)
    ->Name("Tessaro/selection against plain")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// GEGL's load and save dwarf a render; three rounds say enough.
BENCHMARK(BM_TessaroAgainstGeglPixelize)
    ->Name("Tessaro/against gegl pixelize")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
