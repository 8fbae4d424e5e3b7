#include "pfThreads.h"

#include <float.h>
#include <new>
#include <process.h>
#include <windows.h>

namespace {

// What a new thread starts with: the procedure, its argument, and the x87
// precision and rounding of the thread that started it. A 32-bit thread
// starts at 53-bit precision while the host's thread may run at 64, and the
// C library computes pow and its kin on the x87: without the same control
// word a job would compute other bits on a worker than on the calling thread.
struct pfThreadStart {
    pfThreadProc proc;
    void* argument;
    unsigned nControl;
};

unsigned __stdcall StartWithCallersControl(void* pStart)
{
    const pfThreadStart start = *static_cast<pfThreadStart*>(pStart);
    delete static_cast<pfThreadStart*>(pStart);
#if defined(__i386__) || defined(_M_IX86)
    _control87(start.nControl, _MCW_PC | _MCW_RC);
#endif
    return start.proc(start.argument);
}

}  // namespace

pfCriticalSection::pfCriticalSection() : m_pImpl(new CRITICAL_SECTION)
{
    InitializeCriticalSection(static_cast<CRITICAL_SECTION*>(m_pImpl));
}

pfCriticalSection::~pfCriticalSection()
{
    DeleteCriticalSection(static_cast<CRITICAL_SECTION*>(m_pImpl));
    delete static_cast<CRITICAL_SECTION*>(m_pImpl);
}

void pfCriticalSection::Enter()
{
    EnterCriticalSection(static_cast<CRITICAL_SECTION*>(m_pImpl));
}

void pfCriticalSection::Leave()
{
    LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(m_pImpl));
}

bool pfStartThread(pfThreadProc proc, void* argument, void** pHandle, uint32_t* pThreadId)
{
    unsigned threadId = 0;
    auto* pStart = new (std::nothrow) pfThreadStart{proc, argument, _control87(0, 0)};
    if (pStart == nullptr) {
        *pHandle = nullptr;
        return false;
    }
    uintptr_t handle = _beginthreadex(nullptr, 0, &StartWithCallersControl, pStart, 0, &threadId);
    if (handle == 0) {
        delete pStart;
        *pHandle = nullptr;
        return false;
    }
    SetThreadPriority(reinterpret_cast<HANDLE>(handle), THREAD_PRIORITY_BELOW_NORMAL);
    *pHandle = reinterpret_cast<void*>(handle);
    *pThreadId = threadId;
    return true;
}

void pfJoinThread(void* handle)
{
    WaitForSingleObject(static_cast<HANDLE>(handle), INFINITE);
    CloseHandle(static_cast<HANDLE>(handle));
}

int32_t pfSystemProcessorCount()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return static_cast<int32_t>(info.dwNumberOfProcessors);
}
