// What every plug-in's Windows program checks alike, written once: typed
// suites over a plug-in's traits, each program instantiating them for its
// own plug-in (it links that plug-in's library and no other). A program
// includes this header in one file only, the one that instantiates.
//
// The traits of a plug-in name, as its documentation gives them:
//   kTitle, kDigits      the deliverable's name and the digits of its codes
//   Path()               where the build puts the deliverable
//   Dictionary()         the documented dictionary's bytes
// for PluginPanelTemplate:
//   kPanelWidth, kPanelHeight, kPanelCaption, kPanel (the controls in tab
//   order)
// for PluginGoldenReplay:
//   Case, Cases(), CaseName(c), SceneOf(c) (image and selection),
//   Descriptor(c) (the scripted values of the case), Threads() and
//   RenderInProcess(c, nThreads) (the plug-in object compiled into the
//   program).
#ifndef TESTS_WINDOWS_SUPPORT_PLUGINSUITES_H
#define TESTS_WINDOWS_SUPPORT_PLUGINSUITES_H

#include "DialogTemplate.h"
#include "HostScripting.h"
#include "ModuleResource.h"
#include "PublishedResources.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace pluginsuites {

// The resource id of the property list and the dictionary, and the panel's.
constexpr int kTerminologyId = 16000;
constexpr int kPanelId = 101;

inline std::vector<uint8_t> Resource(const char* szPath, const char* szType, int nId)
{
    return ModuleResourceBytes(szPath, szType, MAKEINTRESOURCEA(nId));
}

inline DialogTemplate Dialog(const char* szPath, int nId)
{
    return DialogTemplate::Parse(Resource(szPath, MAKEINTRESOURCEA(5), nId));  // RT_DIALOG
}

inline bool Built(const char* szPath)
{
    return GetFileAttributesA(szPath) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace pluginsuites

// The deliverable as a host meets it: the property list and dictionary of
// its documentation, a panel, and the entry point the list names.
template <typename Traits>
class PluginDeliverable : public ::testing::Test {};
TYPED_TEST_SUITE_P(PluginDeliverable);

TYPED_TEST_P(PluginDeliverable, CarriesTheDocumentedResourcesAndItsPanel)
{
    using namespace pluginsuites;
    const char* szPath = TypeParam::Path();
    ASSERT_TRUE(Built(szPath)) << "the build makes " << szPath;
    // The entry point under this build's width's code property.
    EXPECT_EQ(Resource(szPath, "PIPL", kTerminologyId),
              published::PropertyList(TypeParam::kTitle, TypeParam::kDigits, published::OwnCodeProperty()));
    EXPECT_EQ(Resource(szPath, "AETE", kTerminologyId), TypeParam::Dictionary());
    EXPECT_FALSE(Resource(szPath, MAKEINTRESOURCEA(5), kPanelId).empty()) << "the panel";

    TestHost host;
    ASSERT_TRUE(host.Load(szPath)) << host.Error();
    EXPECT_TRUE(host.HasPropertyList());
    EXPECT_EQ(host.EntryName(), "ENTRYPOINT");
}

REGISTER_TYPED_TEST_SUITE_P(PluginDeliverable, CarriesTheDocumentedResourcesAndItsPanel);

// The panel read from the library without running any of its code, control
// by control against its documentation. (The About boxes, alike but for a
// few numbers: host/AboutBoxTest, one table over every plug-in.)
template <typename Traits>
class PluginPanelTemplate : public ::testing::Test {};
TYPED_TEST_SUITE_P(PluginPanelTemplate);

TYPED_TEST_P(PluginPanelTemplate, PanelHoldsTheDocumentedControlsInTabOrder)
{
    using namespace pluginsuites;
    ASSERT_TRUE(Built(TypeParam::Path())) << "the build makes " << TypeParam::Path();
    const DialogTemplate panel = Dialog(TypeParam::Path(), kPanelId);
    ASSERT_TRUE(panel.bValid);
    ExpectPanelFrame(panel, TypeParam::kPanelWidth, TypeParam::kPanelHeight, TypeParam::kPanelCaption);
    ExpectControls(panel, TypeParam::kPanel);
}

REGISTER_TYPED_TEST_SUITE_P(PluginPanelTemplate, PanelHoldsTheDocumentedControlsInTabOrder);

// The Windows build's side of the shared golden table: the deliverable
// loaded by the test host and replayed silently from a descriptor renders
// every case to the bytes that the native build computes and records the
// replayed values again; so does the plug-in object compiled into this
// program.
template <typename Traits>
class PluginGoldenReplay : public ::testing::Test {};
TYPED_TEST_SUITE_P(PluginGoldenReplay);

TYPED_TEST_P(PluginGoldenReplay, SilentReplayRendersEveryCaseAsTheNativeBuild)
{
    const char* szPath = TypeParam::Path();
    ASSERT_TRUE(pluginsuites::Built(szPath)) << "the build makes " << szPath;
    // One load for every case: a replay after another case's values renders
    // as one in a fresh load.
    TestHost host;
    ASSERT_TRUE(host.Load(szPath)) << host.Error();
    for (const typename TypeParam::Case& c : TypeParam::Cases()) {
        const std::string strCase = TypeParam::CaseName(c);
        const plugingolden::Scene scene = TypeParam::SceneOf(c);
        host.SetImage(SceneImage(scene));
        if (scene.bMask) {
            std::string strError;
            ASSERT_TRUE(host.SetMask(SceneMask(scene), strError)) << strError;
        } else {
            host.ClearMask();
        }
        TestHostOptions& options = host.Options();
        options.nImageMode = plugingolden::ImageMode(scene.nFormat);
        options.fDescriptor = true;
        options.lstDescriptor = TypeParam::Descriptor(c);
        options.nPlayInfo = plugInDialogSilent;

        ASSERT_EQ(host.RunFilter(), noErr) << strCase << ": " << host.Error();
        const uint64_t nHash = plugingolden::HashSamples(host.Result().Samples());
        EXPECT_EQ(nHash, c.nExpectedHash) << strCase << ": 0x" << std::hex << nHash;
        ASSERT_TRUE(host.HasRecorded()) << strCase;
        EXPECT_TRUE(SameItems(host.Recorded(), options.lstDescriptor)) << strCase;
        ExpectNothingLeftBehind(host, strCase);
    }
}

TYPED_TEST_P(PluginGoldenReplay, InProcessRendersTheTablesBytes)
{
    for (const typename TypeParam::Case& c : TypeParam::Cases())
        for (int32_t nThreads : TypeParam::Threads()) {
            const std::string strCase = TypeParam::CaseName(c) + ", " + std::to_string(nThreads) + " threads";
            const auto result = TypeParam::RenderInProcess(c, nThreads);
            EXPECT_EQ(result.nStatus, noErr) << strCase;
            EXPECT_EQ(result.nHash, c.nExpectedHash) << strCase << ": 0x" << std::hex << result.nHash;
        }
}

REGISTER_TYPED_TEST_SUITE_P(PluginGoldenReplay, SilentReplayRendersEveryCaseAsTheNativeBuild,
                            InProcessRendersTheTablesBytes);

#endif
