// Loading a plug-in: the entry point is the one its property list names,
// the host's private-data word persists from call to call, and a call that
// stores no status is noticed.
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

const char* FixturePath() { return PF_TEST_BIN_DIR "/PiplFixture.dll"; }

}  // namespace

TEST(PluginLoad, CallsTheEntryPointThatThePropertyListNames)
{
    ASSERT_NE(GetFileAttributesA(FixturePath()), INVALID_FILE_ATTRIBUTES) << "the build makes " << FixturePath();
    TestHost host;
    host.SetImage(TestImage(4, 3, 3, false, 8));
    ASSERT_TRUE(host.Load(FixturePath())) << host.Error();
    EXPECT_TRUE(host.HasPropertyList());
    EXPECT_EQ(host.EntryName(), "OtherEntry");
    ASSERT_NE(PiplReader::Find(host.Properties(), FourCC('k', 'i', 'n', 'd')), nullptr);

    EXPECT_EQ(host.RunFilter(), filterSelectorParameters * 10);  // the first failing status ends the run
    ASSERT_EQ(host.Calls().size(), 1u);
    EXPECT_EQ(host.CallSelector(filterSelectorFinish), filterSelectorFinish * 10);
    EXPECT_EQ(host.CallSelector(filterSelectorContinue), noErr);
    EXPECT_FALSE(host.Calls().back().fStored);
    EXPECT_EQ(host.GetCounters().nUnstoredResults, 1);
    EXPECT_EQ(host.PrivateData(), 3);  // one word, handed to every call

    // A new load starts with a new word.
    ASSERT_TRUE(host.Load(FixturePath())) << host.Error();
    EXPECT_EQ(host.PrivateData(), 0);
}

TEST(PluginLoad, ALibraryThatIsNoPlugInIsRefused)
{
    TestHost host;
    EXPECT_FALSE(host.Load(PF_BIN_DIR "/no-such-plugin.8bf"));
    EXPECT_NE(host.Error().find("no-such-plugin"), std::string::npos);
    EXPECT_FALSE(host.IsLoaded());
    // A system library loads, but has no property list and no ENTRYPOINT.
    EXPECT_FALSE(host.Load("kernel32.dll"));
    EXPECT_NE(host.Error().find("ENTRYPOINT"), std::string::npos);
    EXPECT_EQ(host.CallSelector(filterSelectorStart), -50);
}
