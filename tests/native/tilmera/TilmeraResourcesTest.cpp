// Tilmera's property list and scripting dictionary as the generator builds
// them from its table: nineteen rows, the two outside lists declared as
// doubles while their values travel as integers.
#include "ResourceBytes.h"
#include "ResourceReader.h"
#include "TilmeraParameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Typed here from the plug-in's documentation, not taken from its table.
const DictionaryRow kTilmeraRows[] = {
    {"origin x", "ORIX", "doub", "1.0 is rightmost pixel"},
    {"origin y", "ORIY", "doub", "1.0 is lowest pixel"},
    {"size", "SIZE", "doub", "size"},
    {"repeat x", "REPX", "doub", "horizontal repeatition"},
    {"repeat y", "REPY", "doub", "vertical repeatition"},
    {"aspect", "ASPE", "doub", "aspect x-y"},
    {"orientation", "ORIN", "doub", "rotation"},
    {"plane orientation", "PLOR", "doub", "plane rotation"},
    {"plane axis", "PLAX", "doub", "plane rotation axis"},
    {"shear orientation", "SHOR", "doub", "shear alignment"},
    {"shear", "SHER", "doub", "shear strength"},
    {"falloff", "FALL", "doub", "falloff strength"},
    {"falloff curve", "FACU", "doub", "falloff curve"},
    {"outside x", "OUTX", "doub", "horizontal outside behaviour"},
    {"outside y", "OUTY", "doub", "vertical outside behaviour"},
    {"outside red", "OUCR", "doub", "outside color"},
    {"outside green", "OUCG", "doub", "outside color"},
    {"outside blue", "OUCB", "doub", "outside color"},
    {"antialias", "ANTI", "long", "anitaliasing"},
};

TEST(TilmeraResourcesTest, DictionaryListsNineteenRowsWithTheOutsideListsAsDoubles)
{
    const std::vector<uint8_t> bytes = pfBuildScriptDictionary(kTilmeraResources);
    ExpectDictionary(bytes, "Tilmera", "02", kTilmeraRows);
    // The lists still exchange their values as integers.
    EXPECT_EQ(pfScriptItemType(kTilmeraParameters[TilmeraOutsideX].nKind), typeInteger);
}

TEST(TilmeraResourcesTest, PropertyListNamesTilmeraAndItsDictionary)
{
    const std::vector<uint8_t> bytes = pfBuildPropertyList(kTilmeraResources);
    ResourceReader r(bytes);
    EXPECT_EQ(r.U16(), 1u);
    EXPECT_EQ(r.U32(), 0u);
    ASSERT_EQ(r.U32(), 9u);
    const char* const astrKeys[] = {"kind", "name", "catg", "vers", "wx86", "mode", "hstm", "enbl", "fici"};
    for (const char* strKey : astrKeys) {
        EXPECT_EQ(r.Code(), "8BIM") << strKey;
        EXPECT_EQ(r.Code(), strKey);
        EXPECT_EQ(r.U32(), 0u) << strKey;
        const uint32_t nLength = r.U32();
        const size_t nStart = r.Position();
        const std::string str = strKey;
        if (str == "kind") {
            EXPECT_EQ(r.Code(), "8BFM");
        } else if (str == "name") {
            EXPECT_EQ(r.Pascal(), "Tilmera...");
        } else if (str == "catg") {
            EXPECT_EQ(r.Pascal(), "Velmora");
        } else if (str == "vers") {
            EXPECT_EQ(r.U32(), 65536u);
        } else if (str == "wx86") {
            EXPECT_EQ(r.CText(), "ENTRYPOINT");
        } else if (str == "mode") {
            EXPECT_EQ(r.U32(), 0x50u);
        } else if (str == "hstm") {
            EXPECT_EQ(r.U32(), 0u);
            EXPECT_EQ(r.Code(), "VC02");
            EXPECT_EQ(r.Code(), "null");
            EXPECT_EQ(r.U16(), 16000u);
            EXPECT_EQ(r.CText(), "Velmora Tilmera");
        } else if (str == "enbl") {
            EXPECT_EQ(r.CText(), "in (PSHOP_ImageMode, GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode)");
        } else if (str == "fici") {
            for (int nCase = 0; nCase < 7; ++nCase)
                EXPECT_EQ(r.U32(), nCase < 5 ? 0x000B0101u : 0x000B0000u) << "case " << nCase;
        }
        EXPECT_LE(r.Position(), nStart + nLength) << strKey;
        r.Skip(nStart + nLength - r.Position());
    }
    EXPECT_EQ(r.Position(), bytes.size());
}

TEST(TilmeraResourcesTest, DeclaredTypeChangesOnlyTheDictionaryRow)
{
    static constexpr pfParameterRow rows[] = {
        pfListSpec("L", kTilmeraOutsideModes, 1).Key("LLLL", "l", "list").DeclaredAs(typeFloat),
        pfIntSpec("I", 0).Key("IIII", "i", "int"),
    };
    const pfPluginResourceInfo info("Declared", 1, rows);
    const std::vector<uint8_t> bytes = pfBuildScriptDictionary(info);
    EXPECT_TRUE(ContainsCode(bytes, typeFloat));
    EXPECT_TRUE(ContainsCode(bytes, typeInteger));
    EXPECT_EQ(rows[0].aKeys[0].nDeclaredType, typeFloat);
    EXPECT_EQ(rows[1].aKeys[0].nDeclaredType, DescType(0));
}

}  // namespace
