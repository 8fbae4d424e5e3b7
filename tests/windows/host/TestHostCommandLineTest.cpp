// The test host's command line: each option lands in the option it names,
// and mistakes are refused rather than guessed at.
#include "TestHostCommandLine.h"

#include <gtest/gtest.h>

namespace {

bool Parse(const std::vector<std::string>& lstArgs, TestHostCommandLine& cmd, std::string& strError)
{
    cmd = TestHostCommandLine();
    return cmd.Parse(lstArgs, strError);
}

}  // namespace

TEST(TestHostCommandLine, OptionsGoWhereTheySay)
{
    TestHostCommandLine cmd;
    std::string strError;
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
    EXPECT_EQ(o.nPlayInfo, plugInDialogSilent);
    EXPECT_TRUE(o.fDescriptor);
    EXPECT_EQ(o.nRowPadding, 3);
    EXPECT_EQ(o.nAbortAfter, 4);
    EXPECT_FALSE(o.buffer.fOffered);
    EXPECT_EQ(o.readDescriptor.nCount, 17);
    EXPECT_EQ(o.handle.nVersion, 2);
    EXPECT_EQ(o.handle.nNullProc, 7);
    EXPECT_EQ(o.aColor[0], 1);
    EXPECT_EQ(o.aColor[2], 3);
    EXPECT_EQ(o.eLayout, PlaneLayout::Legacy);
    EXPECT_EQ(o.bufferLimits.nRefuseAfter, 0);
}

TEST(TestHostCommandLine, AboutNeedsOnlyThePlugIn)
{
    TestHostCommandLine cmd;
    std::string strError;
    ASSERT_TRUE(Parse({"P.8bf", "--about"}, cmd, strError)) << strError;
    EXPECT_TRUE(cmd.fAbout);
    EXPECT_TRUE(cmd.strInput.empty());
    ASSERT_TRUE(Parse({"--help"}, cmd, strError));
    EXPECT_TRUE(cmd.fHelp);
    EXPECT_NE(TestHostCommandLine::Usage().find("--replay"), std::string::npos);
}

TEST(TestHostCommandLine, MistakesAreRefused)
{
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
    };
    for (const auto& lstArgs : lstBad) {
        TestHostCommandLine cmd;
        std::string strError;
        std::string strLine;
        for (const std::string& str : lstArgs)
            strLine += str + " ";
        EXPECT_FALSE(Parse(lstArgs, cmd, strError)) << strLine;
        EXPECT_FALSE(strError.empty()) << strLine;
    }
}
