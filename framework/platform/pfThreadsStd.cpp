/*
 * Backs the thread seam with the standard library: a critical section owns a recursive mutex, a
 * condition owns a condition_variable_any that waits on that mutex, and a thread handle is a
 * std::thread on the heap that pfJoinThread joins and deletes.
 */
#include "pfThreads.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <thread>

pfCriticalSection::pfCriticalSection() : m_pImpl(new std::recursive_mutex)
{
}

pfCriticalSection::~pfCriticalSection()
{
    delete static_cast<std::recursive_mutex*>(m_pImpl);
}

void pfCriticalSection::Enter()
{
    static_cast<std::recursive_mutex*>(m_pImpl)->lock();
}

void pfCriticalSection::Leave()
{
    static_cast<std::recursive_mutex*>(m_pImpl)->unlock();
}

pfCondition::pfCondition() : m_pImpl(new std::condition_variable_any)
{
}

pfCondition::~pfCondition()
{
    delete static_cast<std::condition_variable_any*>(m_pImpl);
}

void pfCondition::Wait(pfCriticalSection& cs, uint32_t nMilliseconds)
{
    // condition_variable_any unlocks the recursive mutex only once, so a caller holding it twice
    // would keep it locked while waiting.
    auto& mutex = *static_cast<std::recursive_mutex*>(cs.m_pImpl);
    static_cast<std::condition_variable_any*>(m_pImpl)->wait_for(mutex, std::chrono::milliseconds(nMilliseconds));
}

void pfCondition::WakeAll()
{
    static_cast<std::condition_variable_any*>(m_pImpl)->notify_all();
}

bool pfStartThread(pfThreadProc proc, void* argument, void** pHandle, uint32_t* pThreadId)
{
    static uint32_t s_nextId = 1;
    try {
        *pHandle = new std::thread(proc, argument);
    } catch (...) {
        *pHandle = nullptr;
        return false;
    }
    *pThreadId = s_nextId++;
    return true;
}

void pfJoinThread(void* handle)
{
    auto* thread = static_cast<std::thread*>(handle);
    thread->join();
    delete thread;
}

int32_t pfSystemProcessorCount()
{
    unsigned n = std::thread::hardware_concurrency();
    // Zero means the count is unknown, and one processor is assumed then.
    return n == 0 ? 1 : static_cast<int32_t>(n);
}
