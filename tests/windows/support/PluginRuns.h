// A plug-in's dialog opened the way a host's menu opens it, and a plug-in
// replayed from actions the way a host records and replays them: the
// fixtures and pictures that every plug-in's panel and scripting tests
// start from.
#ifndef TESTS_WINDOWS_SUPPORT_PANELRUNS_H
#define TESTS_WINDOWS_SUPPORT_PANELRUNS_H

#include "DialogDriver.h"
#include "HostScripting.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// 8-bit blocks of flat colour with sharp edges, 96 x 72.
TestImage BlockPicture(int32_t nColours);
// An 8-bit RGB gradient, 120 x 90, every pixel differing from its neighbours.
TestImage GradientPicture();
// A selection over the block picture: a ramp from left to right.
TestImage RampMask();
// An 8-bit RGB layer with transparency: ramps in red and green, a
// checkerboard of nCell pixels in blue, transparency in diagonal bands.
TestImage TransparentLayer(int32_t nWidth, int32_t nHeight, int32_t nRedStep, int32_t nGreenStep, int32_t nCell);

// The panel as it first comes up: its caption begins with szCaption and
// every id has a control.
void ExpectPanelFrameShown(const Person& person, const char* szCaption, const int* pIds, size_t nIds);
template <size_t N>
void ExpectPanelFrameShown(const Person& person, const char* szCaption, const int (&ids)[N])
{
    ExpectPanelFrameShown(person, szCaption, ids, N);
}

// The mode rule of a panel with a mode list: enabled for a colour image,
// where choosing the second mode enables nInvertId; a grey image takes the
// mode back to the first, with nInvertId disabled.
void ExpectModeFollowsTheImage(Person& person, const char* szWhat, bool bColour, int nModeId, int nInvertId);

// The mode switch as a person works it, in two steps: the second mode
// enables nInvertId, which is ticked; back in the first mode it is disabled
// but keeps its tick; in the second mode again it is enabled, and then runs
// (it closes the dialog).
void AddModeSwitchSteps(DialogScript& script, int nModeId, int nInvertId, std::function<void(Person&)> then);

// The loaded plug-in opened by menu runs (no descriptor, so its dialog is
// shown) on a picture, with nothing remembered from an earlier run.
class PanelMenuRun : public ::testing::Test {
protected:
    PanelMenuRun(const char* szPath, const char* szRegistryKey, TestImage picture)
        : m_szPath(szPath), m_szRegistryKey(szRegistryKey), m_Picture(std::move(picture))
    {
    }
    void SetUp() override;
    void TearDown() override;

    // One of the images that the same loaded object is opened on in turn.
    struct ImageRun {
        const char* szWhat;
        int32_t nColours;
        bool bMask;
    };
    // A colour image with a selection, a grey one, a colour one again: the
    // dialog is checked once its first preview shows, then closed with OK.
    void RunOnColourGreyColour(int nZoomTextId, const std::function<void(const ImageRun&, Person&)>& check);

    const char* m_szPath;
    const char* m_szRegistryKey;
    TestImage m_Picture;
    TestHost m_Host;
};

// A person on a thread of its own, for a dialog that runs the host's call on
// the test's thread: once a visible window of this process with control
// nMarkId is up, work runs on it, then OK is posted. A panel that never
// comes up leaves Found() false.
class PanelOnOtherThread {
public:
    PanelOnOtherThread(int nMarkId, std::function<void(HWND)> work);
    ~PanelOnOtherThread() { Join(); }
    // After the host's call has returned.
    void Join()
    {
        if (m_Thread.joinable())
            m_Thread.join();
    }
    bool Found()
    {
        Join();
        return m_bFound;
    }

private:
    bool m_bFound = false;
    std::thread m_Thread;
};

// The loaded plug-in replayed from descriptors on a picture.
class ScriptedRuns : public ::testing::Test {
protected:
    ScriptedRuns(const char* szPath, TestImage picture) : m_szPath(szPath), m_Picture(std::move(picture)) {}
    void SetUp() override;

    // One run with a descriptor; the image it rendered.
    TestImage Run(int16_t nPlayInfo, const std::vector<DescriptorItem>& lstDescriptor, const char* szWhat,
                  int32_t nTypeMismatches = 0);
    // Unloads the plug-in and loads it afresh.
    void Reload();
    // A fresh load renders the defaults otherwise than the recording.
    void ExpectDefaultsRenderOtherwise(const std::vector<DescriptorItem>& lstDefaults, const TestImage& recordedImage);
    // A silent replay of lstReplay, in a fresh load and in a load whose
    // plug-in last rendered the defaults, renders the recorded image, hands
    // back lstExpected, and opens one descriptor each way.
    void ExpectReplayAsRecorded(const std::vector<DescriptorItem>& lstReplay, const TestImage& recordedImage,
                                const std::vector<DescriptorItem>& lstExpected,
                                const std::vector<DescriptorItem>& lstDefaults);
    // The descriptor kept in the test host's file and read back.
    std::vector<DescriptorItem> KeptInFile(const std::string& strPlugin, const std::vector<DescriptorItem>& lstItems);

    const char* m_szPath;
    TestImage m_Picture;
    TestHost m_Host;
};

#endif
