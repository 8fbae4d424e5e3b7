// A plug-in's render on the benchmark image as the plug-in renders it: a
// fresh plug-in object with its default values, a final render's record
// (scales 1), and its run function for the format, called as the dispatch
// calls it; optionally with a selection, a diagonal ramp.
#ifndef BENCHMARKS_PLUGINRENDER_H
#define BENCHMARKS_PLUGINRENDER_H

#include "HostInterface.h"
#include "SyntheticImage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

template <class Plugin, class Format>
class PluginRender {
public:
    typedef typename Format::Image Image;
    typedef typename Format::Mask Mask;
    typedef typename Format::Component T;
    static constexpr int32_t P = Format::kColours + Format::kAlpha;

    PluginRender(const std::string& strTitle, bool bSelection)
        : m_pPlugin(std::make_unique<Plugin>(strTitle, 1, 1, 0, "")),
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
        return Plugin::template RunEffect<Image, Mask>(m_pPlugin.get(), source, destination, mask, &m_Record) == 0;
    }

    int32_t Threads()
    {
        int32_t n = 1;
        m_pPlugin->GetProcessorCount(&n);
        return n;
    }
    Plugin& Object() { return *m_pPlugin; }
    std::vector<T>& Source() { return m_Source; }
    T* Destination() { return m_Destination.data(); }

private:
    FilterRecord m_Record{};
    std::unique_ptr<Plugin> m_pPlugin;
    std::vector<T> m_Source;
    std::vector<T> m_Destination;
    std::vector<T> m_lstMask;
};

// The render again and again as a plain benchmark; real time is the measure
// where the work runs on worker threads.
template <class Render>
void TimeRenders(benchmark::State& state, Render& render)
{
    for (auto _ : state) {
        if (!render.Run())
            state.SkipWithError("render failed");
        benchmark::DoNotOptimize(render.Destination());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kWidth) * kHeight);
}

#endif
