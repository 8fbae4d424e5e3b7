// Orbelle's plug-in object: its 28 parameters (the table in
// OrbelleParameters.h) with their bindings to the panel (Orbelle.rc),
// defaults, randomize rules and the switch between the basic and the
// advanced lighting group, and the hand-over of every render to the
// processing dispatch, which calls RunOrbelleEffect for the format.
#ifndef PLUGINS_ORBELLE_PFFILTERORBELLE_H
#define PLUGINS_ORBELLE_PFFILTERORBELLE_H

#include "OrbelleParameters.h"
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

class pfFilterOrbelle : public pfFilter {
public:
    pfFilterOrbelle(std::string title, int32_t major, int32_t minor, int32_t revision, std::string description);
    ~pfFilterOrbelle() override;

    int16_t Process(FilterRecord* pFilterRecord) override;
    void SetDefaults(bool recordUndo) override;
    const char* GetTitle() const override;

    // What the dispatch calls for each pixel format (RunOrbelleEffect.h).
    template <class Image, class Mask>
    static int16_t RunEffect(pfFilterOrbelle* pPlugin, Image source, Image destination, Mask mask,
                             FilterRecord* pFilterRecord);

    static void OnRandomizeButton(pfParameter* pChanged, void* pContext);
    static void OnShowBasicsChanged(pfParameter* pChanged, void* pContext);
    static void OnShowAdvancedChanged(pfParameter* pChanged, void* pContext);
    // Shows the basic lighting group exactly when ShowBasics is set, the
    // advanced one otherwise, on whatever bindings are attached.
    static void UpdateParameterGroups(pfFilterOrbelle* pPlugin);

    // Read by the run function (which also folds the three angles back into
    // one turn); everything else goes through the parameter collection.
    pfParameterPosition m_Position;
    pfParameterFloat m_RadiusX;
    pfParameterFloat m_RadiusY;
    pfParameterFloat m_Refraction;
    pfParameterInt m_Antialias;
    pfParameterFloat m_Direction;
    pfParameterRGB m_ColorOutside;
    pfParameterList m_OutsideMode;
    pfParameterBool m_SphereOnly;
    pfParameterFloat m_LightDirection;
    pfParameterFloat m_LightInclination;
    pfParameterRGB m_LightColor;
    pfParameterRGB m_MaterialColor;
    pfParameterFloat m_Diffuse;
    pfParameterFloat m_Specular;
    pfParameterFloat m_Glossiness;
    pfParameterFloat m_BackLight;
    pfParameterFloat m_Fesnel;
    pfParameterFloat m_FresnelCurve;
    pfParameterFloat m_ColorFresnel;
    pfParameterFloat m_ColorFresnelCurve;
    pfParameterFloat m_Transparency;
    pfParameterFloat m_TransparencyFresnel;
    pfParameterFloat m_TransparencyFresnelCurve;
    pfParameterBool m_ShowBasics;
    pfParameterBool m_ShowAdvanced;
    pfParameterFloat m_Randomize;
    pfParameterBool m_RandomizeButton;

    // The panel's bindings, in table order.
    pfParameterUIPositionWin32 m_uiPosition;
    pfParameterUIFloatWin32 m_uiRadiusX;
    pfParameterUIFloatWin32 m_uiRadiusY;
    pfParameterUIFloatWin32 m_uiRefraction;
    pfParameterUIIntWin32 m_uiAntialias;
    pfParameterUIAngleWin32 m_uiDirection;
    pfParameterUIRGBWin32 m_uiColorOutside;
    pfParameterUIListWin32 m_uiOutsideMode;
    pfParameterUIBoolWin32 m_uiSphereOnly;
    pfParameterUIAngleWin32 m_uiLightDirection;
    pfParameterUIAngleWin32 m_uiLightInclination;
    pfParameterUIRGBWin32 m_uiLightColor;
    pfParameterUIRGBWin32 m_uiMaterialColor;
    pfParameterUIFloatWin32 m_uiDiffuse;
    pfParameterUIFloatWin32 m_uiSpecular;
    pfParameterUIFloatWin32 m_uiGlossiness;
    pfParameterUIFloatWin32 m_uiBackLight;
    pfParameterUIFloatWin32 m_uiFesnel;
    pfParameterUIFloatWin32 m_uiFresnelCurve;
    pfParameterUIFloatWin32 m_uiColorFresnel;
    pfParameterUIFloatWin32 m_uiColorFresnelCurve;
    pfParameterUIFloatWin32 m_uiTransparency;
    pfParameterUIFloatWin32 m_uiTransparencyFresnel;
    pfParameterUIFloatWin32 m_uiTransparencyFresnelCurve;
    pfParameterUIBoolWin32 m_uiShowBasics;
    pfParameterUIBoolWin32 m_uiShowAdvanced;
    pfParameterUIFloatWin32 m_uiRandomize;
    pfParameterUIBoolWin32 m_uiRandomizeButton;

private:
    // The members above in table order.
    pfParameter* m_apParameters[OrbelleParameterCount];
};

#endif
