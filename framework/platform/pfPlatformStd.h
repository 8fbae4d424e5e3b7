// The headless platform of native builds. Tests set these to stand in for a
// person in front of the dialog; by default nothing is shown and the dialog
// is confirmed.
#ifndef FRAMEWORK_PFPLATFORMSTD_H
#define FRAMEWORK_PFPLATFORMSTD_H

#include "pfPlatform.h"

#include <functional>
#include <string>

class pfDialogPlugIn;

struct pfHeadlessPlatform {
    // The dialog: OK (true) or Cancel (false). dialogStatus, when set, stands
    // for the whole outcome as the front end reports it (an error included).
    std::function<bool(pfDialogPlugIn*, FilterRecord*)> showDialog;
    std::function<int16_t(pfDialogPlugIn*, FilterRecord*)> dialogStatus;
    std::function<bool(double*, double*, double*)> chooseColor;
    std::function<uint32_t()> tickCount;
    std::function<int32_t()> pumpMessages;
    std::string lastErrorText;
    std::string lastErrorCaption;
    std::string lastAboutText;
    int errorMessages = 0;
    int aboutBoxes = 0;
    int parametersChanged = 0;  // calls of the front end's ParametersChanged
};

// The one headless platform of the process; Reset brings back the defaults.
pfHeadlessPlatform& HeadlessPlatform();
void ResetHeadlessPlatform();

#endif
