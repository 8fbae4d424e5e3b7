/*
 * Tests pfParameters as a collection: bounds-checked indexing, which parameter types run a
 * callback under ValidateAll, UpdateAllUI, the order of script keys, and RandomizeAll with its
 * undo grouping and draw use. Parameters are stack objects handed to Add by address, and GetAt
 * returns those same addresses, so the collection refers to them. The RandomizeAll fixture places
 * a non-randomizable float among randomizable ones. This lets a test compare the result against a
 * collection without it under the same seed.
 */
#include "ParameterTestSupport.h"
#include "pfUndoBuffer.h"

#include <gtest/gtest.h>

namespace {

TEST(ParameterCollection, GetAtOutsideTheRangeIsNull)
{
    pfParameters empty;
    EXPECT_EQ(empty.GetCount(), 0);
    // On an empty collection, index 0 and a negative index both give null instead of failing.
    EXPECT_EQ(empty.GetAt(0), nullptr);
    EXPECT_EQ(empty.GetAt(-1), nullptr);

    pfParameterBool a;
    pfParameterInt b;
    pfParameters params;
    params.Add(&a);
    params.Add(&b);
    EXPECT_EQ(params.GetCount(), 2);
    EXPECT_EQ(params.GetAt(0), &a);
    EXPECT_EQ(params.GetAt(1), &b);
    // Valid indices run from 0 to GetCount() - 1, so 2 and -1 both fall outside this two-element
    // collection.
    EXPECT_EQ(params.GetAt(2), nullptr);
    EXPECT_EQ(params.GetAt(-1), nullptr);
}

// One parameter of each kind that behaves differently under ValidateAll.
struct MixedParameters {
    pfParameterFloat f;
    pfParameterInt n;
    pfParameterList withEntries;
    pfParameterList noEntries;
    pfParameterBool b;
    pfParameterFloat g;
    pfParameters params;
    CallbackLog log;

    MixedParameters()
    {
        withEntries.AddEntry("x");
        // The order of registration here is the order against which ValidateAll's callback log is
        // checked.
        for (pfParameter* p : std::initializer_list<pfParameter*>{&f, &n, &withEntries, &noEntries, &b, &g}) {
            log.Watch(*p);
            params.Add(p);
        }
    }
};

TEST(ParameterCollection, ValidateAllRunsFloatAndListCallbacksOnceInOrder)
{
    MixedParameters m;
    m.params.ValidateAll();
    // The int, the empty list and the bool log nothing. Each float and the list with an entry log
    // exactly once, in registration order.
    const std::vector<pfParameter*> expected = {&m.f, &m.withEntries, &m.g};
    EXPECT_EQ(m.log.lstCalls, expected);
}

TEST(ParameterCollection, UpdateAllUIRefreshesEveryAttachedBinding)
{
    MixedParameters m;
    CountingBinding first;
    CountingBinding last;
    // The bindings sit on the first and last registered parameters, so a refresh that stopped
    // early or began late would leave one count at 0.
    first.SetParameter(&m.f);
    last.SetParameter(&m.g);
    m.params.UpdateAllUI();
    EXPECT_EQ(first.m_nUpdates, 1);
    EXPECT_EQ(last.m_nUpdates, 1);
}

TEST(ParameterCollection, ScriptKeysFollowRegistrationOrder)
{
    pfParameterPosition pos;
    pos.SetKeys(1, 2);
    pfParameterBool unkeyed;
    pfParameterRGB rgb;
    // A key of 0 marks green as unscripted, and GetScriptKeys omits it.
    rgb.SetKeys(3, 0, 4);
    pfParameterFloat f;
    f.SetKey(5);
    pfParameters params;
    for (pfParameter* p : std::initializer_list<pfParameter*>{&pos, &unkeyed, &rgb, &f})
        params.Add(p);
    // Position gives x then y, the unkeyed bool gives nothing, RGB gives red and blue with its
    // zero green dropped, and the float gives its one key.
    const std::vector<DescriptorKeyID> expected = {1, 2, 3, 4, 5};
    EXPECT_EQ(params.GetScriptKeys(), expected);
}

class RandomizeAllTest : public ::testing::Test {
protected:
    RandomizeAllTest()
    {
        a.SetMax(10.0, false);
        a.SetValue(2.0);
        c.SetMax(100.0, false);
        c.SetValue(60.0);
        skipped.SetMax(100.0, false);
        skipped.SetValue(40.0);
        skipped.SetRandomizable(false);
        pos.SetValue(0.3, 0.6);
        // skipped sits before pos and c. If it consumed a draw, both would get shifted values,
        // which the draw-count test would catch.
        for (pfParameter* p : std::initializer_list<pfParameter*>{&a, &skipped, &pos, &c})
            params.Add(p);
        // Enabled so that RandomizeAll records into the history; the last test turns it off again.
        undo.SetEnabled(true);
    }

    pfParameterFloat a;
    pfParameterFloat skipped;
    pfParameterPosition pos;
    pfParameterFloat c;
    pfParameters params;
    pfUndoBuffer undo;
};

TEST_F(RandomizeAllTest, RecordsOneUndoGroupOfTheRandomizedParameters)
{
    // The third argument is the seed; the draw-count test repeats it with the same value.
    params.RandomizeAll(1.0, &undo, 1);
    EXPECT_NE(a.GetValue(), 2.0);
    EXPECT_NE(c.GetValue(), 60.0);
    EXPECT_EQ(skipped.GetValue(), 40.0);

    // One Undo restores a, pos and c together, so RandomizeAll records all of them in a single
    // group.
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(a.GetValue(), 2.0);
    EXPECT_EQ(pos.GetX(), 0.3);
    EXPECT_EQ(pos.GetY(), 0.6);
    EXPECT_EQ(c.GetValue(), 60.0);
    EXPECT_FALSE(undo.CanUndo()) << "one step restores all three";
}

TEST_F(RandomizeAllTest, SkippedParametersConsumeNoDraw)
{
    params.RandomizeAll(1.0, &undo, 1);
    // The same seed over the three randomizable parameters alone.
    pfParameterFloat a2;
    a2.SetMax(10.0, false);
    a2.SetValue(2.0);
    pfParameterPosition pos2;
    pos2.SetValue(0.3, 0.6);
    pfParameterFloat c2;
    c2.SetMax(100.0, false);
    c2.SetValue(60.0);
    pfParameters alone;
    alone.Add(&a2);
    alone.Add(&pos2);
    alone.Add(&c2);
    // No history is passed here; only the values are compared.
    alone.RandomizeAll(1.0, nullptr, 1);
    // Equal results show skipped drew nothing, because a draw for it would have moved pos and c
    // onto later numbers.
    EXPECT_EQ(a.GetValue(), a2.GetValue());
    EXPECT_EQ(pos.GetX(), pos2.GetX());
    EXPECT_EQ(c.GetValue(), c2.GetValue());
}

TEST_F(RandomizeAllTest, WithTheHistoryDisabledChangesValuesAndLeavesNothingToUndo)
{
    undo.SetEnabled(false);
    // No seed argument is given here; the test checks only that c moved and that nothing was
    // recorded.
    params.RandomizeAll(1.0, &undo);
    EXPECT_NE(c.GetValue(), 60.0);
    EXPECT_FALSE(undo.CanUndo());
}

}  // namespace
