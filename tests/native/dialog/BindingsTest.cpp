// The Windows bindings as plug-in classes hold them in every build: their
// ids, which controls they own, the lookup by control, and the dial turned
// by an offset. Natively there is no dialog, so nothing is shown or read.
#include "pfParameterUIWin32.h"
#include "pfParameterBool.h"
#include "pfParameterPosition.h"

#include <gtest/gtest.h>

#include <list>

namespace {

TEST(Bindings, ABindingOwnsExactlyItsControlsAndNeverTheUnsetId)
{
    pfParameterUIFloatWin32 slider;
    pfParameterUIAngleWin32 dial;
    pfParameterUIBoolWin32 check;
    // A new binding owns nothing at -1, so an id that was never set can never match a control.
    EXPECT_FALSE(slider.OwnsControl(-1)) << "every id starts unset";
    slider.SetControlId(1013);
    slider.SetSecondControlId(1011);
    slider.SetLabelId(1200);
    dial.SetControlId(1082);
    dial.SetThirdControlId(1078);
    check.SetControlId(1079);

    struct Case {
        pfParameterUIWin32* pBinding;
        int32_t nId;
        bool bOwns;
    };
    // A slider owns its main control and its trackbar (1013, 1011) but not its label (1200). A
    // dial owns its first and third ids. No binding owns -1, and the check box owns nothing that
    // belongs to the slider.
    for (const Case& c : {Case{&slider, 1013, true}, Case{&slider, 1011, true}, Case{&slider, 1200, false},
                          Case{&slider, -1, false}, Case{&dial, 1082, true}, Case{&dial, 1078, true},
                          Case{&dial, -1, false}, Case{&check, 1079, true}, Case{&check, 1013, false}})
        EXPECT_EQ(c.pBinding->OwnsControl(c.nId), c.bOwns) << c.nId;

    // FindBindingForControl returns the first binding in the list that owns the id, or nullptr.
    // GetBindingAt indexes the list by position and returns nullptr for -1 or for 3 in a list of
    // three.
    std::list<pfParameterUI*> lstBindings{&slider, &dial, &check};
    EXPECT_EQ(FindBindingForControl(1011, lstBindings), &slider) << "a trackbar finds its Float binding";
    EXPECT_EQ(FindBindingForControl(1078, lstBindings), &dial);
    EXPECT_EQ(FindBindingForControl(1200, lstBindings), nullptr) << "a label is no binding's control";
    EXPECT_EQ(FindBindingForControl(-1, lstBindings), nullptr);
    EXPECT_EQ(GetBindingAt(lstBindings, 0), &slider);
    EXPECT_EQ(GetBindingAt(lstBindings, 2), &check);
    EXPECT_EQ(GetBindingAt(lstBindings, 3), nullptr);
    EXPECT_EQ(GetBindingAt(lstBindings, -1), nullptr);
}

TEST(Bindings, TheDialTurnsItsParameterAndRefusesTheCentre)
{
    pfParameterFloat angle;
    angle.SetMin(0, false);
    angle.SetMax(360, false);
    pfParameterUIAngleWin32 dial;
    // With no parameter bound, the dial has nothing to turn and reports false.
    EXPECT_FALSE(dial.SetAngleFromOffset(10, 0)) << "no parameter yet";
    dial.SetParameter(&angle);
    // SetParameter links both ways: the parameter then reports the dial as its binding.
    EXPECT_EQ(angle.GetBinding(), &dial);
    // The offset (10, 0) points right, which is 90 degrees clockwise from straight up.
    EXPECT_TRUE(dial.SetAngleFromOffset(10, 0));
    EXPECT_NEAR(angle.GetValue(), 90.0, 1e-6);
    // The offset (0, 0) is the dial's centre and has no direction, so it is refused and the value
    // stays at 90.
    EXPECT_FALSE(dial.SetAngleFromOffset(0, 0));
    EXPECT_NEAR(angle.GetValue(), 90.0, 1e-6);
    // The return value means "the value changed", so turning to the angle already held returns
    // false.
    EXPECT_FALSE(dial.SetAngleFromOffset(10, 0)) << "the same direction changes nothing";

    // A binding of another parameter type turns nothing.
    pfParameterBool flag;
    pfParameterUIAngleWin32 wrong;
    // Only a float parameter can be turned, so a dial bound to a bool reports false.
    wrong.SetParameter(&flag);
    EXPECT_FALSE(wrong.SetAngleFromOffset(10, 0));
}

TEST(Bindings, BindingsStartVisibleAndEnabledAndShareOneImageSize)
{
    pfParameterUIPositionWin32 a;
    pfParameterUIPositionWin32 b;
    EXPECT_TRUE(a.IsVisible());
    EXPECT_TRUE(a.IsEnabled());
    EXPECT_EQ(a.GetDialog(), nullptr);
    // SetImageSize is called on the class, not on an instance, so b reports 800 x 600 although
    // only the class was told.
    pfParameterUIPositionWin32::SetImageSize(800, 600);
    EXPECT_EQ(b.GetImageWidth(), 800);
    EXPECT_EQ(b.GetImageHeight(), 600);
    pfParameterPosition position;
    a.SetParameter(&position);
    a.SetVisible(false);
    a.SetEnabled(false);
    EXPECT_FALSE(a.IsVisible());
    EXPECT_FALSE(a.IsEnabled());
    // Even with a parameter bound, Read fails because there is no dialog to read from.
    EXPECT_FALSE(a.Read()) << "no dialog: nothing is read";
}

}  // namespace
