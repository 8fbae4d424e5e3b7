// Vortane.8bf through the suites every plug-in shares (PluginSuites.h): the
// property list, dictionary and panel it carries as a host meets it, and the
// Windows build's side of the shared golden table (the test host's silent
// replay of every case, all 21 keys recorded again, and the plug-in object
// compiled into this program at one, two and eight threads render the bytes
// the native build computes).
#include "PluginSuites.h"
#include "VortaneHostSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct VortaneTraits {
    static const char* Path() { return vortanehost::VortanePath(); }
    static constexpr const char* kTitle = "Vortane";
    static constexpr const char* kDigits = "01";
    static std::vector<uint8_t> Dictionary()
    {
        return published::Dictionary(kTitle, kDigits, published::kVortaneRows);
    }

    using Case = vortanegolden::VortaneGoldenCase;
    static const auto& Cases() { return vortanegolden::kVortaneGoldenCases; }
    static std::string CaseName(const Case& c)
    {
        return "format " + std::to_string(c.nFormat) + ", mode " + std::to_string(c.nMode);
    }
    static plugingolden::Scene SceneOf(const Case& c) { return vortanegolden::SceneOf(c); }
    static std::vector<DescriptorItem> Descriptor(const Case& c) { return vortanehost::Descriptor(c); }
    static std::vector<int32_t> Threads() { return {1, 2, 8}; }
    static plugingolden::InProcessResult RenderInProcess(const Case& c, int32_t nThreads)
    {
        return vortanegolden::RenderInProcess(c, nThreads);
    }
};

}  // namespace

INSTANTIATE_TYPED_TEST_SUITE_P(Vortane, PluginDeliverable, VortaneTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Vortane, PluginGoldenReplay, VortaneTraits);
// No documented control table of Vortane's panel is kept yet.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PluginPanelTemplate);
