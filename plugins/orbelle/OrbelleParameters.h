// Orbelle's parameter table: the one source of its parameters' names,
// values, bounds, flags, scripting keys and panel controls, and of its
// scripting dictionary. The plug-in object declares its members from the
// rows and wires them by them (pfFilter::RegisterParameters); the resource
// generator builds the property list and the dictionary from
// kOrbelleResources. The angles have no whole-turns edit, and only the two
// lighting groups' labels are shown and hidden with their bindings.
// Randomize never touches the panel's own switches, the antialias level
// (which only costs time) or sphere only.
//
// ORBELLE_PARAMETERS lists the rows in declaration and registration order;
// it yields the index enumeration (OrbellePosition, ...), the table, and the
// plug-in object's members and bindings.
#ifndef PLUGINS_ORBELLE_ORBELLEPARAMETERS_H
#define PLUGINS_ORBELLE_ORBELLEPARAMETERS_H

#include "OrbellePanel.h"
#include "ResourceBytes.h"
#include "pfParameterTable.h"

// Entries of the OutsideMode list, in the order RenderBand relies on: the 1-based list value minus
// one gives mode 0 for the outside colour, 1 for clamping to the border, 2 for mirror and 3 for
// repeat. Any value outside 1 to 4 falls back to the outside colour. Reordering, inserting or
// removing an entry therefore changes which backdrop mapping an existing stored or scripted value
// selects. The list's default value of 1 picks the first entry.
inline constexpr const char* kOrbelleOutsideModes[] = {"outside color", "border color", "mirror image",
                                                       "repeat image"};

// clang-format off
#define ORBELLE_PARAMETERS(X, P)                                                                             \
    X(P, Position, pfPositionSpec("Position", 0.5, 0.5)                                                      \
        .Key("POSX", "position x", "1.0 is rightmost pixel")                                                 \
        .Key("POSY", "position y", "1.0 is lowest pixel")                                                    \
        .Controls(IDC_ORBELLE_POSITION_X, IDC_ORBELLE_POSITION_Y))                                           \
    X(P, RadiusX, pfFloatSpec("RadiusX", 35).Min(0, true).Max(100, false)                                    \
        .Key("RADX", "radius x", "1.0 is rightmost pixel")                                                   \
        .Controls(IDC_ORBELLE_RADIUS_X_EDIT, IDC_ORBELLE_RADIUS_X_TRACK))                                    \
    X(P, RadiusY, pfFloatSpec("RadiusY", 50).Min(0, true).Max(100, false)                                    \
        .Key("RADY", "radius y", "1.0 is lowest pixel")                                                      \
        .Controls(IDC_ORBELLE_RADIUS_Y_EDIT, IDC_ORBELLE_RADIUS_Y_TRACK))                                    \
    X(P, Refraction, pfFloatSpec("Refraction", 3).Min(-25, false).Max(25, false)                             \
        .Key("REFR", "refraction", "refraction index")                                                       \
        .Controls(IDC_ORBELLE_REFRACTION_EDIT, IDC_ORBELLE_REFRACTION_TRACK))                                \
    X(P, Antialias, pfIntSpec("Antialias", 0).Min(0, true).Max(4, false)                                     \
        .Key("ANTI", "antialias", "antialias level")                                                         \
        .Controls(IDC_ORBELLE_ANTIALIAS_EDIT, IDC_ORBELLE_ANTIALIAS_TRACK).NotRandomized())                  \
    X(P, Direction, pfFloatSpec("Direction", 50).Min(0, false).Max(360, false)                               \
        .Key("DIRE", "direction", "direction")                                                               \
        .Dial(IDC_ORBELLE_DIRECTION_DIAL, IDC_ORBELLE_DIRECTION_DEGREES))                                    \
    X(P, ColorOutside, pfRGBSpec("ColorOutside", 0, 0, 0)                                                    \
        .Key("COOR", "outside color red", "Color assumed outside image")                                     \
        .Key("COOG", "outside color green", "Color assumed outside image")                                   \
        .Key("COOB", "outside color blue", "Color assumed outside image")                                    \
        .Controls(IDC_ORBELLE_OUTSIDE_SWATCH))                                                               \
    X(P, OutsideMode, pfListSpec("OutsideMode", kOrbelleOutsideModes, 1)                                     \
        .Key("OUTS", "outside mode", "what to assume outside image")                                         \
        .Controls(IDC_ORBELLE_OUTSIDE_MODE))                                                                 \
    X(P, SphereOnly, pfBoolSpec("SphereOnly", false)                                                         \
        .Key("SPON", "sphere only", "draw sphere only")                                                      \
        .Controls(IDC_ORBELLE_SPHERE_ONLY).NotRandomized())                                                  \
    X(P, LightDirection, pfFloatSpec("LightDirection", 340).Min(0, false).Max(360, false)                    \
        .Key("LIDI", "light direction", "light source direction")                                            \
        .Dial(IDC_ORBELLE_LIGHT_DIRECTION_DIAL, IDC_ORBELLE_LIGHT_DIRECTION_DEGREES)                         \
        .Label(IDC_ORBELLE_LIGHT_DIRECTION_LABEL))                                                           \
    X(P, LightInclination, pfFloatSpec("LightInclination", 25).Min(0, true).Max(360, false)                  \
        .Key("LIIN", "light inclination", "light sources inclination")                                       \
        .Dial(IDC_ORBELLE_LIGHT_INCLINATION_DIAL, IDC_ORBELLE_LIGHT_INCLINATION_DEGREES)                     \
        .Label(IDC_ORBELLE_LIGHT_INCLINATION_LABEL))                                                         \
    X(P, LightColor, pfRGBSpec("LightColor", 1, 1, 1)                                                        \
        .Key("COLR", "light color red", "Light color")                                                       \
        .Key("COLG", "light color green", "Light color")                                                     \
        .Key("COLB", "light color blue", "Light color")                                                      \
        .Controls(IDC_ORBELLE_LIGHT_COLOR_SWATCH).Label(IDC_ORBELLE_LIGHT_COLOR_LABEL))                      \
    X(P, MaterialColor, pfRGBSpec("MaterialColor", 1, 1, 1)                                                  \
        .Key("COMR", "material color red", "Light color")                                                    \
        .Key("COMG", "material color green", "Light color")                                                  \
        .Key("COMB", "material color blue", "Light color")                                                   \
        .Controls(IDC_ORBELLE_MATERIAL_COLOR_SWATCH).Label(IDC_ORBELLE_MATERIAL_COLOR_LABEL))                \
    X(P, Diffuse, pfFloatSpec("Diffuse", 0.1).Min(0, true).Max(2, false)                                     \
        .Key("DIFF", "diffuse", "diffuse intensity")                                                         \
        .Controls(IDC_ORBELLE_DIFFUSE_EDIT, IDC_ORBELLE_DIFFUSE_TRACK)                                       \
        .Label(IDC_ORBELLE_DIFFUSE_LABEL))                                                                   \
    X(P, Specular, pfFloatSpec("Specular", 1).Min(0, true).Max(2, false)                                     \
        .Key("SPEC", "specular", "specular intensity")                                                       \
        .Controls(IDC_ORBELLE_SPECULAR_EDIT, IDC_ORBELLE_SPECULAR_TRACK)                                     \
        .Label(IDC_ORBELLE_SPECULAR_LABEL))                                                                  \
    X(P, Glossiness, pfFloatSpec("Glossiness", 1).Min(0, true).Max(5, false)                                 \
        .Key("GLOS", "glossiness", "glossiness intensity")                                                   \
        .Controls(IDC_ORBELLE_GLOSSINESS_EDIT, IDC_ORBELLE_GLOSSINESS_TRACK)                                 \
        .Label(IDC_ORBELLE_GLOSSINESS_LABEL))                                                                \
    X(P, BackLight, pfFloatSpec("BackLight", 1).Min(0, true).Max(1, true)                                    \
        .Key("BALI", "backlight", "backlight intensity")                                                     \
        .Controls(IDC_ORBELLE_BACK_LIGHT_EDIT, IDC_ORBELLE_BACK_LIGHT_TRACK)                                 \
        .Label(IDC_ORBELLE_BACK_LIGHT_LABEL))                                                                \
    X(P, Fesnel, pfFloatSpec("Fesnel", 0.7).Min(0, true).Max(1, true)                                        \
        .Key("FRES", "fresnel", "fresnel amount")                                                            \
        .Controls(IDC_ORBELLE_FRESNEL_EDIT, IDC_ORBELLE_FRESNEL_TRACK)                                       \
        .Label(IDC_ORBELLE_FRESNEL_LABEL))                                                                   \
    X(P, FresnelCurve, pfFloatSpec("FresnelCurve", 1).Min(0, true).Max(3, false)                             \
        .Key("FRCU", "fresnel curve", "fresnel curve")                                                       \
        .Controls(IDC_ORBELLE_FRESNEL_CURVE_EDIT, IDC_ORBELLE_FRESNEL_CURVE_TRACK)                           \
        .Label(IDC_ORBELLE_FRESNEL_CURVE_LABEL))                                                             \
    X(P, ColorFresnel, pfFloatSpec("ColorFresnel", 0).Min(0, true).Max(1, true)                              \
        .Key("COFR", "color fresnel", "fresnel amount")                                                      \
        .Controls(IDC_ORBELLE_COLOR_FRESNEL_EDIT, IDC_ORBELLE_COLOR_FRESNEL_TRACK)                           \
        .Label(IDC_ORBELLE_COLOR_FRESNEL_LABEL))                                                             \
    X(P, ColorFresnelCurve, pfFloatSpec("ColorFresnelCurve", 1).Min(0, true).Max(3, false)                   \
        .Key("CFRC", "color fresnel curve", "color fresnel curve")                                           \
        .Controls(IDC_ORBELLE_COLOR_FRESNEL_CURVE_EDIT, IDC_ORBELLE_COLOR_FRESNEL_CURVE_TRACK)               \
        .Label(IDC_ORBELLE_COLOR_FRESNEL_CURVE_LABEL))                                                       \
    X(P, Transparency, pfFloatSpec("Transparency", 1).Min(0, true).Max(1, true)                              \
        .Key("TRAN", "transparency", "transparency amount")                                                  \
        .Controls(IDC_ORBELLE_TRANSPARENCY_EDIT, IDC_ORBELLE_TRANSPARENCY_TRACK)                             \
        .Label(IDC_ORBELLE_TRANSPARENCY_LABEL))                                                              \
    X(P, TransparencyFresnel, pfFloatSpec("TransparencyFresnel", 0).Min(-1, true).Max(1, true)               \
        .Key("TRFR", "transparency fresnel", "transparency fresnel amount")                                  \
        .Controls(IDC_ORBELLE_TRANSPARENCY_FRESNEL_EDIT, IDC_ORBELLE_TRANSPARENCY_FRESNEL_TRACK)             \
        .Label(IDC_ORBELLE_TRANSPARENCY_FRESNEL_LABEL))                                                      \
    X(P, TransparencyFresnelCurve, pfFloatSpec("TransparencyFresnelCurve", 1).Min(0, true).Max(3, true)      \
        .Key("TRFC", "transparency fresnel curve", "transparency fresnel curve")                             \
        .Controls(IDC_ORBELLE_TRANSPARENCY_FRESNEL_CURVE_EDIT, IDC_ORBELLE_TRANSPARENCY_FRESNEL_CURVE_TRACK) \
        .Label(IDC_ORBELLE_TRANSPARENCY_FRESNEL_CURVE_LABEL))                                                \
    X(P, ShowBasics, pfBoolSpec("ShowBasics", true).Transient()                                              \
        .Controls(IDC_ORBELLE_SHOW_BASICS).NotRandomized())                                                  \
    X(P, ShowAdvanced, pfBoolSpec("ShowAdvanced", false).Transient()                                         \
        .Controls(IDC_ORBELLE_SHOW_ADVANCED).NotRandomized())                                                \
    X(P, Randomize, pfRandomizeAmountSpec(IDC_ORBELLE_RANDOMIZE_EDIT, IDC_ORBELLE_RANDOMIZE_TRACK))          \
    X(P, RandomizeButton, pfRandomizeButtonSpec(IDC_ORBELLE_RANDOMIZE))
// clang-format on

// OrbellePosition = 0, ... in table order, and kOrbelleParameters.
PF_PARAMETER_TABLE(Orbelle, ORBELLE_PARAMETERS);

// Binds the resource name "Orbelle" to kOrbelleParameters, the table PF_PARAMETER_TABLE builds
// from ORBELLE_PARAMETERS. Because the generated resources read the same rows as the plug-in
// object's members and bindings, a row added to or changed in the macro reaches both without an
// edit here.
inline constexpr pfPluginResourceInfo kOrbelleResources{"Orbelle", 8, kOrbelleParameters};

#endif
