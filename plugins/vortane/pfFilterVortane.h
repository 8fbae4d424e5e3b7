// Vortane's plug-in object: its 22 parameters (the table in
// VortaneParameters.h) with their bindings to the panel (Vortane.rc),
// defaults and randomize rules, the controls that the image mode and the
// host's selection enable, and the hand-over of every render to the
// processing dispatch, which calls RunVortaneEffect for the format.
#ifndef PLUGINS_VORTANE_PFFILTERVORTANE_H
#define PLUGINS_VORTANE_PFFILTERVORTANE_H

#include "VortaneParameters.h"
#include "pfFilter.h"
#include "pfParameterBool.h"
#include "pfParameterFloat.h"
#include "pfParameterList.h"
#include "pfParameterPosition.h"
#include "pfParameterUIWin32.h"
#include "pfParameters.h"

#include <cstdint>
#include <string>

class pfFilterVortane : public pfFilter {
public:
    pfFilterVortane(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText);
    ~pfFilterVortane() override;

    int16_t Process(FilterRecord* pFilterRecord) override;
    // Colour controls need three colour planes, the strength control a
    // selection; grey images have no spectral blur.
    void InitInterface(FilterRecord* pFilterRecord) override;
    void SetDefaults(bool recordUndo) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunVortaneEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterVortane* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    static void OnModeChanged(pfParameter* pChanged, void* pContext);
    static void OnRandomizeButton(pfParameter* pChanged, void* pContext);

    // Read by the run function; everything else goes through the parameter
    // collection.
    pfParameterPosition m_paramOrigin;
    pfParameterFloat m_paramIntensity;
    pfParameterFloat m_paramStrength;
    pfParameterFloat m_paramZoomStart;
    pfParameterFloat m_paramHoldoutRadius;
    pfParameterBool m_paramInvertGradient;
    pfParameterBool m_paramGammaCorrection;
    pfParameterFloat m_paramGammaCorrectionCorrective;
    pfParameterFloat m_paramContrast;
    pfParameterFloat m_paramHue;
    pfParameterFloat m_paramSaturation;
    pfParameterFloat m_paramLightness;
    pfParameterFloat m_paramSelectionLow;
    pfParameterFloat m_paramSelectionHigh;
    pfParameterFloat m_paramSelectionSoften;
    pfParameterFloat m_paramSelectionClimax;
    pfParameterBool m_paramUseSizeSelection;
    pfParameterList m_paramMode;
    pfParameterList m_paramBlendMode;
    pfParameterList m_paramSelectionShow;
    pfParameterFloat m_paramRandomize;
    pfParameterBool m_paramRandomizeButton;

    // The panel's bindings, in the order of the members above.
    pfParameterUIPositionWin32 m_uiOrigin;
    pfParameterUIFloatWin32 m_uiIntensity;
    pfParameterUIFloatWin32 m_uiStrength;
    pfParameterUIFloatWin32 m_uiZoomStart;
    pfParameterUIFloatWin32 m_uiHoldoutRadius;
    pfParameterUIBoolWin32 m_uiInvertGradient;
    pfParameterUIBoolWin32 m_uiGammaCorrection;
    pfParameterUIFloatWin32 m_uiGammaCorrectionCorrective;
    pfParameterUIFloatWin32 m_uiContrast;
    pfParameterUIFloatWin32 m_uiHue;
    pfParameterUIFloatWin32 m_uiSaturation;
    pfParameterUIFloatWin32 m_uiLightness;
    pfParameterUIFloatWin32 m_uiSelectionLow;
    pfParameterUIFloatWin32 m_uiSelectionHigh;
    pfParameterUIFloatWin32 m_uiSelectionSoften;
    pfParameterUIFloatWin32 m_uiSelectionClimax;
    pfParameterUIBoolWin32 m_uiUseSizeSelection;
    pfParameterUIListWin32 m_uiMode;
    pfParameterUIListWin32 m_uiBlendMode;
    pfParameterUIListWin32 m_uiSelectionShow;
    pfParameterUIFloatWin32 m_uiRandomize;
    pfParameterUIBoolWin32 m_uiRandomizeButton;

private:
    // The parameter members in table order.
    pfParameter* m_apParameters[VortaneParameterCount];
};

#endif
