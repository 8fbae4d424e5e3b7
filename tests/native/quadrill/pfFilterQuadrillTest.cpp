// Quadrill's own behaviour of the plug-in object: the randomize button's
// draws worked out by hand, and its resources. What every plug-in shares is
// tested over all five in tests/native/plugins.
#include "PublishedResources.h"
#include "ResourceBytes.h"
#include "ResourceReader.h"
#include "pfFilterQuadrill.h"
#include "pfPlatformStd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<pfFilterQuadrill> MakePlugin()
{
    return std::make_unique<pfFilterQuadrill>("Auravel \xBBQuadrill\xAB", 1, 1, 0, "A blur.\nNotice.\n");
}

// The button moves every effect value by its own draw times its range times
// the amount (0.3 here: the amount must not be taken as 1), folded back into
// the range. The generator is seeded from the clock, which the test holds,
// so the draws are known: state x 214013 + 2531011, bits 16 to 30.
TEST(pfFilterQuadrillTest, RandomizeMovesEachValueByItsShareOfTheAmount)
{
    constexpr uint32_t kSeed = 20261214u;
    ResetHeadlessPlatform();
    HeadlessPlatform().tickCount = [] { return kSeed; };
    auto plugin = MakePlugin();
    plugin->m_paramRandomize.SetValue(0.3);
    plugin->m_paramRandomizeButton.SetValue(false);
    ResetHeadlessPlatform();

    uint32_t nState = kSeed;
    auto next = [&nState] {
        nState = nState * 214013u + 2531011u;
        return static_cast<int32_t>((nState >> 16) & 0x7FFF);
    };
    auto draw = [&next] { return next() * 3.051850947599719e-05; };
    // A triangle wave of period 2n folds v into [0, n).
    auto fold = [](double v, int32_t n) {
        if (v >= 0 && v < n)
            return v;
        const double k = std::trunc(v / n);
        const bool bOdd = static_cast<int64_t>(k) % 2 != 0;
        if (v >= n)
            v = bOdd ? n - (v - k * n) : v - k * n;
        else
            v = bOdd ? v - k * n + n : k * n - v;
        return v == n ? n - 0.0001 : v;
    };
    // From the defaults, in registration order; floats: value + (r - 0.5) x
    // range x amount - minimum, folded, plus the minimum; lists likewise over
    // their entries, rounded; bools: true for an even number.
    const double fRadius = fold(5.0 + (draw() - 0.5) * 50.0 * 0.3 - 0.0, 50) + 0.0;
    const double fAspect = fold(0.0 + (draw() - 0.5) * 2.0 * 0.3 + 1.0, 2) - 1.0;
    const int32_t nOutsideX = static_cast<int32_t>(fold(2 + (draw() - 0.5) * 3 * 0.3 - 1.0, 3) + 1.0 + 0.5);
    const int32_t nOutsideY = static_cast<int32_t>(fold(2 + (draw() - 0.5) * 3 * 0.3 - 1.0, 3) + 1.0 + 0.5);
    const int32_t nMode = static_cast<int32_t>(fold(1 + (draw() - 0.5) * 2 * 0.3 - 1.0, 2) + 1.0 + 0.5);
    const bool bGamma = next() % 2 == 0;
    const bool bInvertX = next() % 2 == 0;
    const bool bInvertY = next() % 2 == 0;
    const double fFocus = fold(0.0 + (draw() - 0.5) * 255.0 * 0.3 - 0.0, 255) + 0.0;

    EXPECT_DOUBLE_EQ(plugin->m_paramRadius.GetValue(), fRadius);
    EXPECT_DOUBLE_EQ(plugin->m_paramAspect.GetValue(), fAspect);
    EXPECT_EQ(plugin->m_paramOutsideX.GetValue(), nOutsideX);
    EXPECT_EQ(plugin->m_paramOutsideY.GetValue(), nOutsideY);
    EXPECT_EQ(plugin->m_paramMode.GetValue(), nMode);
    EXPECT_EQ(plugin->m_paramGammaCorrection.GetValue(), bGamma);
    EXPECT_EQ(plugin->m_paramInvertX.GetValue(), bInvertX);
    EXPECT_EQ(plugin->m_paramInvertY.GetValue(), bInvertY);
    EXPECT_DOUBLE_EQ(plugin->m_paramFocus.GetValue(), fFocus);
}

TEST(pfFilterQuadrillTest, ResourcesNameTheFilterAndDeclareWhatTheKeysCarry)
{
    const std::vector<uint8_t> pipl = pfBuildPropertyList(kQuadrillResources);
    const std::string strPipl(pipl.begin(), pipl.end());
    EXPECT_NE(strPipl.find("\x0BQuadrill..."), std::string::npos);
    EXPECT_NE(strPipl.find("\x07Velmora"), std::string::npos);
    EXPECT_NE(strPipl.find(std::string("Velmora Quadrill\0", 17)), std::string::npos);
    EXPECT_TRUE(ContainsCode(pipl, pfFourCC("VC03")));

    // The lists are exchanged as integers; the outside lists are declared
    // as doubles, the mode list as an integer.
    ExpectDictionary(pfBuildScriptDictionary(kQuadrillResources), "Quadrill", "03", published::kQuadrillRows);
}

}  // namespace
