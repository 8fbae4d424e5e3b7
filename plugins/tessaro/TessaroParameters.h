// Tessaro's parameter table: the one source of its parameters' names,
// values, bounds, flags, scripting keys and panel controls, and of its
// scripting dictionary. The plug-in object declares its members from the
// rows and wires them by them (pfFilter::RegisterParameters); the resource
// generator builds the property list and the dictionary from
// kTessaroResources. The two selection keys are scripted like the others but
// have no row in the dictionary, and their controls are of use only when the
// host hands a mask. Randomize leaves alone the antialias level, which only
// costs time.
//
// TESSARO_PARAMETERS lists the rows in declaration and registration order;
// it yields the index enumeration (TessaroOrigin, ...), the table, and the
// plug-in object's members and bindings.
#ifndef PLUGINS_TESSARO_TESSAROPARAMETERS_H
#define PLUGINS_TESSARO_TESSAROPARAMETERS_H

#include "ResourceBytes.h"
#include "TessaroPanel.h"
#include "pfParameterTable.h"

// What the selection alters, in list order (the value is 1-based).
inline constexpr const char* kTessaroSelectionAlterations[] = {"size", "rotation", "plane", "axis"};

// clang-format off
#define TESSARO_PARAMETERS(X, P)                                                                    \
    X(P, Origin, pfPositionSpec("Origin", 0.5, 0.5)                                                 \
        .Key("ORIX", "origin x", "1.0 is rightmost pixel")                                          \
        .Key("ORIY", "origin y", "1.0 is lowest pixel")                                             \
        .Controls(IDC_TESSARO_ORIGIN_X, IDC_TESSARO_ORIGIN_Y))                                      \
    X(P, Resolution, pfFloatSpec("Resolution", 10).Min(0, true).Max(200, false)                     \
        .Key("RESO", "Resolution", "cells size")                                                    \
        .Controls(IDC_TESSARO_RESOLUTION_EDIT, IDC_TESSARO_RESOLUTION_TRACK))                       \
    X(P, Aspect, pfFloatSpec("Aspect", 0).Min(-1, true).Max(1, false)                               \
        .Key("ASPE", "aspect", "aspect x-y")                                                        \
        .Controls(IDC_TESSARO_ASPECT_EDIT, IDC_TESSARO_ASPECT_TRACK))                               \
    X(P, Orientation, pfFloatSpec("Orientation", 0).Min(0, false).Max(360, false)                   \
        .Key("ORIN", "orientation", "rotation")                                                     \
        .Dial(IDC_TESSARO_ORIENTATION_DIAL, IDC_TESSARO_ORIENTATION_DEGREES))                       \
    X(P, PlaneOrientation, pfFloatSpec("PlaneOrientation", 0).Min(0, false).Max(360, false)         \
        .Key("PLOR", "plane orientation", "plane rotation")                                         \
        .Dial(IDC_TESSARO_PLANE_DIAL, IDC_TESSARO_PLANE_DEGREES))                                   \
    X(P, PlaneAxis, pfFloatSpec("PlaneAxis", 0).Min(0, false).Max(360, false)                       \
        .Key("PLAX", "plane axis", "plane rotation axis")                                           \
        .Dial(IDC_TESSARO_AXIS_DIAL, IDC_TESSARO_AXIS_DEGREES))                                     \
    X(P, Antialias, pfIntSpec("Antialias", 0).Min(0, true).Max(3, false)                            \
        .Key("ANTI", "antialias", "anitaliasing")                                                   \
        .Controls(IDC_TESSARO_ANTIALIAS_EDIT, IDC_TESSARO_ANTIALIAS_TRACK).NotRandomized())         \
    X(P, SelectionAlter, pfListSpec("SelectionAlter", kTessaroSelectionAlterations, 1)              \
        .UnlistedKey("SEAL")                                                                        \
        .Controls(IDC_TESSARO_ALTER).Label(IDC_TESSARO_ALTER_LABEL).EnabledWithMask())              \
    X(P, SelectionScale, pfFloatSpec("SelectionScale", 1).Min(-2, false).Max(2, false)              \
        .UnlistedKey("SESC")                                                                        \
        .Controls(IDC_TESSARO_SCALE_EDIT, IDC_TESSARO_SCALE_TRACK)                                  \
        .Label(IDC_TESSARO_SCALE_LABEL).EnabledWithMask())                                          \
    X(P, Randomize, pfRandomizeAmountSpec(IDC_TESSARO_RANDOMIZE_EDIT, IDC_TESSARO_RANDOMIZE_TRACK)) \
    X(P, RandomizeButton, pfRandomizeButtonSpec(IDC_TESSARO_RANDOMIZE))
// clang-format on

// TessaroOrigin = 0, ... in table order, and kTessaroParameters.
PF_PARAMETER_TABLE(Tessaro, TESSARO_PARAMETERS);

inline constexpr pfPluginResourceInfo kTessaroResources{"Tessaro", 4, kTessaroParameters};

#endif
