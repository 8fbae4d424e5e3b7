/*
 * Tests the availability checks for host suites. DescriptorSuiteAvailable is run against a
 * read/write descriptor pair that starts complete and is spoiled one field at a time.
 * HandleSuiteAvailable is run against a handle suite, and ScriptDialogRequested against each
 * playInfo value. The placeholder procedures are never called; they only need to be non-null.
 */
#include "HostSuites.h"

#include <gtest/gtest.h>

namespace {

// Any non-null procedure will do for availability: none of them is called.
template <typename T>
T Proc()
{
    // The unary plus turns the captureless lambda into a plain function pointer, which is then
    // reinterpreted as T.
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(+[] {}));
}

struct Suites {
    ReadDescriptorProcs read{};
    WriteDescriptorProcs write{};
    PIDescriptorParameters parameters{};

    // Starting at each suite's first procedure field, the fields are walked as a contiguous array
    // of function pointers, so all 18 read and 16 write slots become non-null.
    Suites()
    {
        read.readDescriptorProcsVersion = 0;
        read.numReadDescriptorProcs = 18;
        void (**r)() = reinterpret_cast<void (**)()>(&read.openReadDescriptorProc);
        for (int i = 0; i < 18; ++i)
            r[i] = Proc<void (*)()>();
        write.writeDescriptorProcsVersion = 0;
        write.numWriteDescriptorProcs = 16;
        void (**w)() = reinterpret_cast<void (**)()>(&write.openWriteDescriptorProc);
        for (int i = 0; i < 16; ++i)
            w[i] = Proc<void (*)()>();
        parameters.descriptorParametersVersion = 0;
        parameters.readDescriptorProcs = &read;
        parameters.writeDescriptorProcs = &write;
    }
};

TEST(DescriptorSuite, IsUsableOnlyWhenVersionsCountsAndProceduresAreRight)
{
    // The cases show that each version must be 0 and each count must reach 18 or 16. Larger counts
    // pass, and so does -1, which is read as a large unsigned count. Only some write procedures
    // are required: a null putFloatProc fails, while a null putAliasProc still passes.
    struct Case {
        const char* what;
        void (*spoil)(Suites&);
        bool expected;
    } cases[] = {
        {"complete", [](Suites&) {}, true},
        {"read suite counts 17", [](Suites& s) { s.read.numReadDescriptorProcs = 17; }, false},
        {"read suite version 1", [](Suites& s) { s.read.readDescriptorProcsVersion = 1; }, false},
        {"last read procedure null", [](Suites& s) { s.read.getPinnedUnitFloatProc = nullptr; }, false},
        {"write suite counts 15", [](Suites& s) { s.write.numWriteDescriptorProcs = 15; }, false},
        {"write put-float null", [](Suites& s) { s.write.putFloatProc = nullptr; }, false},
        {"unused write procedure null", [](Suites& s) { s.write.putAliasProc = nullptr; }, true},
        {"no write suite", [](Suites& s) { s.parameters.writeDescriptorProcs = nullptr; }, false},
        {"parameters version 1", [](Suites& s) { s.parameters.descriptorParametersVersion = 1; }, false},
        {"count above the minimum", [](Suites& s) { s.read.numReadDescriptorProcs = 20; }, true},
        {"negative count read unsigned", [](Suites& s) { s.read.numReadDescriptorProcs = -1; }, true},
    };
    for (const Case& c : cases) {
        // Each case gets fresh suites, so one spoil never carries into the next. The parameters
        // point at this object's own read and write members.
        Suites s;
        c.spoil(s);
        EXPECT_EQ(DescriptorSuiteAvailable(&s.parameters), c.expected) << c.what;
    }
    EXPECT_FALSE(DescriptorSuiteAvailable(nullptr));
}

// Version 1, a count of 7, and non-null new, dispose, get-size and set-size procedures are
// required. A count of 6 or a null setSizeProc fails.
TEST(HandleSuite, NeedsVersionOneSevenProceduresAndTheFirstFour)
{
    HandleProcs h{};
    h.handleProcsVersion = 1;
    h.numHandleProcs = 7;
    h.newProc = Proc<NewPIHandleProc>();
    h.disposeProc = Proc<DisposePIHandleProc>();
    h.getSizeProc = Proc<GetPIHandleSizeProc>();
    h.setSizeProc = Proc<SetPIHandleSizeProc>();
    EXPECT_TRUE(HandleSuiteAvailable(&h));
    h.numHandleProcs = 6;
    EXPECT_FALSE(HandleSuiteAvailable(&h));
    h.numHandleProcs = 7;
    h.setSizeProc = nullptr;
    EXPECT_FALSE(HandleSuiteAvailable(&h));
    EXPECT_FALSE(HandleSuiteAvailable(nullptr));
}

TEST(ScriptDialog, IsRequestedOnlyByPlayInfoDisplay)
{
    PIDescriptorParameters p{};
    for (int16_t info : {0, 1, 2}) {
        p.playInfo = info;
        EXPECT_EQ(ScriptDialogRequested(&p), info == plugInDialogDisplay);
    }
}

}  // namespace
