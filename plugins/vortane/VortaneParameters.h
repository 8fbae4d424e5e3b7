// Vortane's parameter table: the one source of its parameters' names,
// values, bounds, flags and scripting keys, and of its scripting dictionary.
// The plug-in's constructor and reset apply the rows to its members
// (pfApplyParameterSpec, pfApplyDefaults); the resource generator builds the
// property list and the dictionary from kVortaneResources.
//
// VORTANE_PARAMETERS lists the rows in registration order, the order of
// presets lines, last-used values, scripting, validation and randomization.
// The dictionary lists the keys in an order of its own (kVortaneDictionary).
#ifndef PLUGINS_VORTANE_VORTANEPARAMETERS_H
#define PLUGINS_VORTANE_VORTANEPARAMETERS_H

#include "ResourceBytes.h"
#include "pfParameterTable.h"

// The list entries in list order (values are 1-based).
inline constexpr const char* kVortaneModes[] = {"normal", "abberative"};
inline constexpr const char* kVortaneBlendModes[] = {
    "normal",     "max weight", "screen",    "overlay",    "addition",  "subtraction",    "multiply",
    "divide",     "difference", "exclusion", "lighten",    "darken",    "maximum",        "minimum",
    "hue",        "saturation", "color",     "luminosity", "alpha add", "alpha sub",      "alpha mult",
    "alpha replace", "(none) replace"};
inline constexpr const char* kVortaneSelectionShows[] = {"normal", "selected image", "selection only",
                                                         "size selection"};

// The values of the "SelectionShow" list.
enum VortaneSelectionShow : int {
    VortaneShowNormal = 1,
    VortaneShowSelectedImage = 2,
    VortaneShowSelectionOnly = 3,
    VortaneShowSizeSelection = 4,
};

// clang-format off
#define VORTANE_PARAMETERS(X)                                                                           \
    X(Origin, pfPositionSpec("Origin", 0.5, 0.5)                                                        \
                  .Key("ORIX", "origin x", "1.0 is rightmost pixel")                                     \
                  .Key("ORIY", "origin y", "1.0 is lowest pixel"))                                       \
    X(Intensity, pfFloatSpec("Intensity", 1.0).Min(0, true).Max(5, false)                               \
                     .Key("INTE", "intensity", "image multiplier"))                                      \
    X(Strength, pfFloatSpec("Strength", 0.25).Min(0, true).Max(1, false)                                \
                    .Key("STRE", "strength", "effects strength"))                                        \
    X(ZoomStart, pfFloatSpec("ZoomStart", 0.5).Min(-0.5, false).Max(0.5, false)                         \
                     .Key("ZOST", "zoom start", "effect offset"))                                        \
    X(HoldoutRadius, pfFloatSpec("HoldoutRadius", 0.0).Min(0, true).Max(1, false)                       \
                         .Key("HORA", "holdout radius", "effect starts outside"))                        \
    X(Mode, pfListSpec("Mode", kVortaneModes, 1)                                                        \
                .Key("MODE", "mode", "EffectMode (1 or 2)"))                                             \
    X(InvertGradient, pfBoolSpec("InvertGradient", false)                                               \
                          .Key("INGR", "invert gradient", "inverts abberative gradient"))                \
    X(GammaCorrection, pfBoolSpec("GammaCorrection", true)                                              \
                           .Key("GAMA", "gamma correction", "work in linear color space"))               \
    X(Contrast, pfFloatSpec("Contrast", 0.0).Min(0, true).Max(2, false)                                 \
                    .Key("CONT", "contrast", "takes effect before blending"))                            \
    X(GammaCorrectionCorrective, pfFloatSpec("GammaCorrectionCorrective", 1.0).Min(0, true).Max(3, false) \
                                     .Key("GAMC", "corrective gamma correction",                         \
                                          "takes effect before blending"))                               \
    X(Hue, pfFloatSpec("Hue", 0.0).Min(-1, true).Max(1, true)                                           \
               .Key("HSLH", "hue", "takes effect before blending"))                                      \
    X(Saturation, pfFloatSpec("Saturation", 0.0).Min(-1, true).Max(1, true)                             \
                      .Key("HSLS", "saturation", "takes effect before blending"))                        \
    X(Lightness, pfFloatSpec("Lightness", 0.0).Min(-1, true).Max(1, true)                               \
                     .Key("HSLL", "lightness", "takes effect before blending"))                          \
    X(SelectionLow, pfFloatSpec("SelectionLow", 0.0).Min(0, true).Max(255, true)                        \
                        .Key("SELL", "selection low", "lower grayscale selection"))                      \
    X(SelectionHigh, pfFloatSpec("SelectionHigh", 255.0).Min(0, true).Max(255, true)                    \
                         .Key("SELH", "selection high", "upper grayscale selection"))                    \
    X(SelectionSoften, pfFloatSpec("SelectionSoften", 0.0).Min(0, true).Max(3, true)                    \
                           .Key("SELS", "selection soften", "Selection Soften based on Climax"))         \
    X(SelectionClimax, pfFloatSpec("SelectionClimax", 1.0).Min(-1, true).Max(1, true)                   \
                           .Key("SELC", "selection climax", "Peak intensity when softened"))             \
    X(UseSizeSelection, pfBoolSpec("UseSizeSelection", false)                                           \
                            .Key("USES", "extern strength control",                                      \
                                 "use extern Selection to control strength per pixel"))                  \
    X(BlendMode, pfListSpec("BlendMode", kVortaneBlendModes, 1)                                         \
                     .Key("BLND", "blend mode", "transfer mode"))                                        \
    X(SelectionShow, pfListSpec("SelectionShow", kVortaneSelectionShows, 1)                             \
                         .Key("SHOW", "show mode", "what to see"))                                       \
    X(Randomize, pfFloatSpec("Randomize", 0.05).Min(0, true).Max(1, false).Transient().NotReset())      \
    X(RandomizeButton, pfBoolSpec("Randomize Button", false).Transient().NoValue())
// clang-format on

// VortaneOrigin = 0, VortaneIntensity = 1, ... in table order.
enum VortaneParameterIndex : int {
#define PF_VORTANE_INDEX(id, row) Vortane##id,
    VORTANE_PARAMETERS(PF_VORTANE_INDEX)
#undef PF_VORTANE_INDEX
        VortaneParameterCount
};

inline constexpr pfParameterRow kVortaneParameters[] = {
#define PF_VORTANE_ROW(id, row) row,
    VORTANE_PARAMETERS(PF_VORTANE_ROW)
#undef PF_VORTANE_ROW
};

static_assert(sizeof(kVortaneParameters) / sizeof(kVortaneParameters[0]) == VortaneParameterCount,
              "one row per parameter");
static_assert(pfSpecTableIsValid(kVortaneParameters, VortaneParameterCount), "keys fit their types and are distinct");

// The dictionary's order: the corrective gamma before the contrast, the
// strength control before the selection's range.
inline constexpr DescriptorKeyID kVortaneDictionary[] = {
    pfFourCC("ORIX"), pfFourCC("ORIY"), pfFourCC("INTE"), pfFourCC("STRE"), pfFourCC("ZOST"), pfFourCC("HORA"),
    pfFourCC("MODE"), pfFourCC("INGR"), pfFourCC("GAMA"), pfFourCC("GAMC"), pfFourCC("CONT"), pfFourCC("HSLH"),
    pfFourCC("HSLS"), pfFourCC("HSLL"), pfFourCC("USES"), pfFourCC("SELL"), pfFourCC("SELH"), pfFourCC("SELS"),
    pfFourCC("SELC"), pfFourCC("BLND"), pfFourCC("SHOW")};

inline constexpr pfPluginResourceInfo kVortaneResources{"Vortane", 1, kVortaneParameters, kVortaneDictionary};

#endif
