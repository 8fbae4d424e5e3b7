// What a panel binding drives, for the tests of a plug-in's bindings.
#ifndef TESTS_BINDINGIDS_H
#define TESTS_BINDINGIDS_H

#include "pfParameterUIWin32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <list>

// The kind of control a binding drives, and its ids: -1 where it has none.
struct BindingIds {
    const char* strKind;
    int32_t nControl, nSecond, nThird, nLabel;
};

inline BindingIds IdsOf(pfParameterUIWin32* pBinding)
{
    BindingIds ids{"?", pBinding->GetControlId(), -1, -1, pBinding->GetLabelId()};
    if (auto* p = dynamic_cast<pfParameterUIPositionWin32*>(pBinding)) {
        ids.strKind = "position";
        ids.nSecond = p->GetSecondControlId();
    } else if (auto* p = dynamic_cast<pfParameterUIFloatWin32*>(pBinding)) {
        ids.strKind = "float";
        ids.nSecond = p->GetSecondControlId();
    } else if (auto* p = dynamic_cast<pfParameterUIIntWin32*>(pBinding)) {
        ids.strKind = "int";
        ids.nSecond = p->GetSecondControlId();
    } else if (auto* p = dynamic_cast<pfParameterUIAngleWin32*>(pBinding)) {
        ids.strKind = "angle";
        ids.nSecond = p->GetSecondControlId();
        ids.nThird = p->GetThirdControlId();
    } else if (dynamic_cast<pfParameterUIListWin32*>(pBinding) != nullptr) {
        ids.strKind = "list";
    } else if (dynamic_cast<pfParameterUIRGBWin32*>(pBinding) != nullptr) {
        ids.strKind = "rgb";
    } else if (dynamic_cast<pfParameterUIBoolWin32*>(pBinding) != nullptr) {
        ids.strKind = "bool";
    }
    return ids;
}

// A parameter and the controls its binding must drive.
struct ExpectedBinding {
    pfParameter* p;
    BindingIds ids;
};

// The panel's bindings are the expected ones, in order, each bound both
// ways to its parameter, and the panel's procedure finds each by any of
// its controls.
template <class BindingList, class ExpectedBindings>
void ExpectBindings(const BindingList& lstUI, const ExpectedBindings& bindings)
{
    ASSERT_EQ(lstUI.size(), std::size(bindings));
    auto it = lstUI.begin();
    for (const ExpectedBinding& b : bindings) {
        auto* pBinding = dynamic_cast<pfParameterUIWin32*>(*it++);
        ASSERT_NE(pBinding, nullptr) << b.p->GetName();
        EXPECT_EQ(pBinding->GetParameter(), b.p) << b.p->GetName();
        EXPECT_EQ(b.p->GetBinding(), pBinding) << b.p->GetName();
        const BindingIds ids = IdsOf(pBinding);
        EXPECT_STREQ(ids.strKind, b.ids.strKind) << b.p->GetName();
        EXPECT_EQ(ids.nControl, b.ids.nControl) << b.p->GetName();
        EXPECT_EQ(ids.nSecond, b.ids.nSecond) << b.p->GetName();
        EXPECT_EQ(ids.nThird, b.ids.nThird) << b.p->GetName();
        EXPECT_EQ(ids.nLabel, b.ids.nLabel) << b.p->GetName();
        for (int32_t nId : {b.ids.nControl, b.ids.nSecond, b.ids.nThird}) {
            if (nId != -1) {
                EXPECT_EQ(FindBindingForControl(nId, lstUI), pBinding) << nId;
            }
        }
    }
}

#endif
