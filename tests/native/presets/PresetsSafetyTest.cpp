// No presets operation may lose a user's presets: a change reaches the file
// only as a complete temporary copy moved over it, and every failure leaves
// the file as it was.
#include "PresetsTestSupport.h"
#include "pfPresetsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

const std::string kFile = "FileOwner Orbelle\r\n\r\nname A\r\nRadiusX 1.000000\r\n\r\nname B\r\nRadiusX 2.000000\r\n";

// The operations that write, each on the file kFile holds.
struct WritingOperation {
    const char* strWhat;
    std::function<bool(pfParameters&, const std::string&)> run;
};

const WritingOperation kWritingOperations[] = {
    {"replace", [](pfParameters& p, const std::string& s) { return p.SaveSettings("A", s, "Orbelle"); }},
    {"append", [](pfParameters& p, const std::string& s) { return p.SaveSettings("C", s, "Orbelle"); }},
    {"delete", [](pfParameters& p, const std::string& s) { return p.DeleteSettings("B", s); }},
};

using PresetsSafety = PresetsFileTest;

TEST_F(PresetsSafety, ATemporaryCopyThatCannotBeMadeLeavesTheFileAndWhatStandsInTheWay)
{
    // Something of the user's own under the temporary copy's name.
    std::filesystem::create_directory(TempPath());
    WriteBytes(TempPath() + "/keep", "mine");
    for (const WritingOperation& op : kWritingOperations) {
        WriteBytes(strPath, kFile);
        EXPECT_FALSE(op.run(Params(), strPath)) << op.strWhat;
        EXPECT_EQ(ReadBytes(strPath), kFile) << op.strWhat;
        EXPECT_EQ(ReadBytes(TempPath() + "/keep"), "mine") << op.strWhat;
    }
    std::filesystem::remove(strPath);
    EXPECT_FALSE(Params().SaveSettings("A", strPath, "Orbelle"));
    EXPECT_FALSE(Exists(strPath));
}

TEST_F(PresetsSafety, AWriteThatFailsHalfwayLeavesTheFile)
{
    if (!Exists("/dev/full"))
        GTEST_SKIP() << "no device that fails every write";
    for (const WritingOperation& op : kWritingOperations) {
        WriteBytes(strPath, kFile);
        // Every write to the temporary copy now fails for lack of space.
        std::filesystem::create_symlink("/dev/full", TempPath());
        EXPECT_FALSE(op.run(Params(), strPath)) << op.strWhat;
        EXPECT_EQ(ReadBytes(strPath), kFile) << op.strWhat;
        std::filesystem::remove(TempPath());
    }
    std::filesystem::remove(strPath);
    std::filesystem::create_symlink("/dev/full", TempPath());
    EXPECT_FALSE(Params().SaveSettings("A", strPath, "Orbelle"));
    EXPECT_FALSE(Exists(strPath));
}

TEST_F(PresetsSafety, AMoveThatFailsRemovesOnlyTheCopyItMade)
{
    // A directory that is not empty cannot be replaced by a file.
    const std::string strTarget = PathOf("target");
    std::filesystem::create_directory(strTarget);
    WriteBytes(strTarget + "/inside", "x");
    EXPECT_FALSE(pfReplacePresetsFile(strTarget, "new content"));
    EXPECT_FALSE(Exists(strTarget + "tmp"));
    EXPECT_EQ(ReadBytes(strTarget + "/inside"), "x");
}

TEST_F(PresetsSafety, AFileThatCannotBeReadIsNeverReplaced)
{
    // A directory in place of the file: it opens, but reading fails.
    std::filesystem::create_directory(strPath);
    std::string strOwner = "Orbelle";
    EXPECT_TRUE(Params().IsSettingFileValid(strPath, strOwner));
    EXPECT_FALSE(Params().SaveSettings("A", strPath, "Orbelle"));
    EXPECT_FALSE(Params().LoadSettings("A", strPath, nullptr));
    EXPECT_FALSE(Params().DeleteSettings("A", strPath));
    EXPECT_TRUE(std::filesystem::is_directory(strPath));
    EXPECT_FALSE(Exists(TempPath()));
}

TEST_F(PresetsSafety, AFileBeyondTheReadingBoundIsRefusedWhole)
{
    WriteBytes(strPath, kFile);
    std::filesystem::resize_file(strPath, kPresetMaxFileBytes + 1);
    EXPECT_FALSE(Params().LoadSettings("A", strPath, nullptr));
    EXPECT_FALSE(Params().SaveSettings("A", strPath, "Orbelle"));
    EXPECT_FALSE(Params().DeleteSettings("A", strPath));
    EXPECT_EQ(std::filesystem::file_size(strPath), kPresetMaxFileBytes + 1);

    std::filesystem::resize_file(strPath, kFile.size());
    EXPECT_TRUE(Params().LoadSettings("A", strPath, nullptr));
}

TEST_F(PresetsSafety, ALeftoverTemporaryCopyIsOverwrittenAndGoneAfterSuccess)
{
    for (const WritingOperation& op : kWritingOperations) {
        WriteBytes(strPath, kFile);
        WriteBytes(TempPath(), "left over from an interrupted run, longer than the new content will be " +
                                   std::string(1000, '#'));
        EXPECT_TRUE(op.run(Params(), strPath)) << op.strWhat;
        EXPECT_FALSE(Exists(TempPath())) << op.strWhat;
        std::string strOwner = "Orbelle";
        EXPECT_TRUE(Params().IsSettingFileValid(strPath, strOwner)) << op.strWhat;
        EXPECT_EQ(ReadBytes(strPath).find('#'), std::string::npos) << op.strWhat;
    }
}

} // namespace
