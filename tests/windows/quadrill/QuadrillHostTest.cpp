// Quadrill.8bf as a host meets it: the property list, dictionary and panel it
// carries; and the Windows build's side of the shared table: loaded by the
// test host and replayed silently from a descriptor, it renders every case to
// the bytes that the native build computes, and so does the plug-in object
// compiled into this program.
#include "ModuleResource.h"
#include "PublishedResources.h"
#include "QuadrillHostSupport.h"
#include "QuadrillPanel.h"
#include "QuadrillParameters.h"
#include "ResourceBytes.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace quadrillhost;

namespace {

std::vector<uint8_t> ResourceBytes(const char* szType, const char* szName)
{
    return ModuleResourceBytes(QuadrillPath(), szType, szName);
}

TEST(QuadrillDeliverable, CarriesTheDocumentedResourcesAndItsPanel)
{
    ASSERT_NE(GetFileAttributesA(QuadrillPath()), INVALID_FILE_ATTRIBUTES) << QuadrillPath();
    const char* szId = MAKEINTRESOURCEA(pfResourceDetail::kResourceId);
    // The documented bytes, the entry point under this build's width's code
    // property.
    EXPECT_EQ(ResourceBytes("PIPL", szId), published::PropertyList("Quadrill", "03", published::OwnCodeProperty()));
    EXPECT_EQ(ResourceBytes("AETE", szId), published::Dictionary("Quadrill", "03", published::kQuadrillRows));
    EXPECT_FALSE(ResourceBytes(MAKEINTRESOURCEA(5), MAKEINTRESOURCEA(IDD_QUADRILL_PANEL)).empty())  // RT_DIALOG
        << "the panel";

    TestHost host;
    ASSERT_TRUE(host.Load(QuadrillPath())) << host.Error();
    EXPECT_TRUE(host.HasPropertyList());
    EXPECT_EQ(host.EntryName(), "ENTRYPOINT");
}

TEST(QuadrillGoldenInProcess, RendersTheTablesBytes)
{
    for (const quadrillgolden::QuadrillGoldenCase& c : quadrillgolden::kQuadrillGoldenCases) {
        const quadrillgolden::InProcessResult result = quadrillgolden::RenderInProcess(c);
        EXPECT_EQ(result.nStatus, noErr) << "format " << c.nFormat << ", blur " << c.nBlur;
        EXPECT_EQ(result.nHash, c.nExpectedHash) << "format " << c.nFormat << ", blur " << c.nBlur << ": 0x"
                                                 << std::hex << result.nHash;
    }
}

TEST(QuadrillDeliverable, SilentReplayRendersEveryCaseAsTheNativeBuild)
{
    ASSERT_NE(GetFileAttributesA(QuadrillPath()), INVALID_FILE_ATTRIBUTES) << QuadrillPath();
    TestHost host;
    ASSERT_TRUE(host.Load(QuadrillPath())) << host.Error();

    for (const quadrillgolden::QuadrillGoldenCase& c : quadrillgolden::kQuadrillGoldenCases) {
        const int32_t f = c.nFormat;
        const std::string strCase = "format " + std::to_string(f) + ", blur " + std::to_string(c.nBlur);
        const plugingolden::Scene scene = quadrillgolden::SceneOf(c);
        host.SetImage(SceneImage(scene));
        if (quadrillgolden::HasMask(c)) {
            std::string strError;
            ASSERT_TRUE(host.SetMask(SceneMask(scene), strError)) << strError;
        } else {
            host.ClearMask();
        }
        TestHostOptions& options = host.Options();
        options.nImageMode = quadrillgolden::ImageMode(f);
        options.fDescriptor = true;
        options.lstDescriptor = Descriptor(c);
        options.nPlayInfo = plugInDialogSilent;

        ASSERT_EQ(host.RunFilter(), noErr) << strCase << ": " << host.Error();
        const uint64_t nHash = quadrillgolden::HashSamples(host.Result().Samples());
        EXPECT_EQ(nHash, c.nExpectedHash) << strCase << ": 0x" << std::hex << nHash;
        ASSERT_TRUE(host.HasRecorded()) << strCase;
        EXPECT_TRUE(SameItems(host.Recorded(), options.lstDescriptor)) << strCase;
        ExpectNothingLeftBehind(host, strCase);
    }
}

}  // namespace
