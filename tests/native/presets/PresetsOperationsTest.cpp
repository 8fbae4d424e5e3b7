// The five presets operations on real files: what they write byte for byte,
// how tolerantly they read, and how they treat other plug-ins' files.
#include "PresetsTestSupport.h"
#include "pfPresetsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The owner line each file written here begins with. Its owner name is the one every test passes
// to SaveSettings and GetSettingNames.
const std::string kOwnerLine = "FileOwner Orbelle\r\n";

// Builds one preset block the way a save writes it: an empty line, the name line, then the
// entries, each line ending in CRLF. The default entries are the lines a filter at its defaults
// produces.
std::string Preset(const std::string& strName, const std::string& strEntries = kDefaultEntries)
{
    return "\r\nname " + strName + "\r\n" + strEntries;
}

// The entries after SetNonDefaults.
const std::string kOtherEntries = "Position 0.250000 -0.750000\r\n"
                                  "RadiusX 12.500000\r\n"
                                  "Antialias 0\r\n"
                                  "ColorOutside 0.100000 0.200000 0.300000\r\n"
                                  "OutsideMode 4\r\n"
                                  "Count -2\r\n";

using PresetsSave = PresetsFileTest;

// Saving to a missing file creates it with the owner line, and the second save appends after an
// empty line. The panel value set before the second save is not among the written entries. No
// temporary file may remain afterwards.
TEST_F(PresetsSave, ANewFileGetsTheOwnerLineAndPresetsAreAppendedAfterAnEmptyLine)
{
    ASSERT_TRUE(Params().SaveSettings("Evening_light", strPath, "Orbelle"));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + Preset("Evening_light"));

    SetNonDefaults(filter);
    filter.panel.SetValue(true);
    ASSERT_TRUE(Params().SaveSettings("Night", strPath, "Orbelle"));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + Preset("Evening_light") + Preset("Night", kOtherEntries));
    EXPECT_FALSE(Exists(TempPath()));
}

// The stored "B" is found without regard to letter case and only its block is rewritten. A and C
// keep their bytes, apart from the empty line that stood before C.
TEST_F(PresetsSave, ReplacingTheMiddlePresetKeepsTheOrderAndTheFollowingBytes)
{
    WriteBytes(strPath, kOwnerLine + Preset("A") + Preset("B") + Preset("C"));
    SetNonDefaults(filter);
    ASSERT_TRUE(Params().SaveSettings("b", strPath, "Orbelle"));
    // The stored letter case stays; the next keyword follows the entries directly.
    EXPECT_EQ(ReadBytes(strPath),
              kOwnerLine + Preset("A") + "\r\nname B\r\n" + kOtherEntries + "name C\r\n" + kDefaultEntries);
}

// Replacing the last preset rewrites everything from its name line to the end of the file. The
// unknown "Stale" entry and the trailing empty line therefore disappear.
TEST_F(PresetsSave, ReplacingTheLastPresetDropsItsOldEntries)
{
    WriteBytes(strPath, kOwnerLine + Preset("Evening_light") + "Stale 1\r\n\r\n");
    SetNonDefaults(filter);
    ASSERT_TRUE(Params().SaveSettings("evening_light", strPath, "Orbelle"));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + Preset("Evening_light", kOtherEntries));
}

// The old content ends in "1.0" without CRLF. The appended block starts with its own CRLF, which
// closes that line, so no byte of the old content changes.
TEST_F(PresetsSave, AppendingToAFileWithoutFinalLineEndKeepsEveryByte)
{
    const std::string strOld = kOwnerLine + "\r\nname A\r\nRadiusX 1.0";
    WriteBytes(strPath, strOld);
    ASSERT_TRUE(Params().SaveSettings("B", strPath, "Orbelle"));
    EXPECT_EQ(ReadBytes(strPath), strOld + Preset("B"));
}

// Trace of the third case: leading space, CR, LF and trailing space each become "_", giving
// "_a__b_".
TEST_F(PresetsSave, NamesWithBlanksAndTabsAreStoredWithUnderscores)
{
    const struct {
        const char* strTyped;
        const char* strStored;
    } kCases[] = {{"my preset", "my_preset"}, {"tab\there", "tab_here"}, {" a\r\nb ", "_a__b_"}};
    for (const auto& c : kCases)
        ASSERT_TRUE(Params().SaveSettings(c.strTyped, strPath, "Orbelle")) << c.strTyped;
    // Saving under the same typed name again replaces instead of appending.
    ASSERT_TRUE(Params().SaveSettings("my\tpreset", strPath, "Orbelle"));

    std::vector<std::string> lstNames;
    ASSERT_TRUE(Params().GetSettingNames(strPath, &lstNames, "Orbelle"));
    EXPECT_EQ(lstNames, (std::vector<std::string>{"my_preset", "tab_here", "_a__b_"}));
    // Every save here used default values. So loading must put back the default radius of 35 over
    // the 1.0 set here.
    filter.radius.SetValue(1.0);
    EXPECT_TRUE(Params().LoadSettings("my_preset", strPath, nullptr));
    EXPECT_EQ(filter.radius.GetValue(), 35.0);
}

TEST_F(PresetsSave, RefusedArgumentsWriteNothing)
{
    EXPECT_FALSE(Params().SaveSettings("", strPath, "Orbelle"));
    EXPECT_FALSE(Params().SaveSettings("A", "", "Orbelle"));
    // A name that could not be read back as one token.
    EXPECT_FALSE(Params().SaveSettings(std::string(256, 'n'), strPath, "Orbelle"));
    // None of the three refused calls may have created the file.
    EXPECT_FALSE(Exists(strPath));
    EXPECT_TRUE(Params().SaveSettings(std::string(255, 'n'), strPath, "Orbelle"));
}

// The three files are not ours: one names another owner, one has no owner line, and one is empty.
// Each save must fail, keep the bytes unchanged and leave no temporary file.
TEST_F(PresetsSave, AnotherPluginsFileOrOneWithoutOwnerIsLeftUntouched)
{
    for (const std::string& strContent :
         {std::string("FileOwner Quadrill\r\n\r\nname A\r\nRadius 3\r\n"), std::string("name A\r\nRadiusX 3\r\n"),
          std::string()}) {
        WriteBytes(strPath, strContent);
        EXPECT_FALSE(Params().SaveSettings("A", strPath, "Orbelle"));
        EXPECT_EQ(ReadBytes(strPath), strContent);
        EXPECT_FALSE(Exists(TempPath()));
    }
}

// The first save stores a preset literally named "name". Saving "NAME" later must treat that token
// as a name, not as the keyword of another preset, and replace the entries in place with "after"
// still following.
TEST_F(PresetsSave, APresetNamedLikeTheKeywordRoundTrips)
{
    ASSERT_TRUE(Params().SaveSettings("name", strPath, "Orbelle"));
    ASSERT_TRUE(Params().SaveSettings("after", strPath, "Orbelle"));
    SetNonDefaults(filter);
    ASSERT_TRUE(Params().SaveSettings("NAME", strPath, "Orbelle"));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + "\r\nname name\r\n" + kOtherEntries + "name after\r\n" + kDefaultEntries);
}

TEST_F(PresetsSave, APresetNamedFileOwnerIsAPresetLikeAnyOther)
{
    // Whatever a user types in the name box, every replace and delete keeps
    // the owner line, and the file stays ours with all its presets.
    ASSERT_TRUE(Params().SaveSettings("A", strPath, "Orbelle"));
    // A preset named FileOwner is stored as an ordinary name line after the owner line.
    ASSERT_TRUE(Params().SaveSettings("FileOwner", strPath, "Orbelle"));
    ASSERT_TRUE(Params().SaveSettings("B", strPath, "Orbelle"));
    SetNonDefaults(filter);
    // Matching ignores letter case, so "fileowner" replaces the preset, and saving A again
    // replaces A too. Both end up with the non-default entries.
    ASSERT_TRUE(Params().SaveSettings("fileowner", strPath, "Orbelle"));
    ASSERT_TRUE(Params().SaveSettings("A", strPath, "Orbelle"));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + "\r\nname A\r\n" + kOtherEntries + "name FileOwner\r\n" +
                                      kOtherEntries + "name B\r\n" + kDefaultEntries);
    // Deleting A also removes the empty line before it. The FileOwner preset keeps its own leading
    // empty line.
    ASSERT_TRUE(Params().DeleteSettings("A", strPath));
    EXPECT_EQ(ReadBytes(strPath),
              kOwnerLine + Preset("FileOwner", kOtherEntries) + "name B\r\n" + kDefaultEntries);

    std::vector<std::string> lstNames;
    ASSERT_TRUE(Params().GetSettingNames(strPath, &lstNames, "Orbelle"));
    EXPECT_EQ(lstNames, (std::vector<std::string>{"FileOwner", "B"}));
    filter.SetDefaults(false);
    ASSERT_TRUE(Params().LoadSettings("FILEOWNER", strPath, nullptr));
    EXPECT_EQ(filter.radius.GetValue(), 12.5);

    // After this delete only B remains, and the file must still carry its owner line and pass the
    // validity check.
    ASSERT_TRUE(Params().DeleteSettings("FileOwner", strPath));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + Preset("B"));
    std::string strOwner = "Orbelle";
    EXPECT_TRUE(Params().IsSettingFileValid(strPath, strOwner));
}

// Both endings, with and without a final CRLF, are tried; each save must fail, leave the bytes and
// leave no temporary file.
TEST_F(PresetsSave, ASaveThatCannotBeReadBackReportsFailureAndLeavesTheFile)
{
    // A damaged last line, a bare keyword: an appended preset's keyword would
    // be read as that keyword's name, and the preset could never be found.
    const std::string strDamaged = kOwnerLine + Preset("A") + "\r\nname";
    for (const std::string& strEnd : {std::string(), std::string("\r\n")}) {
        WriteBytes(strPath, strDamaged + strEnd);
        EXPECT_FALSE(Params().SaveSettings("New", strPath, "Orbelle"));
        EXPECT_EQ(ReadBytes(strPath), strDamaged + strEnd);
        EXPECT_FALSE(Exists(TempPath()));
    }
    // A preset that can be found is still replaced in place.
    SetNonDefaults(filter);
    // Replacing A rewrites up to the bare keyword. The empty line before that keyword is dropped
    // and its trailing CRLF from the last loop pass is kept.
    ASSERT_TRUE(Params().SaveSettings("A", strPath, "Orbelle"));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + Preset("A", kOtherEntries) + "name\r\n");
    filter.SetDefaults(false);
    ASSERT_TRUE(Params().LoadSettings("A", strPath, nullptr));
    EXPECT_EQ(filter.radius.GetValue(), 12.5);
}

using PresetsLoad = PresetsFileTest;

// Thirds only come back within 5e-7 because six decimals are written. 99.9999994 is written as
// 99.999999, and reading that text gives exactly the same double as the literal. The load uses
// lowercase "all".
TEST_F(PresetsLoad, EveryParameterClassSurvivesASaveAndLoad)
{
    SetNonDefaults(filter);
    filter.position.SetValue(1.0 / 3, 2.0 / 3);
    filter.radius.SetValue(99.9999994);
    ASSERT_TRUE(Params().SaveSettings("All", strPath, "Orbelle"));
    filter.SetDefaults(false);
    ASSERT_TRUE(Params().LoadSettings("all", strPath, nullptr));

    EXPECT_NEAR(filter.position.GetX(), 1.0 / 3, 5e-7);
    EXPECT_NEAR(filter.position.GetY(), 2.0 / 3, 5e-7);
    EXPECT_EQ(filter.radius.GetValue(), 99.999999);
    EXPECT_FALSE(filter.antialias.GetValue());
    EXPECT_EQ(filter.color.GetRed(), 0.1);
    EXPECT_EQ(filter.color.GetGreen(), 0.2);
    EXPECT_EQ(filter.color.GetBlue(), 0.3);
    EXPECT_EQ(filter.mode.GetValue(), 4);
    EXPECT_EQ(filter.count.GetValue(), -2);
}

// Lone LF, lone CR and tabs all separate tokens, and entries need not be one per line: the two
// position values sit on separate lines.
TEST_F(PresetsLoad, KeywordsAndNamesMatchInAnyLetterCaseAndAnyLineEnds)
{
    WriteBytes(strPath, "FILEOWNER orbelle\nNAME Evening_light\n  radiusx\t12.5 ANTIALIAS 0\r"
                        "position 0.1\n0.2\nname Other\ncount 3\n");
    std::string strOwner = "Orbelle";
    EXPECT_TRUE(Params().IsSettingFileValid(strPath, strOwner));
    ASSERT_TRUE(Params().LoadSettings("EVENING_LIGHT", strPath, nullptr));
    EXPECT_EQ(filter.radius.GetValue(), 12.5);
    EXPECT_FALSE(filter.antialias.GetValue());
    EXPECT_EQ(filter.position.GetX(), 0.1);
    EXPECT_EQ(filter.position.GetY(), 0.2);
    EXPECT_EQ(filter.count.GetValue(), 0); // belongs to the next preset
}

// Each case loads preset P from a hand-written file and checks one outcome.
struct LoadCase {
    const char* strWhat;
    std::string strPreset;
    std::function<bool(const PresetsTestFilter&)> check;
};

// An unknown entry name takes only the next token as its value. With "Unknown 1 2", "2" becomes an
// unknown name that swallows "RadiusX", "10" swallows "Count", and "2" is left alone. Refused
// values leave the defaults (radius 35, position Y 0.5) while later entries still apply. Count
// first saturates to the int32 minimum and then clamps to -5. The out-of-range list index leaves
// mode at 2.
TEST_F(PresetsLoad, TolerantReadingOfHandWrittenPresets)
{
    const LoadCase kCases[] = {
        {"an unknown one-value entry between two known ones is skipped", "RadiusX 10\r\nUnknown 3\r\nCount 2\r\n",
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 10.0 && f.count.GetValue() == 2; }},
        {"an unknown two-value entry shifts the pairing", "Unknown 1 2\r\nRadiusX 10\r\nCount 2\r\n",
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 35.0 && f.count.GetValue() == 0; }},
        {"a parameter named twice takes the later value", "RadiusX 10\r\nRadiusX 20\r\n",
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 20.0; }},
        {"a dialog-state parameter named in the file is set", "Panel 1\r\n",
         [](const PresetsTestFilter& f) { return f.panel.GetValue(); }},
        {"a last position entry without line end loads", "Position 0.25 0.75",
         [](const PresetsTestFilter& f) { return f.position.GetX() == 0.25 && f.position.GetY() == 0.75; }},
        {"a last colour entry without line end loads", "ColorOutside 0.25 0.5 0.75",
         [](const PresetsTestFilter& f) {
             return f.color.GetRed() == 0.25 && f.color.GetGreen() == 0.5 && f.color.GetBlue() == 0.75;
         }},
        {"a truncated colour at the end is not applied", "RadiusX 10 ColorOutside 0.25 0.5",
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 10.0 && f.color.GetRed() == 0.0; }},
        {"an entry name without value is not applied", "RadiusX 10 Count",
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 10.0 && f.count.GetValue() == 0; }},
        {"an over-long value is ignored whole", "RadiusX 1" + std::string(300, '0') + " Count 3",
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 35.0 && f.count.GetValue() == 3; }},
        {"an over-long entry name is an unknown entry", std::string(300, 'R') + " 4 Count 3",
         [](const PresetsTestFilter& f) { return f.count.GetValue() == 3; }},
        {"infinity is refused", "RadiusX inf Count 3",
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 35.0 && f.count.GetValue() == 3; }},
        {"NaN and overflowing floats are refused", "Position nan 0.25 RadiusX 1e999 Count 3",
         [](const PresetsTestFilter& f) {
             return f.position.GetY() == 0.5 && f.radius.GetValue() == 35.0 && f.count.GetValue() == 3;
         }},
        {"an overflowing integer saturates before the clamp", "Count -99999999999999999999",
         [](const PresetsTestFilter& f) { return f.count.GetValue() == -5; }},
        {"values beyond the bounds are clamped by the validation", "RadiusX 150 ColorOutside 1.5 -0.2 0.5",
         [](const PresetsTestFilter& f) {
             return f.radius.GetValue() == 100.0 && f.color.GetRed() == 1.0 && f.color.GetGreen() == 0.0 &&
                    f.color.GetBlue() == 0.5;
         }},
        {"a list index outside the entries is ignored", "OutsideMode 9",
         [](const PresetsTestFilter& f) { return f.mode.GetValue() == 2; }},
        {"a non-numeric float is 0 and a non-numeric bool false", "RadiusX abc Antialias x",
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 0.0 && !f.antialias.GetValue(); }},
    };
    // A fresh filter per case makes every check start from the defaults, and each file holds only
    // preset P.
    for (const LoadCase& c : kCases) {
        PresetsTestFilter f;
        WriteBytes(strPath, kOwnerLine + "\r\nname P\r\n" + c.strPreset);
        EXPECT_TRUE(f.GetParameters().LoadSettings("P", strPath, nullptr)) << c.strWhat;
        EXPECT_TRUE(c.check(f)) << c.strWhat;
    }
}

// Position needs two values, but the token after 0.25 is the keyword of preset B. Reading stops
// there, the incomplete position is dropped (X keeps 0.5), and B stays loadable and listed.
TEST_F(PresetsLoad, ATruncatedPositionEndsAtTheNextPresetInsteadOfSwallowingIt)
{
    WriteBytes(strPath, kOwnerLine + "\r\nname A\r\nRadiusX 10\r\nPosition 0.25\r\n\r\nname B\r\nRadiusX 20\r\n");
    ASSERT_TRUE(Params().LoadSettings("A", strPath, nullptr));
    EXPECT_EQ(filter.radius.GetValue(), 10.0);
    EXPECT_EQ(filter.position.GetX(), 0.5);
    ASSERT_TRUE(Params().LoadSettings("B", strPath, nullptr));
    EXPECT_EQ(filter.radius.GetValue(), 20.0);
    std::vector<std::string> lstNames;
    ASSERT_TRUE(Params().GetSettingNames(strPath, &lstNames, "Orbelle"));
    EXPECT_EQ(lstNames, (std::vector<std::string>{"A", "B"}));
}

TEST_F(PresetsLoad, NothingToFindGivesFalseAndChangesNothing)
{
    EXPECT_FALSE(Params().LoadSettings("A", strPath, nullptr)); // no file
    WriteBytes(strPath, " \r\n\t ");
    EXPECT_FALSE(Params().LoadSettings("A", strPath, nullptr)); // no tokens
    WriteBytes(strPath, kOwnerLine + "\r\nname A\r\nRadiusX 10\r\nname");
    EXPECT_FALSE(Params().LoadSettings("", strPath, nullptr));
    EXPECT_FALSE(Params().LoadSettings("A", "", nullptr));
    // "RadiusX" is only an entry name inside A, and "A_" differs from "A". Neither is a preset
    // name, and the radius staying at 35 shows no failing call applied any value.
    EXPECT_FALSE(Params().LoadSettings("RadiusX", strPath, nullptr));
    EXPECT_FALSE(Params().LoadSettings("A_", strPath, nullptr));
    EXPECT_EQ(filter.radius.GetValue(), 35.0);
}

// Loading "Same" changes nothing, so no undo group is created. Loading "Other" makes one group,
// and one Undo returns every entry to the defaults.
TEST_F(PresetsLoad, WithThePluginOneUndoRestoresEverythingTheLoadChanged)
{
    WriteBytes(strPath, kOwnerLine + Preset("Other", kOtherEntries) + Preset("Same") + Preset("Twice", "RadiusX 10 RadiusX 20"));
    pfUndoBuffer& undo = filter.GetUndoBuffer();

    ASSERT_TRUE(Params().LoadSettings("Same", strPath, &undo));
    EXPECT_FALSE(undo.CanUndo());

    ASSERT_TRUE(Params().LoadSettings("Other", strPath, &undo));
    EXPECT_EQ(filter.count.GetValue(), -2);
    ASSERT_TRUE(undo.Undo());
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_EQ(pfFormatPresetEntry(filter.position) + pfFormatPresetEntry(filter.radius) +
                  pfFormatPresetEntry(filter.antialias) + pfFormatPresetEntry(filter.color) +
                  pfFormatPresetEntry(filter.mode) + pfFormatPresetEntry(filter.count),
              kDefaultEntries);

    // Two changes of one parameter: two records in one group.
    ASSERT_TRUE(Params().LoadSettings("Twice", strPath, &undo));
    EXPECT_EQ(filter.radius.GetValue(), 20.0);
    // One Undo goes back past both records to 35, and one Redo reapplies them up to the final 20.
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(filter.radius.GetValue(), 35.0);
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(filter.radius.GetValue(), 20.0);
}

TEST_F(PresetsLoad, WithoutThePluginNothingIsRecorded)
{
    WriteBytes(strPath, kOwnerLine + Preset("Other", kOtherEntries));
    // A null undo buffer means the load is applied without recording, although the filter owns a
    // buffer.
    ASSERT_TRUE(Params().LoadSettings("Other", strPath, nullptr));
    EXPECT_FALSE(filter.GetUndoBuffer().CanUndo());
}

using PresetsDelete = PresetsFileTest;

// Deleting removes the preset's name line, its entries and the empty line before them, so the next
// preset keeps its own leading empty line. Names match regardless of letter case ("a" finds A).
// The 0xFF case checks that neighbours' high bytes survive.
TEST_F(PresetsDelete, RemovesExactlyThePresetAndKeepsOneEmptyLineBeforeTheNext)
{
    const std::string strA = Preset("A");
    const std::string strB = Preset("B", kOtherEntries);
    const std::string strC = Preset("C");
    const struct {
        const char* strWhat;
        std::string strBefore;
        const char* strName;
        std::string strAfter;
    } kCases[] = {
        {"the only preset", kOwnerLine + strA, "A", kOwnerLine},
        {"the first of two", kOwnerLine + strA + strB, "a", kOwnerLine + strB},
        {"the middle of three", kOwnerLine + strA + strB + strC, "B", kOwnerLine + strA + strC},
        {"the last of three", kOwnerLine + strA + strB + strC, "C", kOwnerLine + strA + strB},
        {"a neighbour named with byte 0xFF", kOwnerLine + Preset("\xFFx") + strB + Preset("y\xFF"), "B",
         kOwnerLine + Preset("\xFFx") + Preset("y\xFF")},
    };
    for (const auto& c : kCases) {
        WriteBytes(strPath, c.strBefore);
        EXPECT_TRUE(Params().DeleteSettings(c.strName, strPath)) << c.strWhat;
        EXPECT_EQ(ReadBytes(strPath), c.strAfter) << c.strWhat;
        EXPECT_FALSE(Exists(TempPath())) << c.strWhat;
    }
}

TEST_F(PresetsDelete, ReplacingAndDeletingOthersKeepsAnyByteValueOfAName)
{
    WriteBytes(strPath, kOwnerLine + Preset("A") + Preset("\xFF\x80\x01") + Preset("C"));
    // Replacing A drops the empty line before the next preset, as replacing a middle preset does.
    // The high bytes of that name are copied unchanged and C keeps its block.
    ASSERT_TRUE(Params().SaveSettings("A", strPath, "Orbelle"));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + Preset("A") + "name \xFF\x80\x01\r\n" + kDefaultEntries + Preset("C"));
    // Deleting the last preset removes its leading empty line as well.
    ASSERT_TRUE(Params().DeleteSettings("C", strPath));
    EXPECT_EQ(ReadBytes(strPath), kOwnerLine + Preset("A") + "name \xFF\x80\x01\r\n" + kDefaultEntries);
}

// An unknown name, an empty name, an empty path and a missing file all fail. The missing file must
// not be created by the attempt.
TEST_F(PresetsDelete, NothingToDeleteGivesFalseAndLeavesTheFile)
{
    const std::string strContent = kOwnerLine + Preset("A");
    WriteBytes(strPath, strContent);
    EXPECT_FALSE(Params().DeleteSettings("B", strPath));
    EXPECT_FALSE(Params().DeleteSettings("", strPath));
    EXPECT_FALSE(Params().DeleteSettings("A", ""));
    EXPECT_FALSE(Params().DeleteSettings("A", PathOf("missing.cfg")));
    EXPECT_EQ(ReadBytes(strPath), strContent);
    EXPECT_FALSE(Exists(TempPath()));
    EXPECT_FALSE(Exists(PathOf("missing.cfg")));
}

using PresetsOwner = PresetsFileTest;

// A missing file is valid. strOwner is replaced only when the first token is the owner keyword
// followed by a usable name that differs from ours. The comparison ignores letter case, so our own
// file in other case leaves strOwner as it was. A bare keyword or an over-long owner makes the
// file invalid without changing strOwner.
TEST_F(PresetsOwner, IsSettingFileValidNamesTheOwnerOfAForeignFile)
{
    const struct {
        const char* strWhat;
        bool bFileExists;
        std::string strContent;
        bool bValid;
        const char* strOwnerAfter;
    } kCases[] = {
        {"a missing file", false, "", true, "Orbelle"},
        {"an empty file", true, "", false, "Orbelle"},
        {"our own file", true, kOwnerLine, true, "Orbelle"},
        {"our own file in other letter case", true, "fileowner ORBELLE\n", true, "Orbelle"},
        {"a file of Quadrill", true, "FileOwner Quadrill\r\n\r\nname A\r\n", false, "Quadrill"},
        {"an owner keyword as the last token", true, "name A RadiusX 1 FileOwner", false, "Orbelle"},
        {"no owner keyword", true, "name A RadiusX 1", false, "Orbelle"},
        // Only the first token opens the owner line.
        {"the owner line after other tokens", true, "junk FileOwner Tilmera", false, "Orbelle"},
        {"a preset named FileOwner in a file without owner line", true, "name FileOwner\r\nRadiusX 1\r\n", false,
         "Orbelle"},
        {"our file with a preset named FileOwner", true, kOwnerLine + "\r\nname FileOwner\r\nRadiusX 1\r\n", true,
         "Orbelle"},
        {"an over-long owner", true, "FileOwner " + std::string(300, 'O'), false, "Orbelle"},
    };
    for (const auto& c : kCases) {
        // Removing the file first is what makes each missing-file case find no file, and strOwner
        // is reset per case because the call may overwrite it.
        std::filesystem::remove(strPath);
        if (c.bFileExists)
            WriteBytes(strPath, c.strContent);
        std::string strOwner = "Orbelle";
        EXPECT_EQ(Params().IsSettingFileValid(strPath, strOwner), c.bValid) << c.strWhat;
        EXPECT_EQ(strOwner, c.strOwnerAfter) << c.strWhat;
    }
    std::string strOwner = "Orbelle";
    EXPECT_FALSE(Params().IsSettingFileValid("", strOwner));
}

// Names are appended to the given list, which is not cleared, and duplicates keep their file
// order. Bare keywords and over-long names are skipped. A missing file gives true with nothing
// added, and a file without our owner gives false with the list unchanged.
TEST_F(PresetsOwner, GetSettingNamesListsInFileOrderAndOnlyForOurFiles)
{
    const struct {
        const char* strWhat;
        bool bFileExists;
        std::string strContent;
        bool bResult;
        std::vector<std::string> lstNames;
    } kCases[] = {
        {"duplicates in file order", true, kOwnerLine + Preset("B") + Preset("a") + Preset("B"), true,
         {"old", "B", "a", "B"}},
        {"a bare keyword at the end", true, kOwnerLine + Preset("A") + "\r\nname", true, {"old", "A"}},
        {"an over-long name is not offered", true, kOwnerLine + Preset(std::string(256, 'L')) + Preset("S"), true,
         {"old", "S"}},
        {"a missing file", false, "", true, {"old"}},
        {"a file of Quadrill", true, "FileOwner Quadrill\r\n" + Preset("A"), false, {"old"}},
        {"a file without owner", true, Preset("A"), false, {"old"}},
    };
    for (const auto& c : kCases) {
        std::filesystem::remove(strPath);
        if (c.bFileExists)
            WriteBytes(strPath, c.strContent);
        std::vector<std::string> lstNames = {"old"};
        EXPECT_EQ(Params().GetSettingNames(strPath, &lstNames, "Orbelle"), c.bResult) << c.strWhat;
        EXPECT_EQ(lstNames, c.lstNames) << c.strWhat;
    }
    std::vector<std::string> lstNames;
    // An empty path is refused even though a missing file counts as success.
    EXPECT_FALSE(Params().GetSettingNames("", &lstNames, "Orbelle"));
}

} // namespace
