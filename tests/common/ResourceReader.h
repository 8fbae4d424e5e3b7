// Reads a property list or a scripting dictionary back field by field, as
// a host does, for the tests of the bytes that the resource generator builds.
#ifndef TESTS_RESOURCEREADER_H
#define TESTS_RESOURCEREADER_H

#include "HostInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class ResourceReader {
public:
    explicit ResourceReader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    uint32_t U16()
    {
        const uint32_t v = At(0) | (At(1) << 8);
        m_nPos += 2;
        return v;
    }
    uint32_t U32()
    {
        const uint32_t v = U16();
        return v | (U16() << 16);
    }
    // Four-character codes are stored little-endian.
    std::string Code()
    {
        const std::string s = {char(At(3)), char(At(2)), char(At(1)), char(At(0))};
        m_nPos += 4;
        return s;
    }
    std::string Pascal()
    {
        const size_t n = At(0);
        std::string s;
        for (size_t i = 0; i < n; ++i)
            s += char(At(1 + i));
        m_nPos += 1 + n;
        return s;
    }
    std::string CText()
    {
        std::string s;
        while (m_nPos < m_bytes.size() && m_bytes[m_nPos] != 0)
            s += char(m_bytes[m_nPos++]);
        ++m_nPos;
        return s;
    }
    void Skip(size_t n) { m_nPos += n; }
    size_t Position() const { return m_nPos; }

private:
    uint32_t At(size_t nOffset) const
    {
        return m_nPos + nOffset < m_bytes.size() ? m_bytes[m_nPos + nOffset] : 0xFFFFFFFFu;
    }
    const std::vector<uint8_t>& m_bytes;
    size_t m_nPos = 0;
};

// Whether a four-character code appears anywhere, stored as the host reads it.
inline bool ContainsCode(const std::vector<uint8_t>& bytes, DescriptorKeyID nKey)
{
    const uint8_t le[4] = {uint8_t(nKey), uint8_t(nKey >> 8), uint8_t(nKey >> 16), uint8_t(nKey >> 24)};
    return std::search(bytes.begin(), bytes.end(), le, le + 4) != bytes.end();
}

// One row of a dictionary as a plug-in's documentation gives it.
struct DictionaryRow {
    const char* strName;
    const char* strKey;
    const char* strType;
    const char* strDescription;
};

// Checks a whole dictionary of the family: one suite, one event named after
// the plug-in (codes 'VS' and 'VC' with its two digits), the rows in order,
// and nothing after them.
template <size_t N>
void ExpectDictionary(const std::vector<uint8_t>& bytes, const std::string& strTitle, const std::string& strDigits,
                      const DictionaryRow (&rows)[N])
{
    ResourceReader r(bytes);
    const std::vector<uint8_t> lstHeader = {1, 0, 1, 0, 0, 0, 0, 0, 1, 0};  // 1.0, English, Roman, one suite
    ASSERT_GE(bytes.size(), lstHeader.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), lstHeader);
    r.Skip(lstHeader.size());
    EXPECT_EQ(r.Pascal(), "Velmora");
    EXPECT_EQ(r.Pascal(), "Quillon\xB4s Plug-ins");  // code page 1252
    EXPECT_EQ(r.Code(), "VS" + strDigits);
    EXPECT_EQ(r.U16(), 1u);  // level
    EXPECT_EQ(r.U16(), 1u);  // version
    EXPECT_EQ(r.U16(), 1u);  // events
    EXPECT_EQ(r.Pascal(), strTitle);
    EXPECT_EQ(r.Pascal(), "no comment");
    EXPECT_EQ(r.Code(), "VC" + strDigits);
    EXPECT_EQ(r.Code(), "null");
    EXPECT_EQ(r.Code(), "null");
    EXPECT_EQ(r.Pascal(), "");
    EXPECT_EQ(r.U16(), 0u);
    EXPECT_EQ(r.Code(), "#ImR");
    EXPECT_EQ(r.Pascal(), "");
    EXPECT_EQ(r.U16(), 0xB000u);
    ASSERT_EQ(r.U16(), N);
    for (const DictionaryRow& row : rows) {
        EXPECT_EQ(r.Pascal(), row.strName);
        EXPECT_EQ(r.Code(), row.strKey) << row.strName;
        EXPECT_EQ(r.Code(), row.strType) << row.strName;
        EXPECT_EQ(r.Pascal(), row.strDescription) << row.strName;
        EXPECT_EQ(r.U16(), 0u) << row.strName;
    }
    EXPECT_EQ(r.U16(), 0u);  // classes
    EXPECT_EQ(r.U16(), 0u);  // comparison operators
    EXPECT_EQ(r.U16(), 0u);  // enumerations
    EXPECT_EQ(r.Position(), bytes.size()) << "nothing follows";
}

#endif
