// Tilmera's parameters through an action, as a host records and replays it:
// a run hands back a descriptor of every scripted value, and a silent replay
// of that descriptor, kept in the test host's descriptor file, renders the
// same image and hands back the same descriptor. An action written against
// the dictionary, which declares the outside lists as doubles, replays too.
#include "PluginRuns.h"
#include "TilmeraHostSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace tilmerahost;

namespace {

// A layer with transparency at a size where the plane's perspective shows.
class TilmeraScripting : public ScriptedRuns {
protected:
    TilmeraScripting() : ScriptedRuns(TilmeraPath(), TransparentLayer(64, 48, 4, 5, 8)) {}

    using ScriptedRuns::Run;
    // One silent run with a descriptor; the image it rendered.
    TestImage Run(const std::vector<DescriptorItem>& lstDescriptor, const char* szWhat, int32_t nTypeMismatches = 0)
    {
        return Run(plugInDialogSilent, lstDescriptor, szWhat, nTypeMismatches);
    }
};

TEST_F(TilmeraScripting, ADefaultRunRecordsEveryScriptedParameterAtItsDefault)
{
    // An action that holds no values: nothing is read, nothing is shown.
    Run({}, "an empty action");
    ASSERT_TRUE(m_Host.HasRecorded());
    EXPECT_TRUE(SameItems(m_Host.Recorded(), DefaultDescriptor(kTilmeraParameters)));
    EXPECT_EQ(m_Host.Recorded().size(), 19u);  // Randomize and its button are not scripted
    EXPECT_FALSE(m_Host.Result() == m_Host.Image());
}

TEST_F(TilmeraScripting, ARecordedRunReplaysFromTheDescriptorFileWithTheSameValuesAndImage)
{
    const std::vector<DescriptorItem> lstChoices = GoldenDescriptor(false);
    const TestImage recordedImage = Run(lstChoices, "recording");
    ASSERT_TRUE(SameItems(m_Host.Recorded(), lstChoices));

    const std::vector<DescriptorItem> lstLoaded = KeptInFile("tilmera", m_Host.Recorded());
    ASSERT_TRUE(SameItems(lstLoaded, lstChoices));

    ExpectDefaultsRenderOtherwise(DefaultDescriptor(kTilmeraParameters), recordedImage);
    ExpectReplayAsRecorded(lstLoaded, recordedImage, lstChoices, DefaultDescriptor(kTilmeraParameters));
}

TEST_F(TilmeraScripting, OutsideListsRecordedAsDoublesReplayAsTheirEntries)
{
    // An action written against the dictionary holds the lists as doubles;
    // each is read back after the integer read is refused, and recorded
    // again as the integer the list exchanges.
    const TestImage fromIntegers = Run(GoldenDescriptor(false), "lists as integers");
    Run(DefaultDescriptor(kTilmeraParameters), "defaults in between");
    const TestImage fromDoubles = Run(GoldenDescriptor(true), "lists as doubles", 2);
    EXPECT_TRUE(fromDoubles == fromIntegers);
    EXPECT_TRUE(SameItems(m_Host.Recorded(), GoldenDescriptor(false)));

    // A double that names no entry leaves the list as it was.
    std::vector<DescriptorItem> lstOdd = WithItems(GoldenDescriptor(false), {DescriptorItem::Float(pfFourCC("OUTX"), 2.5),
                                                                             DescriptorItem::Float(pfFourCC("OUTY"), 7.0)});
    Run(lstOdd, "lists as doubles that name no entry", 2);
    EXPECT_TRUE(SameItems(m_Host.Recorded(), GoldenDescriptor(false)));
}

TEST_F(TilmeraScripting, TheRenderStoresTheFoldedAnglesForTheNextRun)
{
    // A run records the values it was given before it renders; the render
    // folds the angles into their parameters, so the next run holds them
    // folded.
    const std::vector<DescriptorItem> lstTurned =
        WithItems(DefaultDescriptor(kTilmeraParameters),
                  {DescriptorItem::Float(pfFourCC("ORIN"), 400.0), DescriptorItem::Float(pfFourCC("PLOR"), -30.0),
                   DescriptorItem::Float(pfFourCC("PLAX"), -400.0), DescriptorItem::Float(pfFourCC("SHOR"), 720.0)});
    const TestImage turnedImage = Run(lstTurned, "turned");
    EXPECT_TRUE(SameItems(m_Host.Recorded(), lstTurned));
    const TestImage nextImage = Run({}, "the next run");
    EXPECT_TRUE(SameItems(m_Host.Recorded(),
                          WithItems(lstTurned, {DescriptorItem::Float(pfFourCC("ORIN"), 40.0),
                                                DescriptorItem::Float(pfFourCC("PLAX"), -40.0),
                                                DescriptorItem::Float(pfFourCC("SHOR"), 0.0)})));
    EXPECT_TRUE(nextImage == turnedImage);
}

}  // namespace
