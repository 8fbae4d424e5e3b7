/*
 * Reads and writes recorded descriptor items in two forms: a text file with one item per line, and
 * a packed image of 28 bytes per item. Parse splits the text into words that keep their byte
 * offsets, checks the key and type codes, and passes the value words to ParseValue. Format writes
 * the same form back, using CodeText for codes and 17 significant digits for doubles, so a saved
 * float reads back bit for bit. Load and Save wrap these in file I/O, and Pack and Unpack give the
 * bytes a descriptor handle holds. Break changes loaded items in place so they look like a damaged
 * replay.
 */
#include "DescriptorFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Four 4-byte fields, then the 8-byte double, then a 4-byte flag word: 4*4 + 8 + 4 = 28, the
// layout Pack writes and Unpack reads.
constexpr size_t kPackedSize = 28;
// Bit 0 of the flag word; Unpack ignores every other bit.
constexpr uint32_t kPackedTruncated = 1;

// Appends n least significant byte first, so 0x11223344 becomes 44 33 22 11 whatever the machine's
// byte order.
void Put32(std::vector<uint8_t>& lst, uint32_t n)
{
    for (int i = 0; i < 4; ++i)
        lst.push_back(uint8_t(n >> (8 * i)));
}

// Inverse of Put32: p must point at 4 readable bytes, read least significant first.
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Base 0 lets strtoll accept decimal, 0x hex and leading-0 octal, so "010" reads as 8. The whole
// string must be used, and the value must fit 32 bits after a 64-bit read, so "3000000000" fails
// rather than wrapping.
bool ParseInt32(const std::string& str, int32_t& n)
{
    if (str.empty())
        return false;
    // strtoll reports overflow only through errno, so errno is cleared first to keep an earlier
    // failure from showing through.
    errno = 0;
    char* pEnd = nullptr;
    long long v = std::strtoll(str.c_str(), &pEnd, 0);
    if (errno || *pEnd || v < INT32_MIN || v > INT32_MAX)
        return false;
    n = int32_t(v);
    return true;
}

// Accepts anything strtod reads in full, including forms such as "inf". Overflow (result beyond
// range) still fails, because only a result below 1 in size has its ERANGE cleared.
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
    return !errno && !*pEnd;
}

// One whitespace-separated word of a line, with its position kept for error messages.
struct Word {
    std::string str;
    size_t nByte;  // from the start of the file
};

// A word as a message quotes it: never a raw byte on the terminal, and a
// long word cut.
std::string Quoted(const std::string& str)
{
    // Shows at most 24 bytes: a 30-byte word prints its first 24 and then "...". A tab prints as
    // \x09.
    std::string strOut = "\"";
    for (size_t i = 0; i < str.size() && i < 24; ++i) {
        const unsigned char c = static_cast<unsigned char>(str[i]);
        if (c >= 0x20 && c < 0x7F) {
            strOut += char(c);
        } else {
            char ach[8];
            std::snprintf(ach, sizeof(ach), "\\x%02X", c);
            strOut += ach;
        }
    }
    return strOut + (str.size() > 24 ? "...\"" : "\"");
}

// %.17g gives enough significant digits for any double to read back as the same double, which
// Format needs for an exact round trip.
std::string DoubleText(double f)
{
    char ach[40];
    std::snprintf(ach, sizeof(ach), "%.17g", f);
    return ach;
}

}  // namespace

// memcmp makes a NaN equal to an identical NaN, and makes 0.0 differ from -0.0.
bool DescriptorItem::operator==(const DescriptorItem& other) const
{
    // Bitwise on the double, so that a round trip is proven exact.
    return nKey == other.nKey && nType == other.nType && nUnit == other.nUnit && nValue == other.nValue &&
           std::memcmp(&fValue, &other.fValue, sizeof(double)) == 0 && fTruncated == other.fTruncated;
}

// Checks only the shape: text before the first colon must be a code, and text after it either
// "truncated" or a code. nCode is a scratch target whose value is thrown away.
bool DescriptorFile::CheckBreak(const std::string& strBreak, std::string& strError)
{
    const size_t nColon = strBreak.find(':');
    uint32_t nCode = 0;
    if (nColon == std::string::npos || !ParseCode(strBreak.substr(0, nColon), nCode) ||
        (strBreak.substr(nColon + 1) != "truncated" && !ParseCode(strBreak.substr(nColon + 1), nCode))) {
        strError = "--break-item wants KEY:TYPE or KEY:truncated (KEY and TYPE four characters or 0x and eight hex "
                   "digits), not " + Quoted(strBreak);
        return false;
    }
    return true;
}

// Every item with the key is changed, not just the first, and the list's order and length are
// kept. For "RADX:long", each RADX item gets type long and keeps its stored value.
bool DescriptorFile::Break(std::vector<DescriptorItem>& lstItems, const std::string& strBreak, std::string& strError)
{
    if (!CheckBreak(strBreak, strError))
        return false;
    const size_t nColon = strBreak.find(':');
    uint32_t nKey = 0;
    // CheckBreak already passed, so these parses cannot fail and their results are not tested.
    ParseCode(strBreak.substr(0, nColon), nKey);
    const std::string strHow = strBreak.substr(nColon + 1);
    uint32_t nType = 0;
    const bool fTruncate = strHow == "truncated";
    if (!fTruncate)
        ParseCode(strHow, nType);
    bool fFound = false;
    for (DescriptorItem& item : lstItems) {
        if (item.nKey != nKey)
            continue;
        fFound = true;
        if (fTruncate)
            item.fTruncated = true;
        else
            item.nType = nType;
    }
    // A well-formed spec that matches nothing is still an error, so a mistyped key does not pass
    // silently.
    if (!fFound)
        strError = "--break-item " + strBreak + ": the replay holds no item " + CodeText(nKey);
    return fFound;
}

// Writes the top byte first as the first character. A code whose bytes include a space, a control
// byte or a byte at or above 0x7F (for example 0x00000001) is written as 0x and eight hex digits,
// because a space would split the word when the file is read back.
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
    // A printable code that starts with "0x" is also written in hex form.
    if (fPlain && !(ach[0] == '0' && ach[1] == 'x'))
        return ach;
    std::snprintf(ach, sizeof(ach), "0x%08lX", static_cast<unsigned long>(nCode));
    return ach;
}

// Only a 10-character text starting "0x" is taken as hex, so a four-character code such as "0x12"
// still reads as four characters.
bool DescriptorFile::ParseCode(const std::string& strText, uint32_t& nCode)
{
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
    nCode = FourCC(strText[0], strText[1], strText[2], strText[3]);
    return true;
}

// Writes one line per item: key, type, then the value in the form ParseValue expects for that
// type. Any type outside the five named ones falls through to a plain integer.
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

namespace {

// Parse calls this only with at least three words and one of the six known types. nBad is the byte
// offset of the word to blame, and nWords is how many words the type takes: three normally, four
// for UntF and enum, which carry a code before the value.
bool ParseValue(const std::vector<Word>& lstWords, DescriptorItem& item, size_t& nBad, std::string& strWhat)
{
    const Word& value = lstWords[2];
    size_t nWords = 3;
    nBad = value.nByte;
    uint32_t nCode = 0;
    if (item.nType == typeFloat) {
        if (!ParseDouble(value.str, item.fValue)) {
            strWhat = "the value " + Quoted(value.str) + " is not a number";
            return false;
        }
    } else if (item.nType == typeInteger) {
        if (!ParseInt32(value.str, item.nValue)) {
            strWhat = "the value " + Quoted(value.str) + " is not a whole number of 32 bits";
            return false;
        }
    } else if (item.nType == typeBoolean) {
        if (value.str != "true" && value.str != "false" && value.str != "1" && value.str != "0") {
            strWhat = "the value " + Quoted(value.str) + " is not true, false, 1 or 0";
            return false;
        }
        // "1" and "true" give 1; "0" and "false" give 0.
        item.nValue = value.str == "true" || value.str == "1";
    } else if (item.nType == typeUnitFloat || item.nType == typeEnumerated) {
        nWords = 4;
        if (!DescriptorFile::ParseCode(value.str, item.nUnit)) {
            strWhat = std::string(item.nType == typeUnitFloat ? "the unit " : "the enumeration type ") +
                      Quoted(value.str) + " is not four characters or 0x and eight hex digits";
            return false;
        }
        if (lstWords.size() < 4) {
            // With no fourth word, the error points just past the end of the unit word.
            nBad = value.nByte + value.str.size();
            strWhat = item.nType == typeUnitFloat ? "the number after the unit is missing"
                                                   : "the value after the enumeration type is missing";
            return false;
        }
        nBad = lstWords[3].nByte;
        if (item.nType == typeUnitFloat && !ParseDouble(lstWords[3].str, item.fValue)) {
            strWhat = "the value " + Quoted(lstWords[3].str) + " is not a number";
            return false;
        }
        if (item.nType == typeEnumerated) {
            if (!DescriptorFile::ParseCode(lstWords[3].str, nCode)) {
                strWhat = "the value " + Quoted(lstWords[3].str) + " is not four characters or 0x and eight hex digits";
                return false;
            }
            item.nValue = int32_t(nCode);
        }
    } else if (item.nType == typeType) {
        if (!DescriptorFile::ParseCode(value.str, nCode)) {
            strWhat = "the class " + Quoted(value.str) + " is not four characters or 0x and eight hex digits";
            return false;
        }
        item.nValue = int32_t(nCode);
    }
    // Any word past the expected count is an error at that word. For example, "RADX doub 1 2"
    // fails at the "2".
    if (lstWords.size() > nWords) {
        nBad = lstWords[nWords].nByte;
        strWhat = "a word too many: " + Quoted(lstWords[nWords].str);
        return false;
    }
    return true;
}

}  // namespace

// Byte offsets count from the start of the text and line numbers from 1. On any failure the item
// list is left empty rather than partly filled. Empty text gives true with no items.
bool DescriptorFile::Parse(const std::string& strText, std::vector<DescriptorItem>& lstItems, std::string& strError)
{
    lstItems.clear();
    size_t nLineStart = 0;
    // Stops once the start passes the end, so a final newline does not add an empty line.
    for (int nLine = 1; nLineStart < strText.size(); ++nLine) {
        size_t nLineEnd = strText.find('\n', nLineStart);
        if (nLineEnd == std::string::npos)
            nLineEnd = strText.size();
        // Each error names both the byte and the line, and clears the items read so far.
        auto fail = [&](size_t nByte, const std::string& strWhat) {
            strError = "byte " + std::to_string(nByte) + " (line " + std::to_string(nLine) + "): " + strWhat;
            lstItems.clear();
            return false;
        };

        std::vector<Word> lstWords;
        bool fComment = false;
        for (size_t i = nLineStart; i < nLineEnd; ++i) {
            const unsigned char c = static_cast<unsigned char>(strText[i]);
            // A carriage return counts as blank only right before the line's end, so CRLF files
            // read but a lone CR elsewhere is rejected.
            const bool fBlank = c == ' ' || c == '\t' || (c == '\r' && i + 1 == nLineEnd);
            // Control bytes make no text anywhere; other bytes beyond ASCII
            // only in comments (a code that holds one is written 0x...).
            if ((c < 0x20 && !fBlank) || c == 0x7F || (c >= 0x80 && !fComment)) {
                char achByte[8];
                std::snprintf(achByte, sizeof(achByte), "0x%02X", c);
                return fail(i, std::string("byte ") + achByte + " is not text");
            }
            if (fComment || fBlank)
                continue;
            // A comment starts only when '#' opens the first word of a line. In "ANGL UntF #Ang
            // 45", the '#' of #Ang is part of a word.
            if (lstWords.empty() && (i == nLineStart || strText[i - 1] == ' ' || strText[i - 1] == '\t') &&
                c == '#') {
                fComment = true;
                continue;
            }
            // A new word starts after a blank or at the line start. For "RADX doub 0.25" at offset
            // 0, the words are RADX at 0, doub at 5 and 0.25 at 10.
            if (i == nLineStart || strText[i - 1] == ' ' || strText[i - 1] == '\t')
                lstWords.push_back(Word{std::string(), i});
            lstWords.back().str += char(c);
        }
        const size_t nNext = nLineEnd + 1;
        // Blank and comment-only lines add no item.
        if (lstWords.empty()) {
            nLineStart = nNext;
            continue;
        }

        DescriptorItem item;
        if (!ParseCode(lstWords[0].str, item.nKey))
            return fail(lstWords[0].nByte,
                        "the key " + Quoted(lstWords[0].str) + " is not four characters or 0x and eight hex digits");
        // A missing type is reported at the byte just past the key.
        if (lstWords.size() < 2)
            return fail(lstWords[0].nByte + lstWords[0].str.size(), "the type after the key is missing");
        if (!ParseCode(lstWords[1].str, item.nType))
            return fail(lstWords[1].nByte,
                        "the type " + Quoted(lstWords[1].str) + " is not four characters or 0x and eight hex digits");
        if (item.nType != typeFloat && item.nType != typeInteger && item.nType != typeBoolean &&
            item.nType != typeUnitFloat && item.nType != typeEnumerated && item.nType != typeType)
            return fail(lstWords[1].nByte, "the type " + Quoted(lstWords[1].str) +
                                               " is none the host records (doub, long, bool, UntF, enum, type)");
        if (lstWords.size() < 3)
            return fail(lstWords[1].nByte + lstWords[1].str.size(), "the value after the type is missing");
        size_t nBad = 0;
        std::string strWhat;
        if (!ParseValue(lstWords, item, nBad, strWhat))
            return fail(nBad, strWhat);
        lstItems.push_back(item);
        nLineStart = nNext;
    }
    return true;
}

// The file is read in binary so that the CR checks in Parse see the bytes as stored.
bool DescriptorFile::Load(const std::string& strPath, std::vector<DescriptorItem>& lstItems, std::string& strError)
{
    FILE* f = std::fopen(strPath.c_str(), "rb");
    if (!f) {
        strError = strPath + ": cannot open it";
        return false;
    }
    // A descriptor file is a few lines; anything larger is something else.
    constexpr size_t kMaxBytes = 1 << 20;
    std::string strText;
    char ach[4096];
    size_t n;
    // Reading stops once the text passes the limit, so at most one 4096-byte chunk more than 1 MiB
    // is held before the size check.
    while ((n = std::fread(ach, 1, sizeof(ach), f)) > 0 && strText.size() <= kMaxBytes)
        strText.append(ach, n);
    const bool fReadError = std::ferror(f) != 0;
    std::fclose(f);
    if (fReadError) {
        strError = strPath + ": cannot read it";
        return false;
    }
    if (strText.size() > kMaxBytes) {
        strError = strPath + ": byte " + std::to_string(kMaxBytes) + ": longer than a descriptor file can be (1 MiB)";
        return false;
    }
    // Errors from Parse are prefixed with the path, giving "path: byte N (line L): ...".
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
    // fclose may flush buffered data, so its failure also counts as a failed write, and it runs
    // even when fwrite already failed.
    fOk = std::fclose(f) == 0 && fOk;
    if (!fOk)
        strError = "cannot write " + strPath;
    return fOk;
}

// Each item takes exactly 28 bytes: key, type, unit and value little-endian, then the double's 8
// bytes in memory order, then the flag word.
std::vector<uint8_t> DescriptorFile::Pack(const std::vector<DescriptorItem>& lstItems)
{
    std::vector<uint8_t> lst;
    lst.reserve(lstItems.size() * kPackedSize);
    for (const DescriptorItem& item : lstItems) {
        Put32(lst, item.nKey);
        Put32(lst, item.nType);
        Put32(lst, item.nUnit);
        Put32(lst, uint32_t(item.nValue));
        uint8_t ab[8];
        std::memcpy(ab, &item.fValue, 8);
        lst.insert(lst.end(), ab, ab + 8);
        Put32(lst, item.fTruncated ? kPackedTruncated : 0);
    }
    return lst;
}

// A length that is not a multiple of 28 fails with no items. An empty image succeeds with no
// items.
bool DescriptorFile::Unpack(const std::vector<uint8_t>& lstBytes, std::vector<DescriptorItem>& lstItems)
{
    lstItems.clear();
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
        item.fTruncated = (Get32(p + 24) & kPackedTruncated) != 0;
        lstItems.push_back(item);
    }
    return true;
}
