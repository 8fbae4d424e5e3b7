/*
 * Tests pfUndoBuffer, a ring of kCapacity slots of undo records grouped by NextGroup, and the
 * per-type records that parameters create with CreateUndo. LoggingRecord logs each Swap and its
 * own destruction. This lets the tests see the order records are swapped in, which slots are
 * reused and when records are freed. One Swap undoes and a second redoes, so the same record
 * serves both directions. When the ring fills, the oldest group is dropped whole, even when it
 * spans every slot.
 */
#include "ParameterTestSupport.h"
#include "pfUndoBuffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A record that logs its swaps and its destruction.
struct RecordLog {
    std::vector<std::string> lstSwaps;
    // Counts destructions, so tests can tell reused slots from records still held.
    int nDestroyed = 0;
};

class LoggingRecord : public pfUndo {
public:
    LoggingRecord(RecordLog* pLog, std::string strName) : m_pLog(pLog), m_strName(std::move(strName)) {}
    ~LoggingRecord() override { ++m_pLog->nDestroyed; }
    void Swap() override { m_pLog->lstSwaps.push_back(m_strName); }

private:
    RecordLog* m_pLog;
    std::string m_strName;
};

class UndoBufferTest : public ::testing::Test {
protected:
    // A default-constructed buffer is disabled and discards pushes, so the fixture enables it.
    UndoBufferTest() { undo.SetEnabled(true); }

    void Push(const std::string& strName) { undo.Push(std::make_unique<LoggingRecord>(&log, strName)); }
    // Undo steps available from the current state.
    int CountUndoSteps()
    {
        int n = 0;
        // Undoing until nothing is left uses up the history, so call this only at the end of a
        // test.
        while (undo.Undo())
            ++n;
        return n;
    }

    RecordLog log;
    pfUndoBuffer undo;
};

TEST_F(UndoBufferTest, FreshHistoryHasNothingToUndoOrRedo)
{
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_FALSE(undo.Undo());
    EXPECT_FALSE(undo.Redo());
}

TEST_F(UndoBufferTest, DisabledHistoryDestroysPushedRecordsAndIgnoresNull)
{
    pfUndoBuffer disabled;
    disabled.Push(std::make_unique<LoggingRecord>(&log, "A"));
    // A disabled buffer destroys a pushed record at once and keeps nothing to undo.
    EXPECT_EQ(log.nDestroyed, 1);
    EXPECT_FALSE(disabled.CanUndo());
    disabled.Push(nullptr);
    // A null push is ignored whether or not the buffer is enabled.
    undo.Push(nullptr);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(UndoBufferTest, StepsWholeGroupsUndoNewestFirstRedoInPushOrder)
{
    Push("A");
    Push("B");
    // A and B form one group and C a second one.
    undo.NextGroup();
    Push("C");
    undo.NextGroup();

    EXPECT_TRUE(undo.Undo());
    EXPECT_EQ(log.lstSwaps, (std::vector<std::string>{"C"}));
    EXPECT_TRUE(undo.Undo());
    // Undo takes the newest group first and swaps its records newest first, giving C, then B, A.
    EXPECT_EQ(log.lstSwaps, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_TRUE(undo.CanRedo());

    log.lstSwaps.clear();
    EXPECT_TRUE(undo.Redo());
    // Redo replays a group in push order, giving A, B, then C.
    EXPECT_EQ(log.lstSwaps, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(undo.Redo());
    EXPECT_EQ(log.lstSwaps, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(undo.CanRedo());
}

TEST_F(UndoBufferTest, PushingAfterUndoDropsTheRedoSteps)
{
    Push("A");
    undo.NextGroup();
    Push("B");
    undo.NextGroup();
    undo.Undo();
    ASSERT_TRUE(undo.CanRedo());
    Push("C");
    undo.NextGroup();
    EXPECT_FALSE(undo.CanRedo());
    // Pushing after an undo drops B's redo step and reuses its slot, destroying B; A is untouched.
    EXPECT_EQ(log.nDestroyed, 1) << "B's slot was reused";
}

TEST_F(UndoBufferTest, FullRingForgetsTheOldestGroup)
{
    // One single-record group more than there are slots.
    for (int i = 0; i < pfUndoBuffer::kCapacity + 1; ++i) {
        Push("g" + std::to_string(i));
        undo.NextGroup();
    }
    log.lstSwaps.clear();
    EXPECT_EQ(CountUndoSteps(), pfUndoBuffer::kCapacity);
    // Undo runs newest to oldest, so the last swap is the oldest group still held, g1.
    EXPECT_EQ(log.lstSwaps.back(), "g1") << "g0 was forgotten";
}

TEST_F(UndoBufferTest, FullRingForgetsAWholeOldestGroupOfThree)
{
    Push("a1");
    Push("a2");
    Push("a3");
    undo.NextGroup();
    for (int i = 0; i < pfUndoBuffer::kCapacity - 3; ++i) {
        Push("g" + std::to_string(i));
        undo.NextGroup();
    }
    Push("new");
    undo.NextGroup();
    log.lstSwaps.clear();
    // Three a slots plus kCapacity − 3 singles fill the ring exactly. Pushing "new" frees the
    // whole a group, leaving kCapacity − 3 + 1 steps.
    EXPECT_EQ(CountUndoSteps(), pfUndoBuffer::kCapacity - 3 + 1);
    for (const std::string& s : log.lstSwaps)
        EXPECT_NE(s.substr(0, 1), "a") << "no part of the oldest group is left";
}

TEST_F(UndoBufferTest, OneGroupFillingTheRingIsForgottenWhole)
{
    for (int i = 0; i < pfUndoBuffer::kCapacity; ++i)
        Push("big");
    undo.NextGroup();
    Push("next");
    undo.NextGroup();
    log.lstSwaps.clear();
    // A single group filling every slot is dropped completely, leaving only "next".
    EXPECT_EQ(CountUndoSteps(), 1);
    EXPECT_EQ(log.lstSwaps, (std::vector<std::string>{"next"}));
}

TEST(UndoBuffer, DestructionDeletesEveryHeldRecordReachableOrNot)
{
    RecordLog log;
    {
        pfUndoBuffer undo;
        undo.SetEnabled(true);
        for (int i = 0; i < pfUndoBuffer::kCapacity + 20; ++i) {
            undo.Push(std::make_unique<LoggingRecord>(&log, "r"));
            undo.NextGroup();
        }
        undo.Undo();
        // Twenty pushes overwrote twenty slots; the undo frees nothing.
        EXPECT_EQ(log.nDestroyed, 20) << "only reused slots are freed while the history lives";
    }
    // The destructor frees every remaining slot, whether reachable by undo or not, for kCapacity +
    // 20 destructions in all.
    EXPECT_EQ(log.nDestroyed, pfUndoBuffer::kCapacity + 20);
}

// ---- The six records with real parameters -------------------------------------

struct RecordCase {
    const char* strName;
    // Builds a parameter holding value A, attaches the binding and the log.
    std::function<std::unique_ptr<pfParameter>()> make;
    std::function<void(pfParameter&)> setB;
    std::function<bool(pfParameter&)> holdsA;
    std::function<bool(pfParameter&)> holdsB;
    // Binding refreshes expected from one Swap of this type.
    int nUpdatesPerSwap;
    // Parameter callbacks expected from one Swap of this type.
    int nCallbacksPerSwap;
};

template <class T>
T& As(pfParameter& p)
{
    // The cast is unchecked; each case's lambdas cast to the type its make built.
    return static_cast<T&>(p);
}

// Position refreshes its binding once and runs no callback. The others refresh twice, and Bool,
// Float and List also run one callback.
const RecordCase kRecordCases[] = {
    {"Position",
     [] {
         auto p = std::make_unique<pfParameterPosition>();
         p->SetValue(0.1, 0.2);
         return std::unique_ptr<pfParameter>(std::move(p));
     },
     [](pfParameter& p) { As<pfParameterPosition>(p).SetValue(0.7, 0.8); },
     [](pfParameter& p) { return As<pfParameterPosition>(p).GetX() == 0.1 && As<pfParameterPosition>(p).GetY() == 0.2; },
     [](pfParameter& p) { return As<pfParameterPosition>(p).GetX() == 0.7 && As<pfParameterPosition>(p).GetY() == 0.8; },
     1, 0},
    {"Bool",
     [] {
         auto p = std::make_unique<pfParameterBool>();
         p->SetValue(true);
         return std::unique_ptr<pfParameter>(std::move(p));
     },
     [](pfParameter& p) { As<pfParameterBool>(p).SetValue(false); },
     [](pfParameter& p) { return As<pfParameterBool>(p).GetValue(); },
     [](pfParameter& p) { return !As<pfParameterBool>(p).GetValue(); }, 2, 1},
    {"Int",
     [] {
         auto p = std::make_unique<pfParameterInt>();
         p->SetValue(3);
         return std::unique_ptr<pfParameter>(std::move(p));
     },
     [](pfParameter& p) { As<pfParameterInt>(p).SetValue(9); },
     [](pfParameter& p) { return As<pfParameterInt>(p).GetValue() == 3; },
     [](pfParameter& p) { return As<pfParameterInt>(p).GetValue() == 9; }, 2, 0},
    {"Float",
     [] {
         auto p = std::make_unique<pfParameterFloat>();
         p->SetValue(1.5);
         return std::unique_ptr<pfParameter>(std::move(p));
     },
     [](pfParameter& p) { As<pfParameterFloat>(p).SetValue(-4.0); },
     [](pfParameter& p) { return As<pfParameterFloat>(p).GetValue() == 1.5; },
     [](pfParameter& p) { return As<pfParameterFloat>(p).GetValue() == -4.0; }, 2, 1},
    {"RGB",
     [] {
         auto p = std::make_unique<pfParameterRGB>();
         p->SetValue(0.1, 0.2, 0.3);
         return std::unique_ptr<pfParameter>(std::move(p));
     },
     [](pfParameter& p) { As<pfParameterRGB>(p).SetValue(0.9, 0.8, 0.7); },
     [](pfParameter& p) { return As<pfParameterRGB>(p).GetRed() == 0.1 && As<pfParameterRGB>(p).GetBlue() == 0.3; },
     [](pfParameter& p) { return As<pfParameterRGB>(p).GetRed() == 0.9 && As<pfParameterRGB>(p).GetBlue() == 0.7; },
     2, 0},
    {"List",
     [] {
         auto p = std::make_unique<pfParameterList>();
         p->AddEntry("a");
         p->AddEntry("b");
         p->AddEntry("c");
         p->SetValue(2);
         return std::unique_ptr<pfParameter>(std::move(p));
     },
     [](pfParameter& p) { As<pfParameterList>(p).SetValue(3); },
     [](pfParameter& p) { return As<pfParameterList>(p).GetValue() == 2; },
     [](pfParameter& p) { return As<pfParameterList>(p).GetValue() == 3; }, 2, 1},
};

class UndoRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(UndoRecordTest, SwapRestoresAndThenRedoes)
{
    const RecordCase& c = GetParam();
    std::unique_ptr<pfParameter> p = c.make();
    // The record is created before setB, so it captures value A.
    std::unique_ptr<pfUndo> record = p->CreateUndo();
    c.setB(*p);
    CountingBinding binding;
    // The binding and the log are attached after setB, so only the Swap's refreshes and callbacks
    // are counted.
    binding.SetParameter(p.get());
    CallbackLog log;
    log.Watch(*p);

    record->Swap();
    EXPECT_TRUE(c.holdsA(*p));
    EXPECT_EQ(binding.m_nUpdates, c.nUpdatesPerSwap);
    EXPECT_EQ(log.CountFor(p.get()), c.nCallbacksPerSwap);

    // A second Swap returns the parameter to B, so one record both undoes and redoes.
    record->Swap();
    EXPECT_TRUE(c.holdsB(*p));
}

// Each instance is named after its strName, such as
// AllTypes/UndoRecordTest.SwapRestoresAndThenRedoes/Float.
INSTANTIATE_TEST_SUITE_P(AllTypes, UndoRecordTest, ::testing::ValuesIn(kRecordCases),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return info.param.strName; });

TEST(UndoRecords, WithoutAParameterDoNothing)
{
    // Records built without a parameter must tolerate Swap; the test passes by not crashing.
    pfUndoParameterFloat f(nullptr);
    f.Swap();
    pfUndoParameterPosition p(nullptr);
    p.Swap();
    pfUndoParameterList l(nullptr);
    l.Swap();
    SUCCEED();
}

}  // namespace
