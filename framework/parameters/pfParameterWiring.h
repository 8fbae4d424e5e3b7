// What a plug-in object does with its parameter table beyond the values:
// the members declared from the rows, and the rows applied to those members
// and their bindings (controls, registration, reset, randomize, enabling).
//
// A plug-in declares its members from the table's X-macro list, so that a
// member's class always is its row's kind and a binding's class its row's
// binding (PF_PARAMETER_MEMBER here, PF_BINDING_MEMBER in
// pfParameterUIWin32.h); the address lists in the same order
// (PF_MEMBER_ADDRESS) hand them to pfFilter::RegisterParameters, whose array
// sizes must equal the table's.
#ifndef FRAMEWORK_PFPARAMETERWIRING_H
#define FRAMEWORK_PFPARAMETERWIRING_H

#include "pfParameterTable.h"
#include "pfParameters.h"

#include <cstddef>
#include <list>
#include <tuple>

// The parameter class of each kind, in the enumeration's order.
template <pfParameterKind K>
using pfParameterOf = std::tuple_element_t<static_cast<size_t>(K),
                                           std::tuple<pfParameterPosition, pfParameterBool, pfParameterInt,
                                                      pfParameterFloat, pfParameterRGB, pfParameterList>>;

// For the table's list: the member P<id> of the row's kind, and a member's
// address for the pointer lists.
#define PF_PARAMETER_MEMBER(P, id, row) pfParameterOf<(row).nKind> P##id;
#define PF_MEMBER_ADDRESS(P, id, row) &P##id,

class pfParameterUI;
class pfUndoBuffer;

// The rows and, in the same order, the members they describe. A row
// without a binding has a null binding.
struct pfParameterWiring {
    const pfParameterRow* pRows = nullptr;
    pfParameter* const* apParameters = nullptr;
    pfParameterUI* const* apBindings = nullptr;
    size_t nCount = 0;

    // Gives every binding its row's control ids.
    void SetControlIds() const;
    // pfApplyParameterSpec on every member in table order. A member that is
    // not of its row's type stops the construction: std::logic_error naming
    // the row.
    void ApplySpecs() const;
    // Attaches each binding to its parameter, then appends the bindings to
    // lstUI and the parameters to the collection, in table order.
    void Register(pfParameters& parameters, std::list<pfParameterUI*>& lstUI) const;
    // The reset (pfApplyDefaults).
    void ApplyDefaults(pfUndoBuffer* pUndo) const;
    // Marks the rows that randomizing leaves alone as not randomizable; the
    // randomizing amount's value (0 without such a row).
    double PrepareRandomize() const;
    // Enables the controls of the rows that follow the mask or the colour
    // image, through whatever binding each parameter has now; a list offered
    // only for colour goes back to its first entry for any other image.
    void ApplyEnableRules(bool bMask, bool bColour) const;
    // The first member in the role; null without one.
    pfParameter* Find(pfParameterRole nRole) const;
};

#endif
