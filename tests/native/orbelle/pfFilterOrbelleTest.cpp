// Orbelle's own behaviour of the plug-in object (its panel's two lighting
// groups, randomizing at amount 0) and of its run function. What every
// plug-in shares is tested over all five in tests/native/plugins.
#include "OrbelleTestSupport.h"

#include "pfFilterOrbelle.h"
#include "pfParameterUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace orbelletest;

namespace {

typedef pfPixelFormat10::Image Grey8;

// The plug-in with a filter record of the test's choosing, as the driver
// sets it during a render.
class TestOrbelle : public pfFilterOrbelle {
public:
    TestOrbelle() : pfFilterOrbelle("Auravel \xBBOrbelle\xAB", 1, 1, 0, "Generates a Orbelle with lighting.\n") {}
    void UseRecord(FilterRecord* pRecord) { m_pFilterRecord = pRecord; }
    int32_t GetProcessorCount(int32_t* count) override
    {
        if (processors <= 0)
            return pfFilter::GetProcessorCount(count);
        *count = processors;
        return NoError();
    }
    int32_t processors = 0;  // the machine's when not set
};

// An 8-bit grey image without layers, as the host hands it for a render of
// the whole image reduced by nReduction, with an optional selection.
struct GreyRecord {
    FilterRecord record;
    TestImage<Grey8> source;
    TestImage<Grey8> destination;
    std::vector<unsigned char> mask;

    GreyRecord(int32_t nWidth, int32_t nHeight, int32_t nReduction = 1)
        : source(nWidth, nHeight), destination(nWidth, nHeight)
    {
        std::memset(&record, 0, sizeof(record));
        record.imageMode = plugInModeGrayScale;
        record.depth = 8;
        record.planes = 1;
        record.inNonLayerPlanes = 1;
        record.outRect.right = static_cast<int16_t>(nWidth);
        record.outRect.bottom = static_cast<int16_t>(nHeight);
        record.imageSize.h = static_cast<int16_t>(nWidth * nReduction);
        record.imageSize.v = static_cast<int16_t>(nHeight * nReduction);
        const Grey8 in = source.View();
        const Grey8 out = destination.View();
        record.inData = in.m_pBase;
        record.inRowBytes = in.m_nRowBytes;
        record.outData = out.m_pBase;
        record.outRowBytes = out.m_nRowBytes;
    }

    void Select(const std::vector<unsigned char>& lstMask)
    {
        mask = lstMask;
        record.maskData = mask.data();
        record.maskRowBytes = source.Width();
    }
};

void Ramp(TestImage<Grey8>& image)
{
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            image.Colour(x, y, 0) = static_cast<unsigned char>((x * 5 + y * 3) % 256);
}

}  // namespace

// The panel opens on the basic lighting group.
TEST(OrbellePlugin, StartsOnTheBasicGroup)
{
    TestOrbelle plugin;
    EXPECT_TRUE(plugin.m_ShowBasics.GetValue());
    EXPECT_FALSE(plugin.m_ShowAdvanced.GetValue());
}

// The two panel switches stay opposite: pressing the one that is up shows
// its group, pressing the one that is down shows the other group.
TEST(OrbellePlugin, PanelSwitchesShowOneGroupAtATime)
{
    const struct {
        const char* szName;
        bool bStartOnBasics;
        bool bPressBasics;  // else Advanced
        bool bValue;
        bool bBasicsShown;
    } kCases[] = {
        {"Advanced pressed", true, false, true, false},
        {"Basics pressed while down", true, true, false, false},
        {"Basics pressed while up", false, true, true, true},
        {"Advanced pressed while down", false, false, false, true},
        {"Basics set again", true, true, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        TestOrbelle plugin;
        pfParameterUI basic, advanced;
        basic.SetParameter(&plugin.m_LightDirection);
        advanced.SetParameter(&plugin.m_TransparencyFresnel);
        plugin.m_ShowBasics.SetValue(c.bStartOnBasics);
        (c.bPressBasics ? plugin.m_ShowBasics : plugin.m_ShowAdvanced).SetValue(c.bValue);
        EXPECT_EQ(c.bBasicsShown, plugin.m_ShowBasics.GetValue());
        EXPECT_EQ(!c.bBasicsShown, plugin.m_ShowAdvanced.GetValue());
        EXPECT_EQ(c.bBasicsShown, basic.IsVisible());
        EXPECT_EQ(!c.bBasicsShown, advanced.IsVisible());
    }
}

// A reset returns to the basic group; its undo step brings the advanced
// group back with the values.
TEST(OrbellePlugin, ResetReturnsToTheBasicGroup)
{
    TestOrbelle plugin;
    plugin.GetUndoBuffer().SetEnabled(true);
    plugin.m_ShowAdvanced.SetValue(true);
    plugin.m_RadiusX.SetValue(80);

    plugin.SetDefaults(true);
    EXPECT_TRUE(plugin.m_ShowBasics.GetValue());
    EXPECT_FALSE(plugin.m_ShowAdvanced.GetValue());

    ASSERT_TRUE(plugin.GetUndoBuffer().Undo());
    EXPECT_EQ(80, plugin.m_RadiusX.GetValue());
    EXPECT_TRUE(plugin.m_ShowAdvanced.GetValue());
    EXPECT_FALSE(plugin.m_ShowBasics.GetValue());
}

// Amount 0 moves only values on their upper bound, down by 0.0001; randomize
// never moves the cost, sphere only or the panel's group.
TEST(OrbellePlugin, RandomizeAtAmountZeroMovesOnlyValuesOnTheirMaximum)
{
    TestOrbelle plugin;
    plugin.m_Randomize.SetValue(0);
    plugin.m_RandomizeButton.SetValue(false);
    EXPECT_EQ(0.9999, plugin.m_BackLight.GetValue());
    EXPECT_EQ(0.9999, plugin.m_Transparency.GetValue());
    EXPECT_EQ(0.9999, plugin.m_MaterialColor.GetRed());
    EXPECT_EQ(35, plugin.m_RadiusX.GetValue());

    plugin.m_Antialias.SetValue(3);
    plugin.m_SphereOnly.SetValue(true);
    plugin.m_Randomize.SetValue(1);
    plugin.m_RandomizeButton.SetValue(false);
    EXPECT_EQ(3, plugin.m_Antialias.GetValue());
    EXPECT_TRUE(plugin.m_SphereOnly.GetValue());
    EXPECT_TRUE(plugin.m_ShowBasics.GetValue());
    EXPECT_EQ(1, plugin.m_Randomize.GetValue());
}

// Through the dispatch and the run function, a fresh plug-in renders the
// worked grey row.
TEST(OrbelleRun, DefaultsRenderTheWorkedRow)
{
    TestOrbelle plugin;
    GreyRecord host(640, 480);
    host.source.FillColour(100);
    plugin.UseRecord(&host.record);
    ASSERT_EQ(0, plugin.Process(&host.record));
    const struct {
        int32_t x;
        int nValue;
    } kRow240[] = {{235, 100}, {236, 90}, {237, 41}, {240, 56}, {300, 121}, {320, 123}, {403, 39}, {404, 90},
                   {405, 100}};
    for (const auto& c : kRow240)
        EXPECT_EQ(c.nValue, host.destination.Colour(c.x, 240, 0)) << "pixel " << c.x;
}

// Angles are folded into one turn, keeping their sign, and stored back.
TEST(OrbelleRun, FoldsAnglesIntoOneTurn)
{
    const struct {
        double fAngle;
        double fFolded;
    } kCases[] = {{400, 40}, {360, 0}, {720.5, 0.5}, {-30, -30}, {-400, -40}, {50, 50}, {1e300, std::fmod(1e300, 360.0)}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fAngle);
        TestOrbelle plugin;
        GreyRecord host(8, 6);
        plugin.UseRecord(&host.record);
        plugin.m_Direction.SetValue(c.fAngle);
        plugin.m_LightDirection.SetValue(c.fAngle);
        plugin.m_LightInclination.SetValue(c.fAngle);
        ASSERT_EQ(0, plugin.Process(&host.record));
        EXPECT_EQ(c.fFolded, plugin.m_Direction.GetValue());
        EXPECT_EQ(c.fFolded, plugin.m_LightDirection.GetValue());
        EXPECT_EQ(c.fFolded, plugin.m_LightInclination.GetValue());
    }
}

// A preview of an image reduced by 5 at preview level 1 renders at scale
// 6, and any antialias level stops at 64 sub-samples per axis.
TEST(OrbelleRun, PassesScaleAndBoundedAntialiasToTheEffect)
{
    const struct {
        const char* szName;
        int32_t nReduction;
        int32_t nPreviewLevel;
        int32_t nAntialias;
        double fScale;
        int32_t nSubSamples;
    } kCases[] = {
        {"final render", 1, 0, 0, 1, 1},
        {"reduced preview at level 1", 5, 1, 2, 6, 3},
        {"largest antialias", 1, 0, std::numeric_limits<int32_t>::max(), 1, 64},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szName);
        TestOrbelle plugin;
        GreyRecord host(40, 30, c.nReduction);
        Ramp(host.source);
        plugin.UseRecord(&host.record);
        plugin.SetPreviewLevel(c.nPreviewLevel);
        plugin.m_Antialias.SetValue(c.nAntialias);
        plugin.m_RadiusX.SetValue(35.0 * c.nReduction);  // the same ball at every scale
        ASSERT_EQ(0, plugin.Process(&host.record));

        VelmoraHost direct("Test", 1, 1, 0, "");
        TestImage<Grey8> expected(40, 30);
        OrbelleFilter<Grey8> filter = DefaultSphere(&direct, host.source.View(), expected.View());
        filter.m_fRadiusX = 35.0 * c.nReduction;
        filter.m_fScaleX = filter.m_fScaleY = c.fScale;
        filter.m_nSubSamples = c.nSubSamples;
        ASSERT_EQ(0, filter.Run(0, 1));
        EXPECT_EQ(expected.Data(), host.destination.Data());
    }
}

// The sphere is confined to the selection: unselected pixels get the
// source back exactly, selected ones keep the sphere.
TEST(OrbelleRun, ConfinesTheSphereToTheSelection)
{
    TestOrbelle plugin;
    GreyRecord host(40, 30);
    Ramp(host.source);
    std::vector<unsigned char> mask(40 * 30, 0);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 20; x < 40; ++x)
            mask[y * 40 + x] = 255;
    host.Select(mask);
    plugin.UseRecord(&host.record);
    ASSERT_EQ(0, plugin.Process(&host.record));

    VelmoraHost direct("Test", 1, 1, 0, "");
    TestImage<Grey8> sphere(40, 30);
    OrbelleFilter<Grey8> filter = DefaultSphere(&direct, host.source.View(), sphere.View());
    ASSERT_EQ(0, filter.Run(0, 1));
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x)
            ASSERT_EQ((x < 20 ? host.source : sphere).Colour(x, y, 0), host.destination.Colour(x, y, 0))
                << "at " << x << ", " << y;
}

namespace {
Boolean HOSTAPI AlwaysAbort()
{
    return true;
}
}  // namespace

// A cancelled effect is not merged: the host gets the cancel, and the
// unselected pixels are not put back.
TEST(OrbelleRun, CancelSkipsTheMerge)
{
    TestOrbelle plugin;
    GreyRecord host(40, 30);
    Ramp(host.source);
    host.destination.FillColour(7);
    host.Select(std::vector<unsigned char>(40 * 30, 0));
    host.record.abortProc = &AlwaysAbort;
    plugin.UseRecord(&host.record);
    plugin.processors = 1;  // workers might take every row before the caller reports
    EXPECT_EQ(-128, plugin.Process(&host.record));
    EXPECT_NE(host.source.Data(), host.destination.Data());
}
