// How long a test waits for what it checks. The effect itself is awaited
// (a window, a control's state, a file), never a time; the deadline only ends
// the wait for something that never comes, and it is generous because a
// loaded machine may run a dialog many times slower than an idle one.
#ifndef TESTS_COMMON_PATIENCE_H
#define TESTS_COMMON_PATIENCE_H

#include <chrono>
#include <functional>
#include <thread>

constexpr std::chrono::minutes kPatience{5};

// From a thread other than the one being watched: looks again and again
// until ready() holds; false when the patience ran out first.
inline bool WaitUntil(const std::function<bool()>& ready)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

#endif
