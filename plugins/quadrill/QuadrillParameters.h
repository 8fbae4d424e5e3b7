// Quadrill's parameter table: the one source of its parameters' names,
// values, bounds, flags and scripting keys, and of its scripting dictionary.
// The plug-in's constructor and reset apply the rows to its members; the
// resource generator builds the property list and the dictionary from
// kQuadrillResources.
//
// QUADRILL_PARAMETERS lists the rows in registration order: the order of the
// parameter collection (validation, randomizing, presets), of the panel's
// bindings and of the dictionary. The lists are scripted as integers; the
// dictionary declares the mode list so, and the two outside lists as
// doubles, as scripts recorded against it expect (the lists read either
// form back).
#ifndef PLUGINS_QUADRILL_QUADRILLPARAMETERS_H
#define PLUGINS_QUADRILL_QUADRILLPARAMETERS_H

#include "ResourceBytes.h"
#include "pfParameterTable.h"

// Outside modes in list order: 1 clamp to the edge, 2 mirror, 3 repeat.
inline constexpr const char* kQuadrillOutsideModes[] = {"border color", "mirror image", "repeat image"};
inline constexpr const char* kQuadrillModes[] = {"normal", "abberative"};

// clang-format off
#define QUADRILL_PARAMETERS(X)                                                                          \
    X(Radius, pfFloatSpec("Radius", 5).Min(0, true).Max(50, false)                                      \
                  .Key("RADI", "radius", "blur radius"))                                                 \
    X(Aspect, pfFloatSpec("Aspect", 0).Min(-1, true).Max(1, true)                                       \
                  .Key("ASPE", "aspect", "aspect x-y"))                                                  \
    X(OutsideX, pfListSpec("OutsideX", kQuadrillOutsideModes, 2)                                        \
                    .Key("OUTX", "outside x", "horizontal outside behaviour").DeclaredAs(typeFloat))     \
    X(OutsideY, pfListSpec("OutsideY", kQuadrillOutsideModes, 2)                                        \
                    .Key("OUTY", "outside y", "vertical outside behaviour").DeclaredAs(typeFloat))       \
    X(Mode, pfListSpec("mode", kQuadrillModes, 1)                                                       \
                .Key("MODE", "mode", "EffectMode (1 or 2)"))                                             \
    X(GammaCorrection, pfBoolSpec("GammaCorrection", true)                                              \
                           .Key("GAMA", "gamma correction", "work in linear color space"))               \
    X(InvertX, pfBoolSpec("InvertX", false)                                                             \
                   .Key("INVX", "invert x", "invert abberative gradient horizontal"))                    \
    X(InvertY, pfBoolSpec("InvertY", false)                                                             \
                   .Key("INVY", "invert y", "invert abberative gradient vertical"))                      \
    X(Focus, pfFloatSpec("Focus", 0).Min(0, false).Max(255, false)                                      \
                 .Key("FOCU", "focus", "in focus value of selection"))                                   \
    X(Randomize, pfFloatSpec("Randomize", 0.05).Min(0, true).Max(1, false).Transient().NotReset())      \
    X(RandomizeButton, pfBoolSpec("Randomize Button", false).Transient().NoValue())
// clang-format on

// QuadrillRadius = 0, QuadrillAspect = 1, ... in table order.
enum QuadrillParameterIndex : int {
#define PF_QUADRILL_INDEX(id, row) Quadrill##id,
    QUADRILL_PARAMETERS(PF_QUADRILL_INDEX)
#undef PF_QUADRILL_INDEX
        QuadrillParameterCount
};

inline constexpr pfParameterRow kQuadrillParameters[] = {
#define PF_QUADRILL_ROW(id, row) row,
    QUADRILL_PARAMETERS(PF_QUADRILL_ROW)
#undef PF_QUADRILL_ROW
};

static_assert(sizeof(kQuadrillParameters) / sizeof(kQuadrillParameters[0]) == QuadrillParameterCount,
              "one row per parameter");
static_assert(pfSpecTableIsValid(kQuadrillParameters, QuadrillParameterCount),
              "keys fit their types and are distinct");

inline constexpr pfPluginResourceInfo kQuadrillResources{"Quadrill", 3, kQuadrillParameters};

#endif
