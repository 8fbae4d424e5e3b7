// The bytes of a plug-in's two host resources, built from its description
// and its parameter table: the plug-in property list (resource type PIPL)
// and the scripting dictionary (resource type AETE), both id 16000.
//
// Header-only on purpose: tools/resgen.cpp compiles it with the build
// machine's compiler in both build trees and writes the bytes to files that
// windres takes in (cmake/PluginResources.cmake), and the native tests check
// the same functions byte for byte.
//
// Numbers are little-endian; four-character codes are stored as 32-bit
// little-endian integers (the bytes of 'kind' stand as "dnik"); texts are in
// code page 1252, as the table gives them.
#ifndef FRAMEWORK_RESOURCEBYTES_H
#define FRAMEWORK_RESOURCEBYTES_H

#include "pfParameterTable.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What a deliverable says about itself to the host. The codes' two-digit
// number differs per deliverable ('VC08' and 'VS08' for 8).
struct pfPluginResourceInfo {
    const char* strTitle;
    int32_t nCodeNumber;
    const pfParameterRow* pParameters;
    size_t nParameters;
    const char* strCategory = "Velmora";
    const char* strVendor = "Velmora";
    const char* strSuiteDescription = "Quillon\xB4s Plug-ins";
    const char* strEventDescription = "no comment";
    const char* strEntryPoint = "ENTRYPOINT";
    const char* strEnableExpression = "in (PSHOP_ImageMode, GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode)";

    // The dictionary lists its rows in table order unless the deliverable
    // gives an order of its own, as the rows' keys.
    const DescriptorKeyID* pDictionaryOrder = nullptr;
    size_t nDictionaryOrder = 0;

    template <size_t N>
    constexpr pfPluginResourceInfo(const char* strPluginTitle, int32_t nCode, const pfParameterRow (&aSpecs)[N])
        : strTitle(strPluginTitle), nCodeNumber(nCode), pParameters(aSpecs), nParameters(N)
    {
    }
    template <size_t N, size_t M>
    constexpr pfPluginResourceInfo(const char* strPluginTitle, int32_t nCode, const pfParameterRow (&aSpecs)[N],
                                   const DescriptorKeyID (&aDictionaryOrder)[M])
        : strTitle(strPluginTitle), nCodeNumber(nCode), pParameters(aSpecs), nParameters(N),
          pDictionaryOrder(aDictionaryOrder), nDictionaryOrder(M)
    {
    }

    // 'VC' or 'VS' followed by the two digits of the code number.
    DescriptorKeyID Code(char cSecond) const
    {
        const int32_t n = nCodeNumber < 0 ? 0 : nCodeNumber % 100;
        return FourCC('V', cSecond, static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10));
    }
    DescriptorKeyID ClassCode() const { return Code('C'); }
    DescriptorKeyID SuiteCode() const { return Code('S'); }
};

namespace pfResourceDetail {

constexpr uint16_t kResourceId = 16000;

class Writer {
public:
    void U8(uint8_t v) { m_lstBytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    // A four-character code as the host reads it from a 32-bit integer.
    void Code(uint32_t v) { U32(v); }
    // One length byte and that many characters.
    void PascalText(const std::string& str)
    {
        if (str.size() > 255)
            throw std::length_error("resource text longer than 255 characters: " + str);
        U8(static_cast<uint8_t>(str.size()));
        Bytes(str);
    }
    void CText(const std::string& str)
    {
        Bytes(str);
        U8(0);
    }
    void Bytes(const std::string& str) { m_lstBytes.insert(m_lstBytes.end(), str.begin(), str.end()); }
    void PadTo4()
    {
        while (m_lstBytes.size() % 4 != 0)
            U8(0);
    }
    size_t Size() const { return m_lstBytes.size(); }
    const std::vector<uint8_t>& Data() const { return m_lstBytes; }

private:
    std::vector<uint8_t> m_lstBytes;
};

// One property: vendor, key, id 0, the length of the padded data, the data.
inline void Property(Writer& out, uint32_t nKey, const Writer& data)
{
    Writer padded = data;
    padded.PadTo4();
    out.Code(FourCC('8', 'B', 'I', 'M'));
    out.Code(nKey);
    out.U32(0);
    out.U32(static_cast<uint32_t>(padded.Size()));
    for (uint8_t b : padded.Data())
        out.U8(b);
}

}  // namespace pfResourceDetail

// The code property of the build the caller is compiled in: a 64-bit host
// lists a library only under the x64 key, a 32-bit host under the x86 one.
constexpr uint32_t pfOwnCodeProperty()
{
    return sizeof(void*) == 8 ? kCodeX64Property : kCodeX86Property;
}

// The property list: kind, name, catg, vers, the code property (wx86 or
// 8664), mode, hstm, enbl, fici.
inline std::vector<uint8_t> pfBuildPropertyList(const pfPluginResourceInfo& info,
                                                uint32_t nCodeProperty = kCodeX86Property)
{
    using pfResourceDetail::Writer;
    Writer out;
    out.U16(1);
    out.U32(0);
    out.U32(9);

    Writer kind;
    kind.Code(FourCC('8', 'B', 'F', 'M'));
    pfResourceDetail::Property(out, FourCC('k', 'i', 'n', 'd'), kind);

    Writer name;
    name.PascalText(std::string(info.strTitle) + "...");
    pfResourceDetail::Property(out, FourCC('n', 'a', 'm', 'e'), name);

    Writer category;
    category.PascalText(info.strCategory);
    pfResourceDetail::Property(out, FourCC('c', 'a', 't', 'g'), category);

    Writer version;
    version.U32(0x00010000u);
    pfResourceDetail::Property(out, FourCC('v', 'e', 'r', 's'), version);

    Writer entry;
    entry.CText(info.strEntryPoint);
    pfResourceDetail::Property(out, nCodeProperty, entry);

    // Greyscale (0x40) and RGB (0x10) of the first byte: the 8-bit modes.
    Writer modes;
    modes.U8(0x50);
    modes.U8(0);
    modes.U8(0);
    modes.U8(0);
    pfResourceDetail::Property(out, FourCC('m', 'o', 'd', 'e'), modes);

    Writer terminology;
    terminology.U32(0);
    terminology.Code(info.ClassCode());
    terminology.Code(FourCC('n', 'u', 'l', 'l'));
    terminology.U16(pfResourceDetail::kResourceId);
    terminology.CText(std::string(info.strVendor) + " " + info.strTitle);
    pfResourceDetail::Property(out, FourCC('h', 's', 't', 'm'), terminology);

    Writer enable;
    enable.CText(info.strEnableExpression);
    pfResourceDetail::Property(out, FourCC('e', 'n', 'b', 'l'), enable);

    // Flat image without and with selection, floating selection, editable
    // transparency without and with selection: straight data in and out.
    // Protected transparency without and with selection: cannot filter.
    // Flags in all: no copy of source to destination, works with blank data,
    // writes outside the selection; layer masks are not filtered.
    Writer cases;
    for (int i = 0; i < 7; ++i) {
        const uint8_t nHandling = i < 5 ? 1 : 0;
        cases.U8(nHandling);
        cases.U8(nHandling);
        cases.U8(0x0B);
        cases.U8(0);
    }
    pfResourceDetail::Property(out, FourCC('f', 'i', 'c', 'i'), cases);
    return out.Data();
}

// The dictionary rows: one per listed scripting key, in table order.
inline int32_t pfCountScriptRows(const pfPluginResourceInfo& info)
{
    int32_t n = 0;
    for (size_t i = 0; i < info.nParameters; ++i)
        n += info.pParameters[i].ListedKeyCount();
    return n;
}

// The scripting dictionary: one suite, one event, a row per listed key, no
// classes, comparison operators or enumerations; no padding between fields.
inline std::vector<uint8_t> pfBuildScriptDictionary(const pfPluginResourceInfo& info)
{
    using pfResourceDetail::Writer;
    const uint32_t kNull = FourCC('n', 'u', 'l', 'l');
    Writer out;
    out.U16(1);
    out.U8(1);
    out.U8(0);
    out.U16(0);
    out.U16(0);
    out.U16(1);

    out.PascalText(info.strVendor);
    out.PascalText(info.strSuiteDescription);
    out.Code(info.SuiteCode());
    out.U16(1);
    out.U16(1);
    out.U16(1);

    out.PascalText(info.strTitle);
    out.PascalText(info.strEventDescription);
    out.Code(info.ClassCode());
    out.Code(kNull);
    out.Code(kNull);
    out.PascalText("");
    out.U16(0);
    out.Code(FourCC('#', 'I', 'm', 'R'));
    out.PascalText("");
    out.U16(0xB000);

    const int32_t nRows = pfCountScriptRows(info);
    if (nRows > 0xFFFF)
        throw std::length_error("too many scripting keys");
    out.U16(static_cast<uint16_t>(nRows));
    // The listed keys with their rows, in table order.
    std::vector<std::pair<const pfScriptKeySpec*, const pfParameterRow*>> lstRows;
    for (size_t i = 0; i < info.nParameters; ++i) {
        const pfParameterRow& row = info.pParameters[i];
        for (int32_t k = 0; k < row.nKeySlots; ++k) {
            if (row.aKeys[k].nKey != 0 && row.aKeys[k].bListed)
                lstRows.emplace_back(&row.aKeys[k], &row);
        }
    }
    if (info.pDictionaryOrder != nullptr) {
        // Every listed key exactly once: a key left out or named twice would
        // hide a parameter from the host's scripting.
        if (info.nDictionaryOrder != lstRows.size())
            throw std::invalid_argument("the dictionary order does not name every listed key once");
        std::vector<std::pair<const pfScriptKeySpec*, const pfParameterRow*>> lstOrdered;
        for (size_t i = 0; i < info.nDictionaryOrder; ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (info.pDictionaryOrder[j] == info.pDictionaryOrder[i])
                    throw std::invalid_argument("the dictionary order names a key twice");
            }
            for (const auto& entry : lstRows) {
                if (entry.first->nKey == info.pDictionaryOrder[i])
                    lstOrdered.push_back(entry);
            }
            if (lstOrdered.size() != i + 1)
                throw std::invalid_argument("the dictionary order does not name every listed key once");
        }
        lstRows.swap(lstOrdered);
    }
    for (const auto& entry : lstRows) {
        const pfScriptKeySpec& key = *entry.first;
        out.PascalText(key.strName != nullptr ? key.strName : "");
        out.Code(key.nKey);
        out.Code(key.nDeclaredType != 0 ? key.nDeclaredType : pfScriptItemType(entry.second->nKind));
        out.PascalText(key.strDescription != nullptr ? key.strDescription : "");
        out.U16(0);
    }

    out.U16(0);
    out.U16(0);
    out.U16(0);
    return out.Data();
}

// The resource script that takes the two files in: language 1033, id 16000.
inline std::string pfBuildResourceScript(const std::string& strPropertyListPath, const std::string& strDictionaryPath)
{
    std::string str = "// Generated by resgen from the plug-in's parameter table; do not edit.\n";
    str += "LANGUAGE 9, 1\n";
    str += "16000 PIPL \"" + strPropertyListPath + "\"\n";
    str += "16000 AETE \"" + strDictionaryPath + "\"\n";
    return str;
}

#endif
