// Tessaro's property list and scripting dictionary as the generator builds
// them from its table, against the bytes and rows of its documentation
// (PublishedResources.h), and keys that are scripted without a dictionary
// row.
#include "PublishedResources.h"
#include "ResourceBytes.h"
#include "ResourceReader.h"
#include "TessaroParameters.h"
#include "pfFilterTessaro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(TessaroResourcesTest, DictionaryListsEightRowsAndNeitherSelectionKey)
{
    // The dictionary is checked row by row against the published rows and then byte for byte; the
    // two selection keys must not appear in it at all.
    const std::vector<uint8_t> bytes = pfBuildScriptDictionary(kTessaroResources);
    ExpectDictionary(bytes, "Tessaro", "04", published::kTessaroRows);
    EXPECT_EQ(bytes, published::Dictionary("Tessaro", "04", published::kTessaroRows));
    EXPECT_FALSE(ContainsCode(bytes, pfFourCC("SEAL")));
    EXPECT_FALSE(ContainsCode(bytes, pfFourCC("SESC")));
}

TEST(TessaroResourcesTest, SelectionKeysAreScriptedLikeTheOthers)
{
    pfFilterTessaro plugin("Auravel \xBBTessaro\xAB", 1, 1, 0, "A mosaic.\nNotice.\n");
    // Ten keys in parameter order, the two selection keys last, although neither has a dictionary
    // row.
    const std::vector<DescriptorKeyID> lstExpected = {
        pfFourCC("ORIX"), pfFourCC("ORIY"), pfFourCC("RESO"), pfFourCC("ASPE"), pfFourCC("ORIN"),
        pfFourCC("PLOR"), pfFourCC("PLAX"), pfFourCC("ANTI"), pfFourCC("SEAL"), pfFourCC("SESC"),
    };
    EXPECT_EQ(plugin.GetParameters().GetScriptKeys(), lstExpected);
    // The selection alteration row scripts one key but lists none.
    EXPECT_EQ(kTessaroParameters[TessaroSelectionAlter].KeyCount(), 1);
    EXPECT_EQ(kTessaroParameters[TessaroSelectionAlter].ListedKeyCount(), 0);
    // Ten scripted keys less the two unlisted ones leave the eight dictionary rows.
    EXPECT_EQ(pfCountScriptRows(kTessaroResources), 8);
}

TEST(TessaroResourcesTest, PropertyListNamesTessaroAndItsDictionary)
{
    const std::vector<uint8_t> bytes = pfBuildPropertyList(kTessaroResources);
    EXPECT_EQ(bytes, published::PropertyList("Tessaro", "04"));
    // The header is a 16-bit 1, a 32-bit 0 and the property count, 9.
    ResourceReader r(bytes);
    EXPECT_EQ(r.U16(), 1u);
    EXPECT_EQ(r.U32(), 0u);
    ASSERT_EQ(r.U32(), 9u);
    struct Expected {
        const char* strKey;
        std::string strText;  // the property's text, where it has one
    };
    const Expected properties[] = {{"kind", ""}, {"name", "Tessaro..."}, {"catg", "Velmora"}, {"vers", ""},
                                   {"wx86", "ENTRYPOINT"}, {"mode", ""}, {"hstm", "Velmora Tessaro"},
                                   {"enbl", "in (PSHOP_ImageMode, GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode)"},
                                   {"fici", ""}};
    // Each property is the 8BIM signature, its key code, a 32-bit 0 and a payload length; only the
    // payloads of name, catg, wx86, enbl and hstm are read, as Pascal or zero-ended text or, for
    // hstm, a 0, two codes and the number 16000 before its text.
    for (const Expected& p : properties) {
        EXPECT_EQ(r.Code(), "8BIM") << p.strKey;
        EXPECT_EQ(r.Code(), p.strKey);
        EXPECT_EQ(r.U32(), 0u) << p.strKey;
        const uint32_t nLength = r.U32();
        const size_t nStart = r.Position();
        const std::string strKey = p.strKey;
        if (strKey == "name" || strKey == "catg") {
            EXPECT_EQ(r.Pascal(), p.strText);
        } else if (strKey == "wx86" || strKey == "enbl") {
            EXPECT_EQ(r.CText(), p.strText);
        } else if (strKey == "hstm") {
            EXPECT_EQ(r.U32(), 0u);
            EXPECT_EQ(r.Code(), "VC04");
            EXPECT_EQ(r.Code(), "null");
            EXPECT_EQ(r.U16(), 16000u);
            EXPECT_EQ(r.CText(), p.strText);
        }
        // Whatever was read must stay inside the declared length; the rest of the payload is
        // skipped so the next property starts where its length says.
        EXPECT_LE(r.Position(), nStart + nLength) << p.strKey;
        r.Skip(nStart + nLength - r.Position());
    }
    // No bytes may follow the ninth property.
    EXPECT_EQ(r.Position(), bytes.size());
}

TEST(TessaroResourcesTest, UnlistedKeysLeaveOnlyTheirRowOut)
{
    // Unlisted before, between and after listed keys, and on one component
    // of a position.
    static constexpr pfParameterRow rows[] = {
        pfFloatSpec("A", 0).UnlistedKey("AAAA"),
        pfPositionSpec("P", 0, 0).Key("PPPX", "p x", "x").UnlistedKey("PPPY"),
        pfIntSpec("B", 0).Key("BBBB", "b", "bee"),
        pfListSpec("L", kTessaroSelectionAlterations, 1).UnlistedKey("LLLL"),
    };
    static_assert(pfSpecTableIsValid(rows, 4), "unlisted keys are keys");
    static_assert(rows[1].KeyCount() == 2 && rows[1].ListedKeyCount() == 1, "y scripted, not listed");
    constexpr pfParameterRow clash[] = {pfFloatSpec("A", 0).UnlistedKey("AAAA"),
                                        pfFloatSpec("B", 0).Key("AAAA", "a", "")};
    static_assert(!pfSpecTableIsValid(clash, 2), "an unlisted key still may not be used twice");

    const pfPluginResourceInfo info("Mixed", 1, rows);
    const std::vector<uint8_t> bytes = pfBuildScriptDictionary(info);
    // Only PPPX and BBBB are listed, so the dictionary has two rows and none of the unlisted
    // codes.
    EXPECT_EQ(pfCountScriptRows(info), 2);
    for (const char* strKey : {"AAAA", "PPPY", "LLLL"})
        EXPECT_FALSE(ContainsCode(bytes, FourCC(strKey[0], strKey[1], strKey[2], strKey[3]))) << strKey;
    for (const char* strKey : {"PPPX", "BBBB"})
        EXPECT_TRUE(ContainsCode(bytes, FourCC(strKey[0], strKey[1], strKey[2], strKey[3]))) << strKey;

    // Applying row 1 to a position parameter still yields both keys, the unlisted y after the
    // listed x, so scripting sees it.
    pfParameterPosition position;
    ASSERT_TRUE(pfApplyParameterSpec(position, rows[1]));
    DescriptorKeyID keys[2] = {};
    ASSERT_EQ(position.GetKeyCount(), 2);
    position.GetKeys(keys);
    EXPECT_EQ(keys[0], pfFourCC("PPPX"));
    EXPECT_EQ(keys[1], pfFourCC("PPPY"));
}

}  // namespace
