/*
 * Applies rows of a parameter table to live parameter objects: pfApplyParameterSpec sets up a
 * parameter as the plug-in's constructor does, and pfSetParameterDefault and pfApplyDefaults store
 * the table values again on reset. Each entry point first checks the parameter's dynamic type
 * against the row's kind; only after that check do the static casts in StoreValue and in the key
 * and bound setup run. Row values are doubles, converted per kind, with Int and List values
 * saturated to int32.
 */
#include "pfParameterTable.h"

#include "pfParameters.h"
#include "pfUndoBuffer.h"

namespace {

DescriptorKeyID KeyAt(const pfParameterRow& row, int32_t nIndex)
{
    // Slots past nKeySlots read as 0: a Position row with only one Key leaves y unscripted.
    return nIndex < row.nKeySlots ? row.aKeys[nIndex].nKey : 0;
}

bool KindMatches(pfParameter& p, pfParameterKind nKind)
{
    // Kinds outside the enumeration reach the false below, so no cast is attempted on them.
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
    return false;
}

// Stores the row's value through the type's setter.
bool StoreValue(pfParameter& p, const pfParameterRow& row)
{
    const double* v = row.afValue;
    switch (row.nKind) {
    case pfParameterKind::Position:
        return static_cast<pfParameterPosition&>(p).SetValue(v[0], v[1]);
    case pfParameterKind::Bool:
        // Any nonzero component counts as true.
        return static_cast<pfParameterBool&>(p).SetValue(v[0] != 0.0);
    case pfParameterKind::Int:
        // Int's SetValue never clamps, so the row's bounds do not limit this value.
        return static_cast<pfParameterInt&>(p).SetValue(pfSaturateToInt32(v[0]));
    case pfParameterKind::Float:
        return static_cast<pfParameterFloat&>(p).SetValue(v[0]);
    case pfParameterKind::RGB:
        return static_cast<pfParameterRGB&>(p).SetValue(v[0], v[1], v[2]);
    case pfParameterKind::List:
        // List's SetValue ignores an index outside 1..entry count, so the entries must already be
        // added.
        return static_cast<pfParameterList&>(p).SetValue(pfSaturateToInt32(v[0]));
    }
    return false;
}

}  // namespace

bool pfApplyParameterSpec(pfParameter& p, const pfParameterRow& row)
{
    if (!KindMatches(p, row.nKind))
        return false;
    // A null name is stored as an empty string.
    p.SetName(row.strName != nullptr ? row.strName : "");
    if (row.nKind == pfParameterKind::List) {
        // Each call appends the row's entries after any the list already holds; they come before
        // the value so that the index is accepted.
        auto& list = static_cast<pfParameterList&>(p);
        for (int32_t i = 0; i < row.nEntries; ++i)
            list.AddEntry(row.lstEntries[i]);
    }
    if (row.bSetByConstructor)
        StoreValue(p, row);
    switch (row.nKind) {
    case pfParameterKind::Position:
        static_cast<pfParameterPosition&>(p).SetKeys(KeyAt(row, 0), KeyAt(row, 1));
        break;
    case pfParameterKind::Bool:
        static_cast<pfParameterBool&>(p).SetKey(KeyAt(row, 0));
        break;
    case pfParameterKind::Int: {
        auto& n = static_cast<pfParameterInt&>(p);
        // Bounds saturate from double: a maximum of 1e10 becomes the int32 maximum.
        n.SetMin(pfSaturateToInt32(row.fMin), row.bEnforceMin);
        n.SetMax(pfSaturateToInt32(row.fMax), row.bEnforceMax);
        n.SetKey(KeyAt(row, 0));
        break;
    }
    case pfParameterKind::Float: {
        auto& f = static_cast<pfParameterFloat&>(p);
        f.SetMin(row.fMin, row.bEnforceMin);
        f.SetMax(row.fMax, row.bEnforceMax);
        f.SetKey(KeyAt(row, 0));
        break;
    }
    case pfParameterKind::RGB:
        static_cast<pfParameterRGB&>(p).SetKeys(KeyAt(row, 0), KeyAt(row, 1), KeyAt(row, 2));
        break;
    case pfParameterKind::List:
        static_cast<pfParameterList&>(p).SetKey(KeyAt(row, 0));
        break;
    }
    p.SetPersistent(row.bPersistent);
    p.SetAffectsImage(row.bAffectsImage);
    return true;
}

bool pfSetParameterDefault(pfParameter& p, const pfParameterRow& row)
{
    // A row marked NotReset or NoValue, or a parameter of another kind, is left untouched.
    if (!row.bSetByDefaults || !KindMatches(p, row.nKind))
        return false;
    return StoreValue(p, row);
}

void pfApplyDefaults(pfParameter* const* apParameters, const pfParameterRow* pSpecs, size_t nCount,
                     pfUndoBuffer* pUndo)
{
    if (pUndo != nullptr) {
        // Records are pushed before any value changes, so each is made while its parameter still
        // holds its value from before the reset.
        for (size_t k = 0; k < nCount; ++k) {
            if (pSpecs[k].bSetByDefaults && apParameters[k] != nullptr)
                pUndo->Push(apParameters[k]->CreateUndo());
        }
        pUndo->NextGroup();
    }
    for (size_t k = 0; k < nCount; ++k) {
        // Null slots are skipped in both loops; apParameters and pSpecs must both hold nCount
        // items.
        if (apParameters[k] != nullptr)
            pfSetParameterDefault(*apParameters[k], pSpecs[k]);
    }
}
