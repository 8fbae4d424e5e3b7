// Finding the entry point in a property list built here byte by byte.
#include "HostInterface.h"
#include "PiplReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a property list in memory, little-endian: a 10-byte header (a 16-bit word, a zero word, a
// 32-bit count), then each property as vendor '8BIM', key, a zero word, a length and the data
// padded with zeros to a multiple of four. The count is written as given and never checked against
// the properties added, so a test can promise more than it holds.
class PiplBytes {
public:
    // nWord defaults to 1; passing 2 makes the "wrong first word" case, since the reader refuses
    // it.
    explicit PiplBytes(uint32_t nCount, uint16_t nWord = 1)
    {
        Put16(nWord);
        Put32(0);
        Put32(nCount);
    }
    // fCountPadding: whether the length field includes the padding.
    PiplBytes& Property(uint32_t nKey, const std::vector<uint8_t>& lstData, bool fCountPadding = true)
    {
        // Rounds up to a multiple of four: "odd" plus its zero is 4 bytes and stays 4, "Entry5"
        // plus its zero is 7 bytes and becomes 8.
        size_t nPadded = (lstData.size() + 3) & ~size_t(3);
        Put32(FourCC('8', 'B', 'I', 'M'));
        Put32(nKey);
        Put32(0);
        // With fCountPadding false the stored length is the unpadded size (7 for "Entry5"), while
        // the bytes written are still the padded 8, so the reader must step to the padded boundary
        // either way.
        Put32(uint32_t(fCountPadding ? nPadded : lstData.size()));
        for (size_t i = 0; i < nPadded; ++i)
            m_lst.push_back(i < lstData.size() ? lstData[i] : 0);
        return *this;
    }
    // Stores the characters and a terminating zero; an empty string still yields one zero byte,
    // padded to four.
    PiplBytes& Text(uint32_t nKey, const std::string& str, bool fCountPadding = true)
    {
        std::vector<uint8_t> lst;
        for (char c : str)
            lst.push_back(uint8_t(c));
        lst.push_back(0);
        return Property(nKey, lst, fCountPadding);
    }
    // A length byte, then the characters with no terminator: "Orbelle..." is 10 characters, so 11
    // bytes, padded to 12.
    PiplBytes& Pascal(uint32_t nKey, const std::string& str)
    {
        std::vector<uint8_t> lst;
        lst.push_back(uint8_t(str.size()));
        for (char c : str)
            lst.push_back(uint8_t(c));
        return Property(nKey, lst);
    }
    // Four little-endian bytes, so the value is read back by Value32 as written.
    PiplBytes& Value(uint32_t nKey, uint32_t n)
    {
        return Property(nKey, {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)});
    }
    // Returned by reference so a test can copy the bytes and then cut the copy short.
    std::vector<uint8_t>& Bytes() { return m_lst; }

private:
    void Put16(uint16_t n)
    {
        m_lst.push_back(uint8_t(n));
        m_lst.push_back(uint8_t(n >> 8));
    }
    void Put32(uint32_t n)
    {
        for (int i = 0; i < 4; ++i)
            m_lst.push_back(uint8_t(n >> (8 * i)));
    }
    std::vector<uint8_t> m_lst;
};

constexpr uint32_t kKind = FourCC('k', 'i', 'n', 'd');
constexpr uint32_t kName = FourCC('n', 'a', 'm', 'e');
constexpr uint32_t kX86 = FourCC('w', 'x', '8', '6');
constexpr uint32_t kX64 = FourCC('8', '6', '6', '4');
// The entry key that this process must find, chosen by pointer width.
constexpr uint32_t kOwn = sizeof(void*) == 8 ? kX64 : kX86;  // this process's width

}  // namespace

TEST(PiplReader, ReadsAFilterListAsOurPlugInsCarryIt)
{
    // The count of 4 matches the four properties chained below.
    PiplBytes pipl(4);
    pipl.Value(kKind, FourCC('8', 'B', 'F', 'M'))
        .Pascal(kName, "Orbelle...")
        .Text(kOwn, "ENTRYPOINT")
        .Property(FourCC('m', 'o', 'd', 'e'), {0x50, 0, 0, 0});
    std::vector<PiplProperty> lst;
    std::string strError;
    ASSERT_TRUE(PiplReader::Parse(pipl.Bytes().data(), pipl.Bytes().size(), lst, strError)) << strError;
    // The properties come back one per entry, in the order written.
    ASSERT_EQ(lst.size(), 4u);
    EXPECT_EQ(lst[0].nVendor, FourCC('8', 'B', 'I', 'M'));
    uint32_t nKind = 0;
    ASSERT_NE(PiplReader::Find(lst, kKind), nullptr);
    EXPECT_TRUE(PiplReader::Value32(*PiplReader::Find(lst, kKind), nKind));
    EXPECT_EQ(nKind, FourCC('8', 'B', 'F', 'M'));
    std::string strName;
    EXPECT_TRUE(PiplReader::PascalText(*PiplReader::Find(lst, kName), strName));
    EXPECT_EQ(strName, "Orbelle...");
    std::string strEntry;
    // EntryName takes the text under kOwn, which here is the only architecture key.
    EXPECT_TRUE(PiplReader::EntryName(lst, strEntry, strError)) << strError;
    EXPECT_EQ(strEntry, "ENTRYPOINT");
}

TEST(PiplReader, LengthsWithAndWithoutPaddingBothReachTheNextProperty)
{
    // Both ways of writing the length must let the reader find the second property and its name.
    for (bool fCountPadding : {true, false}) {
        PiplBytes pipl(2);
        pipl.Text(FourCC('c', 'a', 't', 'g'), "odd", fCountPadding).Text(kOwn, "Entry5", fCountPadding);
        std::vector<PiplProperty> lst;
        std::string strError, strEntry;
        ASSERT_TRUE(PiplReader::Parse(pipl.Bytes().data(), pipl.Bytes().size(), lst, strError)) << strError;
        ASSERT_TRUE(PiplReader::EntryName(lst, strEntry, strError)) << strError;
        EXPECT_EQ(strEntry, "Entry5") << fCountPadding;
    }
}

TEST(PiplReader, ThisProcessTakesOnlyItsOwnArchitecturesEntry)
{
    PiplBytes both(2);
    // Both architecture keys are present; EntryName must pick the one for this width, not the
    // first one.
    both.Text(kX86, "Entry32").Text(kX64, "Entry64");
    std::vector<PiplProperty> lst;
    std::string strError, strEntry;
    ASSERT_TRUE(PiplReader::Parse(both.Bytes().data(), both.Bytes().size(), lst, strError));
    ASSERT_TRUE(PiplReader::EntryName(lst, strEntry, strError));
    EXPECT_EQ(strEntry, sizeof(void*) == 8 ? "Entry64" : "Entry32");

    // As real hosts do: a list without this width's key is not this width's
    // plug-in, whatever the other key names.
    PiplBytes other(1);
    // Only the other width's key, so EntryName must fail even though the list parses.
    other.Text(sizeof(void*) == 8 ? kX86 : kX64, "Elsewhere");
    ASSERT_TRUE(PiplReader::Parse(other.Bytes().data(), other.Bytes().size(), lst, strError));
    EXPECT_FALSE(PiplReader::EntryName(lst, strEntry, strError));
    // The error names the missing key in quotes, so it tells which width was looked for.
    EXPECT_NE(strError.find(sizeof(void*) == 8 ? "'8664'" : "'wx86'"), std::string::npos) << strError;
}

TEST(PiplReader, DamagedListsAreRefused)
{
    struct Case {
        const char* strWhat;
        std::vector<uint8_t> lstBytes;
        bool fParses;  // parses, but names no usable entry point
    };
    std::vector<Case> lstCases;
    // No bytes at all, not even a header.
    lstCases.push_back({"empty", {}, false});
    lstCases.push_back({"wrong first word", PiplBytes(0, 2).Bytes(), false});
    {
        // The header promises three properties but only one follows, so reading the second must
        // run past the end.
        PiplBytes pipl(3);  // promises three, holds one
        pipl.Text(kX86, "ENTRYPOINT");
        lstCases.push_back({"count beyond the data", pipl.Bytes(), false});
    }
    {
        PiplBytes pipl(1);
        pipl.Text(kX86, "ENTRYPOINT");
        std::vector<uint8_t> lst = pipl.Bytes();
        // The property's 16-byte header stays whole but only 4 of its 12 padded data bytes remain.
        lst.resize(lst.size() - 8);  // the data cut short
        lstCases.push_back({"data beyond the end", lst, false});
    }
    {
        PiplBytes pipl(1);
        // Exactly four bytes, so no padding is added and no zero ends the name.
        pipl.Property(kOwn, {'E', 'N', 'T', 'R'});  // no terminating zero
        lstCases.push_back({"unterminated name", pipl.Bytes(), true});
    }
    {
        PiplBytes pipl(1);
        pipl.Text(kOwn, "");
        lstCases.push_back({"empty name", pipl.Bytes(), true});
    }
    {
        PiplBytes pipl(1);
        pipl.Value(kKind, FourCC('8', 'B', 'F', 'M'));
        lstCases.push_back({"no entry property", pipl.Bytes(), true});
    }
    // Each case checks whether Parse succeeds; if it does, EntryName must still fail. Either way
    // some error text must be left behind.
    for (const Case& c : lstCases) {
        std::vector<PiplProperty> lst;
        std::string strError, strEntry;
        bool fParsed = PiplReader::Parse(c.lstBytes.data(), c.lstBytes.size(), lst, strError);
        EXPECT_EQ(fParsed, c.fParses) << c.strWhat;
        if (fParsed) {
            EXPECT_FALSE(PiplReader::EntryName(lst, strEntry, strError)) << c.strWhat;
        }
        EXPECT_FALSE(strError.empty()) << c.strWhat;
    }
}
