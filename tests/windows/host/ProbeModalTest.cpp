// The probe's modal windows and the host's cancel, driven as a person would:
// a second thread finds the window that the plug-in opened and presses OK.
#include "HostStatus.h"
#include "ReportedMessage.h"
#include "Patience.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

const char* ProbePath() { return PF_TEST_BIN_DIR "/Probe.8bf"; }

struct FoundWindow {
    DWORD nProcess;
    HWND hWnd;
    std::string strCaption;
    std::string strText;
};

BOOL CALLBACK CollectText(HWND hWnd, LPARAM lParam)
{
    char buffer[512];
    if (GetWindowTextA(hWnd, buffer, sizeof buffer) > 0) {
        auto* found = reinterpret_cast<FoundWindow*>(lParam);
        found->strText += buffer;
        found->strText += "|";
    }
    return TRUE;
}

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    auto* found = reinterpret_cast<FoundWindow*>(lParam);
    DWORD nProcess = 0;
    GetWindowThreadProcessId(hWnd, &nProcess);
    char className[64];
    if (nProcess != found->nProcess || !IsWindowVisible(hWnd) || !GetClassNameA(hWnd, className, sizeof className) ||
        std::string(className) != "#32770")
        return TRUE;
    char caption[256];
    GetWindowTextA(hWnd, caption, sizeof caption);
    found->hWnd = hWnd;
    found->strCaption = caption;
    EnumChildWindows(hWnd, CollectText, lParam);
    return FALSE;
}

// Waits for the plug-in's modal window, remembers what it shows and closes it
// with OK, as a person would.
class ModalCloser {
public:
    ModalCloser()
        : m_Thread([this] {
              WaitUntil([this] {
                  FoundWindow found{GetCurrentProcessId(), nullptr, {}, {}};
                  EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&found));
                  if (found.hWnd == nullptr)
                      return m_fStop.load();
                  m_Found = found;
                  PostMessageA(found.hWnd, WM_COMMAND, IDOK, 0);
                  return true;
              });
          })
    {
    }
    ~ModalCloser()
    {
        m_fStop = true;
        if (m_Thread.joinable())
            m_Thread.join();
    }
    // Call after the modal call returned: the window has been closed by then.
    const FoundWindow& Found()
    {
        if (m_Thread.joinable())
            m_Thread.join();
        return m_Found;
    }

private:
    std::atomic<bool> m_fStop{false};
    FoundWindow m_Found{};
    std::thread m_Thread;
};

class ProbeModal : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GetFileAttributesA(ProbePath()) == INVALID_FILE_ATTRIBUTES)
            GTEST_SKIP() << "no probe plug-in";
        ASSERT_TRUE(m_Host.Load(ProbePath())) << m_Host.Error();
        TestImage image(40, 30, 3, false, 8);
        m_Host.SetImage(image);
    }
    TestHost m_Host;
};

}  // namespace

TEST_F(ProbeModal, AboutShowsTitleAndVersion)
{
    ModalCloser closer;
    EXPECT_EQ(m_Host.About(), noErr);
    const FoundWindow& found = closer.Found();
    ASSERT_NE(found.hWnd, nullptr);
    EXPECT_NE(found.strText.find("Velmora \xBBProbe\xAB v1.1.0"), std::string::npos) << found.strText;
    // The group box caption is the plug-in's own resource's.
    EXPECT_NE(found.strText.find("|Probe:|"), std::string::npos) << found.strText;
}

TEST_F(ProbeModal, AHostWithoutProgressGetsTheMessageBoxAndStatusOne)
{
    m_Host.Options().fProgress = false;
    m_Host.PrepareRecord();
    ModalCloser closer;
    ReportedMessage message;  // as the test host program prints the status
    EXPECT_EQ(m_Host.CallSelector(filterSelectorStart), 1);
    const FoundWindow& found = closer.Found();
    ASSERT_NE(found.hWnd, nullptr);
    EXPECT_EQ(found.strCaption, "Probe");
    EXPECT_NE(found.strText.find("Sorry, but this Plug-In requires some functions"), std::string::npos)
        << found.strText;
    EXPECT_EQ(HostStatusText(1, message.Last()).find("1 (the dialog could not be shown: Sorry, but this Plug-In "
                                                     "requires some functions"),
              0u)
        << message.Last();
    const Rect& out = m_Host.Record().outRect;
    EXPECT_EQ(out.bottom - out.top, 0);
    EXPECT_EQ(out.right - out.left, 0);
    EXPECT_EQ(m_Host.BuffersLeft(), 0);
}

TEST_F(ProbeModal, TheHostsCancelEndsTheRenderWithNothingLeft)
{
    // Large enough that the calling thread, which alone reports progress,
    // still finds rows left once its workers have started.
    TestImage image(1500, 2000, 3, true, 16);
    m_Host.SetImage(image);
    m_Host.Options().fDescriptor = true;
    m_Host.Options().nPlayInfo = plugInDialogSilent;
    m_Host.Options().nAbortAfter = 0;
    EXPECT_EQ(m_Host.RunFilter(), userCanceledErr);
    EXPECT_EQ(m_Host.BuffersLeft(), 0);
    EXPECT_EQ(m_Host.Buffers().Misuses(), 0);
}
