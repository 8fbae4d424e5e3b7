// Tilmera's parameter table: the one source of its parameters' names,
// values, bounds, flags and scripting keys, and of its scripting dictionary.
// The plug-in's constructor and reset apply the rows to its members
// (pfApplyParameterSpec, pfApplyDefaults); the resource generator builds the
// property list and the dictionary from kTilmeraResources.
//
// The dictionary declares the two outside lists as doubles, as scripts
// recorded against it expect, while their values travel as integers; the
// lists read either form back.
//
// TILMERA_PARAMETERS lists the rows in declaration and registration order;
// it yields both the index enumeration (TilmeraOrigin, ...) and the table.
#ifndef PLUGINS_TILMERA_TILMERAPARAMETERS_H
#define PLUGINS_TILMERA_TILMERAPARAMETERS_H

#include "ResourceBytes.h"
#include "pfParameterTable.h"

// How a tile coordinate beyond the tile image is brought back, in list order
// (the 1-based value is the outside mode of MapOutsideCoordinate).
inline constexpr const char* kTilmeraOutsideModes[] = {"border color", "mirror image", "repeat image"};

// clang-format off
#define TILMERA_PARAMETERS(X)                                                                           \
    X(Origin, pfPositionSpec("Origin", 0.5, 0.5)                                                        \
                  .Key("ORIX", "origin x", "1.0 is rightmost pixel")                                     \
                  .Key("ORIY", "origin y", "1.0 is lowest pixel"))                                       \
    X(Size, pfFloatSpec("Size", 0.5).Min(0, true).Max(3, false)                                         \
                .Key("SIZE", "size", "size"))                                                            \
    X(RepeatX, pfFloatSpec("RepeatX", 2).Min(0, true).Max(5, false)                                     \
                   .Key("REPX", "repeat x", "horizontal repeatition"))                                   \
    X(RepeatY, pfFloatSpec("RepeatY", 2).Min(0, true).Max(5, false)                                     \
                   .Key("REPY", "repeat y", "vertical repeatition"))                                     \
    X(Aspect, pfFloatSpec("Aspect", 0).Min(-1, true).Max(1, true)                                       \
                  .Key("ASPE", "aspect", "aspect x-y"))                                                  \
    X(Orientation, pfFloatSpec("Orientation", 0).Min(0, false).Max(360, false)                          \
                       .Key("ORIN", "orientation", "rotation"))                                          \
    X(PlaneOrientation, pfFloatSpec("PlaneOrientation", 0).Min(0, false).Max(360, false)                \
                            .Key("PLOR", "plane orientation", "plane rotation"))                         \
    X(PlaneAxis, pfFloatSpec("PlaneAxis", 0).Min(0, false).Max(360, false)                              \
                     .Key("PLAX", "plane axis", "plane rotation axis"))                                  \
    X(ShearOrientation, pfFloatSpec("ShearOrientation", 0).Min(0, false).Max(360, false)                \
                            .Key("SHOR", "shear orientation", "shear alignment"))                        \
    X(Shear, pfFloatSpec("Shear", 0).Min(-2, false).Max(2, false)                                       \
                 .Key("SHER", "shear", "shear strength"))                                                \
    X(Falloff, pfFloatSpec("Falloff", 0.2).Min(0, true).Max(1, false)                                   \
                   .Key("FALL", "falloff", "falloff strength"))                                          \
    X(FalloffCurve, pfFloatSpec("FalloffCurve", 1.5).Min(0, true).Max(3, false)                         \
                        .Key("FACU", "falloff curve", "falloff curve"))                                  \
    X(OutsideX, pfListSpec("OutsideX", kTilmeraOutsideModes, 2)                                         \
                    .Key("OUTX", "outside x", "horizontal outside behaviour").DeclaredAs(typeFloat))     \
    X(OutsideY, pfListSpec("OutsideY", kTilmeraOutsideModes, 2)                                         \
                    .Key("OUTY", "outside y", "vertical outside behaviour").DeclaredAs(typeFloat))       \
    X(OutsideColor, pfRGBSpec("OutsideColor", 0, 0, 0)                                                  \
                        .Key("OUCR", "outside red", "outside color")                                     \
                        .Key("OUCG", "outside green", "outside color")                                   \
                        .Key("OUCB", "outside blue", "outside color"))                                   \
    X(Antialias, pfIntSpec("Antialias", 0).Min(0, true).Max(3, false)                                   \
                     .Key("ANTI", "antialias", "anitaliasing"))                                          \
    X(Randomize, pfFloatSpec("Randomize", 0.05).Min(0, true).Max(1, false).Transient().NotReset())      \
    X(RandomizeButton, pfBoolSpec("Randomize Button", false).Transient().NoValue())
// clang-format on

// TilmeraOrigin = 0, TilmeraSize = 1, ... in table order.
enum TilmeraParameterIndex : int {
#define PF_TILMERA_INDEX(id, row) Tilmera##id,
    TILMERA_PARAMETERS(PF_TILMERA_INDEX)
#undef PF_TILMERA_INDEX
        TilmeraParameterCount
};

inline constexpr pfParameterRow kTilmeraParameters[] = {
#define PF_TILMERA_ROW(id, row) row,
    TILMERA_PARAMETERS(PF_TILMERA_ROW)
#undef PF_TILMERA_ROW
};

static_assert(sizeof(kTilmeraParameters) / sizeof(kTilmeraParameters[0]) == TilmeraParameterCount,
              "one row per parameter");
static_assert(pfSpecTableIsValid(kTilmeraParameters, TilmeraParameterCount), "keys fit their types and are distinct");

inline constexpr pfPluginResourceInfo kTilmeraResources{"Tilmera", 2, kTilmeraParameters};

#endif
