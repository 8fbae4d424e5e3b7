// Tilmera's plug-in object: its eighteen parameters (the table in
// TilmeraParameters.h) with their bindings to the panel (Tilmera.rc),
// defaults and randomize rule, and the hand-over of every render to the
// processing dispatch, which calls RunTilmeraEffect for the format.
#ifndef PLUGINS_TILMERA_PFFILTERTILMERA_H
#define PLUGINS_TILMERA_PFFILTERTILMERA_H

#include "TilmeraParameters.h"
#include "pfFilter.h"
#include "pfParameterBool.h"
#include "pfParameterFloat.h"
#include "pfParameterInt.h"
#include "pfParameterList.h"
#include "pfParameterPosition.h"
#include "pfParameterRGB.h"
#include "pfParameterUIWin32.h"
#include "pfParameters.h"

#include <cstdint>
#include <string>

class pfFilterTilmera : public pfFilter {
public:
    pfFilterTilmera(std::string title, int32_t major, int32_t minor, int32_t revision, std::string aboutText);
    ~pfFilterTilmera() override;

    int16_t Process(FilterRecord* pFilterRecord) override;
    void SetDefaults(bool recordUndo) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunTilmeraEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterTilmera* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    static void OnRandomizeButton(pfParameter* pChanged, void* pContext);

    // Read by the run function (which also folds the four angles back into
    // one turn); everything else goes through the parameter collection.
    pfParameterPosition m_paramOrigin;
    pfParameterFloat m_paramSize;
    pfParameterFloat m_paramRepeatX;
    pfParameterFloat m_paramRepeatY;
    pfParameterFloat m_paramAspect;
    pfParameterFloat m_paramOrientation;
    pfParameterFloat m_paramPlaneOrientation;
    pfParameterFloat m_paramPlaneAxis;
    pfParameterFloat m_paramShearOrientation;
    pfParameterFloat m_paramShear;
    pfParameterFloat m_paramFalloff;
    pfParameterFloat m_paramFalloffCurve;
    pfParameterList m_paramOutsideX;
    pfParameterList m_paramOutsideY;
    pfParameterRGB m_paramOutsideColor;
    pfParameterInt m_paramAntialias;
    pfParameterFloat m_paramRandomize;
    pfParameterBool m_paramRandomizeButton;

    // The panel's bindings, in table order.
    pfParameterUIPositionWin32 m_uiOrigin;
    pfParameterUIFloatWin32 m_uiSize;
    pfParameterUIFloatWin32 m_uiRepeatX;
    pfParameterUIFloatWin32 m_uiRepeatY;
    pfParameterUIFloatWin32 m_uiAspect;
    pfParameterUIAngleWin32 m_uiOrientation;
    pfParameterUIAngleWin32 m_uiPlaneOrientation;
    pfParameterUIAngleWin32 m_uiPlaneAxis;
    pfParameterUIAngleWin32 m_uiShearOrientation;
    pfParameterUIFloatWin32 m_uiShear;
    pfParameterUIFloatWin32 m_uiFalloff;
    pfParameterUIFloatWin32 m_uiFalloffCurve;
    pfParameterUIListWin32 m_uiOutsideX;
    pfParameterUIListWin32 m_uiOutsideY;
    pfParameterUIRGBWin32 m_uiOutsideColor;
    pfParameterUIIntWin32 m_uiAntialias;
    pfParameterUIFloatWin32 m_uiRandomize;
    pfParameterUIBoolWin32 m_uiRandomizeButton;

private:
    // The members above in table order.
    pfParameter* m_apParameters[TilmeraParameterCount];
};

#endif
