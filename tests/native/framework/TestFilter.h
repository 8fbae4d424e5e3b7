/*
 * A pfFilter test double whose behaviour a test decides. Process counts each call, then defers to
 * the optional process hook, or else returns noErr. GetProcessorCount reports processors when it
 * is positive; otherwise the base class decides the count.
 */
#ifndef TESTS_TESTFILTER_H
#define TESTS_TESTFILTER_H

#include "pfFilter.h"

#include <functional>

// A plug-in whose render and processor count a test decides.
class TestFilter : public pfFilter {
public:
    TestFilter() : pfFilter("Test \xBBProbe\xAB", 1, 1, 0, "First line.\nSecond line.\n") {}

    int16_t Process(FilterRecord* pFilterRecord) override
    {
        ++processCalls;
        return process ? process(pFilterRecord) : int16_t(noErr);
    }
    void SetDefaults(bool) override {}
    const char* GetTitle() const override { return "Probe"; }
    int32_t GetProcessorCount(int32_t* count) override
    {
        if (processors <= 0)
            return pfFilter::GetProcessorCount(count);
        *count = processors;
        return NoError();
    }

    std::function<int16_t(FilterRecord*)> process;
    int32_t processors = 0;
    int processCalls = 0;
};

#endif
