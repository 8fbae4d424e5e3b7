// The property lists and scripting dictionaries that the deliverables carry,
// written out byte by byte from the host's published layout and each
// plug-in's own texts and rows as its documentation gives them, never from
// the resource generator or the plug-ins' parameter tables, so that the
// generator's output and the built libraries can be checked against them.
#ifndef TESTS_COMMON_PUBLISHEDRESOURCES_H
#define TESTS_COMMON_PUBLISHEDRESOURCES_H

#include "ResourceReader.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace published {

inline std::vector<uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<uint8_t> out(values.size());
    size_t i = 0;
    for (int v : values)
        out[i++] = static_cast<uint8_t>(v);
    return out;
}

inline std::vector<uint8_t> Text(const std::string& str)
{
    return std::vector<uint8_t>(str.begin(), str.end());
}

inline void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// A four-character code as a little-endian word: its characters reversed.
inline std::vector<uint8_t> Code(const std::string& strCode)
{
    return std::vector<uint8_t>(strCode.rbegin(), strCode.rend());
}

inline std::vector<uint8_t> Pascal(const std::string& str)
{
    std::vector<uint8_t> out = {static_cast<uint8_t>(str.size())};
    Append(out, Text(str));
    return out;
}

inline std::vector<uint8_t> CText(const std::string& str)
{
    std::vector<uint8_t> out = Text(str);
    out.push_back(0);
    return out;
}

// A property: vendor, key, id 0, the padded length, the padded data.
inline std::vector<uint8_t> Property(const std::string& strKey, std::vector<uint8_t> data)
{
    while (data.size() % 4 != 0)
        data.push_back(0);
    std::vector<uint8_t> out = Code("8BIM");
    Append(out, Code(strKey));
    Append(out, Bytes({0, 0, 0, 0}));
    const size_t n = data.size();
    Append(out, Bytes({int(n & 0xFF), int((n >> 8) & 0xFF), 0, 0}));
    Append(out, data);
    return out;
}

// The nine properties of deliverable strTitle, whose class code is "VC"
// followed by strDigits; strCodeKey names the code property that holds the
// entry point ("wx86" for 32-bit code, "8664" for 64-bit code).
inline std::vector<uint8_t> PropertyList(const std::string& strTitle, const std::string& strDigits,
                                         const std::string& strCodeKey = "wx86")
{
    std::vector<uint8_t> out = Bytes({1, 0, 0, 0, 0, 0, 9, 0, 0, 0});
    Append(out, Property("kind", Code("8BFM")));
    Append(out, Property("name", Pascal(strTitle + "...")));
    Append(out, Property("catg", Pascal("Velmora")));
    Append(out, Property("vers", Bytes({0, 0, 1, 0})));  // 1.0
    Append(out, Property(strCodeKey, CText("ENTRYPOINT")));
    Append(out, Property("mode", Bytes({0x50, 0, 0, 0})));  // greyscale and RGB
    std::vector<uint8_t> terminology = Bytes({0, 0, 0, 0});
    Append(terminology, Code("VC" + strDigits));
    Append(terminology, Code("null"));
    Append(terminology, Bytes({0x80, 0x3E}));  // dictionary 16000
    Append(terminology, CText("Velmora " + strTitle));
    Append(out, Property("hstm", terminology));
    Append(out, Property("enbl", CText("in (PSHOP_ImageMode, GrayScaleMode, RGBMode, Gray16Mode, RGB48Mode)")));
    // Flat image without and with selection, floating selection, editable
    // transparency without and with selection: straight data in and out;
    // protected transparency without and with selection: cannot filter.
    std::vector<uint8_t> cases;
    for (int i = 0; i < 7; ++i)
        Append(cases, i < 5 ? Bytes({1, 1, 0x0B, 0}) : Bytes({0, 0, 0x0B, 0}));
    Append(out, Property("fici", cases));
    return out;
}

// The code property under which the library of the calling program's width
// carries its entry point.
inline const char* OwnCodeProperty()
{
    return sizeof(void*) == 8 ? "8664" : "wx86";
}

// The dictionary of deliverable strTitle: one suite, one event, the rows.
template <size_t N>
std::vector<uint8_t> Dictionary(const std::string& strTitle, const std::string& strDigits,
                                const DictionaryRow (&rows)[N])
{
    std::vector<uint8_t> out = Bytes({1, 0, 1, 0, 0, 0, 0, 0, 1, 0});  // 1.0, English, Roman, one suite
    Append(out, Pascal("Velmora"));
    Append(out, Pascal("Quillon\xB4s Plug-ins"));  // code page 1252
    Append(out, Code("VS" + strDigits));
    Append(out, Bytes({1, 0, 1, 0, 1, 0}));  // level 1, version 1, one event
    Append(out, Pascal(strTitle));
    Append(out, Pascal("no comment"));
    Append(out, Code("VC" + strDigits));
    Append(out, Code("null"));
    Append(out, Code("null"));  // reply
    Append(out, Pascal(""));
    Append(out, Bytes({0, 0}));
    Append(out, Code("#ImR"));  // direct parameter
    Append(out, Pascal(""));
    Append(out, Bytes({0x00, 0xB0}));
    Append(out, Bytes({int(N), 0}));
    for (const DictionaryRow& row : rows) {
        Append(out, Pascal(row.strName));
        Append(out, Code(row.strKey));
        Append(out, Code(row.strType));
        Append(out, Pascal(row.strDescription));
        Append(out, Bytes({0, 0}));
    }
    Append(out, Bytes({0, 0, 0, 0, 0, 0}));  // no classes, comparison operators, enumerations
    return out;
}

const DictionaryRow kOrbelleRows[] = {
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

// "SEAL" and "SESC" are scripted but have no row.
const DictionaryRow kTessaroRows[] = {
    {"origin x", "ORIX", "doub", "1.0 is rightmost pixel"},
    {"origin y", "ORIY", "doub", "1.0 is lowest pixel"},
    {"Resolution", "RESO", "doub", "cells size"},
    {"aspect", "ASPE", "doub", "aspect x-y"},
    {"orientation", "ORIN", "doub", "rotation"},
    {"plane orientation", "PLOR", "doub", "plane rotation"},
    {"plane axis", "PLAX", "doub", "plane rotation axis"},
    {"antialias", "ANTI", "long", "anitaliasing"},
};

// The outside lists are declared as doubles, while their values travel as
// integers.
const DictionaryRow kTilmeraRows[] = {
    {"origin x", "ORIX", "doub", "1.0 is rightmost pixel"},
    {"origin y", "ORIY", "doub", "1.0 is lowest pixel"},
    {"size", "SIZE", "doub", "size"},
    {"repeat x", "REPX", "doub", "horizontal repeatition"},
    {"repeat y", "REPY", "doub", "vertical repeatition"},
    {"aspect", "ASPE", "doub", "aspect x-y"},
    {"orientation", "ORIN", "doub", "rotation"},
    {"plane orientation", "PLOR", "doub", "plane rotation"},
    {"plane axis", "PLAX", "doub", "plane rotation axis"},
    {"shear orientation", "SHOR", "doub", "shear alignment"},
    {"shear", "SHER", "doub", "shear strength"},
    {"falloff", "FALL", "doub", "falloff strength"},
    {"falloff curve", "FACU", "doub", "falloff curve"},
    {"outside x", "OUTX", "doub", "horizontal outside behaviour"},
    {"outside y", "OUTY", "doub", "vertical outside behaviour"},
    {"outside red", "OUCR", "doub", "outside color"},
    {"outside green", "OUCG", "doub", "outside color"},
    {"outside blue", "OUCB", "doub", "outside color"},
    {"antialias", "ANTI", "long", "anitaliasing"},
};

const DictionaryRow kQuadrillRows[] = {
    {"radius", "RADI", "doub", "blur radius"},
    {"aspect", "ASPE", "doub", "aspect x-y"},
    {"outside x", "OUTX", "doub", "horizontal outside behaviour"},
    {"outside y", "OUTY", "doub", "vertical outside behaviour"},
    {"mode", "MODE", "long", "EffectMode (1 or 2)"},
    {"gamma correction", "GAMA", "bool", "work in linear color space"},
    {"invert x", "INVX", "bool", "invert abberative gradient horizontal"},
    {"invert y", "INVY", "bool", "invert abberative gradient vertical"},
    {"focus", "FOCU", "doub", "in focus value of selection"},
};

const DictionaryRow kVortaneRows[] = {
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

}  // namespace published

#endif
