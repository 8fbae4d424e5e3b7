// Tessaro.8bf as a host meets it: the property list, dictionary and panel it
// carries; and the Windows build's side of the shared table: loaded by the
// test host and replayed silently from a descriptor, it renders every case to
// the bytes that the native build computes, and so does the plug-in object
// compiled into this program, at one, two and eight threads.
#include "ModuleResource.h"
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

TEST(TessaroDeliverable, CarriesTheGeneratedResourcesAndItsPanel)
{
    ASSERT_NE(GetFileAttributesA(TessaroPath()), INVALID_FILE_ATTRIBUTES) << TessaroPath();
    const char* szId = MAKEINTRESOURCEA(pfResourceDetail::kResourceId);
    EXPECT_EQ(ResourceBytes("PIPL", szId), pfBuildPropertyList(kTessaroResources, pfOwnCodeProperty()));
    EXPECT_EQ(ResourceBytes("AETE", szId), pfBuildScriptDictionary(kTessaroResources));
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

}  // namespace
