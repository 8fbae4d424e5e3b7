// Tessaro.8bf as a host meets it: the property list, dictionary and panel it
// carries; and the Windows build's side of the shared table: loaded by the
// test host and replayed silently from a descriptor, it renders every case to
// the bytes that the native build computes, and so does the plug-in object
// compiled into this program, at one, two and eight threads.
#include "DialogTemplate.h"
#include "ModuleResource.h"
#include "PublishedResources.h"
#include "ResourceBytes.h"
#include "TessaroGolden.h"
#include "TessaroPanel.h"
#include "TessaroParameters.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const char* TessaroPath() { return PF_BIN_DIR "/Tessaro.8bf"; }

// The scripted values of a case, one item per key, as a recorded action
// holds them.
std::vector<DescriptorItem> Descriptor(const tessarogolden::TessaroGoldenCase& c)
{
    const tessarogolden::Settings s;
    return {
        DescriptorItem::Float(pfFourCC("ORIX"), s.fOriginX),
        DescriptorItem::Float(pfFourCC("ORIY"), s.fOriginY),
        DescriptorItem::Float(pfFourCC("RESO"), s.fResolution),
        DescriptorItem::Float(pfFourCC("ASPE"), s.fAspect),
        DescriptorItem::Float(pfFourCC("ORIN"), s.fOrientation),
        DescriptorItem::Float(pfFourCC("PLOR"), s.fPlaneOrientation),
        DescriptorItem::Float(pfFourCC("PLAX"), s.fPlaneAxis),
        DescriptorItem::Integer(pfFourCC("ANTI"), s.nAntialias),
        DescriptorItem::Integer(pfFourCC("SEAL"), c.nSelectionAlter == 0 ? 1 : c.nSelectionAlter),
        DescriptorItem::Float(pfFourCC("SESC"), s.fSelectionScale),
    };
}

// A resource of the library, read without running any of its code.
std::vector<uint8_t> ResourceBytes(const char* szType, const char* szName)
{
    return ModuleResourceBytes(TessaroPath(), szType, szName);
}

uint64_t ResultHash(const TestHost& host)
{
    return tessarogolden::HashSamples(host.Result().Samples());
}

TEST(TessaroDeliverable, CarriesTheDocumentedResourcesAndItsPanel)
{
    ASSERT_NE(GetFileAttributesA(TessaroPath()), INVALID_FILE_ATTRIBUTES) << TessaroPath();
    const char* szId = MAKEINTRESOURCEA(pfResourceDetail::kResourceId);
    // The documented bytes, the entry point under this build's width's code
    // property.
    EXPECT_EQ(ResourceBytes("PIPL", szId), published::PropertyList("Tessaro", "04", published::OwnCodeProperty()));
    EXPECT_EQ(ResourceBytes("AETE", szId), published::Dictionary("Tessaro", "04", published::kTessaroRows));
    EXPECT_FALSE(ResourceBytes(MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(IDD_TESSARO_PANEL)).empty())  // RT_DIALOG
        << "the panel";

    TestHost host;
    ASSERT_TRUE(host.Load(TessaroPath())) << host.Error();
    EXPECT_TRUE(host.HasPropertyList());
    EXPECT_EQ(host.EntryName(), "ENTRYPOINT");
}

TEST(TessaroGoldenInProcess, RendersTheTablesBytesAtOneTwoAndEightThreads)
{
    for (const tessarogolden::TessaroGoldenCase& c : tessarogolden::kTessaroGoldenCases)
        for (int32_t nThreads : {1, 2, 8}) {
            const tessarogolden::InProcessResult result = tessarogolden::RenderInProcess(c, nThreads);
            EXPECT_EQ(result.nStatus, noErr) << "format " << c.nFormat << ", " << nThreads << " threads";
            EXPECT_EQ(result.nHash, c.nExpectedHash) << "format " << c.nFormat << ", selection alters "
                                                     << c.nSelectionAlter << ", " << nThreads << " threads: 0x"
                                                     << std::hex << result.nHash;
        }
}

TEST(TessaroDeliverable, SilentReplayRendersEveryCaseAsTheNativeBuild)
{
    ASSERT_NE(GetFileAttributesA(TessaroPath()), INVALID_FILE_ATTRIBUTES) << TessaroPath();
    TestHost host;
    ASSERT_TRUE(host.Load(TessaroPath())) << host.Error();

    for (const tessarogolden::TessaroGoldenCase& c : tessarogolden::kTessaroGoldenCases) {
        const int32_t f = c.nFormat;
        const std::string strCase =
            "format " + std::to_string(f) + ", selection alters " + std::to_string(c.nSelectionAlter);
        TestImage image(tessarogolden::kWidth, tessarogolden::kHeight, tessarogolden::Colours(f),
                        tessarogolden::HasAlpha(f), tessarogolden::Depth(f));
        for (int32_t y = 0; y < tessarogolden::kHeight; ++y)
            for (int32_t x = 0; x < tessarogolden::kWidth; ++x)
                for (int32_t p = 0; p < tessarogolden::Planes(f); ++p)
                    image.Set(x, y, p, tessarogolden::SourceSample(f, x, y, p));
        host.SetImage(image);
        if (c.nSelectionAlter != 0) {
            TestImage mask(tessarogolden::kWidth, tessarogolden::kHeight, 1, false, tessarogolden::Depth(f));
            for (int32_t y = 0; y < tessarogolden::kHeight; ++y)
                for (int32_t x = 0; x < tessarogolden::kWidth; ++x)
                    mask.Set(x, y, 0, tessarogolden::MaskSample(f, x, y));
            std::string strError;
            ASSERT_TRUE(host.SetMask(mask, strError)) << strError;
        } else {
            host.ClearMask();
        }
        TestHostOptions& options = host.Options();
        options.nImageMode = tessarogolden::ImageMode(f);
        options.fDescriptor = true;
        options.lstDescriptor = Descriptor(c);
        options.nPlayInfo = plugInDialogSilent;

        ASSERT_EQ(host.RunFilter(), noErr) << strCase << ": " << host.Error();
        EXPECT_EQ(ResultHash(host), c.nExpectedHash) << strCase << ": 0x" << std::hex << ResultHash(host);
        // The replayed values are recorded again, the selection keys with them.
        ASSERT_TRUE(host.HasRecorded()) << strCase;
        EXPECT_EQ(host.Recorded(), options.lstDescriptor) << strCase;

        EXPECT_EQ(host.BuffersLeft(), 0) << strCase;
        EXPECT_EQ(host.HandlesLeft(), 0) << strCase;
        EXPECT_EQ(host.TokensLeft(), 0) << strCase;
        EXPECT_EQ(host.GetCounters().nOverruns, 0) << strCase;
        EXPECT_EQ(host.GetCounters().nOffThreadCalls, 0) << strCase;
        EXPECT_EQ(host.GetCounters().nUnstoredResults, 0) << strCase;
        EXPECT_EQ(host.Descriptors().GetCounters().nMisuses, 0) << strCase;
        EXPECT_EQ(host.Descriptors().GetCounters().nTypeMismatches, 0) << strCase;
    }
}

// The panel (dialog 101) control by control, in template order, as the
// plug-in's documentation gives it.
const PanelControl kTessaroPanel[] = {
    {1, ControlKind::DefaultButton, "OK", 39, 245, 50, 14},
    {2, ControlKind::Button, "Cancel", 89, 245, 50, 14},
    {1014, ControlKind::Edit, "", 60, 10, 28, 13},
    {1016, ControlKind::Edit, "", 89, 10, 28, 13},
    {1011, ControlKind::Trackbar, "Slider1", 37, 24, 111, 16},
    {1013, ControlKind::Edit, "", 148, 25, 28, 13},
    {1027, ControlKind::Trackbar, "Slider1", 37, 40, 111, 16},
    {1030, ControlKind::Edit, "", 148, 42, 28, 13},
    {1017, ControlKind::Edit, "", 25, 106, 40, 13},
    {1018, ControlKind::Edit, "", 70, 106, 40, 13},
    {1019, ControlKind::Edit, "", 115, 106, 40, 13},
    {1035, ControlKind::Trackbar, "Slider1", 33, 121, 115, 16},
    {1036, ControlKind::Edit, "", 148, 123, 28, 13},
    {-1, ControlKind::CentredGroupBox, "options", 0, 0, 179, 141},
    {-1, ControlKind::GroupBox, "", 0, 179, 179, 64},
    {-1, ControlKind::Label, "resolution", 3, 25, 34, 13},
    {-1, ControlKind::Label, "aspect", 3, 41, 33, 13},
    {-1, ControlKind::Label, "x-position", 20, 10, 40, 13},
    {-1, ControlKind::Label, "y-position", 117, 10, 40, 13},
    {1077, ControlKind::Placeholder, "Static", 25, 71, 40, 35},
    {-1, ControlKind::Label, "orientation", 25, 58, 40, 13},
    {1078, ControlKind::Placeholder, "Static", 70, 71, 40, 35},
    {-1, ControlKind::Label, "plane", 70, 58, 40, 13},
    {1079, ControlKind::Placeholder, "Static", 115, 71, 40, 35},
    {-1, ControlKind::Label, "z-axis", 115, 58, 40, 13},
    {-1, ControlKind::Label, "antialias", 3, 123, 29, 13},
    {1040, ControlKind::Button, "randomize", 3, 185, 38, 11},
    {1068, ControlKind::Trackbar, "Slider1", 41, 183, 106, 15},
    {1069, ControlKind::Edit, "", 147, 184, 28, 12},
    {1008, ControlKind::Button, "reset", 3, 197, 38, 11},
    {1004, ControlKind::Button, "undo", 3, 208, 38, 11},
    {1010, ControlKind::Button, "redo", 3, 219, 38, 11},
    {1080, ControlKind::CheckBox, "fixed preview", 3, 231, 56, 10},
    {1006, ControlKind::Button, "-", 53, 200, 21, 16},
    {1005, ControlKind::Button, "+", 111, 200, 21, 16},
    {1001, ControlKind::SortedList, "", 53, 218, 80, 86},
    {1015, ControlKind::Button, "open...", 147, 198, 29, 11},
    {1003, ControlKind::Button, "delete", 147, 209, 29, 11},
    {1002, ControlKind::Button, "save...", 147, 220, 29, 11},
    {1082, ControlKind::LeftTextCheckBox, "hide handle", 119, 232, 53, 10},
    {1007, ControlKind::Label, "", 79, 202, 27, 13},
    {1037, ControlKind::Trackbar, "", 33, 160, 115, 16},
    {1038, ControlKind::Edit, "", 148, 160, 28, 13},
    {1083, ControlKind::Label, "scale", 3, 162, 29, 13},
    {-1, ControlKind::CentredGroupBox, "selection", 0, 136, 179, 43},
    {1084, ControlKind::Label, "alter", 38, 145, 29, 13},
    {1029, ControlKind::List, "", 69, 145, 79, 222},
};

TEST(TessaroDeliverable, PanelAndAboutBoxAreTheDocumentedTemplates)
{
    ASSERT_NE(GetFileAttributesA(TessaroPath()), INVALID_FILE_ATTRIBUTES) << TessaroPath();
    const DialogTemplate panel = DialogTemplate::Parse(ResourceBytes(MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(101)));
    ASSERT_TRUE(panel.bValid);
    ExpectPanelFrame(panel, 179, 261, "Tessaro V1.1");
    ExpectControls(panel, kTessaroPanel);

    const DialogTemplate about = DialogTemplate::Parse(ResourceBytes(MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(111)));
    ASSERT_TRUE(about.bValid);
    EXPECT_EQ(about.GroupBoxCaption(), "Tessaro:") << "the About box's group box names the plug-in";
}

}  // namespace
