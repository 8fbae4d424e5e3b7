// Tilmera.8bf as a host meets it: the property list and dictionary of its
// documentation, its panel and About box; and the Windows build's side of the shared table:
// loaded by the test host and replayed silently from a descriptor, it
// renders every case to the bytes that the native build computes, and so
// does the plug-in object compiled into this program, at one, two and eight
// threads.
#include "ModuleResource.h"
#include "PublishedResources.h"
#include "ResourceBytes.h"
#include "TilmeraHostSupport.h"
#include "TilmeraPanel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace tilmerahost;

namespace {

std::vector<uint8_t> ResourceBytes(const char* szType, const char* szName)
{
    return ModuleResourceBytes(TilmeraPath(), szType, szName);
}

TEST(TilmeraDeliverable, CarriesTheDocumentedResourcesItsPanelAndItsAboutBox)
{
    ASSERT_NE(GetFileAttributesA(TilmeraPath()), INVALID_FILE_ATTRIBUTES) << TilmeraPath();
    const char* szId = MAKEINTRESOURCEA(pfResourceDetail::kResourceId);
    // The entry point under this build's width's code property.
    EXPECT_EQ(ResourceBytes("PIPL", szId), published::PropertyList("Tilmera", "02", published::OwnCodeProperty()));
    EXPECT_EQ(ResourceBytes("AETE", szId), published::Dictionary("Tilmera", "02", published::kTilmeraRows));
    const char* szDialog = MAKEINTRESOURCEA(5);  // RT_DIALOG
    EXPECT_FALSE(ResourceBytes(szDialog, MAKEINTRESOURCEA(IDD_TILMERA_PANEL)).empty()) << "the panel";

    // The About box's group box names the plug-in without a colon; the
    // caption is stored in UTF-16 in the template.
    const std::vector<uint8_t> about = ResourceBytes(szDialog, MAKEINTRESOURCEA(111));
    const std::string strAbout(about.begin(), about.end());
    const std::string strCaption("T\0i\0l\0m\0e\0r\0a\0\0\0", 16);
    EXPECT_NE(strAbout.find(strCaption), std::string::npos) << "the About box's caption";

    TestHost host;
    ASSERT_TRUE(host.Load(TilmeraPath())) << host.Error();
    EXPECT_TRUE(host.HasPropertyList());
    EXPECT_EQ(host.EntryName(), "ENTRYPOINT");
}

TEST(TilmeraGoldenInProcess, RendersTheTablesBytesAtOneTwoAndEightThreads)
{
    for (const tilmeragolden::TilmeraGoldenCase& c : tilmeragolden::kTilmeraGoldenCases)
        for (int32_t nThreads : {1, 2, 8}) {
            const tilmeragolden::InProcessResult result = tilmeragolden::RenderInProcess(c, nThreads);
            EXPECT_EQ(result.nStatus, noErr) << "format " << c.nFormat << ", " << nThreads << " threads";
            EXPECT_EQ(result.nHash, c.nExpectedHash) << "format " << c.nFormat << ", " << nThreads
                                                     << " threads: 0x" << std::hex << result.nHash;
        }
}

TEST(TilmeraDeliverable, SilentReplayRendersEveryCaseAsTheNativeBuild)
{
    ASSERT_NE(GetFileAttributesA(TilmeraPath()), INVALID_FILE_ATTRIBUTES) << TilmeraPath();
    TestHost host;
    ASSERT_TRUE(host.Load(TilmeraPath())) << host.Error();

    for (const tilmeragolden::TilmeraGoldenCase& c : tilmeragolden::kTilmeraGoldenCases) {
        const std::string strCase = "format " + std::to_string(c.nFormat) + (c.bMask ? " with" : " without") +
                                    " a selection";
        const plugingolden::Scene scene = tilmeragolden::SceneOf(c);
        host.SetImage(SceneImage(scene));
        if (c.bMask) {
            std::string strError;
            ASSERT_TRUE(host.SetMask(SceneMask(scene), strError)) << strError;
        } else {
            host.ClearMask();
        }
        TestHostOptions& options = host.Options();
        options.nImageMode = plugingolden::ImageMode(c.nFormat);
        options.fDescriptor = true;
        options.lstDescriptor = GoldenDescriptor(false);
        options.nPlayInfo = plugInDialogSilent;

        ASSERT_EQ(host.RunFilter(), noErr) << strCase << ": " << host.Error();
        const uint64_t nHash = plugingolden::HashSamples(host.Result().Samples());
        EXPECT_EQ(nHash, c.nExpectedHash) << strCase << ": 0x" << std::hex << nHash;
        ASSERT_TRUE(host.HasRecorded()) << strCase;
        EXPECT_TRUE(SameItems(host.Recorded(), options.lstDescriptor)) << strCase;
        ExpectNothingLeftBehind(host, strCase);
    }
}

}  // namespace
