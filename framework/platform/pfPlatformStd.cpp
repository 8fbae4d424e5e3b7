/*
 * Headless platform: error and About calls are recorded in one shared state for tests, and the
 * tick count and message pump come from test hooks when those are set.
 */
#include "pfPlatformStd.h"

#include <chrono>

pfHeadlessPlatform& HeadlessPlatform()
{
    static pfHeadlessPlatform s_platform;
    return s_platform;
}

void ResetHeadlessPlatform()
{
    // Assigning a default-constructed state clears the records and the hooks.
    HeadlessPlatform() = pfHeadlessPlatform();
}

void ShowErrorMessage(const char* strText, const char* strCaption)
{
    pfHeadlessPlatform& p = HeadlessPlatform();
    p.lastErrorText = strText;
    p.lastErrorCaption = strCaption;
    ++p.errorMessages;
}

void ShowAbout(const char* strText)
{
    pfHeadlessPlatform& p = HeadlessPlatform();
    p.lastAboutText = strText;
    ++p.aboutBoxes;
}

uint32_t GetTickCountMs()
{
    pfHeadlessPlatform& p = HeadlessPlatform();
    if (p.tickCount)
        return p.tickCount();
    using namespace std::chrono;
    // Without a hook, steady_clock milliseconds truncated to 32 bits.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int32_t PumpWaitingMessages()
{
    pfHeadlessPlatform& p = HeadlessPlatform();
    return p.pumpMessages ? p.pumpMessages() : 0;
}
