/*
 * Reads and writes lists of descriptor items in two forms: a text form of one line per item
 * (Format and Parse, which Save and Load wrap for files) and a binary form of 24 bytes per item
 * (Pack and Unpack). Keys, types and units are four-byte codes. They appear as four characters
 * when those are printable, and as 0x plus eight hex digits otherwise, which ParseCode reads back.
 * An item's type decides which of nUnit, nValue and fValue its line carries. Doubles are printed
 * with 17 significant digits so that a finite value reads back unchanged, which the bitwise
 * comparison in DescriptorItem can confirm.
 */
#include "DescriptorFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// Bytes per packed item: key, type, unit and value as four 32-bit words, then the 8 bytes of the
// double.
constexpr size_t kPackedSize = 24;

// Appends the least significant byte first, and Get32 reads bytes in the same order, so packed
// words are little-endian on any machine.
void Put32(std::vector<uint8_t>& lst, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        lst.push_back(uint8_t(n >> (8 * i)));
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool ParseInt32(const std::string& str, int32_t& n)
{
    if (str.empty())
        return false;
    // strtoll sets errno only when it fails, so errno is cleared first; otherwise the check below
    // could see a stale value.
    errno = 0;
    char* pEnd = nullptr;
    // Base 0 accepts decimal, 0x hex and leading-zero octal. The range test rejects values outside
    // int32 instead of truncating them, and *pEnd rejects trailing text such as "12abc".
    long long v = std::strtoll(str.c_str(), &pEnd, 0);
    if (errno || *pEnd || v < INT32_MIN || v > INT32_MAX)
        return false;
    n = int32_t(v);
    return true;
}

bool ParseDouble(const std::string& str, double& f)
{
    if (str.empty())
        return false;
    errno = 0;
    char* pEnd = nullptr;
    f = std::strtod(str.c_str(), &pEnd);
    // Subnormal numbers report an underflow, yet they are read exactly.
    if (errno == ERANGE && std::fabs(f) < 1)
        errno = 0;
    // Overflow still fails, because it reports ERANGE with a huge result, and so does any text
    // after the number.
    return !errno && !*pEnd;
}

std::string DoubleText(double f)
{
    char ach[40];
    // Seventeen significant digits are enough for strtod to give back the same finite double.
    std::snprintf(ach, sizeof(ach), "%.17g", f);
    return ach;
}

}  // namespace

bool DescriptorItem::operator==(const DescriptorItem& other) const
{
    // Bitwise on the double, so that a round trip is proven exact.
    return nKey == other.nKey && nType == other.nType && nUnit == other.nUnit && nValue == other.nValue &&
           std::memcmp(&fValue, &other.fValue, sizeof(double)) == 0;
}

// Bytes are taken highest first, and the four characters become the text when each is printable
// and not a space. Any other code, for example 1, whose bytes are not printable, becomes
// "0x00000001".
std::string DescriptorFile::CodeText(uint32_t nCode)
{
    char ach[12];
    bool fPlain = true;
    for (int i = 0; i < 4; ++i) {
        ach[i] = char(nCode >> (24 - 8 * i));
        unsigned char c = static_cast<unsigned char>(ach[i]);
        if (c <= ' ' || c >= 0x7F)
            fPlain = false;
    }
    ach[4] = 0;
    // Codes whose character form would begin with "0x" are also written in hex.
    if (fPlain && !(ach[0] == '0' && ach[1] == 'x'))
        return ach;
    std::snprintf(ach, sizeof(ach), "0x%08lX", static_cast<unsigned long>(nCode));
    return ach;
}

bool DescriptorFile::ParseCode(const std::string& strText, uint32_t& nCode)
{
    // Text is read as hex only when it is exactly ten characters starting with 0x; strtoul stops
    // at the first non-hex character, and *pEnd catches it.
    if (strText.size() == 10 && strText[0] == '0' && strText[1] == 'x') {
        char* pEnd = nullptr;
        unsigned long n = std::strtoul(strText.c_str() + 2, &pEnd, 16);
        if (*pEnd)
            return false;
        nCode = uint32_t(n);
        return true;
    }
    if (strText.size() != 4)
        return false;
    // Any other four characters become the code as they stand, printable or not.
    nCode = FourCC(strText[0], strText[1], strText[2], strText[3]);
    return true;
}

// Writes one line per item: key, type, then the words the type calls for. Integer items, and every
// type not named in the chain, print nValue in decimal.
std::string DescriptorFile::Format(const std::vector<DescriptorItem>& lstItems)
{
    std::string str;
    for (const DescriptorItem& item : lstItems) {
        str += CodeText(item.nKey) + " " + CodeText(item.nType) + " ";
        if (item.nType == typeFloat)
            str += DoubleText(item.fValue);
        else if (item.nType == typeBoolean)
            str += item.nValue ? "true" : "false";
        else if (item.nType == typeUnitFloat)
            str += CodeText(item.nUnit) + " " + DoubleText(item.fValue);
        else if (item.nType == typeEnumerated)
            str += CodeText(item.nUnit) + " " + CodeText(uint32_t(item.nValue));
        else if (item.nType == typeType)
            str += CodeText(uint32_t(item.nValue));
        else
            str += std::to_string(item.nValue);
        str += "\n";
    }
    return str;
}

// Reads text in Format's form. Words are split on whitespace and a trailing carriage return is
// dropped. Blank lines, and lines whose first word starts with #, are skipped. A line that fails
// in its codes, in its value or by having extra words empties lstItems and puts its line number in
// strError, so the result holds either every item or none.
bool DescriptorFile::Parse(const std::string& strText, std::vector<DescriptorItem>& lstItems, std::string& strError)
{
    lstItems.clear();
    std::istringstream in(strText);
    std::string strLine;
    int nLine = 0;
    while (std::getline(in, strLine)) {
        ++nLine;
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        std::istringstream words(strLine);
        std::vector<std::string> lstWords;
        std::string strWord;
        while (words >> strWord)
            lstWords.push_back(strWord);
        if (lstWords.empty() || lstWords[0][0] == '#')
            continue;
        DescriptorItem item;
        bool fOk = lstWords.size() >= 3 && ParseCode(lstWords[0], item.nKey) && ParseCode(lstWords[1], item.nType);
        if (fOk) {
            const std::string& strValue = lstWords[2];
            size_t nWords = 3;
            if (item.nType == typeFloat) {
                fOk = ParseDouble(strValue, item.fValue);
            } else if (item.nType == typeInteger) {
                fOk = ParseInt32(strValue, item.nValue);
            } else if (item.nType == typeBoolean) {
                fOk = strValue == "true" || strValue == "false" || strValue == "1" || strValue == "0";
                // Set even when the word is not a valid boolean; the failure path throws the item
                // away.
                item.nValue = strValue == "true" || strValue == "1";
            } else if (item.nType == typeUnitFloat) {
                // Unit-float and enumerated lines carry a unit code before the value, so they take
                // four words instead of three.
                nWords = 4;
                fOk = lstWords.size() >= 4 && ParseCode(strValue, item.nUnit) && ParseDouble(lstWords[3], item.fValue);
            } else if (item.nType == typeEnumerated) {
                uint32_t nValue = 0;
                nWords = 4;
                fOk = lstWords.size() >= 4 && ParseCode(strValue, item.nUnit) && ParseCode(lstWords[3], nValue);
                item.nValue = int32_t(nValue);
            } else if (item.nType == typeType) {
                uint32_t nValue = 0;
                fOk = ParseCode(strValue, nValue);
                item.nValue = int32_t(nValue);
            } else {
                fOk = false;
            }
            // Any words after the expected value make the line fail.
            fOk = fOk && lstWords.size() == nWords;
        }
        if (!fOk) {
            strError = "line " + std::to_string(nLine) + ": cannot read \"" + strLine + "\"";
            lstItems.clear();
            return false;
        }
        lstItems.push_back(item);
    }
    return true;
}

bool DescriptorFile::Load(const std::string& strPath, std::vector<DescriptorItem>& lstItems, std::string& strError)
{
    FILE* f = std::fopen(strPath.c_str(), "rb");
    if (!f) {
        strError = "cannot open " + strPath;
        return false;
    }
    std::string strText;
    char ach[4096];
    size_t n;
    while ((n = std::fread(ach, 1, sizeof(ach), f)) > 0)
        strText.append(ach, n);
    std::fclose(f);
    // The path is put in front of Parse's message, giving "path: line N: ...".
    if (!Parse(strText, lstItems, strError)) {
        strError = strPath + ": " + strError;
        return false;
    }
    return true;
}

bool DescriptorFile::Save(const std::string& strPath, const std::vector<DescriptorItem>& lstItems,
                          std::string& strError)
{
    std::string strText = Format(lstItems);
    FILE* f = std::fopen(strPath.c_str(), "wb");
    if (!f) {
        strError = "cannot create " + strPath;
        return false;
    }
    bool fOk = std::fwrite(strText.data(), 1, strText.size(), f) == strText.size();
    // fclose can fail while flushing buffered data, so its result counts as well as the result of
    // fwrite.
    fOk = std::fclose(f) == 0 && fOk;
    if (!fOk)
        strError = "cannot write " + strPath;
    return fOk;
}

std::vector<uint8_t> DescriptorFile::Pack(const std::vector<DescriptorItem>& lstItems)
{
    std::vector<uint8_t> lst;
    lst.reserve(lstItems.size() * kPackedSize);
    for (const DescriptorItem& item : lstItems) {
        Put32(lst, item.nKey);
        Put32(lst, item.nType);
        Put32(lst, item.nUnit);
        // The bits of nValue are stored unchanged, so negative values come back through the
        // int32_t cast in Unpack.
        Put32(lst, uint32_t(item.nValue));
        uint8_t ab[8];
        // The double is copied as raw bytes in the machine's own order, unlike the four words
        // before it.
        std::memcpy(ab, &item.fValue, 8);
        lst.insert(lst.end(), ab, ab + 8);
    }
    return lst;
}

bool DescriptorFile::Unpack(const std::vector<uint8_t>& lstBytes, std::vector<DescriptorItem>& lstItems)
{
    lstItems.clear();
    // A size that is not a whole number of items fails and leaves lstItems empty; empty input
    // succeeds with no items.
    if (lstBytes.size() % kPackedSize)
        return false;
    for (size_t i = 0; i < lstBytes.size(); i += kPackedSize) {
        const uint8_t* p = lstBytes.data() + i;
        DescriptorItem item;
        item.nKey = Get32(p);
        item.nType = Get32(p + 4);
        item.nUnit = Get32(p + 8);
        item.nValue = int32_t(Get32(p + 12));
        std::memcpy(&item.fValue, p + 16, 8);
        lstItems.push_back(item);
    }
    return true;
}
