// How a host first meets Orbelle.8bf: through its property list, which says
// what the library is and which export to call. The list and the scripting
// dictionary in the built library must be the bytes that Orbelle's
// documentation gives.
#include "ModuleResource.h"
#include "OrbelleHostSupport.h"
#include "PublishedResources.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace orbellehost;

namespace {

// A resource of the library, read without running any of its code.
std::vector<uint8_t> ResourceBytes(const char* szType)
{
    return ModuleResourceBytes(OrbellePath(), szType, MAKEINTRESOURCEA(pfResourceDetail::kResourceId));
}

class OrbellePropertyList : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OrbelleBuilt()) << "the build makes " << OrbellePath(); }
};

}  // namespace

TEST_F(OrbellePropertyList, TheHostFindsTheEntryPointThroughIt)
{
    TestHost host;
    ASSERT_TRUE(host.Load(OrbellePath())) << host.Error();
    EXPECT_TRUE(host.HasPropertyList());
    EXPECT_EQ(host.EntryName(), "ENTRYPOINT");

    struct TextCase {
        uint32_t nKey;
        const char* szText;
    };
    for (const TextCase& c : {TextCase{FourCC('n', 'a', 'm', 'e'), "Orbelle..."},
                              TextCase{FourCC('c', 'a', 't', 'g'), "Velmora"}}) {
        const PiplProperty* pProperty = PiplReader::Find(host.Properties(), c.nKey);
        ASSERT_NE(pProperty, nullptr) << DescriptorFile::CodeText(c.nKey);
        std::string strText;
        EXPECT_TRUE(PiplReader::PascalText(*pProperty, strText));
        EXPECT_EQ(strText, c.szText);
    }
    const PiplProperty* pKind = PiplReader::Find(host.Properties(), FourCC('k', 'i', 'n', 'd'));
    ASSERT_NE(pKind, nullptr);
    uint32_t nKind = 0;
    EXPECT_TRUE(PiplReader::Value32(*pKind, nKind));
    EXPECT_EQ(nKind, FourCC('8', 'B', 'F', 'M'));

    // The export it named is the one that answers: a silent run renders.
    host.SetImage(TestImage(16, 12, 3, false, 8));
    host.Options().fDescriptor = true;
    host.Options().nPlayInfo = plugInDialogSilent;
    host.Options().lstDescriptor = DefaultDescriptor();
    EXPECT_EQ(host.RunFilter(), noErr);
    EXPECT_FALSE(host.Result() == host.Image());
    ExpectNothingLeftBehind(host);
}

TEST_F(OrbellePropertyList, TheLibraryHoldsTheDocumentedResources)
{
    const std::vector<uint8_t> lstPropertyList = published::PropertyList("Orbelle", "08", published::OwnCodeProperty());
    struct Case {
        const char* szType;
        std::vector<uint8_t> lstDocumented;
        size_t nSize;
    };
    const Case kCases[] = {
        {"PIPL", lstPropertyList, 326},
        {"AETE", published::Dictionary("Orbelle", "08", published::kOrbelleRows), 1456},
    };
    for (const Case& c : kCases) {
        const std::vector<uint8_t> lstBytes = ResourceBytes(c.szType);
        EXPECT_EQ(lstBytes.size(), c.nSize) << c.szType;
        EXPECT_TRUE(lstBytes == c.lstDocumented) << c.szType;
    }

    // And the host reads the embedded list as documented.
    std::vector<PiplProperty> lstDocumented;
    std::string strError;
    ASSERT_TRUE(PiplReader::Parse(lstPropertyList.data(), lstPropertyList.size(), lstDocumented, strError))
        << strError;
    TestHost host;
    ASSERT_TRUE(host.Load(OrbellePath())) << host.Error();
    ASSERT_EQ(host.Properties().size(), lstDocumented.size());
    for (size_t i = 0; i < lstDocumented.size(); ++i) {
        const PiplProperty& loaded = host.Properties()[i];
        EXPECT_EQ(loaded.nVendor, lstDocumented[i].nVendor) << i;
        EXPECT_EQ(loaded.nKey, lstDocumented[i].nKey) << i;
        EXPECT_EQ(loaded.nId, lstDocumented[i].nId) << i;
        EXPECT_TRUE(loaded.lstData == lstDocumented[i].lstData) << DescriptorFile::CodeText(loaded.nKey);
    }
}
