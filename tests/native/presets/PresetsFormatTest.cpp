// The pieces of the presets format: entry lines, numbers, tokens and names.
#include "PresetsTestSupport.h"
#include "pfPresetsFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

TEST(PresetFormat, FloatsAreFixedWithSixDecimals)
{
    const struct {
        double fValue;
        const char* strText;
    } kCases[] = {
        {0.5, "0.500000"},       {35.0, "35.000000"},       {1e-7, "0.000000"},   {-0.25, "-0.250000"},
        {0.1234567, "0.123457"}, {-1e-7, "-0.000000"},      {1.0 / 3, "0.333333"}, {123456789.0, "123456789.000000"},
        {2.0000004, "2.000000"}, {0.9999996, "1.000000"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(pfFormatPresetFloat(c.fValue), c.strText) << c.fValue;
}

// Each parameter kind writes its name, its values separated by single spaces, and CRLF. Doubles
// use the six-decimal float format, so 12.3456789 becomes 12.345679. Bools are written as 0 or 1,
// and integers in decimal with their sign.
TEST(PresetFormat, EachParameterClassWritesItsOwnLine)
{
    PresetsTestFilter f;
    f.position.SetValue(-0.125, 1.5);
    f.radius.SetValue(12.3456789);
    f.antialias.SetValue(false);
    f.color.SetValue(1.0, 0.25, 0.0);
    f.mode.SetValue(4);
    f.count.SetValue(-3);
    const struct {
        const pfParameter* pParameter;
        const char* strLine;
    } kCases[] = {
        {&f.position, "Position -0.125000 1.500000\r\n"},
        {&f.radius, "RadiusX 12.345679\r\n"},
        {&f.antialias, "Antialias 0\r\n"},
        {&f.color, "ColorOutside 1.000000 0.250000 0.000000\r\n"},
        {&f.mode, "OutsideMode 4\r\n"},
        {&f.count, "Count -3\r\n"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(pfFormatPresetEntry(*c.pParameter), c.strLine);
    // The table only covers the false case of the bool, so switching it on here checks that true
    // is written as 1.
    f.antialias.SetValue(true);
    EXPECT_EQ(pfFormatPresetEntry(f.antialias), "Antialias 1\r\n");
}

// Only an optional sign and the leading digits are read, so "3.9" gives 3 and "12abc" gives 12.
// With no digit the result is 0, and values beyond the 32-bit range clamp to its limits instead of
// wrapping.
TEST(PresetFormat, IntegersTakeTheLeadingNumberAndSaturate)
{
    const struct {
        const char* strToken;
        int32_t nValue;
    } kCases[] = {
        {"17", 17},
        {"-17", -17},
        {"+4", 4},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"3.9", 3},
        {"2147483647", std::numeric_limits<int32_t>::max()},
        {"2147483648", std::numeric_limits<int32_t>::max()},
        {"99999999999999999999999", std::numeric_limits<int32_t>::max()},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-99999999999999999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(pfParsePresetInt(c.strToken), c.nValue) << c.strToken;
}

// Every token here is accepted, even ones that hold no number such as "abc", "" and ".", which
// give 0. The -99 start value shows the output is always written. An exponent without digits is
// dropped ("1e" gives 1), "0x10" reads only its leading 0, and a comma ends the number.
TEST(PresetFormat, FloatsTakeTheLeadingDecimalNumber)
{
    const struct {
        const char* strToken;
        double fValue;
    } kCases[] = {
        {"0.500000", 0.5}, {"-2.25", -2.25}, {"+1.5", 1.5}, {"1e3", 1000.0}, {"2.5E-1", 0.25}, {"1e", 1.0},
        {"1e+", 1.0},      {".5", 0.5},      {"5.", 5.0},   {"-.5", -0.5},   {"abc", 0.0},    {"7x", 7.0},
        {"0x10", 0.0},     {".", 0.0},       {"", 0.0},     {"1,5", 1.0},
    };
    for (const auto& c : kCases) {
        double f = -99.0;
        EXPECT_TRUE(pfParsePresetFloat(c.strToken, &f)) << c.strToken;
        EXPECT_EQ(f, c.fValue) << c.strToken;
    }
}

// The parser returns false for infinity and NaN in any spelling and for literals that overflow a
// double. The 42 start value shows the output is then left untouched, so the caller keeps its
// previous value.
TEST(PresetFormat, NonFiniteAndOutOfRangeFloatsAreRefused)
{
    for (const char* strToken : {"inf", "-INF", "infinity", "nan", "NaN(1)", "+Inf", "1e999", "-1e400"}) {
        double f = 42.0;
        EXPECT_FALSE(pfParsePresetFloat(strToken, &f)) << strToken;
        EXPECT_EQ(f, 42.0) << strToken;
    }
}

// Lengths must match ("name" against "names"). Bytes above 0x7F compare exactly. "[" and "{" stay
// different even though they differ by the same bit that separates the cases of a letter.
TEST(PresetFormat, WordsCompareIgnoringTheCaseOfAsciiLettersOnly)
{
    EXPECT_TRUE(pfPresetWordsEqual("Evening_light", "EVENING_LIGHT"));
    EXPECT_TRUE(pfPresetWordsEqual("name", "NaMe"));
    EXPECT_FALSE(pfPresetWordsEqual("name", "names"));
    EXPECT_FALSE(pfPresetWordsEqual("\xE4", "\xC4")); // a-umlaut and A-umlaut in code page 1252
    EXPECT_TRUE(pfPresetWordsEqual("\xFF", "\xFF"));
    EXPECT_FALSE(pfPresetWordsEqual("a[", "A{"));
}

// Each of space, tab, LF, CR, vertical tab and form feed maps to exactly one underscore, so two
// adjacent spaces give two underscores, not one.
TEST(PresetFormat, EveryWhiteSpaceOfANameBecomesAnUnderscore)
{
    EXPECT_EQ(pfPresetNameFromText("my preset"), "my_preset");
    EXPECT_EQ(pfPresetNameFromText("a\tb\nc\rd\ve\ff  g"), "a_b_c_d_e_f__g");
    EXPECT_EQ(pfPresetNameFromText("plain"), "plain");
}

// The same six whitespace characters separate tokens. Empty lines and runs of separators produce
// no empty tokens. Each token's nBegin and nEnd form a half-open range of offsets into the
// original content.
TEST(PresetTokens, TokensAreRunsOfNonSpaceWithExactOffsets)
{
    const std::string strContent = "FileOwner Orbelle\r\n\r\nname A\n\tRadiusX\v1\f";
    pfPresetTokens tokens(strContent);
    ASSERT_EQ(tokens.GetCount(), 6u);
    const char* kTexts[] = {"FileOwner", "Orbelle", "name", "A", "RadiusX", "1"};
    for (size_t i = 0; i < tokens.GetCount(); ++i) {
        EXPECT_EQ(tokens.Text(i), kTexts[i]);
        EXPECT_EQ(strContent.substr(tokens.At(i).nBegin, tokens.At(i).nEnd - tokens.At(i).nBegin), kTexts[i]);
    }
}

// A token of 256 characters is one past the usable length. It is still counted, so later tokens
// keep their indices, but its text is empty and it matches no name. 255 is still usable, and the
// lookup by name ignores letter case ("Y" finds the run of "y").
TEST(PresetTokens, AnOverlongTokenKeepsItsPlaceButEqualsNothing)
{
    const std::string strLong(256, 'x');
    const std::string strContent = "name " + strLong + " name " + std::string(255, 'y');
    pfPresetTokens tokens(strContent);
    ASSERT_EQ(tokens.GetCount(), 4u);
    EXPECT_FALSE(tokens.At(1).bUsable);
    EXPECT_TRUE(tokens.Text(1).empty());
    EXPECT_FALSE(tokens.Equals(1, strLong));
    EXPECT_EQ(tokens.FindPreset(strLong), pfPresetTokens::npos);
    EXPECT_TRUE(tokens.At(3).bUsable);
    EXPECT_EQ(tokens.FindPreset(std::string(255, 'Y')), 3u);
}

// FindPreset returns the index of the name token, not of its keyword. NextPresetKeyword searches
// from the given index for the next keyword that opens a preset, skips keywords that serve as
// names, and returns GetCount() when none is left.
TEST(PresetTokens, TheTokenAfterEveryKeywordIsAName)
{
    pfPresetTokens tokens(std::string("name name A name B"));
    // "name name": the second keyword is the first preset's name, so A is no name.
    EXPECT_EQ(tokens.FindPreset("name"), 1u);
    EXPECT_EQ(tokens.FindPreset("A"), pfPresetTokens::npos);
    EXPECT_EQ(tokens.FindPreset("b"), 4u);
    EXPECT_EQ(tokens.NextPresetKeyword(2), 3u);
    EXPECT_EQ(tokens.NextPresetKeyword(4), tokens.GetCount());
}

} // namespace
