/*
 * Configures parameters from pfParameterSpec rows and resets them to their default values. A row
 * is applied only to a parameter of its kind, and that check is what makes every static_cast below
 * valid. pfApplyDefaults walks parallel arrays of parameters and rows, recording undo for the
 * parameters it will change before changing any of them.
 */
#include "pfParameterSpec.h"

#include "pfParameters.h"
#include "pfUndoBuffer.h"

namespace {

DescriptorKeyID KeyAt(const pfParameterSpec& spec, int32_t nIndex)
{
    // Slots past nKeySlots give key 0; a position row with one key slot gets 0 as its second key.
    return nIndex < spec.nKeySlots ? spec.aKeys[nIndex].nKey : 0;
}

bool KindMatches(pfParameter& p, pfParameterKind nKind)
{
    switch (nKind) {
    case pfParameterKind::Position:
        return dynamic_cast<pfParameterPosition*>(&p) != nullptr;
    case pfParameterKind::Bool:
        return dynamic_cast<pfParameterBool*>(&p) != nullptr;
    case pfParameterKind::Int:
        return dynamic_cast<pfParameterInt*>(&p) != nullptr;
    case pfParameterKind::Float:
        return dynamic_cast<pfParameterFloat*>(&p) != nullptr;
    case pfParameterKind::RGB:
        return dynamic_cast<pfParameterRGB*>(&p) != nullptr;
    case pfParameterKind::List:
        return dynamic_cast<pfParameterList*>(&p) != nullptr;
    }
    // A kind value outside the enumerators falls through to false.
    return false;
}

// Stores the row's value through the type's setter.
bool StoreValue(pfParameter& p, const pfParameterSpec& spec)
{
    // Position reads afValue[0] and [1], RGB [0] to [2], the others afValue[0] only; a bool is
    // true for any nonzero value, so 0.5 sets it.
    const double* v = spec.afValue;
    switch (spec.nKind) {
    case pfParameterKind::Position:
        return static_cast<pfParameterPosition&>(p).SetValue(v[0], v[1]);
    case pfParameterKind::Bool:
        return static_cast<pfParameterBool&>(p).SetValue(v[0] != 0.0);
    case pfParameterKind::Int:
        return static_cast<pfParameterInt&>(p).SetValue(pfSaturateToInt32(v[0]));
    case pfParameterKind::Float:
        return static_cast<pfParameterFloat&>(p).SetValue(v[0]);
    case pfParameterKind::RGB:
        return static_cast<pfParameterRGB&>(p).SetValue(v[0], v[1], v[2]);
    case pfParameterKind::List:
        return static_cast<pfParameterList&>(p).SetValue(pfSaturateToInt32(v[0]));
    }
    return false;
}

}  // namespace

bool pfApplyParameterSpec(pfParameter& p, const pfParameterSpec& spec)
{
    // A mismatch returns before any change, so the parameter is left as it was.
    if (!KindMatches(p, spec.nKind))
        return false;
    // A null name is passed on as an empty string.
    p.SetName(spec.strName != nullptr ? spec.strName : "");
    // Entries are appended before any value is stored.
    if (spec.nKind == pfParameterKind::List) {
        auto& list = static_cast<pfParameterList&>(p);
        for (int32_t i = 0; i < spec.nEntries; ++i)
            list.AddEntry(spec.lstEntries[i]);
    }
    // The initial value is stored before the limits and keys below are set, and its setter result
    // does not change the return value.
    if (spec.bSetByConstructor)
        StoreValue(p, spec);
    switch (spec.nKind) {
    case pfParameterKind::Position:
        static_cast<pfParameterPosition&>(p).SetKeys(KeyAt(spec, 0), KeyAt(spec, 1));
        break;
    case pfParameterKind::Bool:
        static_cast<pfParameterBool&>(p).SetKey(KeyAt(spec, 0));
        break;
    case pfParameterKind::Int: {
        auto& n = static_cast<pfParameterInt&>(p);
        n.SetMin(pfSaturateToInt32(spec.fMin), spec.bEnforceMin);
        n.SetMax(pfSaturateToInt32(spec.fMax), spec.bEnforceMax);
        n.SetKey(KeyAt(spec, 0));
        break;
    }
    case pfParameterKind::Float: {
        auto& f = static_cast<pfParameterFloat&>(p);
        f.SetMin(spec.fMin, spec.bEnforceMin);
        f.SetMax(spec.fMax, spec.bEnforceMax);
        f.SetKey(KeyAt(spec, 0));
        break;
    }
    case pfParameterKind::RGB:
        static_cast<pfParameterRGB&>(p).SetKeys(KeyAt(spec, 0), KeyAt(spec, 1), KeyAt(spec, 2));
        break;
    case pfParameterKind::List:
        static_cast<pfParameterList&>(p).SetKey(KeyAt(spec, 0));
        break;
    }
    p.SetPersistent(spec.bPersistent);
    p.SetAffectsImage(spec.bAffectsImage);
    return true;
}

bool pfSetParameterDefault(pfParameter& p, const pfParameterSpec& spec)
{
    // False when the row sets no default or the kind differs; otherwise the setter's own result.
    if (!spec.bSetByDefaults || !KindMatches(p, spec.nKind))
        return false;
    return StoreValue(p, spec);
}

void pfApplyDefaults(pfParameter* const* apParameters, const pfParameterSpec* pSpecs, size_t nCount,
                     pfUndoBuffer* pUndo)
{
    // Records are taken before any value changes, so each holds the value the reset replaces;
    // NextGroup then makes the whole reset one undo step.
    if (pUndo != nullptr) {
        for (size_t k = 0; k < nCount; ++k) {
            // Only rows that set a default get a record, the same rows pfSetParameterDefault acts
            // on.
            if (pSpecs[k].bSetByDefaults && apParameters[k] != nullptr)
                pUndo->Push(apParameters[k]->CreateUndo());
        }
        pUndo->NextGroup();
    }
    for (size_t k = 0; k < nCount; ++k) {
        // Null entries are skipped; both arrays must hold nCount items, matched by index.
        if (apParameters[k] != nullptr)
            pfSetParameterDefault(*apParameters[k], pSpecs[k]);
    }
}
