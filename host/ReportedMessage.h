// The text of the last message box that the calling thread showed while the
// object lived: the reason that a plug-in gave its user when it stopped with
// status 1, for the test host to print beside that status.
#ifndef HOST_TESTHOST_REPORTEDMESSAGE_H
#define HOST_TESTHOST_REPORTEDMESSAGE_H

#include <windows.h>

#include <string>

class ReportedMessage {
public:
    ReportedMessage();
    ~ReportedMessage();
    ReportedMessage(const ReportedMessage&) = delete;
    ReportedMessage& operator=(const ReportedMessage&) = delete;

    // On one line: the box's line breaks become blanks. Empty when none.
    const std::string& Last() const { return m_strLast; }

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);

    static thread_local ReportedMessage* s_pCurrent;
    HHOOK m_hHook = nullptr;
    ReportedMessage* m_pOuter = nullptr;
    std::string m_strLast;
};

#endif
