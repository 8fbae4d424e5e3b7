// What every plug-in object does alike, checked once over the five traits
// rows: construction (registration order, keys, flags, list entries,
// defaults), the bounds that validation enforces, reset with and without
// undo, the randomize button, the mode's controls, record and replay, the
// panel's bindings and the framework's ids, and the controls that the image
// and the selection enable. What is an
// effect's own stays in its plug-in's folder.
#include "FakeScriptingHost.h"
#include "PluginTraits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace plugintraits;

namespace {

// A parameter's values, whatever its kind: a position's x and y, a colour's
// red, green and blue, else the one value.
std::vector<double> ValuesOf(pfParameter* p)
{
    if (auto* f = dynamic_cast<pfParameterFloat*>(p))
        return {f->GetValue()};
    if (auto* n = dynamic_cast<pfParameterInt*>(p))
        return {double(n->GetValue())};
    if (auto* b = dynamic_cast<pfParameterBool*>(p))
        return {b->GetValue() ? 1.0 : 0.0};
    if (auto* l = dynamic_cast<pfParameterList*>(p))
        return {double(l->GetValue())};
    if (auto* o = dynamic_cast<pfParameterPosition*>(p))
        return {o->GetX(), o->GetY()};
    if (auto* c = dynamic_cast<pfParameterRGB*>(p))
        return {c->GetRed(), c->GetGreen(), c->GetBlue()};
    ADD_FAILURE() << p->GetName() << " is of no known kind";
    return {};
}

// The persistent parameters' values by name, in registration order.
typedef std::vector<std::pair<std::string, std::vector<double>>> State;

State StateOf(pfFilter& plugin)
{
    State state;
    pfParameters& parameters = plugin.GetParameters();
    for (int32_t i = 0; i < parameters.GetCount(); ++i)
        if (parameters.GetAt(i)->IsPersistent())
            state.emplace_back(parameters.GetAt(i)->GetName(), ValuesOf(parameters.GetAt(i)));
    return state;
}

std::vector<std::string> Split(const char* sz, char chSeparator)
{
    std::vector<std::string> lstParts;
    std::stringstream stream(sz);
    for (std::string strPart; std::getline(stream, strPart, chSeparator);)
        if (!strPart.empty())
            lstParts.push_back(strPart);
    return lstParts;
}

std::vector<DescriptorKeyID> KeysOf(const ParameterRow& row)
{
    std::vector<DescriptorKeyID> lstKeys;
    for (const std::string& strKey : Split(row.szKeys, ' '))
        lstKeys.push_back(FourCC(strKey[0], strKey[1], strKey[2], strKey[3]));
    return lstKeys;
}

std::vector<DescriptorKeyID> KeysOf(pfParameter* p)
{
    std::vector<DescriptorKeyID> lstKeys(p->GetKeyCount());
    p->GetKeys(lstKeys.data());
    return lstKeys;
}

// Moves every persistent value away from where it is, within its range
// where it has one: a state that a reset or an undo must visibly undo.
void ChangeEveryValue(pfFilter& plugin)
{
    auto away = [](double v, double fMin, double fMax) {
        const double fStep = fMax > fMin ? 0.25 * (fMax - fMin) : 1.0;
        return v + fStep <= fMax ? v + fStep : v - fStep;
    };
    pfParameters& parameters = plugin.GetParameters();
    for (int32_t i = 0; i < parameters.GetCount(); ++i) {
        pfParameter* p = parameters.GetAt(i);
        if (!p->IsPersistent())
            continue;
        if (auto* f = dynamic_cast<pfParameterFloat*>(p))
            f->SetValue(away(f->GetValue(), f->GetMin(), f->GetMax()));
        else if (auto* n = dynamic_cast<pfParameterInt*>(p))
            n->SetValue(n->GetValue() + 1 <= n->GetMax() ? n->GetValue() + 1 : n->GetValue() - 1);
        else if (auto* b = dynamic_cast<pfParameterBool*>(p))
            b->SetValue(!b->GetValue());
        else if (auto* l = dynamic_cast<pfParameterList*>(p))
            l->SetValue(l->GetValue() % l->GetEntryCount() + 1);
        else if (auto* o = dynamic_cast<pfParameterPosition*>(p))
            o->SetValue(away(o->GetX(), 0.0, 1.0), away(o->GetY(), 0.0, 1.0));
        else if (auto* c = dynamic_cast<pfParameterRGB*>(p))
            c->SetValue(away(c->GetRed(), 0.0, 1.0), away(c->GetGreen(), 0.0, 1.0), away(c->GetBlue(), 0.0, 1.0));
    }
}

pfParameter* FindIn(pfFilter& plugin, const std::string& strName)
{
    pfParameters& parameters = plugin.GetParameters();
    for (int32_t i = 0; i < parameters.GetCount(); ++i)
        if (parameters.GetAt(i)->GetName() == strName)
            return parameters.GetAt(i);
    ADD_FAILURE() << plugin.GetTitle() << " has no parameter " << strName;
    return nullptr;
}

template <class Traits>
class PluginShared : public ::testing::Test {
protected:
    typedef typename Traits::Plugin Plugin;

    PluginShared() : m_pPlugin(std::make_unique<Plugin>(Traits::kHostTitle, 1, 1, 0, Traits::kAbout)) {}

    Plugin& ThePlugin() { return *m_pPlugin; }

    pfParameter* Find(const std::string& strName) { return FindIn(*m_pPlugin, strName); }
    pfParameterFloat& Amount() { return dynamic_cast<pfParameterFloat&>(*Find("Randomize")); }
    pfParameterBool& Button() { return dynamic_cast<pfParameterBool&>(*Find("Randomize Button")); }

    // With the undo history on, every persistent value moved and the
    // randomize amount set: the state a test starts from.
    State ChangeEverything(double fAmount)
    {
        m_pPlugin->GetUndoBuffer().SetEnabled(true);
        ChangeEveryValue(*m_pPlugin);
        Amount().SetValue(fAmount);
        return StateOf(*m_pPlugin);
    }

    // A press of the randomize push button: its binding reads the button,
    // which is never checked, and the setter runs the callback every time.
    void PressRandomize() { Button().SetValue(false); }

    // Whether the controls that only the second mode uses are enabled, and
    // the mode is the second: the two agree.
    void ExpectSecondModeControls(const char* szWhen)
    {
        if (Traits::kModeName == nullptr)
            return;
        const bool bSecond = dynamic_cast<pfParameterList&>(*Find(Traits::kModeName)).GetValue() == 2;
        for (const ParameterRow& row : Traits::kRows) {
            if (row.nEnabled == kColourAndSecondMode) {
                EXPECT_EQ(Find(row.szName)->GetBinding()->IsEnabled(), bSecond) << szWhen << ": " << row.szName;
            }
        }
    }

    // The persistent rows' defaults.
    static State Defaults()
    {
        State state;
        for (const ParameterRow& row : Traits::kRows) {
            if (row.szDefault == nullptr)
                continue;
            std::vector<double> lstValues;
            for (const std::string& strValue : Split(row.szDefault, ','))
                lstValues.push_back(std::strtod(strValue.c_str(), nullptr));
            state.emplace_back(row.szName, lstValues);
        }
        return state;
    }

    std::unique_ptr<Plugin> m_pPlugin;
};

class TitleOf {
public:
    template <class Traits>
    static std::string GetName(int)
    {
        return Traits::kTitle;
    }
};

typedef ::testing::Types<OrbelleTraits, TessaroTraits, TilmeraTraits, QuadrillTraits, VortaneTraits> AllPlugins;
TYPED_TEST_SUITE(PluginShared, AllPlugins, TitleOf);

// The registration order is the order of presets lines, registry values,
// scripting keys, validation and randomizing.
TYPED_TEST(PluginShared, ConstructionRegistersTheRowsWithTheirKeysFlagsEntriesAndDefaults)
{
    auto& plugin = this->ThePlugin();
    EXPECT_STREQ(plugin.GetTitle(), TypeParam::kTitle);
    pfParameters& parameters = plugin.GetParameters();
    ASSERT_EQ(parameters.GetCount(), int32_t(TypeParam::kRows.size()));
    std::vector<DescriptorKeyID> lstScriptKeys;
    for (size_t i = 0; i < TypeParam::kRows.size(); ++i) {
        const ParameterRow& row = TypeParam::kRows[i];
        pfParameter* p = parameters.GetAt(int32_t(i));
        EXPECT_EQ(p->GetName(), row.szName) << "registered " << i;
        const std::vector<DescriptorKeyID> lstKeys = KeysOf(row);
        EXPECT_EQ(KeysOf(p), lstKeys) << row.szName;
        lstScriptKeys.insert(lstScriptKeys.end(), lstKeys.begin(), lstKeys.end());
        const bool bPersistent = row.szDefault != nullptr;
        EXPECT_EQ(p->IsPersistent(), bPersistent) << row.szName;
        EXPECT_EQ(p->AffectsImage(), bPersistent) << row.szName;
        // Nothing leaves the randomizing before the button's first press.
        EXPECT_TRUE(p->IsRandomizable()) << row.szName;
        if (row.szEntries != nullptr) {
            auto* pList = dynamic_cast<pfParameterList*>(p);
            ASSERT_NE(pList, nullptr) << row.szName;
            const std::vector<std::string> lstEntries = Split(row.szEntries, '|');
            ASSERT_EQ(pList->GetEntryCount(), int32_t(lstEntries.size())) << row.szName;
            for (size_t k = 0; k < lstEntries.size(); ++k)
                EXPECT_EQ(pList->GetEntry(int32_t(k)), lstEntries[k]) << row.szName << " entry " << k + 1;
        }
    }
    EXPECT_EQ(parameters.GetScriptKeys(), lstScriptKeys);
    EXPECT_EQ(StateOf(plugin), this->Defaults());
    EXPECT_EQ(this->Amount().GetValue(), 0.05);
    EXPECT_FALSE(this->Button().GetValue());
    EXPECT_FALSE(plugin.GetUndoBuffer().CanUndo());
}

// A bound the validation enforces takes a value beyond it back to it; one it
// does not enforce only ends the slider and the randomizing.
TYPED_TEST(PluginShared, ValidationClampsToTheEnforcedBoundsOnly)
{
    pfParameters& parameters = this->ThePlugin().GetParameters();
    for (const ParameterRow& row : TypeParam::kRows) {
        const Bounds& b = row.bounds;
        pfParameter* p = this->Find(row.szName);
        if (auto* o = dynamic_cast<pfParameterPosition*>(p)) {
            // A position has no bounds: a point off the image stays.
            o->SetValue(-0.5, 1.5);
            parameters.ValidateAll();
            EXPECT_EQ(o->GetX(), -0.5) << row.szName;
            EXPECT_EQ(o->GetY(), 1.5) << row.szName;
        }
        if (std::isnan(b.fMin))
            continue;
        const double fBelow = b.fMin - 1.0 - (b.fMax - b.fMin);
        const double fAbove = b.fMax + 1.0 + (b.fMax - b.fMin);
        // Floats and ints alike; an int takes the bounds and values whole.
        auto expectBounds = [&](auto& number) {
            typedef decltype(number.GetValue()) Value;
            EXPECT_EQ(number.GetMin(), Value(b.fMin)) << row.szName;
            EXPECT_EQ(number.ClampsToMin(), b.bEnforceMin) << row.szName;
            EXPECT_EQ(number.GetMax(), Value(b.fMax)) << row.szName;
            EXPECT_EQ(number.ClampsToMax(), b.bEnforceMax) << row.szName;
            for (double fSet : {fBelow, fAbove}) {
                number.SetValue(Value(fSet));
                parameters.ValidateAll();
                const double fValidated = fSet < b.fMin ? (b.bEnforceMin ? b.fMin : fSet) : (b.bEnforceMax ? b.fMax : fSet);
                EXPECT_EQ(number.GetValue(), Value(fValidated)) << row.szName << " set to " << fSet;
            }
        };
        if (auto* f = dynamic_cast<pfParameterFloat*>(p))
            expectBounds(*f);
        else if (auto* n = dynamic_cast<pfParameterInt*>(p))
            expectBounds(*n);
        else
            ADD_FAILURE() << row.szName << " has bounds but is no number";
    }
    // A list value outside its entries is ignored.
    for (const ParameterRow& row : TypeParam::kRows) {
        if (row.szEntries == nullptr)
            continue;
        auto& list = dynamic_cast<pfParameterList&>(*this->Find(row.szName));
        const int32_t nCount = int32_t(Split(row.szEntries, '|').size());
        EXPECT_TRUE(list.SetValue(nCount) || list.GetValue() == nCount) << row.szName;
        for (int32_t nValue : {0, nCount + 1}) {
            EXPECT_FALSE(list.SetValue(nValue)) << row.szName << " set to " << nValue;
            EXPECT_EQ(list.GetValue(), nCount) << row.szName << " set to " << nValue;
        }
    }
}

TYPED_TEST(PluginShared, ResetIsOneUndoStepAndKeepsTheRandomizingAmount)
{
    auto& plugin = this->ThePlugin();
    const State changed = this->ChangeEverything(0.3);
    const State defaults = this->Defaults();
    ASSERT_EQ(changed.size(), defaults.size());
    for (size_t i = 0; i < changed.size(); ++i)
        ASSERT_NE(changed[i], defaults[i]) << "the test moves every value";

    this->ExpectSecondModeControls("changed");

    plugin.SetDefaults(true);
    EXPECT_EQ(StateOf(plugin), defaults);
    EXPECT_EQ(this->Amount().GetValue(), 0.3);
    this->ExpectSecondModeControls("reset");

    ASSERT_TRUE(plugin.GetUndoBuffer().Undo());
    EXPECT_EQ(StateOf(plugin), changed);
    EXPECT_FALSE(plugin.GetUndoBuffer().CanUndo());
    this->ExpectSecondModeControls("undone");
}

// The constructor's reset: the defaults, and nothing to undo.
TYPED_TEST(PluginShared, ResetWithoutUndoLeavesNoStep)
{
    auto& plugin = this->ThePlugin();
    this->ChangeEverything(0.3);
    plugin.SetDefaults(false);
    EXPECT_EQ(StateOf(plugin), this->Defaults());
    EXPECT_FALSE(plugin.GetUndoBuffer().CanUndo());
}

// The first press takes the rows that are never randomized out of the
// randomizing; each press is one undo step; the amount stays.
TYPED_TEST(PluginShared, RandomizeMovesOnlyTheRandomizedValuesAsOneUndoStepEach)
{
    auto& plugin = this->ThePlugin();
    const State before = this->ChangeEverything(0.5);

    this->PressRandomize();
    const State after = StateOf(plugin);
    EXPECT_NE(after, before);
    size_t nState = 0;
    for (const ParameterRow& row : TypeParam::kRows) {
        EXPECT_EQ(this->Find(row.szName)->IsRandomizable(), row.bRandomized) << row.szName;
        if (row.szDefault != nullptr && !row.bRandomized) {
            EXPECT_EQ(after[nState], before[nState]) << row.szName;
        }
        nState += row.szDefault != nullptr ? 1 : 0;
    }
    EXPECT_EQ(this->Amount().GetValue(), 0.5);
    EXPECT_FALSE(this->Button().GetValue());
    this->ExpectSecondModeControls("randomized");

    ASSERT_TRUE(plugin.GetUndoBuffer().Undo());
    EXPECT_EQ(StateOf(plugin), before);
    EXPECT_FALSE(plugin.GetUndoBuffer().CanUndo());

    // Without the plug-in as context the callback does nothing.
    TypeParam::Plugin::OnRandomizeButton(&this->Button(), nullptr);
    EXPECT_EQ(StateOf(plugin), before);

    this->PressRandomize();
    this->PressRandomize();
    EXPECT_TRUE(plugin.GetUndoBuffer().Undo());
    EXPECT_TRUE(plugin.GetUndoBuffer().Undo());
    EXPECT_EQ(StateOf(plugin), before);
    EXPECT_FALSE(plugin.GetUndoBuffer().CanUndo());
}

// Where a plug-in has a mode, the second one enables the controls that only
// it uses; switching leaves their values in force.
TYPED_TEST(PluginShared, TheModeSwitchesItsControlsAndLeavesTheirValues)
{
    if (TypeParam::kModeName == nullptr)
        return;
    auto& mode = dynamic_cast<pfParameterList&>(*this->Find(TypeParam::kModeName));
    for (const ParameterRow& row : TypeParam::kRows)
        if (row.nEnabled == kColourAndSecondMode)
            dynamic_cast<pfParameterBool&>(*this->Find(row.szName)).SetValue(true);
    for (int32_t nMode : {2, 1, 2}) {
        mode.SetValue(nMode);
        this->ExpectSecondModeControls(nMode == 2 ? "second mode" : "first mode");
        for (const ParameterRow& row : TypeParam::kRows) {
            if (row.nEnabled == kColourAndSecondMode) {
                EXPECT_TRUE(dynamic_cast<pfParameterBool&>(*this->Find(row.szName)).GetValue()) << row.szName;
            }
        }
    }
}

// A recorded action holds every persistent value under its row's keys, in
// registration order, and nothing of the randomize amount or button; its
// replay gives a fresh plug-in the very values.
TYPED_TEST(PluginShared, ARecordedActionReplaysEveryValue)
{
    fakescripting::ScriptingRecord host;
    auto& plugin = this->ThePlugin();
    const State recorded = this->ChangeEverything(0.7);
    ASSERT_EQ(plugin.GetParameters().WriteScriptParams(&host.record), noErr);
    std::vector<DescriptorKeyID> lstWritten, lstKeys;
    for (const fakescripting::Item& item : host.host.lstPuts)
        lstWritten.push_back(item.key);
    for (const ParameterRow& row : TypeParam::kRows)
        for (DescriptorKeyID nKey : KeysOf(row))
            lstKeys.push_back(nKey);
    EXPECT_EQ(lstWritten, lstKeys);

    typename TypeParam::Plugin replayed(TypeParam::kHostTitle, 1, 1, 0, TypeParam::kAbout);
    EXPECT_FALSE(replayed.GetParameters().ReadScriptParams(&host.record)) << "replay without the dialog";
    EXPECT_EQ(StateOf(replayed), recorded);
    EXPECT_EQ(dynamic_cast<pfParameterFloat&>(*FindIn(replayed, "Randomize")).GetValue(), 0.05);
}

// The panel's bindings in registration order, each bound both ways to its
// row's parameter and found by each of its controls; the framework's own
// controls under the plug-in's ids.
TYPED_TEST(PluginShared, EachControlBindsItsRowsParameter)
{
    auto& plugin = this->ThePlugin();
    std::vector<ExpectedBinding> lstExpected;
    for (const ParameterRow& row : TypeParam::kRows)
        lstExpected.push_back(ExpectedBinding{this->Find(row.szName), row.binding});
    ExpectBindings(plugin.GetUI(), lstExpected);
    const pfInterfaceIds& ids = plugin.GetInterfaceIds();
    EXPECT_EQ(ids.nFixedPreview, TypeParam::kIds.nFixedPreview);
    EXPECT_EQ(ids.nHideHandle, TypeParam::kIds.nHideHandle);
    EXPECT_EQ(ids.nReset, TypeParam::kIds.nReset);
}

// Images as hosts describe them, and whether they have colour: three
// colour planes, or a multichannel image of more than two planes.
struct ImageCase {
    const char* szWhat;
    int16_t nImageMode;
    int16_t nLayerPlanes;
    int16_t nNonLayerPlanes;
    bool bMask;
    bool bColour;
};

const ImageCase kImages[] = {
    {"8-bit grey", plugInModeGrayScale, 1, 0, false, false},
    {"RGB layer with a selection", plugInModeRGBColor, 3, 0, true, true},
    {"16-bit grey with a selection", plugInModeGray16, 0, 1, true, false},
    {"48-bit RGB background", plugInModeRGB48, 0, 3, false, true},
    {"RGB of two layer planes", plugInModeRGBColor, 2, 2, false, false},
    {"multichannel of four with a selection", plugInModeMultichannel, 0, 4, true, true},
    {"multichannel of two with a selection", plugInModeMultichannel, 0, 2, true, false},
    {"16-bit grey layer with a selection", plugInModeGray16, 1, 0, true, false},
    // One loaded plug-in: a colour image after grey ones offers its
    // controls again.
    {"RGB layer after grey", plugInModeRGBColor, 3, 0, false, true},
};

bool EnabledFor(Enabled nEnabled, const ImageCase& c)
{
    switch (nEnabled) {
    case kWithSelection:
        return c.bMask;
    case kColourOnly:
    case kColourAndSecondMode:  // the mode is set to the second before each case
        return c.bColour;
    default:
        return true;
    }
}

TYPED_TEST(PluginShared, TheImageAndTheSelectionEnableTheirControls)
{
    auto& plugin = this->ThePlugin();
    // Before any dialog: only the mode's own rule disables.
    for (const ParameterRow& row : TypeParam::kRows)
        EXPECT_EQ(this->Find(row.szName)->GetBinding()->IsEnabled(), row.nEnabled != kColourAndSecondMode)
            << row.szName;

    unsigned char mask = 255;
    for (const ImageCase& c : kImages) {
        if (TypeParam::kModeName != nullptr)
            dynamic_cast<pfParameterList&>(*this->Find(TypeParam::kModeName)).SetValue(2);
        const State before = StateOf(plugin);
        FilterRecord record{};
        record.imageMode = c.nImageMode;
        record.inLayerPlanes = c.nLayerPlanes;
        record.inNonLayerPlanes = c.nNonLayerPlanes;
        record.maskData = c.bMask ? &mask : nullptr;
        plugin.InitInterface(&record);
        const State after = StateOf(plugin);
        for (size_t i = 0; i < after.size(); ++i) {
            // Disabled controls keep their values in force; an image without
            // colour takes the mode back to the first.
            const bool bMode = TypeParam::kModeName != nullptr && after[i].first == TypeParam::kModeName;
            EXPECT_EQ(after[i].second, bMode && !c.bColour ? std::vector<double>{1.0} : before[i].second)
                << c.szWhat << ": " << after[i].first;
        }
        for (const ParameterRow& row : TypeParam::kRows)
            EXPECT_EQ(this->Find(row.szName)->GetBinding()->IsEnabled(), EnabledFor(row.nEnabled, c))
                << c.szWhat << ": " << row.szName;
    }
}

}  // namespace
