// What the dialog's edit fields accept as a number, and how values are
// written back into them.
#include "pfEditNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One parser case: the text, whether it must be taken, and the value expected when it is.
struct ParseCase {
    const char* strText;
    bool bTaken;
    double fValue;
};

// The parser takes an optional sign after leading blanks, digits with a point on either side or
// none, and an optional signed exponent. It refuses trailing blanks, partial exponents, inf and
// nan, hex, values that overflow such as 1e400, and a comma as decimal mark.
const ParseCase kParseCases[] = {
    {"3.7", true, 3.7},
    {"-2.9", true, -2.9},
    {"+4", true, 4.0},
    {"  5", true, 5.0},
    {"\t-0.25", true, -0.25},
    {".5", true, 0.5},
    {"5.", true, 5.0},
    {"1e3", true, 1000.0},
    {"2.5E-2", true, 0.025},
    {"-1e+2", true, -100.0},
    {"0", true, 0.0},
    {"", false, 0.0},
    {" ", false, 0.0},
    {"12abc", false, 0.0},
    {"5 ", false, 0.0},
    {"1e", false, 0.0},
    {"1e+", false, 0.0},
    {"e3", false, 0.0},
    {".", false, 0.0},
    {"-", false, 0.0},
    {"--1", false, 0.0},
    {"+-1", false, 0.0},
    {"1.2.3", false, 0.0},
    {"inf", false, 0.0},
    {"-infinity", false, 0.0},
    {"nan", false, 0.0},
    {"0x10", false, 0.0},
    {"1e400", false, 0.0},
    {"-1e400", false, 0.0},
    {"1,5", false, 0.0},
};

TEST(EditNumber, TakesExactlyOneFiniteDecimalNumber)
{
    for (const ParseCase& c : kParseCases) {
        // This sentinel shows whether a refused text wrote to the value anyway.
        double fValue = -12345.0;
        EXPECT_EQ(pfParseEditNumber(c.strText, &fValue), c.bTaken) << '"' << c.strText << '"';
        if (c.bTaken)
            EXPECT_DOUBLE_EQ(fValue, c.fValue) << '"' << c.strText << '"';
        else
            EXPECT_EQ(fValue, -12345.0) << "a refused text must leave the value alone: " << c.strText;
    }
}

TEST(EditNumber, RefusesTextThatDoesNotFitTheFieldBufferInsteadOfCuttingIt)
{
    // 49 characters fit the 50-byte buffer with its terminator.
    std::string strFits = "1" + std::string(48, '0');
    // The size is checked first so that the limit really is 49 characters.
    ASSERT_EQ(strFits.size(), 49u);
    double fValue = 0.0;
    EXPECT_TRUE(pfParseEditNumber(strFits, &fValue));
    EXPECT_DOUBLE_EQ(fValue, 1e48);

    // One more and the text is refused: cut to 49 it would read as 1e48.
    std::string strTooLong = strFits + "0";
    // The value is reset to 7 so the refusal below can be seen to leave it untouched.
    fValue = 7.0;
    EXPECT_FALSE(pfParseEditNumber(strTooLong, &fValue));
    EXPECT_EQ(fValue, 7.0);

    // Leading blanks count toward the buffer too.
    EXPECT_FALSE(pfParseEditNumber(std::string(49, ' ') + "1", &fValue));
}

// The general form matches the stream default of six significant digits, so 1234567 gives
// 1.23457e+06. The fixed form rounds to two decimals, so 359.999 gives 360.00 and 0.0001 gives
// 0.00.
TEST(EditNumber, WritesValuesAsTheStandardStreamAndWithTwoDecimals)
{
    struct Case {
        double fValue;
        const char* strGeneral;
        const char* strFixed;
    };
    const Case kCases[] = {
        {0.05, "0.05", "0.05"},       {35.0, "35", "35.00"},      {45.0, "45", "45.00"},
        {-2.5, "-2.5", "-2.50"},      {1e6, "1e+06", "1000000.00"}, {1234567.0, "1.23457e+06", "1234567.00"},
        {0.0001, "0.0001", "0.00"},   {1e-5, "1e-05", "0.00"},    {359.999, "359.999", "360.00"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(pfFormatGeneral(c.fValue), c.strGeneral) << c.fValue;
        EXPECT_EQ(pfFormatFixed2(c.fValue), c.strFixed) << c.fValue;
    }
}

}  // namespace
