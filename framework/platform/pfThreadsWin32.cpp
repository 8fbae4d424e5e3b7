#include "pfThreads.h"

#include <new>
#include <process.h>
#include <windows.h>

namespace {

// The floating-point control of a thread: the x87 control word (precision
// and rounding) and the SSE control and status register.
struct pfFloatControl {
    unsigned short nX87;
    unsigned int nSse;
};

// A new thread starts at the system's default precision while the host's
// thread may run at another (64-bit mingw threads, for one, start at 53 bits
// where the host's thread runs at 64), and the C library computes pow and
// its kin on the x87 in 32-bit and 64-bit programs alike: without the same
// control a job would compute other bits on a worker than on the calling
// thread.
pfFloatControl CurrentFloatControl()
{
    pfFloatControl control{};
    __asm__ __volatile__("fnstcw %0" : "=m"(control.nX87));
    __asm__ __volatile__("stmxcsr %0" : "=m"(control.nSse));
    return control;
}

void ApplyFloatControl(const pfFloatControl& control)
{
    __asm__ __volatile__("fldcw %0" : : "m"(control.nX87));
    // The control bits only; the sticky exception flags stay the thread's.
    unsigned int nSse = 0;
    __asm__ __volatile__("stmxcsr %0" : "=m"(nSse));
    nSse = (nSse & 0x3Fu) | (control.nSse & ~0x3Fu);
    __asm__ __volatile__("ldmxcsr %0" : : "m"(nSse));
}

// What a new thread starts with: the procedure, its argument, and the
// floating-point control of the thread that started it.
struct pfThreadStart {
    pfThreadProc proc;
    void* argument;
    pfFloatControl control;
};

unsigned __stdcall StartWithCallersControl(void* pStart)
{
    const pfThreadStart start = *static_cast<pfThreadStart*>(pStart);
    delete static_cast<pfThreadStart*>(pStart);
    ApplyFloatControl(start.control);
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

pfCondition::pfCondition() : m_pImpl(new CONDITION_VARIABLE)
{
    InitializeConditionVariable(static_cast<CONDITION_VARIABLE*>(m_pImpl));
}

// The system keeps nothing for a condition variable: only our block goes.
pfCondition::~pfCondition()
{
    delete static_cast<CONDITION_VARIABLE*>(m_pImpl);
}

void pfCondition::Wait(pfCriticalSection& cs, uint32_t nMilliseconds)
{
    SleepConditionVariableCS(static_cast<CONDITION_VARIABLE*>(m_pImpl), static_cast<CRITICAL_SECTION*>(cs.m_pImpl),
                             nMilliseconds);
}

void pfCondition::WakeAll()
{
    WakeAllConditionVariable(static_cast<CONDITION_VARIABLE*>(m_pImpl));
}

bool pfStartThread(pfThreadProc proc, void* argument, void** pHandle, uint32_t* pThreadId)
{
    unsigned threadId = 0;
    auto* pStart = new (std::nothrow) pfThreadStart{proc, argument, CurrentFloatControl()};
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
