// The property list and scripting dictionary bytes, checked against the
// published form and Orbelle's values as typed here from its documentation,
// independently of Orbelle's parameter table.
#include "../../../plugins/orbelle/OrbelleParameters.h"
#include "ResourceBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out;
    for (int v : values)
        out.push_back(static_cast<uint8_t>(v));
    return out;
}

std::vector<uint8_t> Text(const std::string& str)
{
    return std::vector<uint8_t>(str.begin(), str.end());
}

void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// A property as the host reads it: vendor and key as reversed text, id 0,
// the padded length, the padded data.
std::vector<uint8_t> Property(const char* strReversedKey, std::vector<uint8_t> data)
{
    while (data.size() % 4 != 0)
        data.push_back(0);
    std::vector<uint8_t> out = Text("MIB8");
    Append(out, Text(strReversedKey));
    Append(out, Bytes({0, 0, 0, 0}));
    const size_t n = data.size();
    Append(out, Bytes({int(n & 0xFF), int(n >> 8), 0, 0}));
    Append(out, data);
    return out;
}

TEST(PropertyList, OrbelleMatchesByteForByte)
{
    std::vector<uint8_t> expected = Bytes({1, 0, 0, 0, 0, 0, 9, 0, 0, 0});
    Append(expected, Property("dnik", Text("MFB8")));
    std::vector<uint8_t> name = Bytes({10});
    Append(name, Text("Orbelle..."));
    Append(expected, Property("eman", name));
    std::vector<uint8_t> category = Bytes({7});
    Append(category, Text("Velmora"));
    Append(expected, Property("gtac", category));
    Append(expected, Property("srev", Bytes({0, 0, 1, 0})));
    std::vector<uint8_t> entry = Text("ENTRYPOINT");
    entry.push_back(0);
    Append(expected, Property("68xw", entry));
    Append(expected, Property("edom", Bytes({0x50, 0, 0, 0})));
    std::vector<uint8_t> terminology = Bytes({0, 0, 0, 0});
    Append(terminology, Text("80CV"));
    Append(terminology, Text("llun"));
    Append(terminology, Bytes({0x80, 0x3E}));  // 16000
    Append(terminology, Text("Velmora Orbelle"));
    terminology.push_back(0);
    Append(expected, Property("mtsh", terminology));
    std::vector<uint8_t> enable = Text("in (PSHOP_ImageMode, GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode)");
    enable.push_back(0);
    Append(expected, Property("lbne", enable));
    std::vector<uint8_t> cases;
    for (int i = 0; i < 7; ++i)
        Append(cases, i < 5 ? Bytes({1, 1, 0x0B, 0}) : Bytes({0, 0, 0x0B, 0}));
    Append(expected, Property("icif", cases));

    const std::vector<uint8_t> actual = pfBuildPropertyList(kOrbelleResources);
    EXPECT_EQ(actual.size(), 326u);
    EXPECT_EQ(actual, expected);
}

// Reads the dictionary back field by field.
class DictionaryReader {
public:
    explicit DictionaryReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    uint32_t U16()
    {
        uint32_t v = At(0) | (At(1) << 8);
        m_nPos += 2;
        return v;
    }
    std::string Code()
    {
        // Stored little-endian: reverse to read it as the host does.
        std::string s = {char(At(3)), char(At(2)), char(At(1)), char(At(0))};
        m_nPos += 4;
        return s;
    }
    std::string Pascal()
    {
        const size_t n = At(0);
        std::string s(m_bytes.begin() + long(m_nPos + 1), m_bytes.begin() + long(m_nPos + 1 + n));
        m_nPos += 1 + n;
        return s;
    }
    size_t Position() const { return m_nPos; }

private:
    uint32_t At(size_t nOffset) const
    {
        return m_nPos + nOffset < m_bytes.size() ? m_bytes[m_nPos + nOffset] : 0xFFFFFFFFu;
    }
    const std::vector<uint8_t>& m_bytes;
    size_t m_nPos = 0;
};

struct Row {
    const char* strName;
    const char* strKey;
    const char* strType;
    const char* strDescription;
};

// Orbelle's 31 dictionary rows.
const Row kOrbelleRows[] = {
    {"position x", "POSX", "doub", "1.0 is rightmost pixel"},
    {"position y", "POSY", "doub", "1.0 is lowest pixel"},
    {"radius x", "RADX", "doub", "1.0 is rightmost pixel"},
    {"radius y", "RADY", "doub", "1.0 is lowest pixel"},
    {"refraction", "REFR", "doub", "refraction index"},
    {"antialias", "ANTI", "long", "antialias level"},
    {"direction", "DIRE", "doub", "direction"},
    {"outside color red", "COOR", "doub", "Color assumed outside image"},
    {"outside color green", "COOG", "doub", "Color assumed outside image"},
    {"outside color blue", "COOB", "doub", "Color assumed outside image"},
    {"outside mode", "OUTS", "long", "what to assume outside image"},
    {"sphere only", "SPON", "bool", "draw sphere only"},
    {"light direction", "LIDI", "doub", "light source direction"},
    {"light inclination", "LIIN", "doub", "light sources inclination"},
    {"light color red", "COLR", "doub", "Light color"},
    {"light color green", "COLG", "doub", "Light color"},
    {"light color blue", "COLB", "doub", "Light color"},
    {"material color red", "COMR", "doub", "Light color"},
    {"material color green", "COMG", "doub", "Light color"},
    {"material color blue", "COMB", "doub", "Light color"},
    {"diffuse", "DIFF", "doub", "diffuse intensity"},
    {"specular", "SPEC", "doub", "specular intensity"},
    {"glossiness", "GLOS", "doub", "glossiness intensity"},
    {"backlight", "BALI", "doub", "backlight intensity"},
    {"fresnel", "FRES", "doub", "fresnel amount"},
    {"fresnel curve", "FRCU", "doub", "fresnel curve"},
    {"color fresnel", "COFR", "doub", "fresnel amount"},
    {"color fresnel curve", "CFRC", "doub", "color fresnel curve"},
    {"transparency", "TRAN", "doub", "transparency amount"},
    {"transparency fresnel", "TRFR", "doub", "transparency fresnel amount"},
    {"transparency fresnel curve", "TRFC", "doub", "transparency fresnel curve"},
};

TEST(ScriptDictionary, OrbelleMatchesFieldByField)
{
    const std::vector<uint8_t> bytes = pfBuildScriptDictionary(kOrbelleResources);
    EXPECT_EQ(bytes.size(), 1456u);
    ASSERT_GE(bytes.size(), 10u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), Bytes({1, 0, 1, 0, 0, 0, 0, 0, 1, 0}));

    DictionaryReader r(bytes);
    for (int i = 0; i < 5; ++i)
        r.U16();
    EXPECT_EQ(r.Pascal(), "Velmora");
    EXPECT_EQ(r.Pascal(), "Quillon\xB4s Plug-ins");
    EXPECT_EQ(r.Code(), "VS08");
    EXPECT_EQ(r.U16(), 1u);  // level
    EXPECT_EQ(r.U16(), 1u);  // version
    EXPECT_EQ(r.U16(), 1u);  // events

    EXPECT_EQ(r.Pascal(), "Orbelle");
    EXPECT_EQ(r.Pascal(), "no comment");
    EXPECT_EQ(r.Code(), "VC08");
    EXPECT_EQ(r.Code(), "null");
    EXPECT_EQ(r.Code(), "null");
    EXPECT_EQ(r.Pascal(), "");
    EXPECT_EQ(r.U16(), 0u);
    EXPECT_EQ(r.Code(), "#ImR");
    EXPECT_EQ(r.Pascal(), "");
    EXPECT_EQ(r.U16(), 0xB000u);

    ASSERT_EQ(r.U16(), 31u);
    for (const Row& row : kOrbelleRows) {
        EXPECT_EQ(r.Pascal(), row.strName);
        EXPECT_EQ(r.Code(), row.strKey) << row.strName;
        EXPECT_EQ(r.Code(), row.strType) << row.strName;
        EXPECT_EQ(r.Pascal(), row.strDescription) << row.strName;
        EXPECT_EQ(r.U16(), 0u) << row.strName;
    }
    EXPECT_EQ(r.U16(), 0u);
    EXPECT_EQ(r.U16(), 0u);
    EXPECT_EQ(r.U16(), 0u);
    EXPECT_EQ(r.Position(), bytes.size()) << "nothing follows";
}

TEST(ResourceInfo, CodesCarryTheDeliverableNumber)
{
    struct Case {
        int32_t n;
        DescriptorKeyID classCode;
        DescriptorKeyID suiteCode;
    };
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
    static const pfParameterRow rows[] = {pfFloatSpec("Long", 0).Key("LONG", strLong.c_str(), "d")};
    pfPluginResourceInfo info("X", 1, rows);
    EXPECT_THROW(pfBuildScriptDictionary(info), std::length_error);
}

TEST(ResourceInfo, ScriptTakesBothFilesInAsResource16000InEnglish)
{
    const std::string str = pfBuildResourceScript("/b/x.pipl", "/b/x.aete");
    EXPECT_NE(str.find("LANGUAGE 9, 1\n"), std::string::npos);
    EXPECT_NE(str.find("16000 PIPL \"/b/x.pipl\"\n"), std::string::npos);
    EXPECT_NE(str.find("16000 AETE \"/b/x.aete\"\n"), std::string::npos);
}

}  // namespace
