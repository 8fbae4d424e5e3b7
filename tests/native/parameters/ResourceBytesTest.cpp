// The property list and scripting dictionary bytes, checked against the
// published form and Orbelle's values as written out from its documentation
// (PublishedResources.h), independently of Orbelle's parameter table.
#include "../../../plugins/orbelle/OrbelleParameters.h"
#include "PublishedResources.h"
#include "ResourceBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PropertyList, OrbelleMatchesByteForByte)
{
    const std::vector<uint8_t> actual = pfBuildPropertyList(kOrbelleResources);
    // The property list must have a fixed size and equal, byte for byte, the form rebuilt from the
    // documented name and the number "08".
    EXPECT_EQ(actual.size(), 326u);
    EXPECT_EQ(actual, published::PropertyList("Orbelle", "08"));
}

TEST(ScriptDictionary, OrbelleMatchesFieldByField)
{
    const std::vector<uint8_t> bytes = pfBuildScriptDictionary(kOrbelleResources);
    EXPECT_EQ(bytes.size(), 1456u);
    // Fields are compared first, so a mismatch is reported by field before the whole byte
    // comparison.
    ExpectDictionary(bytes, "Orbelle", "08", published::kOrbelleRows);
    EXPECT_EQ(bytes, published::Dictionary("Orbelle", "08", published::kOrbelleRows));
}

TEST(ResourceInfo, CodesCarryTheDeliverableNumber)
{
    struct Case {
        int32_t n;
        DescriptorKeyID classCode;
        DescriptorKeyID suiteCode;
    };
    // The deliverable number appears as two digits after the class and suite prefixes: 1 becomes
    // '0','1' and 8 becomes '0','8'.
    const Case cases[] = {
        {1, FourCC('V', 'C', '0', '1'), FourCC('V', 'S', '0', '1')},
        {3, FourCC('V', 'C', '0', '3'), FourCC('V', 'S', '0', '3')},
        {8, FourCC('V', 'C', '0', '8'), FourCC('V', 'S', '0', '8')},
    };
    for (const Case& c : cases) {
        pfPluginResourceInfo info("X", c.n, kOrbelleParameters);
        EXPECT_EQ(info.ClassCode(), c.classCode);
        EXPECT_EQ(info.SuiteCode(), c.suiteCode);
    }
}

TEST(ResourceInfo, TextsLongerThanTheirLengthByteAreRefused)
{
    static const std::string strLong(300, 'x');
    // A 300-character text cannot be stated in a single length byte (at most 255), so building the
    // dictionary throws std::length_error.
    static const pfParameterRow rows[] = {pfFloatSpec("Long", 0).Key("LONG", strLong.c_str(), "d")};
    pfPluginResourceInfo info("X", 1, rows);
    EXPECT_THROW(pfBuildScriptDictionary(info), std::length_error);
}

TEST(ResourceInfo, ScriptTakesBothFilesInAsResource16000InEnglish)
{
    // The script must name both files under resource number 16000 and carry the LANGUAGE line.
    const std::string str = pfBuildResourceScript("/b/x.pipl", "/b/x.aete");
    EXPECT_NE(str.find("LANGUAGE 9, 1\n"), std::string::npos);
    EXPECT_NE(str.find("16000 PIPL \"/b/x.pipl\"\n"), std::string::npos);
    EXPECT_NE(str.find("16000 AETE \"/b/x.aete\"\n"), std::string::npos);
}

}  // namespace
