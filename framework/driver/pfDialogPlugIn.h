// The plug-in as its dialog sees it: what the front end may ask of the
// plug-in object, and nothing else of it. pfFilter implements it; the dialog
// layer knows the plug-in only through it.
#ifndef FRAMEWORK_PFDIALOGPLUGIN_H
#define FRAMEWORK_PFDIALOGPLUGIN_H

#include "HostInterface.h"

#include <cstdint>

class pfParameters;
class pfUndoBuffer;

// The controls of the panel whose ids differ between plug-ins; each plug-in
// sets its own in its constructor.
struct pfInterfaceIds {
    int32_t nFixedPreview = 1080;
    int32_t nHideHandle = 1082;
    int32_t nReset = 1008;
};

class pfDialogPlugIn {
public:
    // The short title: the owner name of presets files, the registry key's
    // word, the caption of the dialog's error box.
    virtual const char* GetTitle() const = 0;
    virtual const pfInterfaceIds& GetInterfaceIds() const = 0;
    virtual pfParameters& GetParameters() = 0;
    virtual pfUndoBuffer& GetUndoBuffer() = 0;
    // The panel's reset button: the defaults, as one undo group.
    virtual void SetDefaults(bool recordUndo) = 0;
    // The plug-in's hook once the windows exist, before the first render.
    virtual void InitInterface(FilterRecord* pFilterRecord) = 0;

    // The host set up for a preview reduced by nTotalFactor; the host status.
    virtual int16_t SetUpPreview(FilterRecord* pFilterRecord, uint32_t nTotalFactor) = 0;
    // One preview render at nLevel, then one report that lets waiting
    // messages through. The render's status.
    virtual int16_t RenderPreview(FilterRecord* pFilterRecord, int32_t nLevel) = 0;
    // The preview bitmap's memory, a host buffer while the host has a suite.
    virtual void* Allocate(uint64_t size) = 0;
    virtual void Free(void* pointer) = 0;

    // The host's colour picker, or the front end's own chooser without one.
    virtual bool RequestColor(FilterRecord* pFilterRecord, double* fRed, double* fGreen, double* fBlue) = 0;

protected:
    // Never deleted through this interface: the plug-in object owns itself.
    ~pfDialogPlugIn() = default;
};

#endif
