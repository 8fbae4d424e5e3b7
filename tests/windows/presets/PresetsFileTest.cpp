// The presets file on Windows, where the finished copy must replace an
// existing file through the system's own move.
#include "PresetsTestSupport.h"
#include "pfMoveFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kOwnerLine = "FileOwner Orbelle\r\n";

using WindowsPresets = PresetsFileTest;

TEST_F(WindowsPresets, SaveReplaceAndDeleteRewriteAnExistingFile)
{
    ASSERT_TRUE(Params().SaveSettings("A", strPath, "Orbelle"));
    ASSERT_TRUE(Params().SaveSettings("B c", strPath, "Orbelle"));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + "\r\nname A\r\n" + kDefaultEntries + "\r\nname B_c\r\n" + kDefaultEntries);

    filter.count.SetValue(4);
    ASSERT_TRUE(Params().SaveSettings("a", strPath, "Orbelle"));
    // The name "a" matches the existing "A" whatever the letter case, and the entry is rewritten
    // in place, keeping its first spelling: it still starts right after the owner line and the two
    // bytes of the blank line that follows it.
    EXPECT_EQ(ReadBytes(strPath).find("name A\r\nPosition"), kOwnerLine.size() + 2);
    ASSERT_TRUE(Params().DeleteSettings("A", strPath));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + "\r\nname B_c\r\n" + kDefaultEntries);
    // None of the rewrites leaves the temporary copy behind.
    EXPECT_FALSE(Exists(TempPath()));

    filter.count.SetValue(0);
    // Loading looks the name up without regard to letter case, so "b_C" finds the stored "B_c".
    ASSERT_TRUE(Params().LoadSettings("b_C", strPath, &filter.GetUndoBuffer()));
    EXPECT_EQ(filter.count.GetValue(), 0);
    std::vector<std::string> lstNames;
    ASSERT_TRUE(Params().GetSettingNames(strPath, &lstNames, "Orbelle"));
    EXPECT_EQ(lstNames, std::vector<std::string>{"B_c"});
}

TEST_F(WindowsPresets, TheMoveReplacesAnExistingTargetAndRefusesAMissingSource)
{
    WriteBytes(strPath, "old");
    WriteBytes(TempPath(), "new");
    EXPECT_TRUE(pfMoveFileOver(TempPath(), strPath));
    EXPECT_EQ(ReadBytes(strPath), "new");
    EXPECT_FALSE(Exists(TempPath()));
    // With the source already moved away, a second move fails and the target keeps the bytes it
    // has.
    EXPECT_FALSE(pfMoveFileOver(TempPath(), strPath));
    EXPECT_EQ(ReadBytes(strPath), "new");
}

TEST_F(WindowsPresets, ATemporaryCopyThatCannotBeMadeLeavesTheFile)
{
    ASSERT_TRUE(Params().SaveSettings("A", strPath, "Orbelle"));
    const std::string strBefore = ReadBytes(strPath);
    // A directory at the temporary copy's path keeps the copy from being made, so both the save
    // and the delete must fail and leave the file byte for byte as it was.
    std::filesystem::create_directory(TempPath());
    filter.count.SetValue(4);
    EXPECT_FALSE(Params().SaveSettings("A", strPath, "Orbelle"));
    EXPECT_FALSE(Params().DeleteSettings("A", strPath));
    EXPECT_EQ(ReadBytes(strPath), strBefore);
    EXPECT_TRUE(std::filesystem::is_directory(TempPath()));
}

} // namespace
