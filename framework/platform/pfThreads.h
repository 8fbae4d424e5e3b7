// The thin seam between the framework and the system's threads and locks:
// Windows critical sections, condition variables and threads in the
// plug-ins, the standard library's natively, so the loop's rules are tested
// natively as they run.
#ifndef FRAMEWORK_PFTHREADS_H
#define FRAMEWORK_PFTHREADS_H

#include <cstdint>

// A lock that its owner may take again (the message pump re-enters it).
class pfCriticalSection {
public:
    pfCriticalSection();
    ~pfCriticalSection();
    pfCriticalSection(const pfCriticalSection&) = delete;
    pfCriticalSection& operator=(const pfCriticalSection&) = delete;

    void Enter();
    void Leave();

private:
    friend class pfCondition;
    void* m_pImpl;
};

// Threads that wait under a pfCriticalSection for another thread's word.
class pfCondition {
public:
    pfCondition();
    ~pfCondition();
    pfCondition(const pfCondition&) = delete;
    pfCondition& operator=(const pfCondition&) = delete;

    // Leaves cs, which the caller holds exactly once, until woken or until
    // nMilliseconds have passed, then enters it again. A wait may also end
    // for no reason: callers test their own state after it.
    void Wait(pfCriticalSection& cs, uint32_t nMilliseconds);
    void WakeAll();

private:
    void* m_pImpl;
};

class pfLock {
public:
    explicit pfLock(pfCriticalSection& cs) : m_cs(cs) { m_cs.Enter(); }
    ~pfLock() { m_cs.Leave(); }
    pfLock(const pfLock&) = delete;
    pfLock& operator=(const pfLock&) = delete;

private:
    pfCriticalSection& m_cs;
};

#if defined(_WIN32)
#define PF_THREADCALL __stdcall
#else
#define PF_THREADCALL
#endif

typedef unsigned(PF_THREADCALL* pfThreadProc)(void* argument);

// Starts a thread at once, one step below normal priority. Returns false
// when the system cannot start it.
bool pfStartThread(pfThreadProc proc, void* argument, void** pHandle, uint32_t* pThreadId);
// Waits without limit for the thread's end and closes its handle.
void pfJoinThread(void* handle);

// Processors that the system reports.
int32_t pfSystemProcessorCount();

#endif
