// What real hosts hand a filter, beyond what our own host does by default:
// a "don't display" with nothing to replay and no scripting suites, no
// platform data or a null window in it, no optional suites, an abort test
// that never says yes, and junk in every field the host does not fill. The
// dialog must open where a person expects it, OK must render, and junk must
// change nothing.
#include "DialogDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

const char* ProbePath() { return PF_TEST_BIN_DIR "/Probe.8bf"; }
const char* kProbeKey = "SOFTWARE\\Velmora\\Photoshop\\Probe";

TestImage Gradient(int32_t nWidth, int32_t nHeight, int32_t nColourPlanes, bool fAlpha, int32_t nDepth)
{
    TestImage image(nWidth, nHeight, nColourPlanes, fAlpha, nDepth);
    for (int32_t y = 0; y < nHeight; ++y)
        for (int32_t x = 0; x < nWidth; ++x)
            for (int32_t p = 0; p < image.Planes(); ++p)
                image.Set(x, y, p, uint16_t((x * 3 + y * 2 + p * 60) % int32_t(image.MaxValue() + 1)));
    return image;
}

// The probe's render with its defaults, without a dialog.
TestImage SilentRender(const TestImage& image, const TestHostOptions& options)
{
    RegDeleteTreeA(HKEY_CURRENT_USER, kProbeKey);
    TestHost host;
    host.Options() = options;
    // A silent run needs the scripting suites: without them the dialog shows.
    host.Options().descriptorParameters.fOffered = true;
    host.Options().readDescriptor.fOffered = true;
    host.Options().writeDescriptor.fOffered = true;
    host.Options().nPlayInfo = plugInDialogSilent;
    host.SetImage(image);
    EXPECT_TRUE(host.Load(ProbePath())) << host.Error();
    EXPECT_EQ(host.RunFilter(), noErr);
    return host.Result();
}

struct HostCase {
    const char* szName;
    TestHostOptions options;
};

std::vector<HostCase> DialogHosts()
{
    std::vector<HostCase> lstCases;
    lstCases.push_back({"a minimal host", TestHostOptions::MinimalHost()});
    HostCase noWindow{"a null window in the platform data", TestHostOptions::MinimalHost()};
    noWindow.options.fPlatformWindow = false;
    lstCases.push_back(noWindow);
    HostCase noPlatform{"no platform data", TestHostOptions::MinimalHost()};
    noPlatform.options.fPlatformData = false;
    lstCases.push_back(noPlatform);
    HostCase bare{"no optional suite", TestHostOptions()};
    bare.options.descriptorParameters.fOffered = false;
    bare.options.buffer.fOffered = false;
    bare.options.handle.fOffered = false;
    bare.options.fColorServices = false;
    bare.options.fAbort = false;
    lstCases.push_back(bare);
    return lstCases;
}

TEST(RealHost, TheDialogOpensAndOkRendersWhateverTheHostLeavesOut)
{
    if (GetFileAttributesA(ProbePath()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no probe plug-in";
    const TestImage image = Gradient(160, 120, 3, false, 8);
    for (const HostCase& c : DialogHosts()) {
        SCOPED_TRACE(c.szName);
        const TestImage expected = SilentRender(image, c.options);
        ASSERT_FALSE(expected == image) << "the probe changes the image";

        RegDeleteTreeA(HKEY_CURRENT_USER, kProbeKey);
        TestHost host;
        host.Options() = c.options;
        host.SetImage(image);
        ASSERT_TRUE(host.Load(ProbePath())) << host.Error();
        bool fOpened = false;
        DialogScript script;
        script.Add([&](Person& p) {
            fOpened = p.Dialog().IsOpen();
            p.Click(IDOK);
        });
        EXPECT_EQ(script.Run(host), noErr);
        EXPECT_TRUE(fOpened);
        EXPECT_EQ(script.StepsDone(), 1u);
        EXPECT_TRUE(host.Result() == expected);
        EXPECT_EQ(host.BuffersLeft(), 0);
        EXPECT_EQ(host.TokensLeft(), 0);
        EXPECT_EQ(host.GetCounters().nTailWrites, 0);
    }
}

TEST(RealHost, JunkInTheFieldsAHostDoesNotFillChangesNothing)
{
    if (GetFileAttributesA(ProbePath()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no probe plug-in";
    struct Format {
        int32_t nColourPlanes;
        bool fAlpha;
        int32_t nDepth;
    };
    for (const Format& f : {Format{3, false, 8}, Format{1, true, 16}, Format{3, true, 16}}) {
        SCOPED_TRACE(std::to_string(f.nColourPlanes) + (f.fAlpha ? "+alpha " : " ") + std::to_string(f.nDepth));
        const TestImage image = Gradient(40, 30, f.nColourPlanes, f.fAlpha, f.nDepth);
        TestHostOptions clean;
        TestHostOptions junk;
        junk.fJunkInUnusedFields = true;
        const TestImage expected = SilentRender(image, clean);
        EXPECT_TRUE(SilentRender(image, junk) == expected);
        if (f.nDepth == 8) {
            // A host that knows only 8-bit images and leaves the depth at 0.
            TestHostOptions old = junk;
            old.nDepthField = 0;
            EXPECT_TRUE(SilentRender(image, old) == expected);
        }
    }
}

}  // namespace
