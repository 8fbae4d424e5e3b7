/*
 * Installs a CBT hook on the calling thread for as long as the object lives. When a window is
 * activated on that thread, the hook copies the text of its message-box text control, flattened to
 * one line, into the innermost live object. Objects nest: each one remembers the object it
 * replaced and restores it when destroyed.
 */
#include "ReportedMessage.h"

namespace {

// The message text of a message box, in Windows and in Wine alike.
constexpr int kMessageBoxTextId = 0xFFFF;

}  // namespace

thread_local ReportedMessage* ReportedMessage::s_pCurrent = nullptr;

ReportedMessage::ReportedMessage() : m_pOuter(s_pCurrent)
{
    s_pCurrent = this;
    m_hHook = SetWindowsHookExA(WH_CBT, &CbtProc, nullptr, GetCurrentThreadId());
}

ReportedMessage::~ReportedMessage()
{
    if (m_hHook)
        UnhookWindowsHookEx(m_hHook);
    s_pCurrent = m_pOuter;
}

LRESULT CALLBACK ReportedMessage::CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    ReportedMessage* pSelf = s_pCurrent;
    if (nCode == HCBT_ACTIVATE && pSelf) {
        HWND hText = GetDlgItem(reinterpret_cast<HWND>(wParam), kMessageBoxTextId);
        char achText[1024];
        if (hText && GetWindowTextA(hText, achText, sizeof(achText)) > 0) {
            std::string strText;
            for (const char* p = achText; *p; ++p) {
                // A CR LF pair becomes one blank: the CR is dropped and the LF turns into a space.
                if (*p == '\r')
                    continue;
                strText += *p == '\n' ? ' ' : *p;
            }
            pSelf->m_strLast = strText;
        }
    }
    return CallNextHookEx(pSelf ? pSelf->m_hHook : nullptr, nCode, wParam, lParam);
}
