/*
 * Turns a plug-in's status into printable text: the number, then its meaning in parentheses, and
 * for the already-reported status the plug-in's reason after a colon.
 */
#include "HostStatus.h"

#include "HostInterface.h"

namespace {

constexpr int32_t kEndOfData = -39;     // a value's bytes ended early
constexpr int32_t kBadParameter = -50;  // a host procedure refused its arguments
constexpr int32_t kWrongType = -1703;   // a descriptor item of another type

const char* Meaning(int32_t nStatus)
{
    switch (nStatus) {
    case noErr: return "done";
    case errSelectorNotHandled: return "not handled";
    case memFullErr: return "out of memory";
    case userCanceledErr: return "cancelled";
    case filterBadParameters: return "bad parameters";
    case filterBadMode: return "unsupported image mode or depth";
    case errPlugInAlreadyReported: return "the dialog could not be shown";
    case kEndOfData: return "a value ended early";
    case kBadParameter: return "a host procedure refused its arguments";
    case kWrongType: return "a descriptor item of another type";
    // Any status not listed still yields text, so the parentheses are never empty.
    default: return "a status no plug-in of this family returns";
    }
}

}  // namespace

std::string HostStatusText(int32_t nStatus, const std::string& strReason)
{
    std::string strText = std::to_string(nStatus) + " (" + Meaning(nStatus);
    // Only this status carries a reason; an empty one is replaced so the text never ends in a bare
    // colon.
    if (nStatus == errPlugInAlreadyReported)
        strText += ": " + (strReason.empty() ? std::string("the plug-in gave no reason") : strReason);
    return strText + ")";
}
