#include "pfThreads.h"

#include <process.h>
#include <windows.h>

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
    uintptr_t handle = _beginthreadex(nullptr, 0, proc, argument, 0, &threadId);
    if (handle == 0) {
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
