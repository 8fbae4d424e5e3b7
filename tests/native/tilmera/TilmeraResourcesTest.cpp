// Tilmera's property list and scripting dictionary as the generator builds
// them from its table, against the bytes and rows of its documentation
// (PublishedResources.h): nineteen rows, the two outside lists declared as
// doubles while their values travel as integers.
#include "PublishedResources.h"
#include "ResourceBytes.h"
#include "ResourceReader.h"
#include "TilmeraParameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TilmeraResourcesTest, DictionaryListsNineteenRowsWithTheOutsideListsAsDoubles)
{
    const std::vector<uint8_t> bytes = pfBuildScriptDictionary(kTilmeraResources);
    ExpectDictionary(bytes, "Tilmera", "02", published::kTilmeraRows);
    EXPECT_EQ(bytes, published::Dictionary("Tilmera", "02", published::kTilmeraRows));
    // The lists still exchange their values as integers.
    EXPECT_EQ(pfScriptItemType(kTilmeraParameters[TilmeraOutsideX].nKind), typeInteger);
}

// The property list must match the published bytes exactly; the walk below then checks each field
// by its meaning, so a mismatch names the key at fault.
TEST(TilmeraResourcesTest, PropertyListNamesTilmeraAndItsDictionary)
{
    const std::vector<uint8_t> bytes = pfBuildPropertyList(kTilmeraResources);
    EXPECT_EQ(bytes, published::PropertyList("Tilmera", "02"));
    ResourceReader r(bytes);
    EXPECT_EQ(r.U16(), 1u);
    EXPECT_EQ(r.U32(), 0u);
    // ASSERT rather than EXPECT: the loop reads exactly nine entries, so a wrong count would
    // misread everything after it.
    ASSERT_EQ(r.U32(), 9u);
    const char* const astrKeys[] = {"kind", "name", "catg", "vers", "wx86", "mode", "hstm", "enbl", "fici"};
    for (const char* strKey : astrKeys) {
        // Each entry is the "8BIM" signature, its key, a zero word, then the byte length of its
        // data; nStart marks where that data begins.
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
            // Seven 32-bit words, the first five one value and the last two another.
            for (int nCase = 0; nCase < 7; ++nCase)
                EXPECT_EQ(r.U32(), nCase < 5 ? 0x000B0101u : 0x000B0000u) << "case " << nCase;
        }
        // A key's checks must not read past the length its entry declares.
        EXPECT_LE(r.Position(), nStart + nLength) << strKey;
        // Moves to the end of the entry's data, so any bytes the checks left unread are passed
        // over before the next key.
        r.Skip(nStart + nLength - r.Position());
    }
    // Nothing follows the ninth entry.
    EXPECT_EQ(r.Position(), bytes.size());
}

// A minimal table of one list row and one integer row shows that DeclaredAs alters only the
// declared type that row's dictionary entry carries.
TEST(TilmeraResourcesTest, DeclaredTypeChangesOnlyTheDictionaryRow)
{
    static constexpr pfParameterRow rows[] = {
        pfListSpec("L", kTilmeraOutsideModes, 1).Key("LLLL", "l", "list").DeclaredAs(typeFloat),
        pfIntSpec("I", 0).Key("IIII", "i", "int"),
    };
    const pfPluginResourceInfo info("Declared", 1, rows);
    const std::vector<uint8_t> bytes = pfBuildScriptDictionary(info);
    // The list row's declared float and the integer row's own type both reach the dictionary
    // bytes.
    EXPECT_TRUE(ContainsCode(bytes, typeFloat));
    EXPECT_TRUE(ContainsCode(bytes, typeInteger));
    EXPECT_EQ(rows[0].aKeys[0].nDeclaredType, typeFloat);
    // A row given no DeclaredAs keeps DescType(0) as its declared type.
    EXPECT_EQ(rows[1].aKeys[0].nDeclaredType, DescType(0));
}

}  // namespace
