// The test host's command line: each option lands in the option it names,
// and mistakes are refused rather than guessed at.
#include "TestHostCommandLine.h"

#include "HostStatus.h"
#include "TestHostProgram.h"
#include "TestImage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace {

// Resets cmd to a default-constructed command line before parsing, so a test that reuses one
// object sees no option left over from an earlier call. Returns whatever Parse returns, with
// strError filled by it.
bool Parse(const std::vector<std::string>& lstArgs, TestHostCommandLine& cmd, std::string& strError)
{
    cmd = TestHostCommandLine();
    return cmd.Parse(lstArgs, strError);
}

}  // namespace

// One long argument list that touches each option at least once. Positionals and options are
// interleaved: "--silent" comes before the plug-in path, and P.8bf still becomes the plug-in, so
// the parser takes positionals by order among the non-option words.
TEST(TestHostCommandLine, OptionsGoWhereTheySay)
{
    TestHostCommandLine cmd;
    std::string strError;
    // "--suite" is given twice, once per suite. Each value is a suite name, a colon, and
    // comma-separated key=value pairs. For example, "handle:version=2,null=7" sets both
    // handle.nVersion and handle.nNullProc.
    ASSERT_TRUE(Parse({"--silent", "P.8bf", "in.png", "out.png", "--mask", "m.png", "--depth", "16", "--alpha",
                       "--pad", "3", "--abort-after", "4", "--no-buffer-suite", "--suite", "read:count=17",
                       "--suite", "handle:version=2,null=7", "--record", "r.txt", "--color", "1,2,3",
                       "--layout", "legacy", "--refuse-buffers-after", "0", "--extra-planes", "2"},
                      cmd, strError))
        << strError;
    EXPECT_EQ(cmd.strPlugin, "P.8bf");
    EXPECT_EQ(cmd.strInput, "in.png");
    EXPECT_EQ(cmd.strOutput, "out.png");
    EXPECT_EQ(cmd.strMask, "m.png");
    EXPECT_EQ(cmd.strRecord, "r.txt");
    EXPECT_EQ(cmd.nDepth, 16);
    EXPECT_TRUE(cmd.fAlpha);
    EXPECT_EQ(cmd.nExtraPlanes, 2);
    const TestHostOptions& o = cmd.options;
    // "--silent" sets the play-info field that the host later hands to the plug-in, rather than a
    // flag of the command line itself.
    EXPECT_EQ(o.nPlayInfo, plugInDialogSilent);
    EXPECT_TRUE(o.fDescriptor);
    EXPECT_EQ(o.nRowPadding, 3);
    EXPECT_EQ(o.nAbortAfter, 4);
    // "--no-buffer-suite" clears fOffered on the buffer suite's options.
    EXPECT_FALSE(o.buffer.fOffered);
    EXPECT_EQ(o.readDescriptor.nCount, 17);
    EXPECT_EQ(o.handle.nVersion, 2);
    EXPECT_EQ(o.handle.nNullProc, 7);
    EXPECT_EQ(o.aColor[0], 1);
    EXPECT_EQ(o.aColor[2], 3);
    EXPECT_EQ(o.eLayout, PlaneLayout::Legacy);
    // A limit of 0 is accepted and stored as given, not refused as out of range.
    EXPECT_EQ(o.bufferLimits.nRefuseAfter, 0);
}

// The rectangle is read as left, top, right, bottom, not as an origin and a size. So
// "10,20,170,220" gives right 170 and bottom 220, not a width of 170.
TEST(TestHostCommandLine, ARectangleIsLeftTopRightBottomAndSelectsWithoutAMask)
{
    TestHostCommandLine cmd;
    std::string strError;
    ASSERT_TRUE(Parse({"P.8bf", "in.png", "out.png", "--rect", "10,20,170,220"}, cmd, strError)) << strError;
    const Rect& rc = cmd.options.rcSelection;
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right, 170);
    EXPECT_EQ(rc.bottom, 220);
    EXPECT_TRUE(cmd.strMask.empty());
    // The usage text has to spell the option in the same order the parser expects.
    EXPECT_NE(TestHostCommandLine::Usage().find("--rect L,T,R,B"), std::string::npos);

    // Handed to the plug-in as the filter rectangle, cut to the image, with no mask.
    TestHost host;
    // The image is 100 x 50, smaller than the rectangle, so cutting it to the image shows in the
    // record.
    host.SetImage(TestImage(100, 50, 3, false, 8));
    // The whole option block is copied into the host before PrepareRecord, which builds the record
    // from those options.
    host.Options() = cmd.options;
    host.PrepareRecord();
    const Rect& filterRect = host.Record().filterRect;
    EXPECT_EQ(filterRect.left, 10);
    EXPECT_EQ(filterRect.top, 20);
    // Right is cut from 170 to the image's width of 100, and bottom from 220 to its height of 50.
    // Left and top lie inside the image and stay as given.
    EXPECT_EQ(filterRect.right, 100);
    EXPECT_EQ(filterRect.bottom, 50);
    EXPECT_FALSE(host.Record().haveMask);
}

TEST(TestHostCommandLine, AboutNeedsOnlyThePlugIn)
{
    TestHostCommandLine cmd;
    std::string strError;
    // With "--about" the plug-in path alone is enough. Input and output are not required and stay
    // empty.
    ASSERT_TRUE(Parse({"P.8bf", "--about"}, cmd, strError)) << strError;
    EXPECT_TRUE(cmd.fAbout);
    EXPECT_TRUE(cmd.strInput.empty());
    // The same cmd is parsed again. The helper resets it first, so fHelp comes from this call
    // alone. "--help" needs no positional at all.
    ASSERT_TRUE(Parse({"--help"}, cmd, strError));
    EXPECT_TRUE(cmd.fHelp);
    EXPECT_NE(TestHostCommandLine::Usage().find("--replay"), std::string::npos);
}

TEST(TestHostCommandLine, MistakesAreRefused)
{
    // Each entry must be refused. For "--color", both a missing third component and a component of
    // 256 are refused. The last "--break-item" case has no "--replay", so breaking an item needs a
    // replay file to break.
    const std::vector<std::vector<std::string>> lstBad = {
        {"P.8bf", "in.png"},                                    // no output
        {"P.8bf", "in.png", "out.png", "extra"},                // one too many
        {"P.8bf", "in.png", "out.png", "--depth", "12"},        // no such depth
        {"P.8bf", "in.png", "out.png", "--pad"},                // no value
        {"P.8bf", "in.png", "out.png", "--pad", "-1"},          // below its range
        {"P.8bf", "in.png", "out.png", "--abort-after", "x"},   // not a number
        {"P.8bf", "in.png", "out.png", "--suite", "paint:absent"},
        {"P.8bf", "in.png", "out.png", "--suite", "buffer:size=3"},
        {"P.8bf", "in.png", "out.png", "--color", "1,2"},
        {"P.8bf", "in.png", "out.png", "--color", "1,2,256"},
        {"P.8bf", "in.png", "out.png", "--grey", "--rgb"},
        {"P.8bf", "in.png", "out.png", "--frobnicate"},
        {"P.8bf", "in.png", "out.png", "--rect", "1,2,3"},                 // three sides
        {"P.8bf", "in.png", "out.png", "--rect", "1,2,3,4,5"},             // five
        {"P.8bf", "in.png", "out.png", "--rect", "5,2,5,4"},               // no width
        {"P.8bf", "in.png", "out.png", "--rect", "1,4,3,2"},               // bottom above top
        {"P.8bf", "in.png", "out.png", "--rect", "-1,0,3,4"},              // off the image's origin
        {"P.8bf", "in.png", "out.png", "--rect", "0,0,3,4", "--mask", "m.png"},  // two selections
        {"P.8bf", "in.png", "out.png", "--replay", "r.txt", "--break-item", "RADX"},        // no break
        {"P.8bf", "in.png", "out.png", "--replay", "r.txt", "--break-item", "RADIUS:bool"},  // no key
        {"P.8bf", "in.png", "out.png", "--replay", "r.txt", "--break-item", "RADX:short"},   // no type
        {"P.8bf", "in.png", "out.png", "--break-item", "RADX:bool"},                         // nothing to break
    };
    // The arguments are joined with spaces only to name the failing entry in the test's message.
    for (const auto& lstArgs : lstBad) {
        TestHostCommandLine cmd;
        std::string strError;
        std::string strLine;
        for (const std::string& str : lstArgs)
            strLine += str + " ";
        // Two conditions are checked: the parse must fail, and it must say why. A refusal with an
        // empty error would leave the user with nothing to act on.
        EXPECT_FALSE(Parse(lstArgs, cmd, strError)) << strLine;
        EXPECT_FALSE(strError.empty()) << strLine;
    }
}

// "--break-item" may be repeated, and the breaks are kept in the order given. The key can be four
// characters or a 0x-prefixed number, followed by a colon and a type or kind of damage.
TEST(TestHostCommandLine, BrokenReplayItemsAreNamedInOrder)
{
    TestHostCommandLine cmd;
    std::string strError;
    ASSERT_TRUE(Parse({"P.8bf", "in.png", "out.png", "--replay", "r.txt", "--break-item", "RADX:bool",
                       "--break-item", "ANTI:truncated", "--break-item", "0x00010203:TEXT"},
                      cmd, strError))
        << strError;
    EXPECT_EQ(cmd.lstBreaks, (std::vector<std::string>{"RADX:bool", "ANTI:truncated", "0x00010203:TEXT"}));
}

// Each status is printed as its number, then its meaning in parentheses. Status 1 carries the
// plug-in's own reason, or a fixed phrase when the reason is empty. A number outside the known set
// still gets a text, not an empty string.
TEST(HostStatus, EveryStatusOfThePlugInsIsPrintedWithItsMeaning)
{
    const struct {
        int32_t nStatus;
        const char* szReason;
        const char* szText;
    } kCases[] = {
        {0, "", "0 (done)"},
        {-108, "", "-108 (out of memory)"},
        {-128, "", "-128 (cancelled)"},
        {-30100, "", "-30100 (bad parameters)"},
        {-30101, "", "-30101 (unsupported image mode or depth)"},
        {-1, "", "-1 (not handled)"},
        {1, "Sorry, no progress.", "1 (the dialog could not be shown: Sorry, no progress.)"},
        {1, "", "1 (the dialog could not be shown: the plug-in gave no reason)"},
        {-39, "", "-39 (a value ended early)"},
        {-1703, "", "-1703 (a descriptor item of another type)"},
        {12345, "", "12345 (a status no plug-in of this family returns)"},
    };
    // The strings are compared whole, so the number, the spacing and the wording all have to
    // match.
    for (const auto& c : kCases)
        EXPECT_EQ(HostStatusText(c.nStatus, c.szReason), c.szText);
}

namespace {

using testhostprogram::RunTestHost;
using testhostprogram::TempPath;
using testhostprogram::WriteFile;

}  // namespace

// Runs the test host as a separate program and checks both its exit code and what it prints.
TEST(TestHostProgram, PrintsStatusesWithTheirMeaningAndDamagedFilesInOneLine)
{
    // A plug-in that renders through the framework's dispatch.
    const std::string strPlugin = PF_BIN_DIR "/Tessaro.8bf";
    // Skipped, not failed, when the plug-in has not been built.
    if (GetFileAttributesA(strPlugin.c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "Tessaro is not built";
    const std::string strIn = TempPath("in.png");
    const std::string strOut = TempPath("out.png");
    const std::string strReplay = TempPath("replay.txt");
    std::string strError;
    ASSERT_TRUE(TestImage(6, 4, 3, false, 8).SavePng(strIn, strError)) << strError;
    // Each path is quoted so that a temporary directory containing spaces survives the command
    // line.
    const std::string strFiles = " \"" + strPlugin + "\" \"" + strIn + "\" \"" + strOut + "\" --silent";

    struct Case {
        const char* szWhat;
        std::string strReplay;  // empty: no replay file
        std::string strOptions;
        DWORD nExit;
        const char* szExpected;
    };
    // In the first replay file, "RESO doub 0.5\r\n" takes bytes 0 to 14, and "ANTI long " takes 15
    // to 24. So "1.5" starts at byte 25. In the second file, the first line ends at byte 13, so
    // 0x89 is byte 14. That string is built with an explicit length of 19 so the trailing NUL is
    // kept rather than ending the string.
    const Case kCases[] = {
        {"a Lab image", "", " --image-mode 9", DWORD(kExitSelectorFailed),
         "Start: -30101 (unsupported image mode or depth)"},
        {"a 32-bit image", "", " --depth-field 32", DWORD(kExitSelectorFailed),
         "Start: -30101 (unsupported image mode or depth)"},
        {"a good run", "", "", DWORD(kExitOk), "Start: 0 (done)"},
        {"a descriptor file with a bad value", "RESO doub 0.5\r\nANTI long 1.5\r\n", "", DWORD(kExitUsage),
         "replay.txt: byte 25 (line 2): the value \"1.5\" is not a whole number of 32 bits"},
        {"a descriptor file that is no text", std::string("RESO doub 0.5\n\x89PNG\x00", 19), "",
         DWORD(kExitUsage), "replay.txt: byte 14 (line 2): byte 0x89 is not text"},
    };
    for (const Case& c : kCases) {
        std::string strArgs = strFiles + c.strOptions;
        if (!c.strReplay.empty()) {
            // The replay file is rewritten for each case that has one, replacing the content of
            // the case before.
            WriteFile(strReplay, c.strReplay);
            strArgs += " --replay \"" + strReplay + "\"";
        }
        std::string strOutput;
        EXPECT_EQ(RunTestHost(strArgs, strOutput), c.nExit) << c.szWhat << "\n" << strOutput;
        EXPECT_NE(strOutput.find(c.szExpected), std::string::npos) << c.szWhat << "\n" << strOutput;
        if (!c.strReplay.empty()) {
            // One line, and no byte of the file on the terminal.
            EXPECT_EQ(std::count(strOutput.begin(), strOutput.end(), '\n'), 1) << c.szWhat << "\n" << strOutput;
            // Only printable ASCII or line ends may appear. The 0x89 and the NUL from the file
            // must not reach the terminal raw.
            for (char ch : strOutput)
                EXPECT_TRUE(ch == '\n' || ch == '\r' || (ch >= 0x20 && ch < 0x7F)) << c.szWhat;
        }
    }
    for (const std::string& str : {strIn, strOut, strReplay})
        DeleteFileA(str.c_str());
}
