// What the statuses that plug-ins return mean, in the words the test host
// prints them with: "-108 (out of memory)".
#ifndef HOST_TESTHOST_HOSTSTATUS_H
#define HOST_TESTHOST_HOSTSTATUS_H

#include <cstdint>
#include <string>

// The status and its meaning. strReason completes the meaning of status 1,
// which says only that the plug-in has told the user why it stopped.
std::string HostStatusText(int32_t nStatus, const std::string& strReason = std::string());

#endif
