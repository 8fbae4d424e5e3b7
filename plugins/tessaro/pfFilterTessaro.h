// Tessaro's plug-in object: its eleven parameters (the table in
// TessaroParameters.h) with their bindings to the panel (Tessaro.rc),
// defaults and randomize rules, the selection controls that only a selection
// enables, and the hand-over of every render to the processing dispatch,
// which calls RunTessaroEffect for the format.
#ifndef PLUGINS_TESSARO_PFFILTERTESSARO_H
#define PLUGINS_TESSARO_PFFILTERTESSARO_H

#include "TessaroParameters.h"
#include "pfFilter.h"
#include "pfParameterBool.h"
#include "pfParameterFloat.h"
#include "pfParameterInt.h"
#include "pfParameterList.h"
#include "pfParameterPosition.h"
#include "pfParameterUIWin32.h"
#include "pfParameters.h"

#include <cstdint>
#include <string>

class pfFilterTessaro : public pfFilter {
public:
    pfFilterTessaro(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText);
    ~pfFilterTessaro() override;

    int16_t Process(FilterRecord* pFilterRecord) override;
    // The selection controls are of use only when the host hands a mask.
    void InitInterface(FilterRecord* pFilterRecord) override;
    void SetDefaults(bool recordUndo) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunTessaroEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterTessaro* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    static void OnRandomizeButton(pfParameter* pChanged, void* pContext);

    // Read by the run function (which also folds the three angles back into
    // one turn); everything else goes through the parameter collection.
    pfParameterPosition m_paramOrigin;
    pfParameterFloat m_paramResolution;
    pfParameterFloat m_paramAspect;
    pfParameterFloat m_paramOrientation;
    pfParameterFloat m_paramPlaneOrientation;
    pfParameterFloat m_paramPlaneAxis;
    pfParameterInt m_paramAntialias;
    pfParameterList m_paramSelectionAlter;
    pfParameterFloat m_paramSelectionScale;
    pfParameterFloat m_paramRandomize;
    pfParameterBool m_paramRandomizeButton;

    // The panel's bindings, in table order.
    pfParameterUIPositionWin32 m_uiOrigin;
    pfParameterUIFloatWin32 m_uiResolution;
    pfParameterUIFloatWin32 m_uiAspect;
    pfParameterUIAngleWin32 m_uiOrientation;
    pfParameterUIAngleWin32 m_uiPlaneOrientation;
    pfParameterUIAngleWin32 m_uiPlaneAxis;
    pfParameterUIIntWin32 m_uiAntialias;
    pfParameterUIListWin32 m_uiSelectionAlter;
    pfParameterUIFloatWin32 m_uiSelectionScale;
    pfParameterUIFloatWin32 m_uiRandomize;
    pfParameterUIBoolWin32 m_uiRandomizeButton;

private:
    // The members above in table order.
    pfParameter* m_apParameters[TessaroParameterCount];
};

#endif
