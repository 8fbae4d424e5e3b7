// The test host's command line, parsed apart from main() so that the
// parsing can be tested.
#ifndef HOST_TESTHOST_TESTHOSTCOMMANDLINE_H
#define HOST_TESTHOST_TESTHOSTCOMMANDLINE_H

#include "TestHost.h"

#include <string>
#include <vector>

struct TestHostCommandLine {
    std::string strPlugin;
    std::string strInput;
    std::string strOutput;
    std::string strMask;
    std::string strRecord;
    std::string strReplay;
    // --break-item specs, applied to the replayed items in order.
    std::vector<std::string> lstBreaks;
    int32_t nDepth = 0;  // 0: the file's depth
    bool fGrey = false;
    bool fRgb = false;
    bool fAlpha = false;
    bool fNoAlpha = false;
    int32_t nExtraPlanes = 0;
    int32_t nRepeat = 1;
    bool fAbout = false;
    bool fHelp = false;
    TestHostOptions options;

    // Arguments without the program name.
    bool Parse(const std::vector<std::string>& lstArgs, std::string& strError);
    static std::string Usage();
};

// Exit codes of the test host program.
enum : int {
    kExitOk = 0,
    kExitSelectorFailed = 1,  // a selector returned a non-zero status
    kExitLeak = 2,            // memory or tokens left behind, or the host's services misused
    kExitUsage = 3,           // bad arguments, an unreadable file or an image too large to hold, a plug-in
                              // that does not load
};

#endif
