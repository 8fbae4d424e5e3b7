// Vortane's property list and scripting dictionary byte for byte, written
// here field by field from the plug-in's documented values (not through the
// resource generator), for the native test of the generator and the Windows
// test of the resources that Vortane.8bf carries.
#ifndef TESTS_VORTANERESOURCEEXPECTED_H
#define TESTS_VORTANERESOURCEEXPECTED_H

#include "ResourceReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vortaneresources {

// The dictionary's rows in its own order.
const DictionaryRow kRows[] = {
    {"origin x", "ORIX", "doub", "1.0 is rightmost pixel"},
    {"origin y", "ORIY", "doub", "1.0 is lowest pixel"},
    {"intensity", "INTE", "doub", "image multiplier"},
    {"strength", "STRE", "doub", "effects strength"},
    {"zoom start", "ZOST", "doub", "effect offset"},
    {"holdout radius", "HORA", "doub", "effect starts outside"},
    {"mode", "MODE", "long", "EffectMode (1 or 2)"},
    {"invert gradient", "INGR", "bool", "inverts abberative gradient"},
    {"gamma correction", "GAMA", "bool", "work in linear color space"},
    {"corrective gamma correction", "GAMC", "doub", "takes effect before blending"},
    {"contrast", "CONT", "doub", "takes effect before blending"},
    {"hue", "HSLH", "doub", "takes effect before blending"},
    {"saturation", "HSLS", "doub", "takes effect before blending"},
    {"lightness", "HSLL", "doub", "takes effect before blending"},
    {"extern strength control", "USES", "bool", "use extern Selection to control strength per pixel"},
    {"selection low", "SELL", "doub", "lower grayscale selection"},
    {"selection high", "SELH", "doub", "upper grayscale selection"},
    {"selection soften", "SELS", "doub", "Selection Soften based on Climax"},
    {"selection climax", "SELC", "doub", "Peak intensity when softened"},
    {"blend mode", "BLND", "long", "transfer mode"},
    {"show mode", "SHOW", "long", "what to see"},
};

// Little-endian words; four-character codes as words, so "8BIM" is stored
// as the bytes M, I, B, 8.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(uint32_t v)
    {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    Bytes& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    Bytes& Code(const char* sz) { return U8(sz[3]).U8(sz[2]).U8(sz[1]).U8(sz[0]); }
    Bytes& Pascal(const std::string& s)
    {
        U8(static_cast<uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& CText(const std::string& s)
    {
        b.insert(b.end(), s.begin(), s.end());
        return U8(0);
    }
    // A property: vendor, key, 0, the length of its data padded to four
    // bytes, the data and the padding.
    Bytes& Property(const char* szKey, Bytes data)
    {
        while (data.b.size() % 4 != 0)
            data.U8(0);
        Code("8BIM").Code(szKey).U32(0).U32(static_cast<uint32_t>(data.b.size()));
        b.insert(b.end(), data.b.begin(), data.b.end());
        return *this;
    }
};

// szCodeKey: "wx86" for 32-bit code, "8664" for the 64-bit builds.
inline std::vector<uint8_t> PropertyList(const char* szCodeKey)
{
    Bytes cases;
    for (int i = 0; i < 7; ++i)
        cases.U8(i < 5 ? 1 : 0).U8(i < 5 ? 1 : 0).U8(0x0B).U8(0);
    Bytes out;
    out.U16(1).U32(0).U32(9);
    out.Property("kind", Bytes().Code("8BFM"))
        .Property("name", Bytes().Pascal("Vortane..."))
        .Property("catg", Bytes().Pascal("Velmora"))
        .Property("vers", Bytes().U32(0x00010000))
        .Property(szCodeKey, Bytes().CText("ENTRYPOINT"))
        .Property("mode", Bytes().U8(0x50).U8(0).U8(0).U8(0))
        .Property("hstm", Bytes().U32(0).Code("VC01").Code("null").U16(16000).CText("Velmora Vortane"))
        .Property("enbl", Bytes().CText("in (PSHOP_ImageMode, GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode)"))
        .Property("fici", cases);
    return out.b;
}

inline std::vector<uint8_t> Dictionary()
{
    Bytes out;
    // Version 1.0, language and script 0, one suite.
    out.U16(1).U8(1).U8(0).U16(0).U16(0).U16(1);
    out.Pascal("Velmora").Pascal("Quillon\xB4s Plug-ins").Code("VS01").U16(1).U16(1).U16(1);
    out.Pascal("Vortane").Pascal("no comment").Code("VC01").Code("null");
    out.Code("null").Pascal("").U16(0);       // reply
    out.Code("#ImR").Pascal("").U16(0xB000);  // direct parameter
    out.U16(sizeof(kRows) / sizeof(kRows[0]));
    for (const DictionaryRow& row : kRows)
        out.Pascal(row.strName).Code(row.strKey).Code(row.strType).Pascal(row.strDescription).U16(0);
    out.U16(0).U16(0).U16(0);  // no classes, comparison operators or enumerations
    return out.b;
}

}  // namespace vortaneresources

#endif
