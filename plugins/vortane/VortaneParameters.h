// Vortane's parameter table: the one source of its parameters' names,
// values, bounds, flags, scripting keys and panel controls, and of its
// scripting dictionary. The plug-in object declares its members from the
// rows and wires them by them (pfFilter::RegisterParameters); the resource
// generator builds the property list and the dictionary from
// kVortaneResources. Colour controls need three colour planes, the strength
// control a selection; grey images have no spectral blur, and the invert box
// follows the mode. Randomize leaves alone the choices that change what the
// render is rather than how it looks.
//
// VORTANE_PARAMETERS lists the rows in registration order, the order of
// presets lines, last-used values, scripting, validation and randomization.
// The dictionary lists the keys in an order of its own (kVortaneDictionary).
#ifndef PLUGINS_VORTANE_VORTANEPARAMETERS_H
#define PLUGINS_VORTANE_VORTANEPARAMETERS_H

#include "BlendPixel.h"
#include "ResourceBytes.h"
#include "VortanePanel.h"
#include "pfParameterTable.h"

// The list entries in list order (values are 1-based).
inline constexpr const char* kVortaneModes[] = {"normal", "abberative"};
// The BlendMode choices, read through the BLND key and the IDC_VORTANE_BLEND_MODE list: value v
// picks entry v - 1, so the default 1 is "normal" and the 23 entries give values 1 to 23. A stored
// or scripted value is only a position, so moving an entry changes what every such value means.
// Randomize never alters this choice (NotRandomized), so the transfer mode stays as it was set.
inline constexpr const char* kVortaneBlendModes[] = {
    "normal",     "max weight", "screen",    "overlay",    "addition",  "subtraction",    "multiply",
    "divide",     "difference", "exclusion", "lighten",    "darken",    "maximum",        "minimum",
    "hue",        "saturation", "color",     "luminosity", "alpha add", "alpha sub",      "alpha mult",
    "alpha replace", "(none) replace"};
// The SelectionShow displays, driven by the SHOW key and the IDC_VORTANE_SELECTION_SHOW list; the
// enum below names each position, so "size selection", entry 3, is value 4. The default 1 shows
// the plain render, and like the blend mode this choice is left alone by Randomize.
inline constexpr const char* kVortaneSelectionShows[] = {"normal", "selected image", "selection only",
                                                         "size selection"};

// The values of the "SelectionShow" list.
enum VortaneSelectionShow : int {
    // Numbered from 1 like every list here, so each enumerator equals its entry's position plus
    // one; in the mode list the same rule makes "abberative" 2, the value that enables the invert
    // box.
    VortaneShowNormal = 1,
    // Value 2, entry 1 of kVortaneSelectionShows.
    VortaneShowSelectedImage = 2,
    // Value 3, entry 2.
    VortaneShowSelectionOnly = 3,
    // The last value and the upper end of the check below, so a new display goes after it and the
    // check's bound must move with it.
    VortaneShowSizeSelection = 4,
};

// Tests the blend list against the BlendPixel enumeration from BlendNormal through BlendReplace;
// the build stops whenever pfListCoversEnum returns false, so an entry added to or dropped from
// either side needs its partner on the other.
static_assert(pfListCoversEnum(kVortaneBlendModes, BlendNormal, BlendReplace), "one entry per blend mode");
// The same test for the displays, with both ends taken from the enum above, so the enum and
// kVortaneSelectionShows change together.
static_assert(pfListCoversEnum(kVortaneSelectionShows, VortaneShowNormal, VortaneShowSizeSelection),
              "one entry per display");

// clang-format off
#define VORTANE_PARAMETERS(X, P)                                                                             \
    X(P, Origin, pfPositionSpec("Origin", 0.5, 0.5)                                                          \
        .Key("ORIX", "origin x", "1.0 is rightmost pixel")                                                   \
        .Key("ORIY", "origin y", "1.0 is lowest pixel")                                                      \
        .Controls(IDC_VORTANE_ORIGIN_X, IDC_VORTANE_ORIGIN_Y))                                               \
    X(P, Intensity, pfFloatSpec("Intensity", 1.0).Min(0, true).Max(5, false)                                 \
        .Key("INTE", "intensity", "image multiplier")                                                        \
        .Controls(IDC_VORTANE_INTENSITY_EDIT, IDC_VORTANE_INTENSITY_TRACK))                                  \
    X(P, Strength, pfFloatSpec("Strength", 0.25).Min(0, true).Max(1, false)                                  \
        .Key("STRE", "strength", "effects strength")                                                         \
        .Controls(IDC_VORTANE_STRENGTH_EDIT, IDC_VORTANE_STRENGTH_TRACK))                                    \
    X(P, ZoomStart, pfFloatSpec("ZoomStart", 0.5).Min(-0.5, false).Max(0.5, false)                           \
        .Key("ZOST", "zoom start", "effect offset")                                                          \
        .Controls(IDC_VORTANE_ZOOM_START_EDIT, IDC_VORTANE_ZOOM_START_TRACK))                                \
    X(P, HoldoutRadius, pfFloatSpec("HoldoutRadius", 0.0).Min(0, true).Max(1, false)                         \
        .Key("HORA", "holdout radius", "effect starts outside")                                              \
        .Controls(IDC_VORTANE_HOLDOUT_EDIT, IDC_VORTANE_HOLDOUT_TRACK))                                      \
    X(P, Mode, pfListSpec("Mode", kVortaneModes, 1)                                                          \
        .Key("MODE", "mode", "EffectMode (1 or 2)")                                                          \
        .Controls(IDC_VORTANE_MODE).OfferedForColour())                                                      \
    X(P, InvertGradient, pfBoolSpec("InvertGradient", false)                                                 \
        .Key("INGR", "invert gradient", "inverts abberative gradient")                                       \
        .Controls(IDC_VORTANE_INVERT_GRADIENT).EnabledByPlugin())                                            \
    X(P, GammaCorrection, pfBoolSpec("GammaCorrection", true)                                                \
        .Key("GAMA", "gamma correction", "work in linear color space")                                       \
        .Controls(IDC_VORTANE_GAMMA_CORRECTION))                                                             \
    X(P, Contrast, pfFloatSpec("Contrast", 0.0).Min(0, true).Max(2, false)                                   \
        .Key("CONT", "contrast", "takes effect before blending")                                             \
        .Controls(IDC_VORTANE_CONTRAST_EDIT, IDC_VORTANE_CONTRAST_TRACK))                                    \
    X(P, GammaCorrectionCorrective, pfFloatSpec("GammaCorrectionCorrective", 1.0).Min(0, true).Max(3, false) \
        .Key("GAMC", "corrective gamma correction",                                                          \
        "takes effect before blending")                                                                      \
        .Controls(IDC_VORTANE_GAMMA_EDIT, IDC_VORTANE_GAMMA_TRACK))                                          \
    X(P, Hue, pfFloatSpec("Hue", 0.0).Min(-1, true).Max(1, true)                                             \
        .Key("HSLH", "hue", "takes effect before blending")                                                  \
        .Controls(IDC_VORTANE_HUE_EDIT, IDC_VORTANE_HUE_TRACK).EnabledForColour())                           \
    X(P, Saturation, pfFloatSpec("Saturation", 0.0).Min(-1, true).Max(1, true)                               \
        .Key("HSLS", "saturation", "takes effect before blending")                                           \
        .Controls(IDC_VORTANE_SATURATION_EDIT, IDC_VORTANE_SATURATION_TRACK).EnabledForColour())             \
    X(P, Lightness, pfFloatSpec("Lightness", 0.0).Min(-1, true).Max(1, true)                                 \
        .Key("HSLL", "lightness", "takes effect before blending")                                            \
        .Controls(IDC_VORTANE_LIGHTNESS_EDIT, IDC_VORTANE_LIGHTNESS_TRACK).EnabledForColour())               \
    X(P, SelectionLow, pfFloatSpec("SelectionLow", 0.0).Min(0, true).Max(255, true)                          \
        .Key("SELL", "selection low", "lower grayscale selection")                                           \
        .Controls(IDC_VORTANE_SELECTION_LOW_EDIT, IDC_VORTANE_SELECTION_LOW_TRACK))                          \
    X(P, SelectionHigh, pfFloatSpec("SelectionHigh", 255.0).Min(0, true).Max(255, true)                      \
        .Key("SELH", "selection high", "upper grayscale selection")                                          \
        .Controls(IDC_VORTANE_SELECTION_HIGH_EDIT, IDC_VORTANE_SELECTION_HIGH_TRACK))                        \
    X(P, SelectionSoften, pfFloatSpec("SelectionSoften", 0.0).Min(0, true).Max(3, true)                      \
        .Key("SELS", "selection soften", "Selection Soften based on Climax")                                 \
        .Controls(IDC_VORTANE_SELECTION_SOFTEN_EDIT, IDC_VORTANE_SELECTION_SOFTEN_TRACK))                    \
    X(P, SelectionClimax, pfFloatSpec("SelectionClimax", 1.0).Min(-1, true).Max(1, true)                     \
        .Key("SELC", "selection climax", "Peak intensity when softened")                                     \
        .Controls(IDC_VORTANE_SELECTION_CLIMAX_EDIT, IDC_VORTANE_SELECTION_CLIMAX_TRACK))                    \
    X(P, UseSizeSelection, pfBoolSpec("UseSizeSelection", false)                                             \
        .Key("USES", "extern strength control",                                                              \
        "use extern Selection to control strength per pixel")                                                \
        .Controls(IDC_VORTANE_USE_SIZE_SELECTION).NotRandomized().EnabledWithMask())                         \
    X(P, BlendMode, pfListSpec("BlendMode", kVortaneBlendModes, 1)                                           \
        .Key("BLND", "blend mode", "transfer mode")                                                          \
        .Controls(IDC_VORTANE_BLEND_MODE).NotRandomized())                                                   \
    X(P, SelectionShow, pfListSpec("SelectionShow", kVortaneSelectionShows, 1)                               \
        .Key("SHOW", "show mode", "what to see")                                                             \
        .Controls(IDC_VORTANE_SELECTION_SHOW).NotRandomized())                                               \
    X(P, Randomize, pfRandomizeAmountSpec(IDC_VORTANE_RANDOMIZE_EDIT, IDC_VORTANE_RANDOMIZE_TRACK))          \
    X(P, RandomizeButton, pfRandomizeButtonSpec(IDC_VORTANE_RANDOMIZE))
// clang-format on

// VortaneOrigin = 0, ... in table order, and kVortaneParameters.
PF_PARAMETER_TABLE(Vortane, VORTANE_PARAMETERS);

// The dictionary's order: the corrective gamma before the contrast, the
// strength control before the selection's range.
inline constexpr DescriptorKeyID kVortaneDictionary[] = {
    pfFourCC("ORIX"), pfFourCC("ORIY"), pfFourCC("INTE"), pfFourCC("STRE"), pfFourCC("ZOST"), pfFourCC("HORA"),
    pfFourCC("MODE"), pfFourCC("INGR"), pfFourCC("GAMA"), pfFourCC("GAMC"), pfFourCC("CONT"), pfFourCC("HSLH"),
    pfFourCC("HSLS"), pfFourCC("HSLL"), pfFourCC("USES"), pfFourCC("SELL"), pfFourCC("SELH"), pfFourCC("SELS"),
    pfFourCC("SELC"), pfFourCC("BLND"), pfFourCC("SHOW")};

// What pfFilterOf and the resource generator read: the name "Vortane", the 22 rows of
// kVortaneParameters and the 21 dictionary keys. Those keys are exactly the table's: two from the
// origin row (ORIX, ORIY) and one from each of the 19 rows after it up to SelectionShow, while the
// two randomize rows carry none. A key renamed or added in VORTANE_PARAMETERS must be changed in
// kVortaneDictionary as well, where its place follows the dictionary's order rather than the
// table's.
inline constexpr pfPluginResourceInfo kVortaneResources{"Vortane", 1, kVortaneParameters, kVortaneDictionary};

#endif
