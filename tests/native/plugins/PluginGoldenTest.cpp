// The native build's side of every plug-in's golden table: the plug-in
// object renders each case to the expected bytes at one, two and eight
// threads. The Windows tests check the same tables in-process and through
// the deliverables in the test host.
#include "PluginTraits.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace plugintraits;

namespace {

// What a golden render gives, whatever the plug-in.
struct GoldenOutcome {
    int16_t nStatus = -1;
    uint64_t nHash = 0;
    int32_t nChangedSamples = 0;
};

// A golden case of any plug-in.
struct GoldenRef {
    std::string strName;
    std::function<GoldenOutcome(int32_t nThreads)> render;
    uint64_t nExpectedHash;
    int32_t nMinChanged;  // a table of untouched images would prove nothing
};

void PrintTo(const GoldenRef& ref, std::ostream* pStream)
{
    *pStream << ref.strName;
}

template <class Traits>
std::vector<GoldenRef> GoldenRefs()
{
    std::vector<GoldenRef> lstRefs;
    for (const typename Traits::GoldenCase& c : Traits::GoldenCases())
        lstRefs.push_back(GoldenRef{std::string(Traits::kTitle) + ", " + Traits::Describe(c),
                                    [&c](int32_t nThreads) {
                                        const auto result = Traits::Render(c, nThreads);
                                        return GoldenOutcome{result.nStatus, result.nHash, result.nChangedSamples};
                                    },
                                    c.nExpectedHash, Traits::MinChanged(c)});
    return lstRefs;
}

class PluginGolden : public ::testing::TestWithParam<GoldenRef> {};

TEST_P(PluginGolden, RendersTheTablesBytesAtEachThreadCount)
{
    const GoldenRef& ref = GetParam();
    for (int32_t nThreads : {1, 2, 8}) {
        const GoldenOutcome outcome = ref.render(nThreads);
        EXPECT_EQ(outcome.nStatus, noErr) << ref.strName << ", " << nThreads << " threads";
        EXPECT_GT(outcome.nChangedSamples, ref.nMinChanged) << ref.strName;
        EXPECT_EQ(outcome.nHash, ref.nExpectedHash)
            << ref.strName << ", " << nThreads << " threads: 0x" << std::hex << outcome.nHash;
    }
}

INSTANTIATE_TEST_SUITE_P(Orbelle, PluginGolden, ::testing::ValuesIn(GoldenRefs<OrbelleTraits>()));
INSTANTIATE_TEST_SUITE_P(Tessaro, PluginGolden, ::testing::ValuesIn(GoldenRefs<TessaroTraits>()));
INSTANTIATE_TEST_SUITE_P(Tilmera, PluginGolden, ::testing::ValuesIn(GoldenRefs<TilmeraTraits>()));
INSTANTIATE_TEST_SUITE_P(Quadrill, PluginGolden, ::testing::ValuesIn(GoldenRefs<QuadrillTraits>()));
INSTANTIATE_TEST_SUITE_P(Vortane, PluginGolden, ::testing::ValuesIn(GoldenRefs<VortaneTraits>()));

}  // namespace
