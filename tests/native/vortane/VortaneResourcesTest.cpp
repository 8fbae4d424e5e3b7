// Vortane's property list and scripting dictionary as the generator builds
// them from its table, with the dictionary in its own order, against the
// documented values and bytes.
#include "PublishedResources.h"
#include "ResourceBytes.h"
#include "ResourceReader.h"
#include "VortaneParameters.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Vortane's resource table fixes its own dictionary order; ExpectDictionary checks the bytes
// against the published rows under the name "Vortane" and version "01".
TEST(VortaneResourcesTest, DictionaryListsTheTwentyOneKeysInItsOwnOrder)
{
    ExpectDictionary(pfBuildScriptDictionary(kVortaneResources), "Vortane", "01", published::kVortaneRows);
}

// The generator's bytes are the documented bytes, every field and padding
// byte included.
TEST(VortaneResourcesTest, TheGeneratorWritesTheDocumentedBytes)
{
    // The list is built twice, plainly and with the x64 code property, whose published form takes
    // "8664" as its third argument.
    EXPECT_EQ(pfBuildPropertyList(kVortaneResources), published::PropertyList("Vortane", "01"));
    EXPECT_EQ(pfBuildPropertyList(kVortaneResources, kCodeX64Property),
              published::PropertyList("Vortane", "01", "8664"));
    EXPECT_EQ(pfBuildScriptDictionary(kVortaneResources),
              published::Dictionary("Vortane", "01", published::kVortaneRows));
}

TEST(VortaneResourcesTest, ADictionaryOrderMustNameEveryListedKeyOnce)
{
    // Two listed keys and one unlisted key; the float specs give each listed key the type "doub"
    // in the expected rows.
    static constexpr pfParameterRow rows[] = {pfFloatSpec("A", 0).Key("AAAA", "a", ""),
                                              pfFloatSpec("B", 0).Key("BBBB", "b", ""),
                                              pfFloatSpec("C", 0).UnlistedKey("CCCC")};
    static constexpr DescriptorKeyID kReversed[] = {FourCC('B', 'B', 'B', 'B'), FourCC('A', 'A', 'A', 'A')};
    const std::vector<uint8_t> bytes = pfBuildScriptDictionary(pfPluginResourceInfo("Order", 2, rows, kReversed));
    // kReversed names B before A, so the dictionary follows that order rather than the row order.
    const DictionaryRow expected[] = {{"b", "BBBB", "doub", ""}, {"a", "AAAA", "doub", ""}};
    ExpectDictionary(bytes, "Order", "02", expected);

    // Each bad order must throw: kMissing leaves BBBB out, kTwice names AAAA twice, and kUnlisted
    // names CCCC, whose row keeps it out of the dictionary.
    static constexpr DescriptorKeyID kMissing[] = {FourCC('A', 'A', 'A', 'A')};
    static constexpr DescriptorKeyID kTwice[] = {FourCC('A', 'A', 'A', 'A'), FourCC('A', 'A', 'A', 'A')};
    static constexpr DescriptorKeyID kUnlisted[] = {FourCC('A', 'A', 'A', 'A'), FourCC('C', 'C', 'C', 'C')};
    EXPECT_THROW(pfBuildScriptDictionary(pfPluginResourceInfo("Order", 2, rows, kMissing)), std::invalid_argument);
    EXPECT_THROW(pfBuildScriptDictionary(pfPluginResourceInfo("Order", 2, rows, kTwice)), std::invalid_argument);
    EXPECT_THROW(pfBuildScriptDictionary(pfPluginResourceInfo("Order", 2, rows, kUnlisted)), std::invalid_argument);
}

TEST(VortaneResourcesTest, PropertyListNamesVortaneItsModesAndItsDictionary)
{
    const std::vector<uint8_t> bytes = pfBuildPropertyList(kVortaneResources);
    ResourceReader r(bytes);
    // The header is a 16-bit 1, a 32-bit 0, then the property count, which is asserted because the
    // loop reads exactly nine properties.
    EXPECT_EQ(r.U16(), 1u);
    EXPECT_EQ(r.U32(), 0u);
    ASSERT_EQ(r.U32(), 9u);
    const char* const keys[] = {"kind", "name", "catg", "vers", "wx86", "mode", "hstm", "enbl", "fici"};
    for (const char* szKey : keys) {
        EXPECT_EQ(r.Code(), "8BIM") << szKey;
        EXPECT_EQ(r.Code(), szKey);
        EXPECT_EQ(r.U32(), 0u) << szKey;
        // Every value length must be a multiple of four.
        const uint32_t nLength = r.U32();
        EXPECT_EQ(nLength % 4, 0u) << szKey;
        // nStart marks the value's first byte, so the checks below may read only part of a value
        // and still land on the next property.
        const size_t nStart = r.Position();
        const std::string strKey = szKey;
        if (strKey == "kind") {
            EXPECT_EQ(r.Code(), "8BFM");
        } else if (strKey == "name") {
            EXPECT_EQ(r.Pascal(), "Vortane...");
        } else if (strKey == "catg") {
            EXPECT_EQ(r.Pascal(), "Velmora");
        } else if (strKey == "vers") {
            EXPECT_EQ(r.U32(), 0x00010000u);
        } else if (strKey == "wx86") {
            EXPECT_EQ(r.CText(), "ENTRYPOINT");
        } else if (strKey == "mode") {
            // Greyscale and RGB, which the host widens to their 16-bit forms.
            EXPECT_EQ(r.U32(), 0x50u);
        } else if (strKey == "hstm") {
            EXPECT_EQ(r.U32(), 0u);
            EXPECT_EQ(r.Code(), "VC01");
            EXPECT_EQ(r.Code(), "null");
            EXPECT_EQ(r.U16(), 16000u);
            EXPECT_EQ(r.CText(), "Velmora Vortane");
        } else if (strKey == "enbl") {
            EXPECT_EQ(r.CText(), "in (PSHOP_ImageMode, GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode)");
        } else {
            for (int nCase = 0; nCase < 7; ++nCase) {
                // The first five of the seven case words carry handling 1 in bytes 0 and 1 and the
                // last two carry 0, each with 0x0B in byte 2, so case 0 reads 0x000B0101 and case
                // 5 reads 0x000B0000.
                const uint32_t nHandling = nCase < 5 ? 1 : 0;
                EXPECT_EQ(r.U32(), nHandling | nHandling << 8 | 0x0Bu << 16) << "case " << nCase;
            }
        }
        // Reading past nLength would mean a value overran its declared length; otherwise Skip
        // passes over whatever the checks left unread.
        EXPECT_LE(r.Position(), nStart + nLength) << szKey;
        r.Skip(nStart + nLength - r.Position());
    }
    // Nothing may follow the ninth property.
    EXPECT_EQ(r.Position(), bytes.size());
}

}  // namespace
