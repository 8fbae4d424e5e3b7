/*
 * Tests reading and writing parameter values through a host's scripting descriptor, using a fake
 * host that records each put, each key offered and each disposed handle. The fixture registers one
 * keyed parameter of each type plus one without keys, so every read and write path runs.
 * ReadScriptParams returns whether the dialog should be shown. It follows the descriptor's play
 * information, and answers true when the record or its suites cannot be used. The suite-breaking
 * cases share one fixture, so each resets the record, suites and descriptor before breaking one
 * piece.
 */
#include "FakeScriptingHost.h"
#include "ParameterTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace fakescripting;

constexpr DescriptorKeyID kPosX = FourCC('P', 'O', 'S', 'X');
constexpr DescriptorKeyID kPosY = FourCC('P', 'O', 'S', 'Y');
constexpr DescriptorKeyID kFlag = FourCC('F', 'L', 'A', 'G');
constexpr DescriptorKeyID kCount = FourCC('C', 'N', 'T', ' ');
constexpr DescriptorKeyID kSize = FourCC('S', 'I', 'Z', 'E');
constexpr DescriptorKeyID kRed = FourCC('C', 'O', 'L', 'R');
constexpr DescriptorKeyID kBlue = FourCC('C', 'O', 'L', 'B');
constexpr DescriptorKeyID kMode = FourCC('M', 'O', 'D', 'E');

// One parameter of every type, keyed, plus one without keys, behind a fake
// host whose suites are complete. Public, so that the cases of the table
// below can break the suites.
class ScriptingTest : public ::testing::Test, public ScriptingRecord {
public:
    ScriptingTest()
    {
        pos.SetKeys(kPosX, kPosY);
        flag.SetKey(kFlag);
        count.SetKey(kCount);
        // Bounds are enforced so that ValidateAll can later clamp values that a script read set
        // beyond them.
        count.SetMin(0, true);
        count.SetMax(10, true);
        size.SetKey(kSize);
        size.SetMin(0.0, true);
        size.SetMax(100.0, true);
        color.SetKeys(kRed, 0, kBlue);  // green unscripted
        for (const char* s : {"one", "two", "three"})
            mode.AddEntry(s);
        mode.SetKey(kMode);
        // Registration order fixes both the order of the puts and the order of the keys offered to
        // the host.
        for (pfParameter* p : std::initializer_list<pfParameter*>{&pos, &flag, &count, &size, &color, &mode, &unkeyed})
            params.Add(p);
    }

    // Green is always set to 0.5, so a read that touched the unscripted component would show.
    void SetAll(double x, double y, bool b, int32_t n, double f, double r, double blue, int32_t m)
    {
        pos.SetValue(x, y);
        flag.SetValue(b);
        count.SetValue(n);
        size.SetValue(f);
        color.SetValue(r, 0.5, blue);
        mode.SetValue(m);
    }

    pfParameterPosition pos;
    pfParameterBool flag;
    pfParameterInt count;
    pfParameterFloat size;
    pfParameterRGB color;
    pfParameterList mode;
    pfParameterFloat unkeyed;
    pfParameters params;
};

TEST_F(ScriptingTest, WriteThenReadRestoresEveryTypeUnderItsKey)
{
    SetAll(0.25, 0.75, true, 7, 42.5, 0.125, 0.875, 3);
    EXPECT_EQ(params.WriteScriptParams(&record), noErr);

    const std::vector<DescriptorKeyID> keys = {kPosX, kPosY, kFlag, kCount, kSize, kRed, kBlue, kMode};
    // Position and RGB write one float per keyed component, the bool writes a boolean, and the int
    // and the list write integers.
    const std::vector<DescType> types = {typeFloat,   typeFloat, typeBoolean, typeInteger,
                                         typeFloat,   typeFloat, typeFloat,   typeInteger};
    ASSERT_EQ(host.lstPuts.size(), keys.size()) << "nothing under key 0, nothing for the unkeyed parameter";
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(host.lstPuts[i].key, keys[i]) << i;
        EXPECT_EQ(host.lstPuts[i].type, types[i]) << i;
    }
    EXPECT_NE(descriptor.descriptor, nullptr);
    // After writing, recordInfo says not to display the dialog, so a replay runs silently.
    EXPECT_EQ(descriptor.recordInfo, plugInDialogDontDisplay);

    // Every value is overwritten first, so each check below proves the read restored it.
    SetAll(0.0, 0.0, false, 1, 1.0, 1.0, 1.0, 1);
    EXPECT_FALSE(params.ReadScriptParams(&record)) << "replay without the dialog";
    EXPECT_EQ(pos.GetX(), 0.25);
    EXPECT_EQ(pos.GetY(), 0.75);
    EXPECT_TRUE(flag.GetValue());
    EXPECT_EQ(count.GetValue(), 7);
    EXPECT_EQ(size.GetValue(), 42.5);
    EXPECT_EQ(color.GetRed(), 0.125);
    EXPECT_EQ(color.GetGreen(), 0.5) << "the unscripted component stays";
    EXPECT_EQ(color.GetBlue(), 0.875);
    EXPECT_EQ(mode.GetValue(), 3);
    EXPECT_EQ(host.lstOfferedKeys, keys) << "the keys offered to the host, in registration order";
}

TEST_F(ScriptingTest, ReadClosesTheTokenAndDisposesTheDescriptor)
{
    // Even with no items, the read must close its token, dispose the handle and null the field, so
    // no stale handle stays in the descriptor.
    Handle h = host.NewDescriptor({});
    descriptor.descriptor = h;
    params.ReadScriptParams(&record);
    EXPECT_EQ(host.nReadsClosed, 1);
    ASSERT_EQ(host.lstDisposed.size(), 1u);
    EXPECT_EQ(host.lstDisposed[0], h);
    EXPECT_EQ(descriptor.descriptor, nullptr);
}

TEST_F(ScriptingTest, PlayInformationDecidesAboutTheDialog)
{
    struct Case {
        int16_t nPlayInfo;
        bool bGiveToken;
        bool bDialog;
    };
    // Display asks for the dialog, while DontDisplay and Silent do not. Without a read token, the
    // value stays at 1.0 but the dialog still follows the play information.
    const Case cases[] = {
        {plugInDialogDisplay, true, true},      {plugInDialogDontDisplay, true, false},
        {plugInDialogSilent, true, false},      {plugInDialogDisplay, false, true},
        {plugInDialogDontDisplay, false, false},
    };
    for (const Case& c : cases) {
        descriptor.playInfo = c.nPlayInfo;
        descriptor.descriptor = host.NewDescriptor({FloatItem(kSize, 12.0)});
        host.bGiveReadToken = c.bGiveToken;
        size.SetValue(1.0);
        EXPECT_EQ(params.ReadScriptParams(&record), c.bDialog) << c.nPlayInfo;
        EXPECT_EQ(size.GetValue(), c.bGiveToken ? 12.0 : 1.0);
    }
}

TEST_F(ScriptingTest, EmptyDescriptorChangesNothing)
{
    SetAll(0.5, 0.5, false, 2, 3.0, 0.2, 0.4, 2);
    descriptor.descriptor = host.NewDescriptor({});
    descriptor.playInfo = plugInDialogDisplay;
    // An empty descriptor with Display shows the dialog and leaves every value unchanged.
    EXPECT_TRUE(params.ReadScriptParams(&record));
    EXPECT_EQ(count.GetValue(), 2);
    EXPECT_EQ(size.GetValue(), 3.0);
    EXPECT_EQ(mode.GetValue(), 2);
}

TEST_F(ScriptingTest, UnusableItemsLeaveTheirValues)
{
    SetAll(0.5, 0.5, false, 2, 3.0, 0.2, 0.4, 2);
    Item failing = FloatItem(kSize, 50.0);
    // A non-zero status makes the host report failure when this item is read.
    failing.getStatus = -1;
    descriptor.descriptor = host.NewDescriptor({
        failing,
        IntItem(kMode, 0),                                           // list index below 1
        IntItem(kMode, 99),                                          // above the entry count
        FloatItem(FourCC('N', 'O', 'N', 'E'), 1.0),                  // nobody's key
        FloatItem(kPosX, std::numeric_limits<double>::quiet_NaN()),  // not a number
        FloatItem(kRed, std::numeric_limits<double>::infinity()),
        IntItem(kPosY, 3),  // wrong type: the host refuses the float read
    });
    params.ReadScriptParams(&record);
    // No item applies: a failed read, list indices outside 1..3, an unknown key, a NaN, an
    // infinity and a type the host refuses each leave their values.
    EXPECT_EQ(size.GetValue(), 3.0);
    EXPECT_EQ(mode.GetValue(), 2);
    EXPECT_EQ(pos.GetX(), 0.5);
    EXPECT_EQ(pos.GetY(), 0.5);
    EXPECT_EQ(color.GetRed(), 0.2);
}

TEST_F(ScriptingTest, ValuesBeyondEnforcedBoundsAreSetAsReadAndClampedByValidation)
{
    descriptor.descriptor = host.NewDescriptor({FloatItem(kSize, 250.0), IntItem(kCount, -4)});
    params.ReadScriptParams(&record);
    // Reading stores values outside the enforced range unchanged: 250 above the maximum of 100,
    // and -4 below 0.
    EXPECT_EQ(size.GetValue(), 250.0);
    EXPECT_EQ(count.GetValue(), -4);
    params.ValidateAll();
    EXPECT_EQ(size.GetValue(), 100.0);
    // ValidateAll then clamps them to the nearest bound.
    EXPECT_EQ(count.GetValue(), 0);
}

TEST_F(ScriptingTest, ReadingRunsCallbacksLikeTheSetters)
{
    CallbackLog log;
    log.Watch(size);
    log.Watch(count);
    descriptor.descriptor = host.NewDescriptor({FloatItem(kSize, 3.0), IntItem(kCount, 4)});
    params.ReadScriptParams(&record);
    EXPECT_EQ(log.CountFor(&size), 1);
    // The float runs its callback once for the read value and the int never, as with their
    // setters.
    EXPECT_EQ(log.CountFor(&count), 0);
}

TEST_F(ScriptingTest, NoWriteTokenWritesNothing)
{
    host.bGiveWriteToken = false;
    EXPECT_EQ(params.WriteScriptParams(&record), noErr);
    // Without a write token the call still returns noErr, but nothing is put and no descriptor is
    // stored.
    EXPECT_TRUE(host.lstPuts.empty());
    EXPECT_EQ(descriptor.descriptor, nullptr);
}

// Hosts without usable scripting: no descriptor parameters, a read suite one
// procedure short, another version, a missing write suite.
TEST_F(ScriptingTest, UnusableSuitesReadNothingAndWriteNothing)
{
    struct Case {
        const char* strName;
        void (*breakIt)(ScriptingTest&);
    };
    const Case cases[] = {
        {"no descriptor parameters", [](ScriptingTest& t) { t.record.descriptorParameters = nullptr; }},
        {"read suite one short", [](ScriptingTest& t) { t.readProcs.numReadDescriptorProcs = 17; }},
        {"read suite of another version", [](ScriptingTest& t) { t.readProcs.readDescriptorProcsVersion = 1; }},
        {"no write suite", [](ScriptingTest& t) { t.descriptor.writeDescriptorProcs = nullptr; }},
        {"null get-float", [](ScriptingTest& t) { t.readProcs.getFloatProc = nullptr; }},
    };
    for (const Case& c : cases) {
        // The previous case left a piece broken, so the suites, record, descriptor and value are
        // all rebuilt before this case breaks its own.
        ScriptingTest& t = *this;
        t.readProcs = MakeReadProcs();
        t.writeProcs = MakeWriteProcs();
        t.descriptor.writeDescriptorProcs = &t.writeProcs;
        t.record.descriptorParameters = &t.descriptor;
        t.descriptor.playInfo = plugInDialogDontDisplay;
        t.descriptor.descriptor = host.NewDescriptor({FloatItem(kSize, 77.0)});
        size.SetValue(1.0);
        host.lstPuts.clear();
        host.lstOfferedKeys.clear();
        c.breakIt(t);

        // Every broken host falls back to showing the dialog without reading the 77.0 or offering
        // any key.
        EXPECT_TRUE(params.ReadScriptParams(&record)) << c.strName << ": the dialog is shown";
        EXPECT_EQ(size.GetValue(), 1.0) << c.strName;
        EXPECT_TRUE(host.lstOfferedKeys.empty()) << c.strName;
        EXPECT_EQ(params.WriteScriptParams(&record), noErr) << c.strName;
        EXPECT_TRUE(host.lstPuts.empty()) << c.strName;
    }
    // A null record behaves the same way: show the dialog and write nothing without error.
    EXPECT_TRUE(params.ReadScriptParams(nullptr));
    EXPECT_EQ(params.WriteScriptParams(nullptr), noErr);
}

}  // namespace
