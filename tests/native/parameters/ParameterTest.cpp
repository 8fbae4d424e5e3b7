/*
 * Exercises the parameter classes one behaviour at a time. It covers setters that store without
 * clamping and refresh only on a change, refusal of non-finite values, Validate's clamping per
 * type, key counting, the binding link, the MirrorIntoRange and pfSaturateToInt32 helpers, and the
 * undo record type of each parameter. A CountingBinding attached to a parameter counts its Update
 * calls, and a CallbackLog counts its change callbacks. Most checks compare those counts before
 * and after one call. The setter checks run one table of cases through a value-parameterized
 * suite, with one instance per parameter type.
 */
#include "ParameterTestSupport.h"
#include "pfUndo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- Setters: store, refresh only on change, callback per type --------------

struct SetterCase {
    const char* strName;
    // Builds a fresh parameter for each run, so no state carries over between instances.
    std::function<std::unique_ptr<pfParameter>()> make;
    // Sets a value different from the initial one, then a third one.
    std::function<bool(pfParameter&)> setNew;
    std::function<bool(pfParameter&)> setOther;
    // Sets the value the parameter holds after setOther.
    std::function<bool(pfParameter&)> setSame;
    // True for the types whose change callback runs on every set call, even when the value does
    // not change.
    bool bCallsCallback;
};

// Unchecked downcast; each case's lambdas only apply it to the parameter that the case's own make
// builds.
template <class T>
T& As(pfParameter& p)
{
    return static_cast<T&>(p);
}

// Four entries make list values 1 to 4 valid; the value is 1-based and starts at 1.
std::unique_ptr<pfParameter> MakeList()
{
    auto p = std::make_unique<pfParameterList>();
    for (const char* s : {"a", "b", "c", "d"})
        p->AddEntry(s);
    return p;
}

// In each case setNew differs from the initial value, setOther differs from setNew, and setSame
// repeats setOther. For Position and RGB only one component changes between calls, so a change in
// any single component must count as a change.
const SetterCase kSetterCases[] = {
    {"Position", [] { return std::make_unique<pfParameterPosition>(); },
     [](pfParameter& p) { return As<pfParameterPosition>(p).SetValue(0.25, 0.0); },
     [](pfParameter& p) { return As<pfParameterPosition>(p).SetValue(0.25, 0.75); },
     [](pfParameter& p) { return As<pfParameterPosition>(p).SetValue(0.25, 0.75); }, false},
    {"Bool", [] { return std::make_unique<pfParameterBool>(); },
     [](pfParameter& p) { return As<pfParameterBool>(p).SetValue(true); },
     [](pfParameter& p) { return As<pfParameterBool>(p).SetValue(false); },
     [](pfParameter& p) { return As<pfParameterBool>(p).SetValue(false); }, true},
    {"Int", [] { return std::make_unique<pfParameterInt>(); },
     [](pfParameter& p) { return As<pfParameterInt>(p).SetValue(7); },
     [](pfParameter& p) { return As<pfParameterInt>(p).SetValue(-3); },
     [](pfParameter& p) { return As<pfParameterInt>(p).SetValue(-3); }, false},
    {"Float", [] { return std::make_unique<pfParameterFloat>(); },
     [](pfParameter& p) { return As<pfParameterFloat>(p).SetValue(5.0); },
     [](pfParameter& p) { return As<pfParameterFloat>(p).SetValue(-2.5); },
     [](pfParameter& p) { return As<pfParameterFloat>(p).SetValue(-2.5); }, true},
    {"RGB", [] { return std::make_unique<pfParameterRGB>(); },
     [](pfParameter& p) { return As<pfParameterRGB>(p).SetValue(1.0, 0.5, 1.0); },
     [](pfParameter& p) { return As<pfParameterRGB>(p).SetValue(1.0, 0.5, 2.0); },
     [](pfParameter& p) { return As<pfParameterRGB>(p).SetValue(1.0, 0.5, 2.0); }, false},
    {"List", MakeList, [](pfParameter& p) { return As<pfParameterList>(p).SetValue(3); },
     [](pfParameter& p) { return As<pfParameterList>(p).SetValue(4); },
     [](pfParameter& p) { return As<pfParameterList>(p).SetValue(4); }, true},
};

class SetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(SetterTest, StoresAndRefreshesOnlyOnChangeAndReturnsTheAffectsImageFlag)
{
    const SetterCase& c = GetParam();
    std::unique_ptr<pfParameter> p = c.make();
    CountingBinding binding;
    binding.SetParameter(p.get());
    CallbackLog log;
    log.Watch(*p);
    // Callback counts rise by this much per set call, changed or not, so after three calls a Bool
    // has 3 and an Int has 0.
    const int nPerCall = c.bCallsCallback ? 1 : 0;

    EXPECT_TRUE(c.setNew(*p));
    EXPECT_EQ(binding.m_nUpdates, 1);
    EXPECT_EQ(log.CountFor(p.get()), nPerCall);

    // With AffectsImage off, the setter returns false even though it still stores the value and
    // refreshes.
    p->SetAffectsImage(false);
    EXPECT_FALSE(c.setOther(*p)) << "a change of a parameter that does not affect the image reports false";
    EXPECT_EQ(binding.m_nUpdates, 2) << "but it is still stored and shown";
    EXPECT_EQ(log.CountFor(p.get()), 2 * nPerCall);

    p->SetAffectsImage(true);
    EXPECT_FALSE(c.setSame(*p));
    EXPECT_EQ(binding.m_nUpdates, 2) << "no refresh without a change";
    EXPECT_EQ(log.CountFor(p.get()), 3 * nPerCall) << "callbacks of Bool, Float and List run on every call";
}

// The name generator gives each instance its type name, such as
// AllTypes/SetterTest.StoresAndRefreshesOnlyOnChangeAndReturnsTheAffectsImageFlag/Float.
INSTANTIATE_TEST_SUITE_P(AllTypes, SetterTest, ::testing::ValuesIn(kSetterCases),
                         [](const ::testing::TestParamInfo<SetterCase>& info) { return info.param.strName; });

TEST(ParameterSetters, NeverClamp)
{
    // Bounds flagged as enforced do not limit SetValue; only Validate applies them, as the
    // Validate tests below show.
    pfParameterInt n;
    n.SetMin(0, true);
    n.SetMax(4, true);
    EXPECT_TRUE(n.SetValue(7));
    EXPECT_EQ(n.GetValue(), 7);

    pfParameterFloat f;
    f.SetMin(0.0, true);
    f.SetMax(1.0, true);
    EXPECT_TRUE(f.SetValue(-3.0));
    EXPECT_EQ(f.GetValue(), -3.0);

    pfParameterRGB c;
    // RGB stores components outside 0..1 as given; Validate is what folds them into range.
    EXPECT_TRUE(c.SetValue(1.5, -0.2, 0.5));
    EXPECT_EQ(c.GetRed(), 1.5);
}

TEST(ParameterSetters, ListIgnoresValuesOutsideItsEntries)
{
    auto p = MakeList();
    auto& list = As<pfParameterList>(*p);
    CountingBinding binding;
    binding.SetParameter(&list);
    CallbackLog log;
    log.Watch(list);
    // 0, negative values, values above the entry count and the int32 maximum are all refused,
    // without a refresh or a callback, and the value stays at its initial 1.
    for (int32_t v : {0, -1, 5, std::numeric_limits<int32_t>::max()}) {
        EXPECT_FALSE(list.SetValue(v)) << v;
        EXPECT_EQ(list.GetValue(), 1);
    }
    EXPECT_EQ(binding.m_nUpdates, 0);
    EXPECT_TRUE(log.lstCalls.empty());

    // GetEntry takes a 0-based index, unlike the 1-based value, and gives an empty string for any
    // index outside 0..3.
    EXPECT_EQ(list.GetEntry(0), "a");
    EXPECT_EQ(list.GetEntry(3), "d");
    EXPECT_EQ(list.GetEntry(4), "");
    EXPECT_EQ(list.GetEntry(-1), "");
    EXPECT_EQ(list.GetEntryCount(), 4);
}

// ---- Non-finite values are refused ---------------------------------------

TEST(NonFiniteValues, AreRefusedBySettersAndTheOldValueKept)
{
    // Each of NaN, +inf and -inf runs against fresh parameters. Position and RGB refuse the whole
    // call when any one component is bad, so the finite components passed with it are not stored
    // either.
    for (double bad : {kNaN, kInf, -kInf}) {
        pfParameterFloat f;
        f.SetValue(2.0);
        CallbackLog log;
        // The watchers attach after the first SetValue, so only the refused call could add to
        // their counts.
        log.Watch(f);
        CountingBinding binding;
        binding.SetParameter(&f);
        EXPECT_FALSE(f.SetValue(bad));
        EXPECT_EQ(f.GetValue(), 2.0);
        EXPECT_EQ(binding.m_nUpdates, 0);
        EXPECT_TRUE(log.lstCalls.empty());

        pfParameterPosition pos;
        pos.SetValue(0.25, 0.5);
        EXPECT_FALSE(pos.SetValue(bad, 0.75));
        EXPECT_FALSE(pos.SetValue(0.75, bad));
        EXPECT_EQ(pos.GetX(), 0.25);
        EXPECT_EQ(pos.GetY(), 0.5);

        pfParameterRGB rgb;
        rgb.SetValue(0.1, 0.2, 0.3);
        EXPECT_FALSE(rgb.SetValue(0.5, 0.5, bad));
        EXPECT_EQ(rgb.GetBlue(), 0.3);
        EXPECT_EQ(rgb.GetRed(), 0.1);
    }
}

TEST(NonFiniteValues, AreRefusedAsFloatBounds)
{
    pfParameterFloat f;
    f.SetMin(-1.0, true);
    f.SetMax(2.0, true);
    // A non-finite bound is ignored entirely: the enforce flag passed with it does not replace the
    // earlier one either.
    f.SetMin(kNaN, false);
    f.SetMax(kInf, false);
    EXPECT_EQ(f.GetMin(), -1.0);
    EXPECT_TRUE(f.ClampsToMin());
    EXPECT_EQ(f.GetMax(), 2.0);
    EXPECT_TRUE(f.ClampsToMax());
}

// ---- Validate ---------------------------------------------------------------

TEST(Validate, IntClampsIntoEnforcedBoundsWithoutCallback)
{
    pfParameterInt n;
    n.SetMin(0, true);
    n.SetMax(4, true);
    CountingBinding binding;
    binding.SetParameter(&n);
    CallbackLog log;
    log.Watch(n);
    // SetValue stores 7 past the enforced maximum. Validate then clamps it to 4 and refreshes
    // once. Neither call runs the Int callback.
    n.SetValue(7);
    const int nBefore = binding.m_nUpdates;
    n.Validate();
    EXPECT_EQ(n.GetValue(), 4);
    EXPECT_EQ(binding.m_nUpdates, nBefore + 1);
    n.Validate();
    EXPECT_EQ(binding.m_nUpdates, nBefore + 1) << "no refresh when nothing changes";
    EXPECT_TRUE(log.lstCalls.empty());
}

TEST(Validate, IntMaximumWinsWhenBelowTheMinimum)
{
    pfParameterInt n;
    n.SetMin(10, true);
    // Both bounds are enforced but contradict each other; the maximum wins, so 0 ends at 5, not
    // 10.
    n.SetMax(5, true);
    n.SetValue(0);
    n.Validate();
    EXPECT_EQ(n.GetValue(), 5);
}

TEST(Validate, FreeBoundsAreKeptAndFloatRunsItsCallbackEveryTime)
{
    struct Case {
        double fValue;
        double fExpected;
    };
    // Float 0..2, only the minimum enforced.
    const Case cases[] = {{-1.0, 0.0}, {5.0, 5.0}, {1.5, 1.5}};
    // -1 is raised to the enforced 0, 5 stays above the free maximum of 2, and 1.5 is already
    // inside. In each case the Float callback runs once during Validate, even when nothing
    // changed.
    for (const Case& c : cases) {
        pfParameterFloat f;
        f.SetMin(0.0, true);
        f.SetMax(2.0, false);
        f.SetValue(c.fValue);
        CallbackLog log;
        log.Watch(f);
        f.Validate();
        EXPECT_EQ(f.GetValue(), c.fExpected) << c.fValue;
        EXPECT_EQ(log.CountFor(&f), 1);
    }
}

TEST(Validate, RGBClampsEachComponentIntoZeroToOne)
{
    pfParameterRGB c;
    // RGB clamps to 0..1 without any bounds set: 1.5 becomes 1, -0.2 becomes 0, and 0.5 stays.
    c.SetValue(1.5, -0.2, 0.5);
    c.Validate();
    EXPECT_EQ(c.GetRed(), 1.0);
    EXPECT_EQ(c.GetGreen(), 0.0);
    EXPECT_EQ(c.GetBlue(), 0.5);
}

TEST(Validate, PositionKeepsValuesOutsideTheImage)
{
    pfParameterPosition p;
    // Position has no such clamp, so coordinates outside 0..1 survive Validate.
    p.SetValue(-0.5, 3.0);
    p.Validate();
    EXPECT_EQ(p.GetX(), -0.5);
    EXPECT_EQ(p.GetY(), 3.0);
}

TEST(Validate, ListClampsIntoItsEntriesAndRunsTheCallbackOnlyWithEntries)
{
    // An empty list keeps its value 1 and runs no callback on Validate, while a list with one
    // entry runs it once.
    pfParameterList empty;
    CallbackLog log;
    log.Watch(empty);
    empty.Validate();
    EXPECT_TRUE(log.lstCalls.empty());
    EXPECT_EQ(empty.GetValue(), 1);

    pfParameterList list;
    list.AddEntry("only");
    log.Watch(list);
    list.Validate();
    EXPECT_EQ(log.CountFor(&list), 1);
}

// ---- Keys -------------------------------------------------------------------

TEST(ScriptKeys, ZeroKeysAreNeitherCountedNorListed)
{
    pfParameterPosition pos;
    // Zero marks an unused key slot. It is not counted, and GetKeys writes only the non-zero keys,
    // packed to the front, so RGB keys 1, 0, 3 come back as 1, 3.
    pos.SetKeys(FourCC('P', 'O', 'S', 'X'), 0);
    ASSERT_EQ(pos.GetKeyCount(), 1);
    DescriptorKeyID keys[3] = {0, 0, 0};
    pos.GetKeys(keys);
    EXPECT_EQ(keys[0], FourCC('P', 'O', 'S', 'X'));
    EXPECT_EQ(keys[1], 0u);

    pfParameterRGB rgb;
    rgb.SetKeys(1, 0, 3);
    ASSERT_EQ(rgb.GetKeyCount(), 2);
    DescriptorKeyID two[2] = {0, 0};
    rgb.GetKeys(two);
    EXPECT_EQ(two[0], 1u);
    EXPECT_EQ(two[1], 3u);

    rgb.SetKeys(7, 8, 9);
    DescriptorKeyID three[3] = {0, 0, 0};
    rgb.GetKeys(three);
    EXPECT_EQ(three[0], 7u);
    EXPECT_EQ(three[1], 8u);
    EXPECT_EQ(three[2], 9u);

    // A Bool starts with no key, and SetKey gives it one.
    pfParameterBool b;
    EXPECT_EQ(b.GetKeyCount(), 0);
    b.SetKey(5);
    EXPECT_EQ(b.GetKeyCount(), 1);
}

// ---- Binding link ------------------------------------------------------------

TEST(Binding, AttachesBothWaysAndRefreshesOnFlagChangesOnly)
{
    pfParameterFloat f;
    CountingBinding binding;
    // A null parameter leaves the binding detached; attaching a real one links both directions.
    binding.SetParameter(nullptr);
    EXPECT_EQ(binding.GetParameter(), nullptr);
    binding.SetParameter(&f);
    EXPECT_EQ(binding.GetParameter(), &f);
    EXPECT_EQ(f.GetBinding(), &binding);

    // A new binding starts visible and enabled. Setting a flag to its current state does not
    // refresh, and each real change refreshes once, giving 2 here.
    EXPECT_TRUE(binding.IsVisible());
    EXPECT_TRUE(binding.IsEnabled());
    binding.SetVisible(true);
    binding.SetEnabled(true);
    EXPECT_EQ(binding.m_nUpdates, 0);
    binding.SetVisible(false);
    binding.SetEnabled(false);
    EXPECT_EQ(binding.m_nUpdates, 2);
    EXPECT_FALSE(binding.IsVisible());
    EXPECT_FALSE(binding.IsEnabled());

    // UpdateUI on the parameter reaches the attached binding's Update, taking the count to 3.
    f.UpdateUI();
    EXPECT_EQ(binding.m_nUpdates, 3);

    // The plain base reads nothing and refreshes nothing.
    pfParameterUI plain;
    plain.SetParameter(&f);
    EXPECT_FALSE(plain.Read());
    plain.Init();
    plain.Update();
}

// ---- MirrorIntoRange and saturation ---------------------------------------

TEST(MirrorIntoRange, FoldsAsATriangleWave)
{
    struct Case {
        double v;
        int32_t n;
        double fExpected;
    };
    // The value folds back and forth over [0, n) like a triangle wave. With n = 1, 1.3 mirrors to
    // 0.7 and 2.3 to 0.3. An exact odd multiple lands 0.0001 below n, so 1.0 gives 0.9999, and an
    // even multiple gives 0. With n = 4 the period is 8, so 13 leaves 5 and mirrors to 3. With n
    // of 0 or less, only the sign is dropped.
    const Case cases[] = {
        {0.5, 1, 0.5},   {1.3, 1, 0.7},       {2.3, 1, 0.3},  {-0.3, 1, 0.3},  {-1.3, 1, 0.7},
        {1.0, 1, 0.9999}, {-1.0, 1, 0.9999}, {2.0, 1, 0.0},  {-2.0, 1, 0.0},  {0.0, 1, 0.0},
        {7.0, 4, 1.0},   {4.0, 4, 3.9999},   {-5.0, 4, 3.0}, {13.0, 4, 3.0},  {12.0, 4, 3.9999},
        // An empty range only folds onto the non-negative side.
        {-0.4, 0, 0.4},  {0.3, 0, 0.3},      {0.0, 0, 0.0},  {-7.0, -3, 7.0},
    };
    for (const Case& c : cases) {
        double v = c.v;
        MirrorIntoRange(v, c.n);
        // A 1e-12 tolerance covers rounding in the fold while still telling 0.9999 from 1.
        EXPECT_NEAR(v, c.fExpected, 1e-12) << c.v << " into " << c.n;
    }
}

TEST(MirrorIntoRange, HugeValuesStayInsideTheRange)
{
    // Values far beyond the int32 range, each folded into several ranges up to the int32 maximum,
    // must all land in [0, n).
    const double values[] = {1e10, -1e10, 4294967296.5, 1e300, -1e300, 9.007199254740993e15};
    const int32_t ranges[] = {1, 3, 360, std::numeric_limits<int32_t>::max()};
    for (double v0 : values) {
        for (int32_t n : ranges) {
            double v = v0;
            MirrorIntoRange(v, n);
            EXPECT_GE(v, 0.0) << v0 << " into " << n;
            EXPECT_LT(v, static_cast<double>(n)) << v0 << " into " << n;
        }
    }
    // Exact even and odd periods far beyond the int32 count of periods.
    double even = 2.0 * 4294967296.0 + 0.25;
    MirrorIntoRange(even, 1);
    EXPECT_EQ(even, 0.25);
    double odd = 4294967297.0 + 0.25;
    MirrorIntoRange(odd, 1);
    EXPECT_EQ(odd, 0.75);
}

TEST(MirrorIntoRange, LeavesNonFiniteValuesForTheSettersToRefuse)
{
    // Infinity and NaN pass through unchanged, which leaves the refusal to the setters.
    double v = kInf;
    MirrorIntoRange(v, 1);
    EXPECT_TRUE(std::isinf(v));
    v = kNaN;
    MirrorIntoRange(v, 1);
    EXPECT_TRUE(std::isnan(v));
}

TEST(SaturateToInt32, TruncatesTowardZeroAndSaturates)
{
    struct Case {
        double v;
        int32_t nExpected;
    };
    // Truncation, not rounding: 2.9 gives 2 and -2.9 gives -2. Values past either int32 limit and
    // both infinities pin to that limit, and NaN gives 0. The minimum is written as -2147483647 -
    // 1 because 2147483648 does not fit in an int literal.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.0, 2147483647},
        {3e9, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-3e9, -2147483647 - 1},
        {kInf, 2147483647},
        {-kInf, -2147483647 - 1},
        {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pfSaturateToInt32(c.v), c.nExpected) << c.v;
}

// ---- Undo records ---------------------------------------------------------------

TEST(CreateUndo, GivesTheRecordOfTheParameterType)
{
    pfParameterPosition pos;
    pfParameterBool b;
    pfParameterInt n;
    pfParameterFloat f;
    pfParameterRGB rgb;
    pfParameterList list;
    // dynamic_cast checks the concrete record class that each type's CreateUndo returns, one class
    // per parameter type.
    EXPECT_NE(dynamic_cast<pfUndoParameterPosition*>(pos.CreateUndo().get()), nullptr);
    EXPECT_NE(dynamic_cast<pfUndoParameterBool*>(b.CreateUndo().get()), nullptr);
    EXPECT_NE(dynamic_cast<pfUndoParameterInt*>(n.CreateUndo().get()), nullptr);
    EXPECT_NE(dynamic_cast<pfUndoParameterFloat*>(f.CreateUndo().get()), nullptr);
    EXPECT_NE(dynamic_cast<pfUndoParameterRGB*>(rgb.CreateUndo().get()), nullptr);
    EXPECT_NE(dynamic_cast<pfUndoParameterList*>(list.CreateUndo().get()), nullptr);
}

}  // namespace
