// Quadrill's parameter table: the one source of its parameters' names,
// values, bounds, flags, scripting keys and panel controls, and of its
// scripting dictionary. The plug-in object declares its members from the
// rows and wires them by them (pfFilter::RegisterParameters); the resource
// generator builds the property list and the dictionary from
// kQuadrillResources. The Focus controls are of use only with a selection,
// the mode list only for colour images; the invert boxes follow the mode.
//
// QUADRILL_PARAMETERS lists the rows in registration order: the order of the
// parameter collection (validation, randomizing, presets), of the panel's
// bindings and of the dictionary. The lists are scripted as integers; the
// dictionary declares the mode list so, and the two outside lists as
// doubles, as scripts recorded against it expect (the lists read either
// form back).
#ifndef PLUGINS_QUADRILL_QUADRILLPARAMETERS_H
#define PLUGINS_QUADRILL_QUADRILLPARAMETERS_H

#include "QuadrillPanel.h"
#include "ResourceBytes.h"
#include "pfParameterTable.h"

// Outside modes in list order: 1 clamp to the edge, 2 mirror, 3 repeat.
inline constexpr const char* kQuadrillOutsideModes[] = {"border color", "mirror image", "repeat image"};
inline constexpr const char* kQuadrillModes[] = {"normal", "abberative"};

// clang-format off
#define QUADRILL_PARAMETERS(X, P)                                                                     \
    X(P, Radius, pfFloatSpec("Radius", 5).Min(0, true).Max(50, false)                                 \
        .Key("RADI", "radius", "blur radius")                                                         \
        .Controls(IDC_QUADRILL_RADIUS_EDIT, IDC_QUADRILL_RADIUS_TRACK))                               \
    X(P, Aspect, pfFloatSpec("Aspect", 0).Min(-1, true).Max(1, true)                                  \
        .Key("ASPE", "aspect", "aspect x-y")                                                          \
        .Controls(IDC_QUADRILL_ASPECT_EDIT, IDC_QUADRILL_ASPECT_TRACK))                               \
    X(P, OutsideX, pfListSpec("OutsideX", kQuadrillOutsideModes, 2)                                   \
        .Key("OUTX", "outside x", "horizontal outside behaviour").DeclaredAs(typeFloat)               \
        .Controls(IDC_QUADRILL_OUTSIDE_X))                                                            \
    X(P, OutsideY, pfListSpec("OutsideY", kQuadrillOutsideModes, 2)                                   \
        .Key("OUTY", "outside y", "vertical outside behaviour").DeclaredAs(typeFloat)                 \
        .Controls(IDC_QUADRILL_OUTSIDE_Y))                                                            \
    X(P, Mode, pfListSpec("mode", kQuadrillModes, 1)                                                  \
        .Key("MODE", "mode", "EffectMode (1 or 2)")                                                   \
        .Controls(IDC_QUADRILL_MODE).OfferedForColour())                                              \
    X(P, GammaCorrection, pfBoolSpec("GammaCorrection", true)                                         \
        .Key("GAMA", "gamma correction", "work in linear color space")                                \
        .Controls(IDC_QUADRILL_GAMMA))                                                                \
    X(P, InvertX, pfBoolSpec("InvertX", false)                                                        \
        .Key("INVX", "invert x", "invert abberative gradient horizontal")                             \
        .Controls(IDC_QUADRILL_INVERT_X).EnabledByPlugin())                                           \
    X(P, InvertY, pfBoolSpec("InvertY", false)                                                        \
        .Key("INVY", "invert y", "invert abberative gradient vertical")                               \
        .Controls(IDC_QUADRILL_INVERT_Y).EnabledByPlugin())                                           \
    X(P, Focus, pfFloatSpec("Focus", 0).Min(0, false).Max(255, false)                                 \
        .Key("FOCU", "focus", "in focus value of selection")                                          \
        .Controls(IDC_QUADRILL_FOCUS_EDIT, IDC_QUADRILL_FOCUS_TRACK)                                  \
        .Label(IDC_QUADRILL_FOCUS_LABEL).EnabledWithMask())                                           \
    X(P, Randomize, pfRandomizeAmountSpec(IDC_QUADRILL_RANDOMIZE_EDIT, IDC_QUADRILL_RANDOMIZE_TRACK)) \
    X(P, RandomizeButton, pfRandomizeButtonSpec(IDC_QUADRILL_RANDOMIZE))
// clang-format on

// QuadrillRadius = 0, ... in table order, and kQuadrillParameters.
PF_PARAMETER_TABLE(Quadrill, QUADRILL_PARAMETERS);

inline constexpr pfPluginResourceInfo kQuadrillResources{"Quadrill", 3, kQuadrillParameters};

#endif
