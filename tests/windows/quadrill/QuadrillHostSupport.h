// What Quadrill's Windows tests share: where the deliverable lies, its
// registry key, the images and the descriptor of a golden case.
#ifndef TESTS_WINDOWS_QUADRILL_QUADRILLHOSTSUPPORT_H
#define TESTS_WINDOWS_QUADRILL_QUADRILLHOSTSUPPORT_H

#include "QuadrillGolden.h"
#include "TestHost.h"
#include "pfParameterTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quadrillhost {

inline const char* QuadrillPath() { return PF_BIN_DIR "/Quadrill.8bf"; }
constexpr const char* kRegistryKey = "SOFTWARE\\Velmora\\Photoshop\\Quadrill";

// The scripted values of a case, one item per key in table order, as a
// recorded action holds them.
inline std::vector<DescriptorItem> Descriptor(const quadrillgolden::QuadrillGoldenCase& c)
{
    const quadrillgolden::Settings s = quadrillgolden::SettingsOf(c);
    return {
        DescriptorItem::Float(pfFourCC("RADI"), s.fRadius),   DescriptorItem::Float(pfFourCC("ASPE"), s.fAspect),
        DescriptorItem::Integer(pfFourCC("OUTX"), s.nOutsideX), DescriptorItem::Integer(pfFourCC("OUTY"), s.nOutsideY),
        DescriptorItem::Integer(pfFourCC("MODE"), s.nMode),   DescriptorItem::Bool(pfFourCC("GAMA"), s.bGamma),
        DescriptorItem::Bool(pfFourCC("INVX"), s.bInvertX),   DescriptorItem::Bool(pfFourCC("INVY"), s.bInvertY),
        DescriptorItem::Float(pfFourCC("FOCU"), s.fFocus),
    };
}

inline TestImage GoldenImage(int32_t nFormat)
{
    using namespace quadrillgolden;
    TestImage image(kWidth, kHeight, Colours(nFormat), HasAlpha(nFormat), Depth(nFormat));
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            for (int32_t p = 0; p < Planes(nFormat); ++p)
                image.Set(x, y, p, SourceSample(nFormat, x, y, p));
    return image;
}

inline TestImage GoldenMask(int32_t nFormat)
{
    using namespace quadrillgolden;
    TestImage mask(kWidth, kHeight, 1, false, Depth(nFormat));
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            mask.Set(x, y, 0, MaskSample(nFormat, x, y));
    return mask;
}

// Nothing the plug-in took from the host is left, and it broke no rule.
inline void ExpectNothingLeftBehind(TestHost& host, const std::string& strWhat)
{
    EXPECT_EQ(host.BuffersLeft(), 0) << strWhat;
    EXPECT_EQ(host.HandlesLeft(), 0) << strWhat;
    EXPECT_EQ(host.TokensLeft(), 0) << strWhat;
    EXPECT_EQ(host.GetCounters().nOverruns, 0) << strWhat;
    EXPECT_EQ(host.GetCounters().nOffThreadCalls, 0) << strWhat;
    EXPECT_EQ(host.GetCounters().nUnstoredResults, 0) << strWhat;
    EXPECT_EQ(host.Descriptors().GetCounters().nMisuses, 0) << strWhat;
    EXPECT_EQ(host.Descriptors().GetCounters().nTypeMismatches, 0) << strWhat;
}

}  // namespace quadrillhost

#endif
