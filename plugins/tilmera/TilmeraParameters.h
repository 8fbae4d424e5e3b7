// Tilmera's parameter table: the one source of its parameters' names,
// values, bounds, flags, scripting keys and panel controls, and of its
// scripting dictionary. The plug-in object declares its members from the
// rows and wires them by them (pfFilter::RegisterParameters); the resource
// generator builds the property list and the dictionary from
// kTilmeraResources. The angles have no whole-turns edit, and the labels are
// plain texts that no binding shows or hides. Randomize leaves alone the
// antialias level, which only costs time.
//
// The dictionary declares the two outside lists as doubles, as scripts
// recorded against it expect, while their values travel as integers; the
// lists read either form back.
//
// TILMERA_PARAMETERS lists the rows in declaration and registration order;
// it yields the index enumeration (TilmeraOrigin, ...), the table, and the
// plug-in object's members and bindings.
#ifndef PLUGINS_TILMERA_TILMERAPARAMETERS_H
#define PLUGINS_TILMERA_TILMERAPARAMETERS_H

#include "ResourceBytes.h"
#include "TilmeraPanel.h"
#include "pfParameterTable.h"

// How a tile coordinate beyond the tile image is brought back, in list order
// (the 1-based value is the outside mode of MapOutsideCoordinate).
inline constexpr const char* kTilmeraOutsideModes[] = {"border color", "mirror image", "repeat image"};

// clang-format off
#define TILMERA_PARAMETERS(X, P)                                                                    \
    X(P, Origin, pfPositionSpec("Origin", 0.5, 0.5)                                                 \
        .Key("ORIX", "origin x", "1.0 is rightmost pixel")                                          \
        .Key("ORIY", "origin y", "1.0 is lowest pixel")                                             \
        .Controls(IDC_TILMERA_ORIGIN_X, IDC_TILMERA_ORIGIN_Y))                                      \
    X(P, Size, pfFloatSpec("Size", 0.5).Min(0, true).Max(3, false)                                  \
        .Key("SIZE", "size", "size")                                                                \
        .Controls(IDC_TILMERA_SIZE_EDIT, IDC_TILMERA_SIZE_TRACK))                                   \
    X(P, RepeatX, pfFloatSpec("RepeatX", 2).Min(0, true).Max(5, false)                              \
        .Key("REPX", "repeat x", "horizontal repeatition")                                          \
        .Controls(IDC_TILMERA_REPEAT_X_EDIT, IDC_TILMERA_REPEAT_X_TRACK))                           \
    X(P, RepeatY, pfFloatSpec("RepeatY", 2).Min(0, true).Max(5, false)                              \
        .Key("REPY", "repeat y", "vertical repeatition")                                            \
        .Controls(IDC_TILMERA_REPEAT_Y_EDIT, IDC_TILMERA_REPEAT_Y_TRACK))                           \
    X(P, Aspect, pfFloatSpec("Aspect", 0).Min(-1, true).Max(1, true)                                \
        .Key("ASPE", "aspect", "aspect x-y")                                                        \
        .Controls(IDC_TILMERA_ASPECT_EDIT, IDC_TILMERA_ASPECT_TRACK))                               \
    X(P, Orientation, pfFloatSpec("Orientation", 0).Min(0, false).Max(360, false)                   \
        .Key("ORIN", "orientation", "rotation")                                                     \
        .Dial(IDC_TILMERA_ORIENTATION_DIAL, IDC_TILMERA_ORIENTATION_DEGREES))                       \
    X(P, PlaneOrientation, pfFloatSpec("PlaneOrientation", 0).Min(0, false).Max(360, false)         \
        .Key("PLOR", "plane orientation", "plane rotation")                                         \
        .Dial(IDC_TILMERA_PLANE_DIAL, IDC_TILMERA_PLANE_DEGREES))                                   \
    X(P, PlaneAxis, pfFloatSpec("PlaneAxis", 0).Min(0, false).Max(360, false)                       \
        .Key("PLAX", "plane axis", "plane rotation axis")                                           \
        .Dial(IDC_TILMERA_AXIS_DIAL, IDC_TILMERA_AXIS_DEGREES))                                     \
    X(P, ShearOrientation, pfFloatSpec("ShearOrientation", 0).Min(0, false).Max(360, false)         \
        .Key("SHOR", "shear orientation", "shear alignment")                                        \
        .Dial(IDC_TILMERA_SHEAR_ORIENTATION_DIAL,                                                   \
        IDC_TILMERA_SHEAR_ORIENTATION_DEGREES))                                                     \
    X(P, Shear, pfFloatSpec("Shear", 0).Min(-2, false).Max(2, false)                                \
        .Key("SHER", "shear", "shear strength")                                                     \
        .Controls(IDC_TILMERA_SHEAR_EDIT, IDC_TILMERA_SHEAR_TRACK))                                 \
    X(P, Falloff, pfFloatSpec("Falloff", 0.2).Min(0, true).Max(1, false)                            \
        .Key("FALL", "falloff", "falloff strength")                                                 \
        .Controls(IDC_TILMERA_FALLOFF_EDIT, IDC_TILMERA_FALLOFF_TRACK))                             \
    X(P, FalloffCurve, pfFloatSpec("FalloffCurve", 1.5).Min(0, true).Max(3, false)                  \
        .Key("FACU", "falloff curve", "falloff curve")                                              \
        .Controls(IDC_TILMERA_FALLOFF_CURVE_EDIT, IDC_TILMERA_FALLOFF_CURVE_TRACK))                 \
    X(P, OutsideX, pfListSpec("OutsideX", kTilmeraOutsideModes, 2)                                  \
        .Key("OUTX", "outside x", "horizontal outside behaviour").DeclaredAs(typeFloat)             \
        .Controls(IDC_TILMERA_OUTSIDE_X))                                                           \
    X(P, OutsideY, pfListSpec("OutsideY", kTilmeraOutsideModes, 2)                                  \
        .Key("OUTY", "outside y", "vertical outside behaviour").DeclaredAs(typeFloat)               \
        .Controls(IDC_TILMERA_OUTSIDE_Y))                                                           \
    X(P, OutsideColor, pfRGBSpec("OutsideColor", 0, 0, 0)                                           \
        .Key("OUCR", "outside red", "outside color")                                                \
        .Key("OUCG", "outside green", "outside color")                                              \
        .Key("OUCB", "outside blue", "outside color")                                               \
        .Controls(IDC_TILMERA_OUTSIDE_SWATCH))                                                      \
    X(P, Antialias, pfIntSpec("Antialias", 0).Min(0, true).Max(3, false)                            \
        .Key("ANTI", "antialias", "anitaliasing")                                                   \
        .Controls(IDC_TILMERA_ANTIALIAS_EDIT, IDC_TILMERA_ANTIALIAS_TRACK).NotRandomized())         \
    X(P, Randomize, pfRandomizeAmountSpec(IDC_TILMERA_RANDOMIZE_EDIT, IDC_TILMERA_RANDOMIZE_TRACK)) \
    X(P, RandomizeButton, pfRandomizeButtonSpec(IDC_TILMERA_RANDOMIZE))
// clang-format on

// TilmeraOrigin = 0, ... in table order, and kTilmeraParameters.
PF_PARAMETER_TABLE(Tilmera, TILMERA_PARAMETERS);

inline constexpr pfPluginResourceInfo kTilmeraResources{"Tilmera", 2, kTilmeraParameters};

#endif
