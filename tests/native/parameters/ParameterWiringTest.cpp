// A plug-in object wired from its table: members declared from the rows,
// bindings on the rows' controls, registration order, the reset, the
// randomize button, the enable rules and a member that does not fit its row.
#include "ParameterTestSupport.h"
#include "pfFilter.h"
#include "pfParameterUIWin32.h"
#include "pfParameterWiring.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The entries line up with enum values 1 to 3. pfListCoversEnum checks at compile time that the
// entry count equals the span of values and that the span starts at 1.
inline constexpr const char* kShapes[] = {"square", "disc", "star"};
enum Shape : int { ShapeSquare = 1, ShapeDisc, ShapeStar };
static_assert(pfListCoversEnum(kShapes, ShapeSquare, ShapeStar), "three entries for three values");
static_assert(!pfListCoversEnum(kShapes, ShapeSquare, ShapeDisc), "an entry without its value");
static_assert(!pfListCoversEnum(kShapes, ShapeDisc, ShapeStar), "values start at 1");

// clang-format off
#define WIRED_PARAMETERS(X, P)                                                                          \
    X(P, Size, pfFloatSpec("Size", 3).Min(0, true).Max(10, false).Controls(501, 502).Label(503))          \
    X(P, Angle, pfFloatSpec("Angle", 90).Min(0, false).Max(360, false).Dial(511, 512).EnabledForColour()) \
    X(P, Shape, pfListSpec("Shape", kShapes, 2).Controls(521).NotRandomized())                            \
    X(P, Spread, pfIntSpec("Spread", 4).Min(0, true).Max(8, true).Controls(531, 532).EnabledWithMask())   \
    X(P, Where, pfPositionSpec("Where", 0.25, 0.75).Controls(541, 542).EnabledByPlugin())                 \
    X(P, Randomize, pfRandomizeAmountSpec(551, 552))                                                      \
    X(P, RandomizeButton, pfRandomizeButtonSpec(561))
// clang-format on

PF_PARAMETER_TABLE(Wired, WIRED_PARAMETERS);

// Rows whose binding or role cannot serve their kind.
inline constexpr pfParameterRow kDialOnAnInt[] = {pfIntSpec("Turns", 0).Dial(1, 2)};
inline constexpr pfParameterRow kListAsAmount[] = {
    pfListSpec("Amount", kShapes, 1).Role(pfParameterRole::RandomizeAmount)};
inline constexpr pfParameterRow kFloatAsButton[] = {pfFloatSpec("Go", 0).Role(pfParameterRole::RandomizeButton)};
// These are static_asserts, so a row whose binding or role does not fit its kind fails the build.
static_assert(!pfSpecTableIsValid(kDialOnAnInt, 1), "a dial shows a Float");
static_assert(!pfSpecTableIsValid(kListAsAmount, 1), "the amount is a Float");
static_assert(!pfSpecTableIsValid(kFloatAsButton, 1), "the button is a Bool");

// What the first values and the step after them found.
struct Observed {
    // Size values seen by OnSize, in call order.
    std::vector<double> lstSizeAtCallback;
    bool bAfterValuesRan = false;
    double fSizeAfterValues = 0.0;
    // This default and the next are the opposite of what the test expects, so the test fails
    // unless AfterValues actually runs and records.
    bool bBoundAfterValues = true;
    size_t nRegisteredAfterValues = 1;
};

class WiredFilter : public pfFilter {
public:
    // Both address arrays come from the same macro as the members, so entry k of each is the
    // member for row k. The Size callback is set before RegisterParameters, so it sees the values
    // the wiring applies. AfterValues runs once the values are set, before bindings attach or
    // parameters register.
    explicit WiredFilter(Observed* pObserved)
        : pfFilter("Wired", 1, 0, 0, "A test."),
          m_apParameters{WIRED_PARAMETERS(PF_MEMBER_ADDRESS, m_param)},
          m_apBindings{WIRED_PARAMETERS(PF_MEMBER_ADDRESS, m_ui)},
          m_pObserved(pObserved)
    {
        m_paramSize.SetChangeCallback(&WiredFilter::OnSize, this);
        RegisterParameters(kWiredParameters, m_apParameters, m_apBindings, &WiredFilter::AfterValues);
    }

    // Process does nothing; these tests only use the wiring and the interface setup.
    int16_t Process(FilterRecord*) override { return 0; }
    const char* GetTitle() const override { return "Wired"; }

    WIRED_PARAMETERS(PF_PARAMETER_MEMBER, m_param)
    WIRED_PARAMETERS(PF_BINDING_MEMBER, m_ui)

private:
    // Reads Size from the member, not from the passed parameter, so it records the value the
    // filter itself holds at each callback.
    static void OnSize(pfParameter*, void* pContext)
    {
        auto* pThis = static_cast<WiredFilter*>(pContext);
        pThis->m_pObserved->lstSizeAtCallback.push_back(pThis->m_paramSize.GetValue());
    }
    // Captures the state at the after-values step: Size's value, whether Size has a binding yet,
    // and how many parameters are registered.
    static void AfterValues(pfFilter* pFilter)
    {
        auto* pThis = static_cast<WiredFilter*>(pFilter);
        Observed& o = *pThis->m_pObserved;
        o.bAfterValuesRan = true;
        o.fSizeAfterValues = pThis->m_paramSize.GetValue();
        o.bBoundAfterValues = pThis->m_paramSize.GetBinding() != nullptr;
        o.nRegisteredAfterValues = static_cast<size_t>(pThis->GetParameters().GetCount());
    }

    // One pointer per row in table order, handed to RegisterParameters along with the bindings.
    pfParameter* const m_apParameters[WiredParameterCount];
    pfParameterUI* const m_apBindings[WiredParameterCount];
    Observed* m_pObserved;
};

// The macros derive each member's type from its row: a Float row with Dial gets the angle binding,
// a plain Float the float binding, and the randomize button a Bool binding.
static_assert(std::is_same_v<decltype(WiredFilter::m_paramAngle), pfParameterFloat>);
static_assert(std::is_same_v<decltype(WiredFilter::m_uiAngle), pfParameterUIAngleWin32>);
static_assert(std::is_same_v<decltype(WiredFilter::m_uiSize), pfParameterUIFloatWin32>);
static_assert(std::is_same_v<decltype(WiredFilter::m_paramSpread), pfParameterInt>);
static_assert(std::is_same_v<decltype(WiredFilter::m_uiSpread), pfParameterUIIntWin32>);
static_assert(std::is_same_v<decltype(WiredFilter::m_uiShape), pfParameterUIListWin32>);
static_assert(std::is_same_v<decltype(WiredFilter::m_uiWhere), pfParameterUIPositionWin32>);
static_assert(std::is_same_v<decltype(WiredFilter::m_uiRandomizeButton), pfParameterUIBoolWin32>);

class ParameterWiringTest : public ::testing::Test {
protected:
    // observed is declared before filter, so it already exists when the filter's constructor
    // writes to it.
    ParameterWiringTest() : filter(&observed) {}

    // The values that a randomize may change.
    std::vector<double> Randomizable() const
    {
        // Shape is left out because its row is NotRandomized, and the amount and the button are
        // not randomizable either.
        return {filter.m_paramSize.GetValue(), filter.m_paramAngle.GetValue(),
                static_cast<double>(filter.m_paramSpread.GetValue()), filter.m_paramWhere.GetX(),
                filter.m_paramWhere.GetY()};
    }

    Observed observed;
    WiredFilter filter;
};

TEST_F(ParameterWiringTest, BindingsTakeTheirRowsControls)
{
    struct Case {
        const pfParameterUIWin32* pBinding;
        int32_t nControl, nSecond, nThird, nLabel;
    };
    // -1 marks an id the row lacks. Controls(a, b) fills the first and second ids, Dial(a, b) the
    // first and third, and Label the label id; the randomize specs fill theirs like Controls.
    const Case cases[] = {
        {&filter.m_uiSize, 501, 502, -1, 503},      {&filter.m_uiAngle, 511, -1, 512, -1},
        {&filter.m_uiShape, 521, -1, -1, -1},       {&filter.m_uiSpread, 531, 532, -1, -1},
        {&filter.m_uiWhere, 541, 542, -1, -1},      {&filter.m_uiRandomize, 551, 552, -1, -1},
        {&filter.m_uiRandomizeButton, 561, -1, -1, -1},
    };
    for (const Case& c : cases) {
        const std::string strName = c.pBinding->GetParameter()->GetName();
        EXPECT_EQ(c.pBinding->GetControlId(), c.nControl) << strName;
        EXPECT_EQ(c.pBinding->GetLabelId(), c.nLabel) << strName;
        const int32_t aOwned[] = {c.nControl, c.nSecond, c.nThird};
        for (int32_t nId : aOwned) {
            // Only real ids are checked, since -1 is never owned, as the check after the loop
            // shows.
            if (nId != -1) {
                EXPECT_TRUE(c.pBinding->OwnsControl(nId)) << strName << " " << nId;
            }
        }
    }
    EXPECT_EQ(filter.m_uiSize.GetSecondControlId(), 502);
    EXPECT_EQ(filter.m_uiAngle.GetSecondControlId(), -1);
    EXPECT_EQ(filter.m_uiAngle.GetThirdControlId(), 512);
    EXPECT_FALSE(filter.m_uiShape.OwnsControl(-1));
}

TEST_F(ParameterWiringTest, RegistersParametersAndBindingsInTableOrder)
{
    // Table order; at each position the registered parameter, the registered binding and both
    // links between them must match.
    const pfParameter* const apExpected[] = {&filter.m_paramSize,   &filter.m_paramAngle,     &filter.m_paramShape,
                                             &filter.m_paramSpread, &filter.m_paramWhere,     &filter.m_paramRandomize,
                                             &filter.m_paramRandomizeButton};
    ASSERT_EQ(filter.GetParameters().GetCount(), WiredParameterCount);
    ASSERT_EQ(filter.GetUI().size(), static_cast<size_t>(WiredParameterCount));
    auto itBinding = filter.GetUI().begin();
    for (int k = 0; k < WiredParameterCount; ++k, ++itBinding) {
        EXPECT_EQ(filter.GetParameters().GetAt(k), apExpected[k]) << k;
        EXPECT_EQ((*itBinding)->GetParameter(), apExpected[k]) << k;
        EXPECT_EQ(apExpected[k]->GetBinding(), *itBinding) << k;
    }
    EXPECT_EQ(filter.m_paramShape.GetName(), "Shape");
    EXPECT_EQ(filter.m_paramShape.GetValue(), 2);
    EXPECT_EQ(filter.m_paramWhere.GetX(), 0.25);
    EXPECT_EQ(filter.m_paramSpread.GetMax(), 8);
}

TEST_F(ParameterWiringTest, CallbacksSetBeforeSeeTheFirstValueAndTheStepAfterRunsBeforeTheBindings)
{
    // The row's value reached the callback set before the wiring; the reset
    // stored the same value again without a change.
    ASSERT_FALSE(observed.lstSizeAtCallback.empty());
    EXPECT_EQ(observed.lstSizeAtCallback.front(), 3.0);
    EXPECT_TRUE(observed.bAfterValuesRan);
    EXPECT_EQ(observed.fSizeAfterValues, 3.0);
    // AfterValues saw no binding and no registered parameter, so binding and registration happen
    // only after it returns.
    EXPECT_FALSE(observed.bBoundAfterValues);
    EXPECT_EQ(observed.nRegisteredAfterValues, 0u);
}

TEST_F(ParameterWiringTest, ResetIsOneUndoStepAndKeepsTheAmount)
{
    filter.GetUndoBuffer().SetEnabled(true);
    filter.m_paramSize.SetValue(7);
    filter.m_paramShape.SetValue(3);
    filter.m_paramWhere.SetValue(0.5, 0.5);
    filter.m_paramRandomize.SetValue(0.5);

    // SetDefaults(true) goes through the enabled undo buffer. The three changed rows return to
    // their defaults, while the randomize amount keeps 0.5 because a reset does not touch it.
    filter.SetDefaults(true);
    EXPECT_EQ(filter.m_paramSize.GetValue(), 3.0);
    EXPECT_EQ(filter.m_paramShape.GetValue(), 2);
    EXPECT_EQ(filter.m_paramWhere.GetY(), 0.75);
    EXPECT_EQ(filter.m_paramRandomize.GetValue(), 0.5);

    // One Undo restores all three rows and leaves nothing more, so the reset is a single undo
    // step.
    EXPECT_TRUE(filter.GetUndoBuffer().Undo());
    EXPECT_EQ(filter.m_paramSize.GetValue(), 7.0);
    EXPECT_EQ(filter.m_paramShape.GetValue(), 3);
    EXPECT_EQ(filter.m_paramWhere.GetX(), 0.5);
    EXPECT_FALSE(filter.GetUndoBuffer().CanUndo());
}

TEST_F(ParameterWiringTest, RandomizeButtonChangesTheRandomizedRowsByTheAmount)
{
    filter.GetUndoBuffer().SetEnabled(true);
    const std::vector<double> before = Randomizable();

    filter.m_paramRandomize.SetValue(0);
    // Setting the button to true runs the randomize; with an amount of 0 no randomizable value
    // moves, yet Undo afterwards still returns true.
    filter.m_paramRandomizeButton.SetValue(true);
    EXPECT_EQ(Randomizable(), before) << "an amount of 0 changes nothing";
    EXPECT_FALSE(filter.m_paramShape.IsRandomizable());
    EXPECT_FALSE(filter.m_paramRandomize.IsRandomizable());
    EXPECT_FALSE(filter.m_paramRandomizeButton.IsRandomizable());
    EXPECT_TRUE(filter.m_paramSize.IsRandomizable());
    EXPECT_TRUE(filter.GetUndoBuffer().Undo());

    filter.m_paramRandomize.SetValue(1);
    // With an amount of 1 at least one randomizable value changes, while Shape and the amount
    // itself keep their values. Undo then brings every value back.
    filter.m_paramRandomizeButton.SetValue(true);
    EXPECT_NE(Randomizable(), before);
    EXPECT_EQ(filter.m_paramShape.GetValue(), 2);
    EXPECT_EQ(filter.m_paramRandomize.GetValue(), 1.0);
    EXPECT_TRUE(filter.GetUndoBuffer().Undo());
    EXPECT_EQ(Randomizable(), before);

    // Without the plug-in as context the callback does nothing.
    WiredFilter::OnRandomizeButton(&filter.m_paramRandomizeButton, nullptr);
    EXPECT_EQ(Randomizable(), before);
}

TEST_F(ParameterWiringTest, ControlsFollowTheMaskAndTheColourImage)
{
    struct Case {
        int16_t nMode;
        int16_t nLayerPlanes;
        bool bMask;
        bool bColour;
    };
    // Spread's row is EnabledWithMask and Angle's is EnabledForColour. RGB with three planes
    // counts as colour, grayscale and Lab do not, and a non-null maskData enables Spread. Size has
    // no rule and stays enabled.
    const Case cases[] = {
        {plugInModeRGBColor, 3, false, true},
        {plugInModeGrayScale, 1, true, false},
        {plugInModeRGBColor, 3, true, true},
        {plugInModeLabColor, 3, false, false},
    };
    // Only the address is used, as a non-null maskData.
    uint8_t mask = 255;
    for (const Case& c : cases) {
        FilterRecord record{};
        record.imageMode = c.nMode;
        record.inLayerPlanes = c.nLayerPlanes;
        record.maskData = c.bMask ? &mask : nullptr;
        filter.InitInterface(&record);
        EXPECT_EQ(filter.m_uiSpread.IsEnabled(), c.bMask) << c.nMode;
        EXPECT_EQ(filter.m_uiAngle.IsEnabled(), c.bColour) << c.nMode;
        EXPECT_TRUE(filter.m_uiSize.IsEnabled()) << c.nMode;
    }
    // The plug-in's own rule: the framework leaves the binding as it is.
    filter.m_uiWhere.SetEnabled(false);
    FilterRecord record{};
    filter.InitInterface(&record);
    EXPECT_FALSE(filter.m_uiWhere.IsEnabled());
    // Without a record nothing changes.
    filter.InitInterface(nullptr);
    // The all-zero record before left both disabled, and a null record keeps them that way.
    EXPECT_FALSE(filter.m_uiSpread.IsEnabled());
    EXPECT_FALSE(filter.m_uiAngle.IsEnabled());
}

TEST(ColourImageTest, NeedsAColourModeAndThreePlanes)
{
    struct Case {
        int16_t nMode;
        int16_t nLayerPlanes;
        int16_t nNonLayerPlanes;
        bool bColour;
    };
    // Colour needs an RGB, RGB48 or multichannel mode with either the layer or the non-layer plane
    // count reaching three. Two plus two is not enough, so the counts are not added; gray, CMYK,
    // Lab and deep multichannel never count.
    const Case cases[] = {
        {plugInModeRGBColor, 3, 0, true},      {plugInModeRGBColor, 0, 3, true},
        {plugInModeRGBColor, 2, 2, false},     {plugInModeRGB48, 4, 0, true},
        {plugInModeMultichannel, 0, 5, true},  {plugInModeMultichannel, 2, 0, false},
        {plugInModeGrayScale, 3, 0, false},    {plugInModeCMYKColor, 4, 0, false},
        {plugInModeLabColor, 3, 0, false},     {plugInModeDeepMultichannel, 3, 0, false},
    };
    for (const Case& c : cases) {
        FilterRecord record{};
        record.imageMode = c.nMode;
        record.inLayerPlanes = c.nLayerPlanes;
        record.inNonLayerPlanes = c.nNonLayerPlanes;
        EXPECT_EQ(pfFilter::IsColourImage(record), c.bColour)
            << c.nMode << " " << c.nLayerPlanes << "/" << c.nNonLayerPlanes;
    }
}

TEST(ParameterWiringMismatchTest, AMemberOfAnotherTypeStopsTheConstructionNamingItsRow)
{
    pfParameterFloat size;
    pfParameterInt angle;  // its row is a Float
    pfParameter* const apParameters[] = {&size, &angle};
    // Only the first two rows are wired, with no bindings.
    const pfParameterWiring wiring{kWiredParameters, apParameters, nullptr, 2};
    try {
        // Angle's row is a Float but its member is an Int, so ApplySpecs throws logic_error naming
        // the 0-based row index and the row name. Row 0 has already been applied to size by then,
        // which is why its name is Size afterwards.
        wiring.ApplySpecs();
        FAIL() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("row 1 (\"Angle\")"), std::string::npos) << e.what();
    }
    EXPECT_EQ(size.GetName(), "Size");
}

}  // namespace
