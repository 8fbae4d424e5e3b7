/*
 * Splits a property list's little-endian bytes into properties, each with its data copied out, and
 * looks them up by key. Parse walks the list with one offset that never passes the end and stops
 * with a reason at the first property whose header or data does not fit. The other methods work on
 * Parse's output and check data lengths before reading.
 */
#include "PiplReader.h"

#include "HostInterface.h"

namespace {

uint32_t LE32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace

bool PiplReader::Parse(const uint8_t* pBytes, size_t nSize, std::vector<PiplProperty>& lstProperties,
                       std::string& strError)
{
    lstProperties.clear();
    if (!pBytes || nSize < 10) {
        strError = "property list shorter than its header";
        return false;
    }
    uint16_t nWord = uint16_t(pBytes[0] | (pBytes[1] << 8));
    if (nWord != 1) {
        strError = "property list does not start with the word 1";
        return false;
    }
    // Bytes 2 to 5 hold the list version, which is not checked; the count comes from bytes 6 to 9.
    uint32_t nCount = LE32(pBytes + 6);
    size_t nAt = 10;
    for (uint32_t i = 0; i < nCount; ++i) {
        // nAt never exceeds nSize, so this subtraction cannot wrap; a count larger than the data
        // fails here rather than reading past the end.
        if (nSize - nAt < 16) {
            strError = "property " + std::to_string(i) + " runs past the end of the list";
            return false;
        }
        PiplProperty property;
        property.nVendor = LE32(pBytes + nAt);
        property.nKey = LE32(pBytes + nAt + 4);
        property.nId = LE32(pBytes + nAt + 8);
        uint32_t nLength = LE32(pBytes + nAt + 12);
        nAt += 16;
        if (nLength > nSize - nAt) {
            strError = "data of property " + std::to_string(i) + " runs past the end of the list";
            return false;
        }
        property.lstData.assign(pBytes + nAt, pBytes + nAt + nLength);
        // Lists that count the padding in the length and lists that do not
        // both put the next property on the next multiple of 4.
        size_t nPadded = (size_t(nLength) + 3u) & ~size_t(3);
        // A length of 5 pads to 8; when the padding would pass the end, nAt stops at nSize, so any
        // further counted property fails the check above.
        nAt = nPadded > nSize - nAt ? nSize : nAt + nPadded;
        lstProperties.push_back(std::move(property));
    }
    return true;
}

// The first property with the key wins; later duplicates are never returned.
const PiplProperty* PiplReader::Find(const std::vector<PiplProperty>& lstProperties, uint32_t nKey)
{
    for (const PiplProperty& property : lstProperties)
        if (property.nKey == nKey)
            return &property;
    return nullptr;
}

bool PiplReader::EntryName(const std::vector<PiplProperty>& lstProperties, std::string& strName,
                           std::string& strError)
{
    // As hosts do: a 64-bit host lists a library only under the x64 key, a
    // 32-bit host only under the x86 one.
    const bool f64 = sizeof(void*) == 8;
    const PiplProperty* pEntry = Find(lstProperties, f64 ? kCodeX64Property : kCodeX86Property);
    if (!pEntry) {
        strError = f64 ? "property list names no x64 entry point ('8664')"
                       : "property list names no x86 entry point ('wx86')";
        return false;
    }
    size_t nLength = 0;
    while (nLength < pEntry->lstData.size() && pEntry->lstData[nLength] != 0)
        ++nLength;
    // Reaching the end of the data means no zero byte was found.
    if (nLength == pEntry->lstData.size() || nLength == 0) {
        strError = nLength == 0 ? "entry point name is empty" : "entry point name is not zero-terminated";
        return false;
    }
    strName.assign(reinterpret_cast<const char*>(pEntry->lstData.data()), nLength);
    return true;
}

bool PiplReader::PascalText(const PiplProperty& property, std::string& strText)
{
    // Byte 0 is the text length: four data bytes starting with 5 fail, since 6 exceeds 4.
    if (property.lstData.empty() || size_t(property.lstData[0]) + 1 > property.lstData.size())
        return false;
    strText.assign(reinterpret_cast<const char*>(property.lstData.data()) + 1, property.lstData[0]);
    return true;
}

bool PiplReader::Value32(const PiplProperty& property, uint32_t& nValue)
{
    if (property.lstData.size() < 4)
        return false;
    nValue = LE32(property.lstData.data());
    return true;
}
