/*
 * Builds the synthetic pictures and dialog checks that panel and scripting tests share, and the
 * two fixtures those tests derive from. PanelMenuRun loads the plug-in with descriptors off,
 * clearing its registry key before and after each test, and RunOnColourGreyColour reopens that one
 * load on three images in turn. ScriptedRuns turns descriptors on, and its Run, Reload and
 * KeptInFile helpers are combined by ExpectDefaultsRenderOtherwise and ExpectReplayAsRecorded.
 * PanelOnOtherThread polls the process's windows from a thread of its own, works the panel once it
 * appears, then posts OK.
 */
#include "PluginRuns.h"

#include "Patience.h"

TestImage BlockPicture(int32_t nColours)
{
    TestImage image(96, 72, nColours, false, 8);
    for (int32_t y = 0; y < 72; ++y)
        for (int32_t x = 0; x < 96; ++x)
            for (int32_t p = 0; p < nColours; ++p)
                image.Set(x, y, p, uint16_t(((x / 12 + y / 9) % 2) * 180 + p * 30 + 20));
    return image;
}

TestImage GradientPicture()
{
    TestImage image(120, 90, 3, false, 8);
    for (int32_t y = 0; y < 90; ++y)
        for (int32_t x = 0; x < 120; ++x)
            for (int32_t p = 0; p < 3; ++p)
                image.Set(x, y, p, uint16_t((x * 5 + y * 3 + p * 70) % 256));
    return image;
}

TestImage RampMask()
{
    TestImage mask(96, 72, 1, false, 8);
    for (int32_t y = 0; y < 72; ++y)
        for (int32_t x = 0; x < 96; ++x)
            mask.Set(x, y, 0, uint16_t(x * 2));
    return mask;
}

TestImage TransparentLayer(int32_t nWidth, int32_t nHeight, int32_t nRedStep, int32_t nGreenStep, int32_t nCell)
{
    TestImage image(nWidth, nHeight, 3, true, 8);
    for (int32_t y = 0; y < nHeight; ++y)
        for (int32_t x = 0; x < nWidth; ++x) {
            image.Set(x, y, 0, uint16_t(x * nRedStep % 256));
            image.Set(x, y, 1, uint16_t(y * nGreenStep % 256));
            // Blue is 30 or 230 by checkerboard cell.
            image.Set(x, y, 2, uint16_t(((x / nCell + y / nCell) % 2) * 200 + 30));
            // Alpha falls from 255 to 192 along each diagonal band of 64 and then starts again at
            // 255, so every pixel is at least partly opaque.
            image.Set(x, y, 3, uint16_t(255 - (x + y) % 64));
        }
    return image;
}

void ExpectPanelFrameShown(const Person& person, const char* szCaption, const int* pIds, size_t nIds)
{
    char caption[256] = {};
    GetWindowTextA(person.Dialog().hPanel, caption, sizeof caption);
    // rfind with position 0 can only match at the start, so this is a prefix test; the full
    // caption is printed on failure.
    EXPECT_EQ(std::string(caption).rfind(szCaption, 0), 0u) << caption;
    for (size_t i = 0; i < nIds; ++i)
        EXPECT_NE(person.Control(pIds[i]), nullptr) << pIds[i];
}

void ExpectModeFollowsTheImage(Person& person, const char* szWhat, bool bColour, int nModeId, int nInvertId)
{
    EXPECT_EQ(person.Enabled(nModeId), bColour) << szWhat;
    if (bColour) {
        // Chosen here, the mode is taken back by the grey image that follows.
        person.Key(nModeId, VK_DOWN);
        EXPECT_TRUE(person.Enabled(nInvertId)) << szWhat;
    } else {
        // For a grey image the list must stay on its first entry, with the invert box disabled.
        EXPECT_EQ(person.Selection(nModeId), 0) << szWhat;
        EXPECT_FALSE(person.Enabled(nInvertId)) << szWhat;
    }
}

void AddModeSwitchSteps(DialogScript& script, int nModeId, int nInvertId, std::function<void(Person&)> then)
{
    // First step: the second mode selected, the invert box enabled and then ticked.
    script.Add([=](Person& p) {
        p.Key(nModeId, VK_DOWN);
        EXPECT_EQ(p.Selection(nModeId), 1);
        EXPECT_TRUE(p.Enabled(nInvertId));
        p.Click(nInvertId);
        EXPECT_TRUE(p.Checked(nInvertId));
    });
    script.Add([=](Person& p) {
        // Back to "normal": the box is disabled but keeps its value.
        p.Key(nModeId, VK_UP);
        EXPECT_EQ(p.Selection(nModeId), 0);
        EXPECT_FALSE(p.Enabled(nInvertId));
        EXPECT_TRUE(p.Checked(nInvertId));
        p.Key(nModeId, VK_DOWN);
        EXPECT_TRUE(p.Enabled(nInvertId));
        // then runs last, so it sees the second mode with the box enabled and ticked.
        then(p);
    });
}

void PanelMenuRun::SetUp()
{
    // Checked before Load so that a missing build fails with its path rather than a load error.
    ASSERT_NE(GetFileAttributesA(m_szPath), INVALID_FILE_ATTRIBUTES) << "the build makes " << m_szPath;
    // Values remembered by an earlier run must not decide these.
    RegDeleteTreeA(HKEY_CURRENT_USER, m_szRegistryKey);
    // The load and the picture are set up once; RunOnColourGreyColour replaces the picture and the
    // mask for each of its runs.
    ASSERT_TRUE(m_Host.Load(m_szPath)) << m_Host.Error();
    m_Host.SetImage(m_Picture);
    m_Host.Options().fDescriptor = false;
}

void PanelMenuRun::TearDown()
{
    // Cleared again so that values the plug-in stored during this test are not found by the next
    // one.
    RegDeleteTreeA(HKEY_CURRENT_USER, m_szRegistryKey);
}

void PanelMenuRun::RunOnColourGreyColour(int nZoomTextId, const std::function<void(const ImageRun&, Person&)>& check)
{
    // All three runs share one load; the last follows the grey run without a mask, so any mode the
    // grey run reset carries into it.
    const ImageRun runs[] = {
        {"RGB with a selection", 3, true},
        {"grey", 1, false},
        {"RGB after grey", 3, false},
    };
    for (const ImageRun& r : runs) {
        m_Host.SetImage(BlockPicture(r.nColours));
        // Three planes are announced as RGB and one as greyscale, matching the picture just set.
        m_Host.Options().nImageMode = r.nColours == 3 ? plugInModeRGBColor : plugInModeGrayScale;
        if (r.bMask) {
            std::string strError;
            ASSERT_TRUE(m_Host.SetMask(RampMask(), strError)) << strError;
        } else {
            m_Host.ClearMask();
        }
        DialogScript script;
        // The step waits until the zoom text is no longer empty, then runs the check and closes
        // with OK.
        script.AddWhen(
            "the first preview shown", [nZoomTextId](Person& p) { return !p.Text(nZoomTextId).empty(); },
            [&](Person& p) {
                check(r, p);
                p.Click(IDOK);
            });
        ASSERT_EQ(script.Run(m_Host), noErr) << r.szWhat << ": " << m_Host.Error();
        // One step done proves the preview appeared and the check ran, rather than the dialog
        // closing some other way.
        EXPECT_EQ(script.StepsDone(), 1u) << r.szWhat;
        ExpectNothingLeftBehind(m_Host, r.szWhat);
    }
}

namespace {

// Passed to EnumWindows through its LPARAM: the control id to look for in, and the window found
// out.
struct PanelSearch {
    int nMarkId;
    HWND hPanel;
};

BOOL CALLBACK FindPanel(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<PanelSearch*>(lParam);
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hWnd, &nProcess);
    // Windows of other processes, hidden windows and windows without the marking control are
    // skipped; returning TRUE continues the enumeration.
    if (nProcess != GetCurrentProcessId() || !IsWindowVisible(hWnd) || GetDlgItem(hWnd, pSearch->nMarkId) == nullptr)
        return TRUE;
    pSearch->hPanel = hWnd;
    // FALSE stops the enumeration at the first match.
    return FALSE;
}

}  // namespace

// The thread starts in the initialiser; m_bFound is declared before m_Thread, so it is initialised
// before the thread can set it.
PanelOnOtherThread::PanelOnOtherThread(int nMarkId, std::function<void(HWND)> work)
    : m_Thread([this, nMarkId, work = std::move(work)] {
          PanelSearch search{nMarkId, nullptr};
          if (!WaitUntil([&] {
                  EnumWindows(FindPanel, reinterpret_cast<LPARAM>(&search));
                  return search.hPanel != nullptr;
              }))
              return;
          m_bFound = true;
          work(search.hPanel);
          // Posted rather than sent, so this thread does not wait on the dialog's thread; the
          // command is the one the OK button sends.
          PostMessageA(search.hPanel, WM_COMMAND, IDOK, 0);
      })
{
}

void ScriptedRuns::SetUp()
{
    ASSERT_NE(GetFileAttributesA(m_szPath), INVALID_FILE_ATTRIBUTES) << "the build makes " << m_szPath;
    ASSERT_TRUE(m_Host.Load(m_szPath)) << m_Host.Error();
    m_Host.SetImage(m_Picture);
    // With descriptors on, every run in this fixture takes its values from lstDescriptor.
    m_Host.Options().fDescriptor = true;
}

TestImage ScriptedRuns::Run(int16_t nPlayInfo, const std::vector<DescriptorItem>& lstDescriptor, const char* szWhat,
                            int32_t nTypeMismatches)
{
    m_Host.Options().nPlayInfo = nPlayInfo;
    m_Host.Options().lstDescriptor = lstDescriptor;
    EXPECT_EQ(m_Host.RunFilter(), noErr) << szWhat;
    // Every run must hand a descriptor back to the host, whether or not the values came in
    // scripted.
    EXPECT_TRUE(m_Host.HasRecorded()) << szWhat;
    ExpectNothingLeftBehind(m_Host, szWhat, nTypeMismatches);
    // The image is returned even when the expectations above fail, so callers keep comparing.
    return m_Host.Result();
}

void ScriptedRuns::Reload()
{
    m_Host.Unload();
    // ASSERT fails the test when the fresh load fails; the host is then left unloaded.
    ASSERT_TRUE(m_Host.Load(m_szPath)) << m_Host.Error();
}

void ScriptedRuns::ExpectDefaultsRenderOtherwise(const std::vector<DescriptorItem>& lstDefaults,
                                                 const TestImage& recordedImage)
{
    Reload();
    const TestImage defaultImage = Run(plugInDialogSilent, lstDefaults, "defaults");
    // The defaults must render differently, or a replay that ignored its descriptor could match
    // recordedImage anyway.
    EXPECT_FALSE(defaultImage == recordedImage);
}

void ScriptedRuns::ExpectReplayAsRecorded(const std::vector<DescriptorItem>& lstReplay, const TestImage& recordedImage,
                                          const std::vector<DescriptorItem>& lstExpected,
                                          const std::vector<DescriptorItem>& lstDefaults)
{
    struct Case {
        const char* szWhat;
        bool fReload;
    };
    // A replay in a fresh load, then one in a load that has just rendered the defaults, so values
    // left over from an earlier run cannot pass for replayed ones.
    for (const Case& c : {Case{"replay in a fresh load", true}, Case{"replay after other values", false}}) {
        if (c.fReload)
            Reload();
        else
            Run(plugInDialogSilent, lstDefaults, "defaults in between");
        const TestImage replayedImage = Run(plugInDialogSilent, lstReplay, c.szWhat);
        EXPECT_TRUE(replayedImage == recordedImage) << c.szWhat;
        EXPECT_TRUE(SameItems(m_Host.Recorded(), lstExpected)) << c.szWhat;
        const HostDescriptorSuite::Counters& counters = m_Host.Descriptors().GetCounters();
        // Each replay reads its descriptor once and writes its recording once.
        EXPECT_EQ(counters.nReadOpens, 1) << c.szWhat;
        EXPECT_EQ(counters.nWriteOpens, 1) << c.szWhat;
    }
}

std::vector<DescriptorItem> ScriptedRuns::KeptInFile(const std::string& strPlugin,
                                                     const std::vector<DescriptorItem>& lstItems)
{
    const std::string strPath = TempPath(strPlugin, "recorded.txt");
    std::string strError;
    // Saved and read back through the descriptor file's text form; failures are reported but the
    // loaded list is still returned.
    EXPECT_TRUE(DescriptorFile::Save(strPath, lstItems, strError)) << strError;
    std::vector<DescriptorItem> lstLoaded;
    EXPECT_TRUE(DescriptorFile::Load(strPath, lstLoaded, strError)) << strError;
    // The temporary file is removed whether or not the save and load succeeded.
    DeleteFileA(strPath.c_str());
    return lstLoaded;
}
