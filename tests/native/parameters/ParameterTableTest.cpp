/*
 * Checks that Orbelle's parameter table, applied row by row to fresh parameters, gives the script
 * keys in dictionary order and the names, defaults, bounds and flags its rows declare, and that
 * its reset forms one undo group. The fixture builds one parameter per row of kOrbelleParameters.
 * It keeps ownership in owned and raw pointers in pointers, both in row order, adds each parameter
 * to a pfParameters, and validates them all once at the end. An OrbelleParameterIndex therefore
 * indexes owned, pointers and params alike. The last two tests check that pfApplyParameterSpec
 * refuses a row of another kind and that spec tables are checked by static_assert.
 */
#include "../../../plugins/orbelle/OrbelleParameters.h"
#include "ParameterTestSupport.h"
#include "pfParameterTable.h"
#include "pfUndoBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Returns a default-constructed parameter of the row's kind, so the row alone decides the class;
// nullptr comes back only for a kind not listed in the switch.
std::unique_ptr<pfParameter> MakeOfKind(pfParameterKind nKind)
{
    switch (nKind) {
    case pfParameterKind::Position:
        return std::make_unique<pfParameterPosition>();
    case pfParameterKind::Bool:
        return std::make_unique<pfParameterBool>();
    case pfParameterKind::Int:
        return std::make_unique<pfParameterInt>();
    case pfParameterKind::Float:
        return std::make_unique<pfParameterFloat>();
    case pfParameterKind::RGB:
        return std::make_unique<pfParameterRGB>();
    case pfParameterKind::List:
        return std::make_unique<pfParameterList>();
    }
    return nullptr;
}

// Orbelle's parameters built from its table, as its constructor builds them.
class OrbelleTableTest : public ::testing::Test {
protected:
    OrbelleTableTest()
    {
        // owned, pointers and params all grow in row order, so a row's index is also its
        // parameter's index in each of them.
        for (const pfParameterRow& row : kOrbelleParameters) {
            owned.push_back(MakeOfKind(row.nKind));
            pointers.push_back(owned.back().get());
            // Streaming the row name makes a failing row identifiable in the test output.
            EXPECT_TRUE(pfApplyParameterSpec(*owned.back(), row)) << row.strName;
            params.Add(owned.back().get());
        }
        params.ValidateAll();
    }

    // Unchecked downcast: the caller must name the class that MakeOfKind built for that row's
    // kind.
    template <class T>
    T& Get(OrbelleParameterIndex n)
    {
        return static_cast<T&>(*owned[static_cast<size_t>(n)]);
    }

    std::vector<std::unique_ptr<pfParameter>> owned;
    std::vector<pfParameter*> pointers;
    pfParameters params;
};

TEST_F(OrbelleTableTest, OffersTheDictionaryKeysInTheDictionaryOrder)
{
    const std::vector<uint8_t> dictionary = pfBuildScriptDictionary(kOrbelleResources);
    const std::vector<DescriptorKeyID> keys = params.GetScriptKeys();
    // The 28 parameters offer 31 keys even though four of them offer none, so several parameters
    // offer more than one key.
    ASSERT_EQ(keys.size(), 31u);
    EXPECT_EQ(pfCountScriptRows(kOrbelleResources), 31);
    EXPECT_EQ(keys.front(), FourCC('P', 'O', 'S', 'X'));
    EXPECT_EQ(keys.back(), FourCC('T', 'R', 'F', 'C'));
    // Every key the parameters offer stands in the dictionary, in order.
    size_t nSearchFrom = 0;
    for (DescriptorKeyID key : keys) {
        // Each key is matched as its four bytes, low byte first, so the dictionary is expected to
        // hold every key in little-endian order.
        const uint8_t le[4] = {uint8_t(key), uint8_t(key >> 8), uint8_t(key >> 16), uint8_t(key >> 24)};
        auto it = std::search(dictionary.begin() + long(nSearchFrom), dictionary.end(), le, le + 4);
        ASSERT_NE(it, dictionary.end()) << std::hex << key;
        // The next search starts just past the previous match, so a key that appears only earlier
        // in the dictionary fails the order check.
        nSearchFrom = size_t(it - dictionary.begin()) + 4;
    }
}

TEST_F(OrbelleTableTest, GivesNamesValuesBoundsAndFlags)
{
    EXPECT_EQ(params.GetCount(), OrbelleParameterCount);
    EXPECT_EQ(OrbelleParameterCount, 28);
    EXPECT_EQ(Get<pfParameterPosition>(OrbellePosition).GetX(), 0.5);
    EXPECT_EQ(Get<pfParameterFloat>(OrbelleRadiusY).GetValue(), 50.0);
    EXPECT_EQ(Get<pfParameterFloat>(OrbelleFesnel).GetName(), "Fesnel");
    EXPECT_EQ(Get<pfParameterBool>(OrbelleRandomizeButton).GetName(), "Randomize Button");

    auto& refraction = Get<pfParameterFloat>(OrbelleRefraction);
    EXPECT_EQ(refraction.GetMin(), -25.0);
    EXPECT_FALSE(refraction.ClampsToMin());
    EXPECT_EQ(refraction.GetMax(), 25.0);
    EXPECT_FALSE(refraction.ClampsToMax());
    auto& curve = Get<pfParameterFloat>(OrbelleTransparencyFresnelCurve);
    EXPECT_TRUE(curve.ClampsToMin());
    EXPECT_TRUE(curve.ClampsToMax());
    auto& antialias = Get<pfParameterInt>(OrbelleAntialias);
    EXPECT_EQ(antialias.GetMax(), 4);
    EXPECT_TRUE(antialias.ClampsToMin());
    EXPECT_FALSE(antialias.ClampsToMax());

    auto& outside = Get<pfParameterList>(OrbelleOutsideMode);
    ASSERT_EQ(outside.GetEntryCount(), 4);
    EXPECT_EQ(outside.GetEntry(0), "outside color");
    EXPECT_EQ(outside.GetEntry(3), "repeat image");
    EXPECT_EQ(outside.GetValue(), 1);

    EXPECT_DOUBLE_EQ(Get<pfParameterFloat>(OrbelleRandomize).GetValue(), 0.05);
    // With 24 of 28 persistent, the four checked below are exactly the non-persistent ones.
    int nPersistent = 0;
    for (pfParameter* p : pointers)
        nPersistent += p->IsPersistent() ? 1 : 0;
    EXPECT_EQ(nPersistent, 24);
    for (OrbelleParameterIndex n : {OrbelleShowBasics, OrbelleShowAdvanced, OrbelleRandomize, OrbelleRandomizeButton}) {
        EXPECT_FALSE(pointers[size_t(n)]->IsPersistent());
        EXPECT_FALSE(pointers[size_t(n)]->AffectsImage());
        EXPECT_EQ(pointers[size_t(n)]->GetKeyCount(), 0);
    }
}

TEST_F(OrbelleTableTest, ResetRecordsOneGroupAndSkipsTheRandomizeAmountAndButton)
{
    pfUndoBuffer undo;
    undo.SetEnabled(true);
    auto& radius = Get<pfParameterFloat>(OrbelleRadiusX);
    auto& amount = Get<pfParameterFloat>(OrbelleRandomize);
    auto& basics = Get<pfParameterBool>(OrbelleShowBasics);
    radius.SetValue(80.0);
    amount.SetValue(0.5);
    basics.SetValue(false);

    CallbackLog log;
    log.Watch(Get<pfParameterBool>(OrbelleRandomizeButton));
    // Applies every row's default through the undo buffer: RadiusX returns to 35 and ShowBasics to
    // true, the randomize amount keeps 0.5, and the button's callback is not fired.
    pfApplyDefaults(pointers.data(), kOrbelleParameters, pointers.size(), &undo);
    EXPECT_EQ(radius.GetValue(), 35.0);
    EXPECT_TRUE(basics.GetValue());
    EXPECT_EQ(amount.GetValue(), 0.5) << "the amount survives a reset";
    EXPECT_TRUE(log.lstCalls.empty()) << "the push button is never set";

    // A single Undo restores both changed values and leaves nothing more to undo, so the whole
    // reset was recorded as one group.
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(radius.GetValue(), 80.0);
    EXPECT_FALSE(basics.GetValue());
    EXPECT_FALSE(undo.CanUndo()) << "one group";
}

TEST(ParameterSpec, ApplyingARowOfAnotherTypeChangesNothing)
{
    pfParameterInt n;
    n.SetName("kept");
    n.SetValue(3);
    // RadiusX is a Float row, so applying it to an Int fails and leaves the name and value
    // untouched; setting that row's default fails the same way.
    EXPECT_FALSE(pfApplyParameterSpec(n, kOrbelleParameters[OrbelleRadiusX]));
    EXPECT_EQ(n.GetName(), "kept");
    EXPECT_EQ(n.GetValue(), 3);
    EXPECT_FALSE(pfSetParameterDefault(n, kOrbelleParameters[OrbelleRadiusX]));
}

TEST(ParameterSpec, ValidatesKeyCountsAndDistinctKeysAtCompileTime)
{
    // These tables are checked in static_assert, so a row with too many keys or a duplicated key
    // stops the build instead of failing at run time.
    constexpr pfParameterRow twoKeysOnAFloat[] = {pfFloatSpec("F", 0).Key("AAAA", "a", "").Key("BBBB", "b", "")};
    static_assert(!pfSpecTableIsValid(twoKeysOnAFloat, 1), "a Float has one key");
    constexpr pfParameterRow sameKeyTwice[] = {pfFloatSpec("F", 0).Key("AAAA", "a", ""),
                                                pfIntSpec("I", 0).Key("AAAA", "a", "")};
    static_assert(!pfSpecTableIsValid(sameKeyTwice, 2), "keys are distinct");
    // NoKey leaves the x slot empty, so the single POSY key is the only key counted and the only
    // one GetKeys writes.
    constexpr pfParameterRow positionWithYOnly[] = {pfPositionSpec("P", 0, 0).NoKey().Key("POSY", "y", "")};
    static_assert(pfSpecTableIsValid(positionWithYOnly, 1), "an unscripted x is fine");
    static_assert(positionWithYOnly[0].KeyCount() == 1, "one key");

    pfParameterPosition p;
    ASSERT_TRUE(pfApplyParameterSpec(p, positionWithYOnly[0]));
    DescriptorKeyID key = 0;
    ASSERT_EQ(p.GetKeyCount(), 1);
    p.GetKeys(&key);
    EXPECT_EQ(key, FourCC('P', 'O', 'S', 'Y'));
}

}  // namespace
