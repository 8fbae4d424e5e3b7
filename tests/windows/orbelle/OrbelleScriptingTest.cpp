// Orbelle's parameters through an action, as a host records and replays it:
// a run hands back a descriptor of every scripted value, and a silent replay
// of that descriptor, in a fresh load or after other values, renders the
// same image and hands back the same descriptor.
#include "OrbelleHostSupport.h"
#include "PluginRuns.h"
#include "TestHostCommandLine.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace orbellehost;

namespace {

// What a user chose: at least one value of every parameter type away from
// its default, angles and colours included.
const std::vector<DescriptorItem>& Choices()
{
    static const std::vector<DescriptorItem> lstChoices = {
        DescriptorItem::Float(FourCC('P', 'O', 'S', 'X'), 0.3),
        DescriptorItem::Float(FourCC('P', 'O', 'S', 'Y'), 0.65),
        DescriptorItem::Float(FourCC('R', 'A', 'D', 'X'), 28.5),
        DescriptorItem::Float(FourCC('R', 'E', 'F', 'R'), -1.75),
        DescriptorItem::Integer(FourCC('A', 'N', 'T', 'I'), 2),
        DescriptorItem::Float(FourCC('D', 'I', 'R', 'E'), 215.25),
        DescriptorItem::Float(FourCC('C', 'O', 'O', 'R'), 0.9),
        DescriptorItem::Float(FourCC('C', 'O', 'O', 'G'), 0.2),
        DescriptorItem::Float(FourCC('C', 'O', 'O', 'B'), 0.1),
        DescriptorItem::Integer(FourCC('O', 'U', 'T', 'S'), 3),
        DescriptorItem::Bool(FourCC('S', 'P', 'O', 'N'), true),
        DescriptorItem::Float(FourCC('L', 'I', 'D', 'I'), 120),
        DescriptorItem::Float(FourCC('C', 'O', 'M', 'G'), 0.35),
        DescriptorItem::Float(FourCC('T', 'R', 'A', 'N'), 0.6),
        DescriptorItem::Float(FourCC('T', 'R', 'F', 'R'), -0.4),
    };
    return lstChoices;
}

// A layer with transparency, so the refraction, the lighting and the
// transparency all show in the result.
class OrbelleScripting : public ScriptedRuns {
protected:
    OrbelleScripting() : ScriptedRuns(OrbellePath(), TransparentLayer(48, 36, 5, 7, 4)) {}
};

}  // namespace

TEST_F(OrbelleScripting, ADefaultRunRecordsEveryScriptedParameterAtItsDefault)
{
    // No descriptor at all: a plain menu run without the dialog.
    m_Host.Options().fDescriptor = false;
    m_Host.Options().nPlayInfo = plugInDialogDontDisplay;
    ASSERT_EQ(m_Host.RunFilter(), noErr);
    ExpectNothingLeftBehind(m_Host);
    // A plain run still hands back what it used, for the host to record.
    ASSERT_TRUE(m_Host.HasRecorded());
    EXPECT_TRUE(SameItems(m_Host.Recorded(), DefaultDescriptor()));
    EXPECT_EQ(m_Host.Recorded().size(), 31u);  // the transient panel switches and Randomize are not scripted
    EXPECT_FALSE(m_Host.Result() == m_Host.Image());
}

TEST_F(OrbelleScripting, ARecordedRunReplaysSilentlyWithTheSameValuesAndImage)
{
    // The recording: the choices reach the plug-in without its dialog, and
    // it hands back every scripted value, the chosen ones as chosen.
    const std::vector<DescriptorItem> lstExpected = WithItems(DefaultDescriptor(), Choices());
    const TestImage recordedImage = Run(plugInDialogDontDisplay, Choices(), "recording");
    ASSERT_TRUE(SameItems(m_Host.Recorded(), lstExpected));

    // Kept between runs as the test host program keeps it.
    const std::vector<DescriptorItem> lstLoaded = KeptInFile("orbelle", m_Host.Recorded());
    ASSERT_TRUE(SameItems(lstLoaded, lstExpected));

    // A fresh load starts at the defaults, which render another image; the
    // silent replay, in a fresh load and in a load whose plug-in last
    // rendered other values, renders the recording.
    ExpectDefaultsRenderOtherwise(DefaultDescriptor(), recordedImage);
    ExpectReplayAsRecorded(lstLoaded, recordedImage, lstExpected, DefaultDescriptor());
}

TEST_F(OrbelleScripting, AReplayOfSomeKeysKeepsTheOthersAsTheyWere)
{
    // An action recorded by an older version may hold fewer keys: the ones
    // it lacks keep the plug-in's current values.
    Run(plugInDialogSilent, WithItems(DefaultDescriptor(), Choices()), "choices");
    const std::vector<DescriptorItem> lstPartial = {DescriptorItem::Float(FourCC('R', 'A', 'D', 'Y'), 42),
                                                    DescriptorItem::Integer(FourCC('A', 'N', 'T', 'I'), 1)};
    Run(plugInDialogSilent, lstPartial, "partial replay");
    EXPECT_TRUE(SameItems(m_Host.Recorded(), WithItems(WithItems(DefaultDescriptor(), Choices()), lstPartial)));
}

TEST_F(OrbelleScripting, ABrokenReplayItemKeepsItsParameterAndTheOthersAreRead)
{
    // A damaged action: an item of the wrong type, one of a type no host
    // records, one whose value is cut short. Each leaves its parameter as it
    // was; the sound items around them are read; the render goes on.
    const std::vector<DescriptorItem> lstChosen = WithItems(DefaultDescriptor(), Choices());
    Run(plugInDialogSilent, lstChosen, "choices");
    DescriptorItem flagForRadius = DescriptorItem::Float(FourCC('R', 'A', 'D', 'X'), 10);
    flagForRadius.nType = typeBoolean;
    DescriptorItem textForDirection = DescriptorItem::Float(FourCC('D', 'I', 'R', 'E'), 90);
    textForDirection.nType = FourCC('T', 'E', 'X', 'T');
    DescriptorItem cutAntialias = DescriptorItem::Integer(FourCC('A', 'N', 'T', 'I'), 1);
    cutAntialias.fTruncated = true;
    const std::vector<DescriptorItem> lstSound = {DescriptorItem::Float(FourCC('R', 'A', 'D', 'Y'), 42),
                                                  DescriptorItem::Float(FourCC('T', 'R', 'A', 'N'), 0.25)};
    m_Host.Options().nPlayInfo = plugInDialogSilent;
    m_Host.Options().lstDescriptor = {lstSound[0], flagForRadius, textForDirection, cutAntialias, lstSound[1]};
    ASSERT_EQ(m_Host.RunFilter(), noErr);
    ASSERT_TRUE(m_Host.HasRecorded());
    EXPECT_TRUE(SameItems(m_Host.Recorded(), WithItems(lstChosen, lstSound)));
    EXPECT_EQ(m_Host.BuffersLeft(), 0);
    EXPECT_EQ(m_Host.HandlesLeft(), 0);
    EXPECT_EQ(m_Host.TokensLeft(), 0);
    EXPECT_EQ(m_Host.Descriptors().GetCounters().nMisuses, 0);
    EXPECT_EQ(m_Host.Descriptors().GetCounters().nValuesRead, 2);
}

// The same round trip through the test host program, as a script runs it:
// --record writes the file that --replay --silent reads back.
TEST_F(OrbelleScripting, TheTestHostProgramRecordsAndReplaysTheFile)
{
    const std::string strTestHost = PF_BIN_DIR "/TestHost.exe";
    ASSERT_NE(GetFileAttributesA(strTestHost.c_str()), INVALID_FILE_ATTRIBUTES) << "the build makes " << strTestHost;
    const std::string strChoices = TempPath("orbelle", "choices.txt");
    const std::string strRecorded = TempPath("orbelle", "recorded.txt");
    const std::string strReplayed = TempPath("orbelle", "replayed.txt");
    const std::string strIn = TempPath("orbelle", "in.png");
    const std::string strFirst = TempPath("orbelle", "first.png");
    const std::string strSecond = TempPath("orbelle", "second.png");
    std::string strError;
    ASSERT_TRUE(DescriptorFile::Save(strChoices, Choices(), strError)) << strError;
    ASSERT_TRUE(m_Picture.SavePng(strIn, strError)) << strError;

    auto run = [&](const std::string& strReplay, const std::string& strRecord, const std::string& strOut) {
        std::string strCommand = "\"" + strTestHost + "\" \"" + OrbellePath() + "\" \"" + strIn + "\" \"" + strOut +
                                 "\" --silent --replay \"" + strReplay + "\" --record \"" + strRecord + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = si.hStdError = INVALID_HANDLE_VALUE;  // the report is not wanted here
        PROCESS_INFORMATION pi{};
        std::vector<char> achCommand(strCommand.begin(), strCommand.end());
        achCommand.push_back(0);
        if (!CreateProcessA(nullptr, achCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return DWORD(-1);
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD nExit = DWORD(-1);
        GetExitCodeProcess(pi.hProcess, &nExit);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        return nExit;
    };
    EXPECT_EQ(run(strChoices, strRecorded, strFirst), DWORD(kExitOk));
    EXPECT_EQ(run(strRecorded, strReplayed, strSecond), DWORD(kExitOk));

    std::vector<DescriptorItem> lstRecorded, lstReplayed;
    EXPECT_TRUE(DescriptorFile::Load(strRecorded, lstRecorded, strError)) << strError;
    EXPECT_TRUE(DescriptorFile::Load(strReplayed, lstReplayed, strError)) << strError;
    EXPECT_TRUE(SameItems(lstRecorded, WithItems(DefaultDescriptor(), Choices())));
    EXPECT_TRUE(SameItems(lstReplayed, lstRecorded));
    TestImage first, second;
    EXPECT_TRUE(first.LoadPng(strFirst, strError)) << strError;
    EXPECT_TRUE(second.LoadPng(strSecond, strError)) << strError;
    EXPECT_FALSE(first.IsEmpty());
    EXPECT_TRUE(first == second);
    EXPECT_FALSE(first == m_Picture);
    for (const std::string& str : {strChoices, strRecorded, strReplayed, strIn, strFirst, strSecond})
        DeleteFileA(str.c_str());
}
