// Quadrill's plug-in object: its eleven parameters (the table in
// QuadrillParameters.h) with their bindings to the panel (Quadrill.rc),
// defaults and randomize rule; the Focus controls that only a selection
// enables, the mode list that only colour images offer, the invert boxes
// that only the "abberative" mode uses; and the hand-over of every render to
// the processing dispatch, which calls RunQuadrillEffect for the format.
#ifndef PLUGINS_QUADRILL_PFFILTERQUADRILL_H
#define PLUGINS_QUADRILL_PFFILTERQUADRILL_H

#include "QuadrillParameters.h"
#include "pfFilter.h"
#include "pfParameterBool.h"
#include "pfParameterFloat.h"
#include "pfParameterList.h"
#include "pfParameterUIWin32.h"
#include "pfParameters.h"

#include <cstdint>
#include <string>

class pfFilterQuadrill : public pfFilter {
public:
    pfFilterQuadrill(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText);
    ~pfFilterQuadrill() override;

    int16_t Process(FilterRecord* pFilterRecord) override;
    void InitInterface(FilterRecord* pFilterRecord) override;
    void SetDefaults(bool recordUndo) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunQuadrillEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterQuadrill* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    static void OnModeChanged(pfParameter* pChanged, void* pContext);
    static void OnRandomizeButton(pfParameter* pChanged, void* pContext);

    // Read by the run function; everything else goes through the parameter
    // collection.
    pfParameterFloat m_paramRadius;
    pfParameterFloat m_paramAspect;
    pfParameterList m_paramOutsideX;
    pfParameterList m_paramOutsideY;
    pfParameterBool m_paramGammaCorrection;
    pfParameterFloat m_paramFocus;
    pfParameterList m_paramMode;
    pfParameterBool m_paramInvertX;
    pfParameterBool m_paramInvertY;
    pfParameterFloat m_paramRandomize;
    pfParameterBool m_paramRandomizeButton;

    pfParameterUIFloatWin32 m_uiRadius;
    pfParameterUIFloatWin32 m_uiAspect;
    pfParameterUIListWin32 m_uiOutsideX;
    pfParameterUIListWin32 m_uiOutsideY;
    pfParameterUIBoolWin32 m_uiGammaCorrection;
    pfParameterUIFloatWin32 m_uiFocus;
    pfParameterUIListWin32 m_uiMode;
    pfParameterUIBoolWin32 m_uiInvertX;
    pfParameterUIBoolWin32 m_uiInvertY;
    pfParameterUIFloatWin32 m_uiRandomize;
    pfParameterUIBoolWin32 m_uiRandomizeButton;

private:
    // The parameters in table order.
    pfParameter* m_apParameters[QuadrillParameterCount];
};

#endif
