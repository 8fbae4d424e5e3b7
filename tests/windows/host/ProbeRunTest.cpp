// The test host driving a real plug-in built from our framework: the probe,
// which inverts the colour planes through host buffers on all processors.
// Skipped where the probe has not been built.
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const char* ProbePath() { return PF_TEST_BIN_DIR "/Probe.8bf"; }

bool ProbeBuilt() { return GetFileAttributesA(ProbePath()) != INVALID_FILE_ATTRIBUTES; }

// A 23 by 17 image whose colour and alpha planes hold a ramp that wraps at MaxValue + 1: for 8
// bits at x=22, y=16, p=3 it is 442 * 255 / 400 = 281, stored as 281 % 256 = 25. The loop covers
// only colour and alpha planes, not the nExtra planes.
TestImage Gradient(int32_t nColourPlanes, bool fAlpha, int32_t nDepth, int32_t nExtra = 0)
{
    TestImage image(23, 17, nColourPlanes, fAlpha, nDepth, nExtra);
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            for (int32_t p = 0; p < nColourPlanes + (fAlpha ? 1 : 0); ++p)
                image.Set(x, y, p, uint16_t((x * 11 + y * 5 + p * 40) * int32_t(image.MaxValue()) / 400 %
                                           int32_t(image.MaxValue() + 1)));
    // Puts the full value in one sample so that inverting it must give exactly zero.
    image.Set(0, 0, 0, uint16_t(image.MaxValue()));
    return image;
}

class ProbeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ProbeBuilt())
            GTEST_SKIP() << "no probe plug-in at " << ProbePath();
        ASSERT_TRUE(m_Host.Load(ProbePath())) << m_Host.Error();
        // A replay without a dialog, as an action runs it.
        m_Host.Options().fDescriptor = true;
        m_Host.Options().nPlayInfo = plugInDialogSilent;
    }

    // Run after each filter run: every buffer, handle and token is returned, no suite counted a
    // misuse, and the host saw no overrun, no call from another thread and no call that stored no
    // status.
    void ExpectNothingLeftBehind()
    {
        EXPECT_EQ(m_Host.BuffersLeft(), 0);
        EXPECT_EQ(m_Host.HandlesLeft(), 0);
        EXPECT_EQ(m_Host.TokensLeft(), 0);
        EXPECT_EQ(m_Host.Buffers().Misuses(), 0);
        EXPECT_EQ(m_Host.Handles().Misuses(), 0);
        EXPECT_EQ(m_Host.Descriptors().GetCounters().nMisuses, 0);
        EXPECT_EQ(m_Host.GetCounters().nOverruns, 0);
        EXPECT_EQ(m_Host.GetCounters().nOffThreadCalls, 0);
        EXPECT_EQ(m_Host.GetCounters().nUnstoredResults, 0);
    }

    TestHost m_Host;
};

}  // namespace

TEST_F(ProbeRun, AnswersSelectorsOutsideTheSetWithMinusOne)
{
    m_Host.SetImage(Gradient(3, false, 8));
    m_Host.PrepareRecord();
    struct Case {
        int16_t nSelector;
        OSErr nStatus;
    };
    // 6, 256 and -1 are outside the probe's set and must be answered with -1; the standard
    // selectors listed answer 0 after PrepareRecord.
    for (const Case& c : {Case{6, -1}, Case{256, -1}, Case{-1, -1}, Case{filterSelectorParameters, 0},
                          Case{filterSelectorPrepare, 0}, Case{filterSelectorContinue, 0},
                          Case{filterSelectorFinish, 0}})
        EXPECT_EQ(m_Host.CallSelector(c.nSelector), c.nStatus) << c.nSelector;
    // Every call, including the refused ones, must have stored its status.
    for (const SelectorCall& call : m_Host.Calls())
        EXPECT_TRUE(call.fStored) << call.nSelector;
    EXPECT_EQ(m_Host.Record().bufferSpace, 0);
    EXPECT_EQ(m_Host.Record().maxSpace, 0);
    // The probe must leave the host's private-data word at zero.
    EXPECT_EQ(m_Host.PrivateData(), 0);  // the host's word, not the plug-in's
    EXPECT_NE(m_Host.WindowHandle(), 0);
}

struct ProbeFormat {
    int32_t nColourPlanes;
    bool fAlpha;
    int32_t nDepth;
    int32_t nExtra;
    int32_t nRowPadding;
    bool fMask;
};

class ProbeFormats : public ProbeRun, public ::testing::WithParamInterface<ProbeFormat> {};

TEST_P(ProbeFormats, InvertsTheColourPlanesAndLeavesTheOthers)
{
    const ProbeFormat& c = GetParam();
    TestImage image = Gradient(c.nColourPlanes, c.fAlpha, c.nDepth, c.nExtra);
    m_Host.SetImage(image);
    // Row padding puts extra bytes at the end of each row, so the probe must use the host's row
    // stride rather than the width.
    m_Host.Options().nRowPadding = c.nRowPadding;
    if (c.fMask) {
        TestImage mask(image.Width(), image.Height(), 1, false, 8);
        for (int32_t y = 0; y < image.Height(); ++y)
            for (int32_t x = 0; x < image.Width(); ++x)
                mask.Set(x, y, 0, uint16_t(x * 10));
        std::string strError;
        ASSERT_TRUE(m_Host.SetMask(mask, strError)) << strError;
    }
    ASSERT_EQ(m_Host.RunFilter(), noErr);
    const TestImage& result = m_Host.Result();
    for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x)
            for (int32_t p = 0; p < image.Planes(); ++p) {
                uint16_t v = image.Get(x, y, p);
                // Only the colour planes are inverted (for 8 bits, 255 - v). Alpha and extra
                // planes must come back unchanged, and the mask does not change what is expected.
                uint16_t nWanted = p < c.nColourPlanes ? uint16_t(image.MaxValue() - v) : v;
                ASSERT_EQ(result.Get(x, y, p), nWanted) << x << "," << y << " plane " << p;
            }
    EXPECT_GE(m_Host.GetCounters().nProgressCalls, 1);
    // Exactly one AdvanceState call per run, and no Continue calls.
    EXPECT_EQ(m_Host.GetCounters().nAdvanceStateCalls, 1);
    EXPECT_EQ(m_Host.GetCounters().nContinueCalls, 0);
    EXPECT_GE(m_Host.Buffers().Allocations(), 1);
    ExpectNothingLeftBehind();
}

// The six formats mix 1 and 3 colour planes, alpha, 8 and 16 bits, extra planes, row padding of 0,
// 2, 3 or 7 bytes, and a mask.
INSTANTIATE_TEST_SUITE_P(Formats, ProbeFormats,
                         ::testing::Values(ProbeFormat{1, false, 8, 0, 0, false}, ProbeFormat{1, true, 8, 0, 3, false},
                                           ProbeFormat{3, false, 8, 0, 0, true}, ProbeFormat{3, true, 8, 2, 7, false},
                                           ProbeFormat{1, false, 16, 0, 2, true},
                                           ProbeFormat{3, true, 16, 1, 0, true}));

TEST_F(ProbeRun, FailedMemoryEndsTheRunWithNothingLeftAndTheImageUntouched)
{
    struct Case {
        const char* strWhat;
        int32_t nRefuseAfter;
        int32_t nFailLocksAfter;
    };
    const TestImage image = Gradient(3, true, 8);
    // One case sets the allocation limit to 0, the other sets the lock limit to 0; each sets its
    // other limit to -1.
    for (const Case& c : {Case{"allocation refused", 0, -1}, Case{"lock failed", -1, 0}}) {
        m_Host.SetImage(image);
        m_Host.Options().bufferLimits.nRefuseAfter = c.nRefuseAfter;
        m_Host.Options().bufferLimits.nFailLocksAfter = c.nFailLocksAfter;
        EXPECT_EQ(m_Host.RunFilter(), memFullErr) << c.strWhat;
        ASSERT_FALSE(m_Host.Calls().empty());
        // After the failure the host calls nothing more, so Start stays the last call.
        EXPECT_EQ(m_Host.Calls().back().nSelector, filterSelectorStart) << c.strWhat;  // no Finish after a failure
        // A failed run must leave the result equal to the input image.
        EXPECT_TRUE(m_Host.Result() == image) << c.strWhat;
        ExpectNothingLeftBehind();
    }
}

TEST_F(ProbeRun, SilentReplayReadsAndWritesTheDescriptorAndDisposesIt)
{
    m_Host.SetImage(Gradient(1, false, 8));
    m_Host.Options().lstDescriptor = {DescriptorItem::Float(FourCC('X', 'X', 'X', 'X'), 1.5)};
    // The same replay runs once with the handle suite offered and once without it, and the
    // descriptor counters must read one of each open and close.
    for (bool fHandleSuite : {true, false}) {
        m_Host.Options().handle.fOffered = fHandleSuite;
        ASSERT_EQ(m_Host.RunFilter(), noErr) << fHandleSuite;
        const HostDescriptorSuite::Counters& counters = m_Host.Descriptors().GetCounters();
        EXPECT_EQ(counters.nReadOpens, 1);
        EXPECT_EQ(counters.nReadCloses, 1);
        EXPECT_EQ(counters.nWriteOpens, 1);
        EXPECT_EQ(counters.nWriteCloses, 1);
        EXPECT_TRUE(m_Host.HasRecorded());
        ExpectNothingLeftBehind();
        // The replay descriptor went back through the suite or the
        // plug-in's global-memory fall-back; the host holds nothing more.
        EXPECT_EQ(m_Host.Handles().Outstanding(), 0) << fHandleSuite;
    }
}

TEST_F(ProbeRun, RunsAgainInTheSameLoad)
{
    const TestImage image = Gradient(3, false, 16);
    m_Host.SetImage(image);
    ASSERT_EQ(m_Host.RunFilter(), noErr);
    TestImage first = m_Host.Result();
    ASSERT_EQ(m_Host.RunFilter(), noErr);
    EXPECT_TRUE(m_Host.Result() == first);
    EXPECT_FALSE(first == image);
    ExpectNothingLeftBehind();
}
