#include "pfEditNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of a decimal number starting at p (no sign), or null when there is
// none: digits with an optional point (at least one digit), then an optional
// exponent with at least one digit.
const char* ScanDecimal(const char* p, const char* pEnd)
{
    int32_t nDigits = 0;
    while (p < pEnd && IsDigit(*p)) {
        ++p;
        ++nDigits;
    }
    if (p < pEnd && *p == '.') {
        ++p;
        while (p < pEnd && IsDigit(*p)) {
            ++p;
            ++nDigits;
        }
    }
    if (nDigits == 0)
        return nullptr;
    if (p < pEnd && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q < pEnd && (*q == '+' || *q == '-'))
            ++q;
        if (q >= pEnd || !IsDigit(*q))
            return nullptr;
        while (q < pEnd && IsDigit(*q))
            ++q;
        p = q;
    }
    return p;
}

}  // namespace

bool pfParseEditNumber(const std::string& strText, double* pValue)
{
    if (strText.empty() || strText.size() >= static_cast<size_t>(kEditTextCapacity))
        return false;
    const char* p = strText.data();
    const char* pEnd = p + strText.size();
    while (p < pEnd && IsSpace(*p))
        ++p;
    bool bNegative = false;
    if (p < pEnd && (*p == '+' || *p == '-')) {
        bNegative = *p == '-';
        ++p;
    }
    const char* pNumberEnd = ScanDecimal(p, pEnd);
    if (pNumberEnd != pEnd)
        return false;
    // from_chars takes no sign of its own and ignores the locale.
    double fValue = 0.0;
    std::from_chars_result result = std::from_chars(p, pEnd, fValue, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != pEnd || !std::isfinite(fValue))
        return false;
    *pValue = bNegative ? -fValue : fValue;
    return true;
}

std::string pfFormatGeneral(double fValue)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", fValue);
    return buffer;
}

std::string pfFormatFixed2(double fValue)
{
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.2f", fValue);
    return buffer;
}
