// Tessaro's parameter table: the one source of its parameters' names,
// values, bounds, flags and scripting keys, and of its scripting dictionary.
// The plug-in's constructor and reset apply the rows to its members
// (pfApplyParameterSpec, pfApplyDefaults); the resource generator builds the
// property list and the dictionary from kTessaroResources. The two selection
// keys are scripted like the others but have no row in the dictionary.
//
// TESSARO_PARAMETERS lists the rows in declaration and registration order;
// it yields both the index enumeration (TessaroOrigin, ...) and the table.
#ifndef PLUGINS_TESSARO_TESSAROPARAMETERS_H
#define PLUGINS_TESSARO_TESSAROPARAMETERS_H

#include "ResourceBytes.h"
#include "pfParameterTable.h"

// What the selection alters, in list order (the value is 1-based).
inline constexpr const char* kTessaroSelectionAlterations[] = {"size", "rotation", "plane", "axis"};

// clang-format off
#define TESSARO_PARAMETERS(X)                                                                           \
    X(Origin, pfPositionSpec("Origin", 0.5, 0.5)                                                        \
                  .Key("ORIX", "origin x", "1.0 is rightmost pixel")                                     \
                  .Key("ORIY", "origin y", "1.0 is lowest pixel"))                                       \
    X(Resolution, pfFloatSpec("Resolution", 10).Min(0, true).Max(200, false)                            \
                      .Key("RESO", "Resolution", "cells size"))                                          \
    X(Aspect, pfFloatSpec("Aspect", 0).Min(-1, true).Max(1, false)                                      \
                  .Key("ASPE", "aspect", "aspect x-y"))                                                  \
    X(Orientation, pfFloatSpec("Orientation", 0).Min(0, false).Max(360, false)                          \
                       .Key("ORIN", "orientation", "rotation"))                                          \
    X(PlaneOrientation, pfFloatSpec("PlaneOrientation", 0).Min(0, false).Max(360, false)                \
                            .Key("PLOR", "plane orientation", "plane rotation"))                         \
    X(PlaneAxis, pfFloatSpec("PlaneAxis", 0).Min(0, false).Max(360, false)                              \
                     .Key("PLAX", "plane axis", "plane rotation axis"))                                  \
    X(Antialias, pfIntSpec("Antialias", 0).Min(0, true).Max(3, false)                                   \
                     .Key("ANTI", "antialias", "anitaliasing"))                                          \
    X(SelectionAlter, pfListSpec("SelectionAlter", kTessaroSelectionAlterations, 1)                     \
                          .UnlistedKey("SEAL"))                                                          \
    X(SelectionScale, pfFloatSpec("SelectionScale", 1).Min(-2, false).Max(2, false)                     \
                          .UnlistedKey("SESC"))                                                          \
    X(Randomize, pfFloatSpec("Randomize", 0.05).Min(0, true).Max(1, false).Transient().NotReset())      \
    X(RandomizeButton, pfBoolSpec("Randomize Button", false).Transient().NoValue())
// clang-format on

// TessaroOrigin = 0, TessaroResolution = 1, ... in table order.
enum TessaroParameterIndex : int {
#define PF_TESSARO_INDEX(id, row) Tessaro##id,
    TESSARO_PARAMETERS(PF_TESSARO_INDEX)
#undef PF_TESSARO_INDEX
        TessaroParameterCount
};

inline constexpr pfParameterRow kTessaroParameters[] = {
#define PF_TESSARO_ROW(id, row) row,
    TESSARO_PARAMETERS(PF_TESSARO_ROW)
#undef PF_TESSARO_ROW
};

static_assert(sizeof(kTessaroParameters) / sizeof(kTessaroParameters[0]) == TessaroParameterCount,
              "one row per parameter");
static_assert(pfSpecTableIsValid(kTessaroParameters, TessaroParameterCount), "keys fit their types and are distinct");

inline constexpr pfPluginResourceInfo kTessaroResources{"Tessaro", 4, kTessaroParameters};

#endif
