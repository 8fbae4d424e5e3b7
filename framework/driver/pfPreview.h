// The dialog front end as the driver sees it: the panel with its preview
// window, which the Start selector runs, and the two services the rest of
// the plug-in asks of it. The plug-ins get pfPreviewWin32; native builds a
// headless stand-in whose behaviour tests set (pfPlatformStd.h).
#ifndef FRAMEWORK_PFPREVIEW_H
#define FRAMEWORK_PFPREVIEW_H

#include "HostInterface.h"

#include <cstdint>
#include <list>
#include <memory>

class pfFilter;
class pfParameterUI;

// The controls of the panel whose ids differ between plug-ins; each plug-in
// sets its own in its constructor.
struct pfInterfaceIds {
    int32_t nFixedPreview = 1080;
    int32_t nHideHandle = 1082;
    int32_t nReset = 1008;
};

class pfPreview {
public:
    pfPreview() = default;
    virtual ~pfPreview();
    pfPreview(const pfPreview&) = delete;
    pfPreview& operator=(const pfPreview&) = delete;

    // Runs the dialog until the user leaves it. The host status: noErr after
    // OK, userCanceledErr after Cancel, errPlugInAlreadyReported when the
    // windows could not be made (the user has been told).
    virtual int16_t Show(pfFilter* pFilter, FilterRecord* pFilterRecord, std::list<pfParameterUI*>* pBindings) = 0;
    // A parameter changed: the preview is to be rendered again and the undo
    // buttons brought up to date. Plug-ins call it after randomizing.
    virtual void ParametersChanged() = 0;
    // The colour chooser for hosts without one; the components 0..1 in and
    // out; false when the user cancelled.
    virtual bool AlternativeColorSelection(FilterRecord* pFilterRecord, double* fRed, double* fGreen,
                                           double* fBlue) = 0;
};

// The front end of this build.
std::unique_ptr<pfPreview> pfCreatePreview();

#endif
