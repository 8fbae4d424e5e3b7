/*
 * Reads, tokenizes, parses and rewrites presets files. pfReadPresetsFile loads a file whole,
 * pfPresetTokens splits the text at white space into offset pairs that FindPreset and
 * NextPresetKeyword search by case-folded word, the parse helpers turn tokens into numbers, and
 * pfFormatPresetEntry builds one entry line per parameter. New content goes back through
 * pfReplacePresetsFile, which writes a temporary sibling and moves it over the original. All text
 * handling is byte-wise and ignores the locale: case folding covers A to Z only, and numbers go
 * through from_chars and to_chars.
 */
#include "pfPresetsFile.h"

#include "pfMoveFile.h"
#include "pfParameterBool.h"
#include "pfParameterFloat.h"
#include "pfParameterInt.h"
#include "pfParameterList.h"
#include "pfParameterPosition.h"
#include "pfParameterRGB.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

bool pfIsPresetSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

namespace {

// Byte arithmetic rather than tolower, so the result never depends on the process locale; bytes
// outside A to Z pass unchanged.
char FoldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Case-insensitive test for a word at the start of s.
bool StartsWithWord(std::string_view s, std::string_view strWord)
{
    return s.size() >= strWord.size() && pfPresetWordsEqual(s.substr(0, strWord.size()), strWord);
}

} // namespace

bool pfPresetWordsEqual(std::string_view a, std::string_view b)
{
    // Different lengths can never match, and this check also keeps the loop below within both
    // views.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

// Example: "soft glow\t2" becomes "soft_glow_2"; the length never changes.
std::string pfPresetNameFromText(std::string strText)
{
    for (char& c : strText) {
        if (pfIsPresetSpace(c))
            c = '_';
    }
    return strText;
}

int32_t pfParsePresetInt(std::string_view strToken)
{
    size_t i = 0;
    bool bNegative = false;
    // A single leading sign only; "--1" reads as 0 because the second '-' is no digit.
    if (i < strToken.size() && (strToken[i] == '+' || strToken[i] == '-')) {
        bNegative = strToken[i] == '-';
        ++i;
    }
    // Accumulate in 64 bits and stop growing once beyond the int32 range.
    const int64_t nLimit = bNegative ? -int64_t(std::numeric_limits<int32_t>::min())
                                     : int64_t(std::numeric_limits<int32_t>::max());
    // Saturating at the limit keeps n at most 2147483648, so n * 10 + 9 cannot overflow the 64-bit
    // sum however many digits follow. Example: "-99999999999" stops at 2147483648 and returns
    // INT32_MIN; "42px" returns 42; "", "+" and "x" return 0.
    int64_t n = 0;
    for (; i < strToken.size() && IsDigit(strToken[i]); ++i) {
        n = n * 10 + (strToken[i] - '0');
        if (n > nLimit)
            n = nLimit;
    }
    return static_cast<int32_t>(bNegative ? -n : n);
}

bool pfParsePresetFloat(std::string_view strToken, double* pValue)
{
    size_t i = 0;
    if (i < strToken.size() && (strToken[i] == '+' || strToken[i] == '-'))
        ++i;
    // The standard conversions read these as infinity and NaN.
    if (StartsWithWord(strToken.substr(i), "inf") || StartsWithWord(strToken.substr(i), "nan"))
        return false;

    // Measures the longest digits[.digits] prefix by hand; from_chars then has to consume exactly
    // that span, so trailing text such as a unit is dropped instead of causing a failure. Example:
    // "-2.5e3px" ends before 'p' and gives -2500.
    size_t nDigits = 0;
    while (i + nDigits < strToken.size() && IsDigit(strToken[i + nDigits]))
        ++nDigits;
    size_t nEnd = i + nDigits;
    if (nEnd < strToken.size() && strToken[nEnd] == '.') {
        size_t nFraction = 0;
        while (nEnd + 1 + nFraction < strToken.size() && IsDigit(strToken[nEnd + 1 + nFraction]))
            ++nFraction;
        // A point counts only next to a digit: "1." and ".5" take it, a lone "." does not.
        if (nDigits + nFraction > 0) {
            nEnd += 1 + nFraction;
            nDigits += nFraction;
        }
    }
    // No digits at all ("", "-", "abc", ".") is no error: the value is 0.0, as pfParsePresetInt
    // gives 0.
    if (nDigits == 0) {
        *pValue = 0.0;
        return true;
    }
    // An exponent counts only with at least one digit.
    if (nEnd < strToken.size() && (strToken[nEnd] == 'e' || strToken[nEnd] == 'E')) {
        size_t j = nEnd + 1;
        if (j < strToken.size() && (strToken[j] == '+' || strToken[j] == '-'))
            ++j;
        // Without a digit after the e and its sign, the e is left out: "3e" and "3e+" read as 3.
        if (j < strToken.size() && IsDigit(strToken[j])) {
            while (j < strToken.size() && IsDigit(strToken[j]))
                ++j;
            nEnd = j;
        }
    }

    // from_chars takes no leading plus and ignores the locale.
    size_t nStart = strToken[0] == '+' ? 1 : 0;
    double f = 0.0;
    const char* pBegin = strToken.data() + nStart;
    const char* pEnd = strToken.data() + nEnd;
    std::from_chars_result r = std::from_chars(pBegin, pEnd, f, std::chars_format::general);
    // A range error such as "1e999", or stopping short of nEnd, refuses the token and leaves
    // *pValue untouched.
    if (r.ec != std::errc() || r.ptr != pEnd || !std::isfinite(f))
        return false;
    *pValue = f;
    return true;
}

std::string pfFormatPresetFloat(double fValue)
{
    // The longest double in fixed notation with six decimals is 316 chars.
    char buffer[400];
    // Example: -1.25 gives "-1.250000".
    std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, fValue, std::chars_format::fixed, 6);
    // to_chars reports an error only for a too small buffer; the fallback still keeps the entry a
    // valid number.
    if (r.ec != std::errc())
        return "0.000000";
    return std::string(buffer, r.ptr);
}

// Example: a position named "center" at (0.5, 0.25) gives "center 0.500000 0.250000\r\n"; a bool
// named "glow" gives "glow 1" or "glow 0"; int and list values are written as decimal integers.
std::string pfFormatPresetEntry(const pfParameter& parameter)
{
    std::string strLine = parameter.GetName();
    // The first matching cast decides the format; the name is written unchanged.
    if (auto* p = dynamic_cast<const pfParameterBool*>(&parameter)) {
        strLine += p->GetValue() ? " 1" : " 0";
    } else if (auto* p = dynamic_cast<const pfParameterInt*>(&parameter)) {
        strLine += " " + std::to_string(p->GetValue());
    } else if (auto* p = dynamic_cast<const pfParameterList*>(&parameter)) {
        strLine += " " + std::to_string(p->GetValue());
    } else if (auto* p = dynamic_cast<const pfParameterFloat*>(&parameter)) {
        strLine += " " + pfFormatPresetFloat(p->GetValue());
    } else if (auto* p = dynamic_cast<const pfParameterPosition*>(&parameter)) {
        strLine += " " + pfFormatPresetFloat(p->GetX()) + " " + pfFormatPresetFloat(p->GetY());
    } else if (auto* p = dynamic_cast<const pfParameterRGB*>(&parameter)) {
        strLine += " " + pfFormatPresetFloat(p->GetRed()) + " " + pfFormatPresetFloat(p->GetGreen()) + " " +
                   pfFormatPresetFloat(p->GetBlue());
    } else {
        // No line end either, so appending the empty result adds nothing to the file.
        return std::string();
    }
    return strLine + kPresetLineEnd;
}

// The content is moved into the member first, so the offsets refer to the object's own copy and
// stay valid for its lifetime.
pfPresetTokens::pfPresetTokens(std::string strContent) : m_strContent(std::move(strContent))
{
    const std::string& s = m_strContent;
    size_t i = 0;
    const size_t n = s.size();
    // Each round skips a run of preset spaces, then records one maximal run of other bytes, so CR,
    // LF and mixed line ends are all just separators. Example: "name a\r\nx 1" yields four tokens
    // at [0,4), [5,6), [8,9) and [10,11).
    while (i < n) {
        while (i < n && pfIsPresetSpace(s[i]))
            ++i;
        if (i == n)
            break;
        pfPresetToken token;
        token.nBegin = i;
        while (i < n && !pfIsPresetSpace(s[i]))
            ++i;
        token.nEnd = i;
        // A 256-byte token is kept with bUsable false; 255 bytes is still usable.
        token.bUsable = token.nEnd - token.nBegin <= kPresetMaxToken;
        m_lstTokens.push_back(token);
    }
}

// nIndex must be below GetCount(): the vector is indexed without a check. The view points into
// m_strContent and lives only as long as this object.
std::string_view pfPresetTokens::Text(size_t nIndex) const
{
    const pfPresetToken& token = m_lstTokens[nIndex];
    if (!token.bUsable)
        return std::string_view();
    return std::string_view(m_strContent).substr(token.nBegin, token.nEnd - token.nBegin);
}

bool pfPresetTokens::Equals(size_t nIndex, std::string_view strWord) const
{
    // Testing bUsable first stops an unusable token, whose Text is empty, from equalling an empty
    // word.
    return m_lstTokens[nIndex].bUsable && pfPresetWordsEqual(Text(nIndex), strWord);
}

// After a keyword the following token is always consumed as a name, so a preset called "name" is
// not mistaken for a new keyword. Example: tokens "name name name x" with strName "x": index 0 is
// a keyword, index 1 is compared and skipped, index 2 is a keyword and index 3 matches, giving 3.
size_t pfPresetTokens::FindPreset(std::string_view strName) const
{
    size_t i = 0;
    while (i < GetCount()) {
        if (!Equals(i, kPresetKeyword)) {
            ++i;
            continue;
        }
        if (i + 1 < GetCount() && Equals(i + 1, strName))
            return i + 1;
        i += 2;
    }
    return npos;
}

size_t pfPresetTokens::NextPresetKeyword(size_t nFrom) const
{
    for (size_t i = nFrom; i < GetCount(); ++i) {
        if (Equals(i, kPresetKeyword))
            return i;
    }
    // Returning GetCount() when there is none lets the caller use the result as the end of the
    // last preset's token range.
    return GetCount();
}

pfFileReadResult pfReadPresetsFile(const std::string& strPath, std::string* pContent)
{
    // Emptied first so that every result other than Read leaves the output empty.
    pContent->clear();
    // Cleared so the ENOENT test below reads the error of this fopen, not a stale one.
    errno = 0;
    std::FILE* pFile = std::fopen(strPath.c_str(), "rb");
    if (pFile == nullptr)
        return errno == ENOENT ? pfFileReadResult::Missing : pfFileReadResult::Unreadable;

    bool bFailed = false;
    char buffer[16384];
    for (;;) {
        size_t nRead = std::fread(buffer, 1, sizeof buffer, pFile);
        // The bound is checked before appending, so the content never grows past
        // kPresetMaxFileBytes; a file of exactly that size still reads, its final read returning 0
        // bytes.
        if (pContent->size() + nRead > kPresetMaxFileBytes) {
            bFailed = true;
            break;
        }
        pContent->append(buffer, nRead);
        // A short read means end of file or an error; ferror tells the two apart.
        if (nRead < sizeof buffer) {
            bFailed = std::ferror(pFile) != 0;
            break;
        }
    }
    std::fclose(pFile);
    // The file is closed on every path that reaches here; partial content is dropped.
    if (bFailed) {
        pContent->clear();
        return pfFileReadResult::Unreadable;
    }
    return pfFileReadResult::Read;
}

bool pfReplacePresetsFile(const std::string& strPath, const std::string& strContent)
{
    // Example: "presets.txt" is written first as "presets.txttmp".
    const std::string strTemp = strPath + kPresetTempSuffix;
    std::FILE* pFile = std::fopen(strTemp.c_str(), "wb");
    if (pFile == nullptr)
        return false;

    // Each call sits left of its &&, so flush and close always run, even after a failed write,
    // while any failure still leaves bWritten false.
    bool bWritten = std::fwrite(strContent.data(), 1, strContent.size(), pFile) == strContent.size();
    bWritten = std::fflush(pFile) == 0 && bWritten;
    bWritten = std::fclose(pFile) == 0 && bWritten;
    // The move is attempted only for a copy that was fully written, flushed and closed.
    if (bWritten && pfMoveFileOver(strTemp, strPath))
        return true;
    std::remove(strTemp.c_str());
    return false;
}
