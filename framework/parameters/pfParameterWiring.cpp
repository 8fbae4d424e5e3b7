/*
 * Walks three parallel arrays index by index, so row k describes apParameters[k] and, when not
 * null, apBindings[k]. PrepareRandomize and ApplyEnableRules cast members by their row's role or
 * rule without a check of their own. They rely on each member being of its row's type.
 */
#include "pfParameterWiring.h"

#include "pfParameterUI.h"
#include "pfUndoBuffer.h"

#include <stdexcept>
#include <string>

void pfParameterWiring::SetControlIds() const
{
    for (size_t k = 0; k < nCount; ++k) {
        if (apBindings[k] != nullptr)
            apBindings[k]->SetControlIds(pRows[k].controls);
    }
}

void pfParameterWiring::ApplySpecs() const
{
    for (size_t k = 0; k < nCount; ++k) {
        // A false result stops construction with a message carrying the row index and its name, or
        // an empty name when the row has none.
        if (!pfApplyParameterSpec(*apParameters[k], pRows[k])) {
            throw std::logic_error("parameter table row " + std::to_string(k) + " (\"" +
                                   (pRows[k].strName != nullptr ? pRows[k].strName : "") +
                                   "\") does not match the type of its member");
        }
    }
}

void pfParameterWiring::Register(pfParameters& parameters, std::list<pfParameterUI*>& lstUI) const
{
    // Bindings are attached in a first pass of their own, before any binding is listed or any
    // parameter is registered.
    for (size_t k = 0; k < nCount; ++k) {
        if (apBindings[k] != nullptr)
            apBindings[k]->SetParameter(apParameters[k]);
    }
    for (size_t k = 0; k < nCount; ++k) {
        if (apBindings[k] != nullptr)
            lstUI.push_back(apBindings[k]);
    }
    // Every member is added, whether or not its row has a binding.
    for (size_t k = 0; k < nCount; ++k)
        parameters.Add(apParameters[k]);
}

void pfParameterWiring::ApplyDefaults(pfUndoBuffer* pUndo) const
{
    pfApplyDefaults(apParameters, pRows, nCount, pUndo);
}

double pfParameterWiring::PrepareRandomize() const
{
    double fAmount = 0.0;
    for (size_t k = 0; k < nCount; ++k) {
        // This only ever turns randomizing off; a row with bRandomized set keeps whatever flag it
        // had.
        if (!pRows[k].bRandomized)
            apParameters[k]->SetRandomizable(false);
        // The table check makes the amount a Float.
        if (pRows[k].nRole == pfParameterRole::RandomizeAmount)
            fAmount = static_cast<const pfParameterFloat*>(apParameters[k])->GetValue();
    }
    return fAmount;
}

void pfParameterWiring::ApplyEnableRules(bool bMask, bool bColour) const
{
    for (size_t k = 0; k < nCount; ++k) {
        const pfEnableRule nRule = pRows[k].nEnabled;
        // A list that follows each image: a grey image before must not keep
        // it disabled for a colour image now. The table check makes it a List.
        if (nRule == pfEnableRule::OfferedForColour && !bColour)
            static_cast<pfParameterList*>(apParameters[k])->SetValue(1);
        // The list reset above also happens for a member without a binding; only the enabling
        // needs one.
        pfParameterUI* pBinding = apParameters[k]->GetBinding();
        if (pBinding == nullptr)
            continue;
        // Rows with any other rule keep their current enabled state.
        if (nRule == pfEnableRule::WithMask)
            pBinding->SetEnabled(bMask);
        else if (nRule == pfEnableRule::WithColour || nRule == pfEnableRule::OfferedForColour)
            pBinding->SetEnabled(bColour);
    }
}

pfParameter* pfParameterWiring::Find(pfParameterRole nRole) const
{
    for (size_t k = 0; k < nCount; ++k) {
        if (pRows[k].nRole == nRole)
            return apParameters[k];
    }
    return nullptr;
}
