// Vortane.8bf as a host meets it: the property list, dictionary and panel it
// carries; and the Windows build's side of the shared table: loaded by the
// test host and replayed silently from a descriptor, it renders every case to
// the bytes that the native build computes, and so does the plug-in object
// compiled into this program, at one, two and eight threads.
#include "ModuleResource.h"
#include "PublishedResources.h"
#include "VortaneHostSupport.h"
#include "VortanePanel.h"
#include "VortaneParameters.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace vortanehost;

namespace {

TEST(VortaneDeliverable, CarriesTheDocumentedResourcesAndItsPanel)
{
    ASSERT_NE(GetFileAttributesA(VortanePath()), INVALID_FILE_ATTRIBUTES) << VortanePath();
    const char* szId = MAKEINTRESOURCEA(16000);
    EXPECT_EQ(ModuleResourceBytes(VortanePath(), "PIPL", szId),
              published::PropertyList("Vortane", "01", published::OwnCodeProperty()));
    EXPECT_EQ(ModuleResourceBytes(VortanePath(), "AETE", szId),
              published::Dictionary("Vortane", "01", published::kVortaneRows));
    EXPECT_FALSE(ModuleResourceBytes(VortanePath(), MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(IDD_VORTANE_PANEL)).empty())
        << "the panel";

    TestHost host;
    ASSERT_TRUE(host.Load(VortanePath())) << host.Error();
    EXPECT_TRUE(host.HasPropertyList());
    EXPECT_EQ(host.EntryName(), "ENTRYPOINT");
}

TEST(VortaneGoldenInProcess, RendersTheTablesBytesAtOneTwoAndEightThreads)
{
    for (const vortanegolden::VortaneGoldenCase& c : vortanegolden::kVortaneGoldenCases)
        for (int32_t nThreads : {1, 2, 8}) {
            const vortanegolden::InProcessResult result = vortanegolden::RenderInProcess(c, nThreads);
            EXPECT_EQ(result.nStatus, noErr) << "format " << c.nFormat << ", " << nThreads << " threads";
            EXPECT_EQ(result.nHash, c.nExpectedHash) << "format " << c.nFormat << ", mode " << c.nMode << ", "
                                                     << nThreads << " threads: 0x" << std::hex << result.nHash;
        }
}

TEST(VortaneDeliverable, SilentReplayRendersEveryCaseAsTheNativeBuild)
{
    ASSERT_NE(GetFileAttributesA(VortanePath()), INVALID_FILE_ATTRIBUTES) << VortanePath();
    TestHost host;
    ASSERT_TRUE(host.Load(VortanePath())) << host.Error();

    for (const vortanegolden::VortaneGoldenCase& c : vortanegolden::kVortaneGoldenCases) {
        const int32_t f = c.nFormat;
        const std::string strCase = "format " + std::to_string(f) + ", mode " + std::to_string(c.nMode);
        const plugingolden::Scene scene = vortanegolden::SceneOf(c);
        host.SetImage(SceneImage(scene));
        if (scene.bMask) {
            std::string strError;
            ASSERT_TRUE(host.SetMask(SceneMask(scene), strError)) << strError;
        } else {
            host.ClearMask();
        }
        TestHostOptions& options = host.Options();
        options.nImageMode = vortanegolden::ImageMode(f);
        options.fDescriptor = true;
        options.lstDescriptor = Descriptor(c);
        options.nPlayInfo = plugInDialogSilent;

        ASSERT_EQ(host.RunFilter(), noErr) << strCase << ": " << host.Error();
        const uint64_t nHash = vortanegolden::HashSamples(host.Result().Samples());
        EXPECT_EQ(nHash, c.nExpectedHash) << strCase << ": 0x" << std::hex << nHash;
        // The replayed values are recorded again, all 21 keys.
        ASSERT_TRUE(host.HasRecorded()) << strCase;
        EXPECT_EQ(host.Recorded(), options.lstDescriptor) << strCase;
        ExpectNothingLeftBehind(host, strCase);
    }
}

}  // namespace
