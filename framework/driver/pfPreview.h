// The dialog front end as the driver sees it: the panel with its preview
// window, which the Start selector opens, fills with the last accepted values
// and shows, and the two services the rest of the plug-in asks of it. The
// plug-ins get pfPreviewWin32; native builds a headless stand-in whose
// behaviour tests set (pfPlatformStd.h).
#ifndef FRAMEWORK_PFPREVIEW_H
#define FRAMEWORK_PFPREVIEW_H

#include "HostInterface.h"
#include "pfDialogPlugIn.h"
#include "pfPreviewLoop.h"

#include <cstdint>
#include <list>
#include <memory>

class pfParameterUI;

class pfPreview {
public:
    pfPreview() = default;
    virtual ~pfPreview();
    pfPreview(const pfPreview&) = delete;
    pfPreview& operator=(const pfPreview&) = delete;

    // Makes and places the windows for pPlugIn's dialog on the record's
    // image and reads the windows' remembered options. noErr, or
    // errPlugInAlreadyReported when the windows could not be made (the user
    // has been told; nothing is left open).
    virtual int16_t Open(pfDialogPlugIn* pPlugIn, FilterRecord* pFilterRecord,
                         std::list<pfParameterUI*>* pBindings) = 0;
    // The values last accepted with OK, over whatever the parameters hold.
    virtual void ReadLastUsedSettings() = 0;
    // Binds the controls and runs the opened dialog until the user leaves it.
    // The host status: noErr after OK, userCanceledErr after Cancel.
    virtual int16_t Show() = 0;
    // A parameter changed: the preview is to be rendered again and the undo
    // buttons brought up to date. Plug-ins call it after randomizing.
    virtual void ParametersChanged() = 0;
    // The colour chooser for hosts without one; the components 0..1 in and
    // out; false when the user cancelled.
    virtual bool AlternativeColorSelection(FilterRecord* pFilterRecord, double* fRed, double* fGreen,
                                           double* fBlue) = 0;
};

// The front end of this build, over the plug-in object's preview loop.
std::unique_ptr<pfPreview> pfCreatePreview(pfPreviewLoop& loop);

#endif
