// A plug-in's parameter table: for each parameter its type, name, value,
// bounds, flags and scripting keys, and for each key the name and
// description that the scripting dictionary lists (or none, for a key that
// is scripted without a dictionary row). The plug-in object applies the
// table to its parameter members (pfApplyParameterSpec, pfApplyDefaults,
// through pfFilter::RegisterParameters), and the resource generator builds
// the dictionary from the same rows (ResourceBytes.h), so keys and
// dictionary cannot drift apart.
//
// The table is plain constexpr data with no dependency on the parameter
// classes, so the generator compiles it alone with the build machine's
// compiler. A table reads like this:
//
//   inline constexpr pfParameterRow kExampleParameters[] = {
//       pfFloatSpec("Radius", 35).Min(0, true).Max(100, false)
//           .Key("RADI", "radius", "radius in pixels")
//           .Controls(IDC_RADIUS_EDIT, IDC_RADIUS_TRACK),
//       pfBoolSpec("Show Extras", false).Transient().Controls(IDC_EXTRAS)
//           .NotRandomized().EnabledWithMask(),
//   };
//
// Each row also says how the plug-in object wires its parameter: the
// binding that shows it on the panel and that binding's control ids (plain
// ints, so the panel header's #defines serve), whether the randomize button
// changes it and when its controls are enabled. pfParameterWiring.h applies
// those parts.
#ifndef FRAMEWORK_PFPARAMETERTABLE_H
#define FRAMEWORK_PFPARAMETERTABLE_H

#include "HostInterface.h"

#include <cstddef>
#include <cstdint>

enum class pfParameterKind : uint8_t { Position, Bool, Int, Float, RGB, List };

// The panel binding that shows a parameter (pfParameterUIWin32.h): one per
// parameter kind, and the dial for a Float that is an angle. None: the
// parameter has no controls.
enum class pfBindingKind : uint8_t { None, Position, Bool, Int, Float, Angle, RGB, List };

// The binding for a parameter of the kind when the row names no other.
constexpr pfBindingKind pfDefaultBinding(pfParameterKind nKind)
{
    switch (nKind) {
    case pfParameterKind::Position:
        return pfBindingKind::Position;
    case pfParameterKind::Bool:
        return pfBindingKind::Bool;
    case pfParameterKind::Int:
        return pfBindingKind::Int;
    case pfParameterKind::Float:
        return pfBindingKind::Float;
    case pfParameterKind::RGB:
        return pfBindingKind::RGB;
    case pfParameterKind::List:
        return pfBindingKind::List;
    }
    return pfBindingKind::None;
}

// When a parameter's controls are enabled: always; only when the host hands
// a selection mask; only for a colour image (pfFilter::IsColourImage); a
// list offered only for a colour image, which any other image sets back to
// its first entry; or by a rule of the plug-in's own code, which the
// framework leaves alone.
enum class pfEnableRule : uint8_t { Always, WithMask, WithColour, OfferedForColour, ByPlugin };

// What the framework itself does with a parameter: nothing more, read its
// value as the randomizing amount, or randomize when it is pressed.
enum class pfParameterRole : uint8_t { Effect, RandomizeAmount, RandomizeButton };

// A binding's controls; -1 is no such control. A position's x and y edits,
// a slider's edit and trackbar, a dial and its degrees edit (the third id),
// a check box, list or swatch alone; the label that is shown and hidden or
// enabled with the binding, where one is.
struct pfControlIds {
    int32_t nControl = -1;
    int32_t nSecond = -1;
    int32_t nThird = -1;
    int32_t nLabel = -1;
};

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
    // The wiring of the plug-in object.
    pfBindingKind nBinding = pfBindingKind::None;
    pfControlIds controls{};
    bool bRandomized = true;
    pfEnableRule nEnabled = pfEnableRule::Always;
    pfParameterRole nRole = pfParameterRole::Effect;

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

    // The binding of the parameter's kind on these controls: a position's
    // x and y edits, a slider's edit and trackbar, or the one control of a
    // check box, list or swatch.
    constexpr pfParameterRow Controls(int32_t nControl, int32_t nSecond = -1) const
    {
        pfParameterRow s = *this;
        s.nBinding = pfDefaultBinding(nKind);
        s.controls.nControl = nControl;
        s.controls.nSecond = nSecond;
        return s;
    }
    // An angle's dial and its degrees edit, without a whole-turns edit.
    constexpr pfParameterRow Dial(int32_t nDial, int32_t nDegrees) const
    {
        pfParameterRow s = *this;
        s.nBinding = pfBindingKind::Angle;
        s.controls.nControl = nDial;
        s.controls.nThird = nDegrees;
        return s;
    }
    // The label that goes with the binding's controls.
    constexpr pfParameterRow Label(int32_t nLabel) const
    {
        pfParameterRow s = *this;
        s.controls.nLabel = nLabel;
        return s;
    }
    // The randomize button leaves the value alone.
    constexpr pfParameterRow NotRandomized() const
    {
        pfParameterRow s = *this;
        s.bRandomized = false;
        return s;
    }
    constexpr pfParameterRow EnabledWithMask() const { return Enabled(pfEnableRule::WithMask); }
    constexpr pfParameterRow EnabledForColour() const { return Enabled(pfEnableRule::WithColour); }
    constexpr pfParameterRow OfferedForColour() const { return Enabled(pfEnableRule::OfferedForColour); }
    constexpr pfParameterRow EnabledByPlugin() const { return Enabled(pfEnableRule::ByPlugin); }
    constexpr pfParameterRow Enabled(pfEnableRule nRule) const
    {
        pfParameterRow s = *this;
        s.nEnabled = nRule;
        return s;
    }
    constexpr pfParameterRow Role(pfParameterRole nNewRole) const
    {
        pfParameterRow s = *this;
        s.nRole = nNewRole;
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
                           nullptr, 0,       true,      true, true, true, pfBindingKind::None, pfControlIds{},
                           true,    pfEnableRule::Always, pfParameterRole::Effect};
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

// Every plug-in's randomizing amount and its button, on the panel's
// controls: dialog state that neither the reset nor the button changes.
constexpr pfParameterRow pfRandomizeAmountSpec(int32_t nEdit, int32_t nTrack)
{
    return pfFloatSpec("Randomize", 0.05)
        .Min(0, true)
        .Max(1, false)
        .Transient()
        .NotReset()
        .Controls(nEdit, nTrack)
        .NotRandomized()
        .Role(pfParameterRole::RandomizeAmount);
}
constexpr pfParameterRow pfRandomizeButtonSpec(int32_t nButton)
{
    return pfBoolSpec("Randomize Button", false)
        .Transient()
        .NoValue()
        .Controls(nButton)
        .NotRandomized()
        .Role(pfParameterRole::RandomizeButton);
}

// The row's binding can show its kind: the parameter's own binding, or a
// dial for a Float; the amount a Float and the button a Bool; only a list
// goes back to its first entry.
constexpr bool pfRowWiringIsValid(const pfParameterRow& row)
{
    const bool bBinding = row.nBinding == pfBindingKind::None || row.nBinding == pfDefaultBinding(row.nKind) ||
                          (row.nBinding == pfBindingKind::Angle && row.nKind == pfParameterKind::Float);
    const bool bRole = row.nRole == pfParameterRole::Effect ||
                       (row.nRole == pfParameterRole::RandomizeAmount && row.nKind == pfParameterKind::Float) ||
                       (row.nRole == pfParameterRole::RandomizeButton && row.nKind == pfParameterKind::Bool);
    const bool bRule = row.nEnabled != pfEnableRule::OfferedForColour || row.nKind == pfParameterKind::List;
    return bBinding && bRole && bRule;
}

// A list's entries name the values first..last of its enumeration, one each
// and in order from 1 (the list's first value).
template <class Enum, size_t N>
constexpr bool pfListCoversEnum(const char* const (&)[N], Enum nFirst, Enum nLast)
{
    return static_cast<long long>(nFirst) == 1 && static_cast<long long>(nLast) == static_cast<long long>(N);
}

// Checks a table at compile time: every key within its type's capacity, no
// key used twice, every row's binding and role fit for its kind.
constexpr bool pfSpecTableIsValid(const pfParameterRow* pSpecs, size_t nCount)
{
    for (size_t i = 0; i < nCount; ++i) {
        if (pSpecs[i].nKeySlots > pSpecs[i].KeyCapacity() || !pfRowWiringIsValid(pSpecs[i]))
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

// A plug-in's table from its X-macro list LIST, whose rows read
// X(P, id, row) and pass P through: the index enumeration
// <Name>ParameterIndex (<Name><id> = 0, 1, ... in row order, then
// <Name>ParameterCount) and the table k<Name>Parameters, checked.
#define PF_TABLE_INDEX(P, id, row) P##id,
#define PF_TABLE_ROW(P, id, row) row,
#define PF_PARAMETER_TABLE(Name, LIST)                                                                     \
    enum Name##ParameterIndex : int { LIST(PF_TABLE_INDEX, Name) Name##ParameterCount };                   \
    inline constexpr pfParameterRow k##Name##Parameters[] = {LIST(PF_TABLE_ROW, Name)};                    \
    static_assert(pfSpecTableIsValid(k##Name##Parameters, Name##ParameterCount),                           \
                  "keys fit their types and are distinct, bindings and roles their kinds")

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
