// Orbelle's parameter table: the one source of its parameters' names,
// values, bounds, flags and scripting keys, and of its scripting dictionary.
// The plug-in's constructor and reset apply the rows to its members
// (pfApplyParameterSpec, pfApplyDefaults); the resource generator builds the
// property list and the dictionary from kOrbelleResources.
//
// ORBELLE_PARAMETERS lists the rows in declaration and registration order;
// it yields both the index enumeration (OrbellePosition, ...) and the table.
#ifndef PLUGINS_ORBELLE_ORBELLEPARAMETERS_H
#define PLUGINS_ORBELLE_ORBELLEPARAMETERS_H

#include "ResourceBytes.h"
#include "pfParameterTable.h"

inline constexpr const char* kOrbelleOutsideModes[] = {"outside color", "border color", "mirror image",
                                                       "repeat image"};

// clang-format off
#define ORBELLE_PARAMETERS(X)                                                                           \
    X(Position, pfPositionSpec("Position", 0.5, 0.5)                                                    \
                    .Key("POSX", "position x", "1.0 is rightmost pixel")                                 \
                    .Key("POSY", "position y", "1.0 is lowest pixel"))                                   \
    X(RadiusX, pfFloatSpec("RadiusX", 35).Min(0, true).Max(100, false)                                  \
                   .Key("RADX", "radius x", "1.0 is rightmost pixel"))                                   \
    X(RadiusY, pfFloatSpec("RadiusY", 50).Min(0, true).Max(100, false)                                  \
                   .Key("RADY", "radius y", "1.0 is lowest pixel"))                                      \
    X(Refraction, pfFloatSpec("Refraction", 3).Min(-25, false).Max(25, false)                           \
                      .Key("REFR", "refraction", "refraction index"))                                    \
    X(Antialias, pfIntSpec("Antialias", 0).Min(0, true).Max(4, false)                                   \
                     .Key("ANTI", "antialias", "antialias level"))                                       \
    X(Direction, pfFloatSpec("Direction", 50).Min(0, false).Max(360, false)                             \
                     .Key("DIRE", "direction", "direction"))                                             \
    X(ColorOutside, pfRGBSpec("ColorOutside", 0, 0, 0)                                                  \
                        .Key("COOR", "outside color red", "Color assumed outside image")                 \
                        .Key("COOG", "outside color green", "Color assumed outside image")               \
                        .Key("COOB", "outside color blue", "Color assumed outside image"))               \
    X(OutsideMode, pfListSpec("OutsideMode", kOrbelleOutsideModes, 1)                                   \
                       .Key("OUTS", "outside mode", "what to assume outside image"))                     \
    X(SphereOnly, pfBoolSpec("SphereOnly", false)                                                       \
                      .Key("SPON", "sphere only", "draw sphere only"))                                   \
    X(LightDirection, pfFloatSpec("LightDirection", 340).Min(0, false).Max(360, false)                  \
                          .Key("LIDI", "light direction", "light source direction"))                     \
    X(LightInclination, pfFloatSpec("LightInclination", 25).Min(0, true).Max(360, false)                \
                            .Key("LIIN", "light inclination", "light sources inclination"))              \
    X(LightColor, pfRGBSpec("LightColor", 1, 1, 1)                                                      \
                      .Key("COLR", "light color red", "Light color")                                     \
                      .Key("COLG", "light color green", "Light color")                                   \
                      .Key("COLB", "light color blue", "Light color"))                                   \
    X(MaterialColor, pfRGBSpec("MaterialColor", 1, 1, 1)                                                \
                         .Key("COMR", "material color red", "Light color")                               \
                         .Key("COMG", "material color green", "Light color")                             \
                         .Key("COMB", "material color blue", "Light color"))                             \
    X(Diffuse, pfFloatSpec("Diffuse", 0.1).Min(0, true).Max(2, false)                                   \
                   .Key("DIFF", "diffuse", "diffuse intensity"))                                         \
    X(Specular, pfFloatSpec("Specular", 1).Min(0, true).Max(2, false)                                   \
                    .Key("SPEC", "specular", "specular intensity"))                                      \
    X(Glossiness, pfFloatSpec("Glossiness", 1).Min(0, true).Max(5, false)                               \
                      .Key("GLOS", "glossiness", "glossiness intensity"))                                \
    X(BackLight, pfFloatSpec("BackLight", 1).Min(0, true).Max(1, true)                                  \
                     .Key("BALI", "backlight", "backlight intensity"))                                   \
    X(Fesnel, pfFloatSpec("Fesnel", 0.7).Min(0, true).Max(1, true)                                      \
                  .Key("FRES", "fresnel", "fresnel amount"))                                             \
    X(FresnelCurve, pfFloatSpec("FresnelCurve", 1).Min(0, true).Max(3, false)                           \
                        .Key("FRCU", "fresnel curve", "fresnel curve"))                                  \
    X(ColorFresnel, pfFloatSpec("ColorFresnel", 0).Min(0, true).Max(1, true)                            \
                        .Key("COFR", "color fresnel", "fresnel amount"))                                 \
    X(ColorFresnelCurve, pfFloatSpec("ColorFresnelCurve", 1).Min(0, true).Max(3, false)                 \
                             .Key("CFRC", "color fresnel curve", "color fresnel curve"))                 \
    X(Transparency, pfFloatSpec("Transparency", 1).Min(0, true).Max(1, true)                            \
                        .Key("TRAN", "transparency", "transparency amount"))                             \
    X(TransparencyFresnel, pfFloatSpec("TransparencyFresnel", 0).Min(-1, true).Max(1, true)             \
                               .Key("TRFR", "transparency fresnel", "transparency fresnel amount"))      \
    X(TransparencyFresnelCurve, pfFloatSpec("TransparencyFresnelCurve", 1).Min(0, true).Max(3, true)    \
                                    .Key("TRFC", "transparency fresnel curve", "transparency fresnel curve")) \
    X(ShowBasics, pfBoolSpec("ShowBasics", true).Transient())                                           \
    X(ShowAdvanced, pfBoolSpec("ShowAdvanced", false).Transient())                                      \
    X(Randomize, pfFloatSpec("Randomize", 0.05).Min(0, true).Max(1, false).Transient().NotReset())      \
    X(RandomizeButton, pfBoolSpec("Randomize Button", false).Transient().NoValue())
// clang-format on

// OrbellePosition = 0, OrbelleRadiusX = 1, ... in table order.
enum OrbelleParameterIndex : int {
#define PF_ORBELLE_INDEX(id, row) Orbelle##id,
    ORBELLE_PARAMETERS(PF_ORBELLE_INDEX)
#undef PF_ORBELLE_INDEX
        OrbelleParameterCount
};

inline constexpr pfParameterRow kOrbelleParameters[] = {
#define PF_ORBELLE_ROW(id, row) row,
    ORBELLE_PARAMETERS(PF_ORBELLE_ROW)
#undef PF_ORBELLE_ROW
};

static_assert(sizeof(kOrbelleParameters) / sizeof(kOrbelleParameters[0]) == OrbelleParameterCount,
              "one row per parameter");
static_assert(pfSpecTableIsValid(kOrbelleParameters, OrbelleParameterCount), "keys fit their types and are distinct");

inline constexpr pfPluginResourceInfo kOrbelleResources{"Orbelle", 8, kOrbelleParameters};

#endif
