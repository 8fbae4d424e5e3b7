// What the driver needs of the windowing system, behind one seam: message
// boxes, the About box, the message pump and the tick count. The dialog
// itself is the front end of pfPreview.h.
// The plug-ins use the Windows forms; native builds have a headless form
// whose behaviour tests can set (pfPlatformStd.h).
#ifndef FRAMEWORK_PFPLATFORM_H
#define FRAMEWORK_PFPLATFORM_H

#include "HostInterface.h"

#include <cstdint>

// Modal, no owner, error icon, OK button.
void ShowErrorMessage(const char* strText, const char* strCaption);
// The About box; returns when the user closes it.
void ShowAbout(const char* strText);
// Milliseconds since some fixed moment; wraps around.
uint32_t GetTickCountMs();
// Dispatches the calling thread's waiting messages. Returns -1 when it took
// the quit message (posted again for the dialog's own loop), else 0.
int32_t PumpWaitingMessages();

#endif
