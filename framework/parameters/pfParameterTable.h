// A plug-in's parameter table: for each parameter its type, name, value,
// bounds, flags and scripting keys, and for each key the name and
// description that the scripting dictionary lists (or none, for a key that
// is scripted without a dictionary row). The plug-in's constructor
// and reset apply the table to its parameter members (pfApplyParameterSpec,
// pfApplyDefaults), and the resource generator builds the dictionary from the
// same rows (ResourceBytes.h), so keys and dictionary cannot drift apart.
//
// The table is plain constexpr data with no dependency on the parameter
// classes, so the generator compiles it alone with the build machine's
// compiler. A table reads like this:
//
//   inline constexpr pfParameterRow kExampleParameters[] = {
//       pfFloatSpec("Radius", 35).Min(0, true).Max(100, false)
//           .Key("RADI", "radius", "radius in pixels"),
//       pfBoolSpec("Show Extras", false).Transient(),
//   };
#ifndef FRAMEWORK_PFPARAMETERTABLE_H
#define FRAMEWORK_PFPARAMETERTABLE_H

#include "HostInterface.h"

#include <cstddef>
#include <cstdint>

enum class pfParameterKind : uint8_t { Position, Bool, Int, Float, RGB, List };

// A four-character code from its text, first character most significant.
constexpr DescriptorKeyID pfFourCC(const char (&strCode)[5])
{
    return FourCC(strCode[0], strCode[1], strCode[2], strCode[3]);
}

// One scripting key of a parameter with its dictionary row. An unlisted key
// is read and written like any other but has no row in the dictionary.
struct pfScriptKeySpec {
    DescriptorKeyID nKey;
    const char* strName;
    const char* strDescription;
    bool bListed = true;
    // The type that the dictionary row declares; 0 declares the type in
    // which the parameter's kind exchanges its value.
    DescType nDeclaredType = 0;
};

// The host's item type of a parameter's keys: floating point for Float,
// Position and RGB, integer for Int and List, boolean for Bool.
constexpr DescType pfScriptItemType(pfParameterKind nKind)
{
    switch (nKind) {
    case pfParameterKind::Bool:
        return typeBoolean;
    case pfParameterKind::Int:
    case pfParameterKind::List:
        return typeInteger;
    default:
        return typeFloat;
    }
}

struct pfParameterRow {
    static constexpr int kMaxKeys = 3;

    pfParameterKind nKind;
    const char* strName;
    // The value: x, y for a position; red, green, blue for a colour; the
    // value in [0] for the others (a List's 1-based index, an Int's number).
    double afValue[3];
    double fMin;
    double fMax;
    bool bEnforceMin;
    bool bEnforceMax;
    // Keys in the parameter's order (x, y; red, green, blue); a key of 0
    // leaves that component unscripted.
    pfScriptKeySpec aKeys[kMaxKeys];
    int32_t nKeySlots;
    const char* const* lstEntries;
    int32_t nEntries;
    bool bPersistent;
    bool bAffectsImage;
    // The constructor stores the value (false for a push button's Bool,
    // whose callback must not run while the object is being built).
    bool bSetByConstructor;
    // The plug-in's reset stores it and records its undo entry.
    bool bSetByDefaults;

    constexpr pfParameterRow Min(double fMinimum, bool bEnforce) const
    {
        pfParameterRow s = *this;
        s.fMin = fMinimum;
        s.bEnforceMin = bEnforce;
        return s;
    }
    constexpr pfParameterRow Max(double fMaximum, bool bEnforce) const
    {
        pfParameterRow s = *this;
        s.fMax = fMaximum;
        s.bEnforceMax = bEnforce;
        return s;
    }
    // The next scripting key, with the name and description of its
    // dictionary row. Keys beyond the type's count are a table error.
    constexpr pfParameterRow Key(const char (&strCode)[5], const char* strRowName,
                                  const char* strDescription) const
    {
        pfParameterRow s = *this;
        if (s.nKeySlots < kMaxKeys) {
            s.aKeys[s.nKeySlots] = pfScriptKeySpec{pfFourCC(strCode), strRowName, strDescription};
            ++s.nKeySlots;
        }
        return s;
    }
    // The next scripting key, read and written like any other but without a
    // row in the dictionary.
    constexpr pfParameterRow UnlistedKey(const char (&strCode)[5]) const
    {
        pfParameterRow s = *this;
        if (s.nKeySlots < kMaxKeys) {
            s.aKeys[s.nKeySlots] = pfScriptKeySpec{pfFourCC(strCode), nullptr, nullptr, false};
            ++s.nKeySlots;
        }
        return s;
    }
    // The last key's dictionary row declares nType rather than the type in
    // which the value travels (a list declared as a double, for example);
    // the value itself still travels in its kind's type.
    constexpr pfParameterRow DeclaredAs(DescType nType) const
    {
        pfParameterRow s = *this;
        if (s.nKeySlots > 0)
            s.aKeys[s.nKeySlots - 1].nDeclaredType = nType;
        return s;
    }
    // An unscripted component before the next key (a position scripted only
    // in y, for example).
    constexpr pfParameterRow NoKey() const
    {
        pfParameterRow s = *this;
        if (s.nKeySlots < kMaxKeys)
            ++s.nKeySlots;
        return s;
    }
    // Dialog state: neither persistent (presets, registry) nor affecting
    // the image (no undo entry, no new preview).
    constexpr pfParameterRow Transient() const
    {
        pfParameterRow s = *this;
        s.bPersistent = false;
        s.bAffectsImage = false;
        return s;
    }
    // Set by the constructor only; a reset keeps the value.
    constexpr pfParameterRow NotReset() const
    {
        pfParameterRow s = *this;
        s.bSetByDefaults = false;
        return s;
    }
    // Never set from the table: the value stays the class's initial one.
    constexpr pfParameterRow NoValue() const
    {
        pfParameterRow s = *this;
        s.bSetByConstructor = false;
        s.bSetByDefaults = false;
        return s;
    }

    constexpr int32_t KeyCount() const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < nKeySlots; ++i)
            n += aKeys[i].nKey != 0 ? 1 : 0;
        return n;
    }
    // The keys that have a row in the dictionary.
    constexpr int32_t ListedKeyCount() const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < nKeySlots; ++i)
            n += aKeys[i].nKey != 0 && aKeys[i].bListed ? 1 : 0;
        return n;
    }
    // The largest number of keys a parameter of this kind can carry.
    constexpr int32_t KeyCapacity() const
    {
        return nKind == pfParameterKind::RGB ? 3 : nKind == pfParameterKind::Position ? 2 : 1;
    }
};

namespace pfSpecDetail {

constexpr pfParameterRow Make(pfParameterKind nKind, const char* strName, double a, double b, double c, double fMin,
                               double fMax)
{
    const pfScriptKeySpec none{0, nullptr, nullptr};
    return pfParameterRow{nKind,   strName, {a, b, c}, fMin, fMax, false, false, {none, none, none}, 0,
                           nullptr, 0,       true,      true, true, true};
}

}  // namespace pfSpecDetail

// The bounds default to the classes' own (0 and 1, free).
constexpr pfParameterRow pfPositionSpec(const char* strName, double fX, double fY)
{
    return pfSpecDetail::Make(pfParameterKind::Position, strName, fX, fY, 0.0, 0.0, 1.0);
}
constexpr pfParameterRow pfBoolSpec(const char* strName, bool bValue)
{
    return pfSpecDetail::Make(pfParameterKind::Bool, strName, bValue ? 1.0 : 0.0, 0.0, 0.0, 0.0, 1.0);
}
constexpr pfParameterRow pfIntSpec(const char* strName, int32_t nValue)
{
    return pfSpecDetail::Make(pfParameterKind::Int, strName, nValue, 0.0, 0.0, 0.0, 1.0);
}
constexpr pfParameterRow pfFloatSpec(const char* strName, double fValue)
{
    return pfSpecDetail::Make(pfParameterKind::Float, strName, fValue, 0.0, 0.0, 0.0, 1.0);
}
constexpr pfParameterRow pfRGBSpec(const char* strName, double fRed, double fGreen, double fBlue)
{
    return pfSpecDetail::Make(pfParameterKind::RGB, strName, fRed, fGreen, fBlue, 0.0, 1.0);
}
// The entries in display order; nValue is 1-based.
template <size_t N>
constexpr pfParameterRow pfListSpec(const char* strName, const char* const (&lstEntries)[N], int32_t nValue)
{
    pfParameterRow s = pfSpecDetail::Make(pfParameterKind::List, strName, nValue, 0.0, 0.0, 0.0, 1.0);
    s.lstEntries = lstEntries;
    s.nEntries = static_cast<int32_t>(N);
    return s;
}

// Checks a table at compile time: every key within its type's capacity and
// no key used twice.
constexpr bool pfSpecTableIsValid(const pfParameterRow* pSpecs, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i) {
        if (pSpecs[i].nKeySlots > pSpecs[i].KeyCapacity())
            return false;
        for (int32_t a = 0; a < pSpecs[i].nKeySlots; ++a) {
            const DescriptorKeyID key = pSpecs[i].aKeys[a].nKey;
            if (key == 0)
                continue;
            for (size_t j = i; j < nCount; ++j) {
                for (int32_t b = (j == i ? a + 1 : 0); b < pSpecs[j].nKeySlots; ++b) {
                    if (pSpecs[j].aKeys[b].nKey == key)
                        return false;
                }
            }
        }
    }
    return true;
}

class pfParameter;
class pfUndoBuffer;

// Gives p its name, entries, value (unless the row says NoValue), bounds
// with their enforce flags, keys and flags, in that order, as a plug-in's
// constructor does. False, and nothing done, when p is not of the row's type.
bool pfApplyParameterSpec(pfParameter& p, const pfParameterRow& row);
// Sets p to the row's value through its setter (refresh and callback as the
// setter does); the setter's result. False without a change when the row is
// not reset or p is not of its type.
bool pfSetParameterDefault(pfParameter& p, const pfParameterRow& row);
// A plug-in's reset: when pUndo is not null, the undo record of every
// parameter that the reset sets is pushed first and the group closed; then
// each is set to its default, in table order. apParameters[k] belongs to
// pSpecs[k].
void pfApplyDefaults(pfParameter* const* apParameters, const pfParameterRow* pSpecs, size_t nCount,
                     pfUndoBuffer* pUndo);

#endif
