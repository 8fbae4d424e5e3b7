// A filter record backed by plain memory and counting suites, standing in for
// a host in native tests of the driver.
#ifndef TESTS_FAKEHOSTRECORD_H
#define TESTS_FAKEHOSTRECORD_H

#include "HostInterface.h"

#include <cstdlib>
#include <functional>
#include <map>

struct FakeHostRecord {
    FilterRecord record{};
    BufferProcs buffers{};
    PlatformData platform{};

    FakeHostRecord();
    ~FakeHostRecord();
    FakeHostRecord(const FakeHostRecord&) = delete;
    FakeHostRecord& operator=(const FakeHostRecord&) = delete;

    // The one record that the static procedures below answer for.
    static FakeHostRecord* s_pCurrent;

    int advanceCalls = 0;
    int progressCalls = 0;
    int abortCalls = 0;
    bool abortAnswer = false;
    // Called on each report and abort test once it is counted; onAbort's
    // answer, when set, replaces abortAnswer.
    std::function<void(int32_t done, int32_t total)> onProgress;
    std::function<bool()> onAbort;
    OSErr advanceStatus = noErr;
    bool refuseBuffers = false;
    bool failLock = false;
    std::map<BufferID, void*> liveBuffers;
    uint32_t nextBuffer = 1;
    int buffersFreed = 0;
};

#endif
