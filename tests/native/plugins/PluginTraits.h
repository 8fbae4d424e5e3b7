// One row per plug-in: what the shared tests need to know of it, written out
// by hand from the plug-in's documentation (never read from its parameter
// table, which is what the tests check): its class and titles, its
// parameters in registration order with their keys, defaults, bounds,
// list entries and controls, which of them the randomize button leaves
// alone, which controls an image without colour or without a selection
// disables, the framework's control ids, and its golden table with what a
// case's render must change.
#ifndef TESTS_NATIVE_PLUGINS_PLUGINTRAITS_H
#define TESTS_NATIVE_PLUGINS_PLUGINTRAITS_H

#include "BindingIds.h"
#include "OrbelleGolden.h"
#include "QuadrillGolden.h"
#include "TessaroGolden.h"
#include "TilmeraGolden.h"
#include "VortaneGolden.h"
#include "pfFilterOrbelle.h"
#include "pfFilterQuadrill.h"
#include "pfFilterTessaro.h"
#include "pfFilterTilmera.h"
#include "pfFilterVortane.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace plugintraits {

// A number's bounds: where validation clamps (enforced) and where the
// slider and randomizing end.
struct Bounds {
    // ValidationClampsToTheEnforcedBoundsOnly tests isnan on this and skips the row's clamping
    // checks, so any kNone row is only checked as a position or a list. A NaN compares unequal to
    // everything, which is why isnan is used and not ==.
    double fMin = std::numeric_limits<double>::quiet_NaN();  // NaN: a kind without bounds
    // Compared with ClampsToMin(). When true, a value below fMin validates back to fMin, else it
    // stays. Example: Orbelle's RadiusX, Range(0, kEnforced, 100, kFree), is set to 0 - 1 - 100 =
    // -101 and validates to 0.
    bool bEnforceMin = false;
    // Together with fMin this gives the probe values: below = fMin - 1 - (fMax - fMin), above =
    // fMax + 1 + (fMax - fMin). The added 1 keeps both off the bounds even for a range of zero
    // width.
    double fMax = 0.0;
    // Compared with ClampsToMax(). RadiusX's above-probe, 100 + 1 + 100 = 201, stays 201 because
    // its maximum is free.
    bool bEnforceMax = false;
};
// Arguments in member order, so each row reads as min, whether it clamps, max, whether it clamps.
inline Bounds Range(double fMin, bool bEnforceMin, double fMax, bool bEnforceMax)
{
    // For an int parameter the test converts these doubles to the value type, so bounds like 4 or
    // 3 must be whole numbers to compare equal.
    return Bounds{fMin, bEnforceMin, fMax, bEnforceMax};
}
// The NaN minimum marks positions, colours, lists and bools, which the tests treat as having no
// numeric bounds.
inline const Bounds kNone{};
// Named flags, so that a row reads Range(0, kEnforced, 100, kFree) instead of bare bools.
constexpr bool kEnforced = true;
constexpr bool kFree = false;

// When a binding is enabled (InitInterface and the mode's change decide).
enum Enabled : int { kAlways, kWithSelection, kColourOnly, kColourAndSecondMode };

// One parameter as the tests expect it. Each kRows vector must list its rows in registration
// order: the shared tests compare GetAt(i) with kRows[i], the joined keys with GetScriptKeys(),
// and Defaults() with StateOf() pair by pair.
struct ParameterRow {
    // FindIn matches this exactly against GetName(); a name that is not found adds a failure and
    // gives nullptr.
    const char* szName;
    // KeysOf(row) splits on spaces, dropping empty parts, and reads characters 0 to 3 of each part
    // into FourCC. All rows' keys in order must equal both the script key list and the order in
    // which WriteScriptParams puts them.
    const char* szKeys;     // four-character codes separated by spaces; "" for none
    // Each part goes through strtod. For example, "0.5,0.5" becomes {0.5, 0.5}, matched against a
    // position's x and y. A list's default is its 1-based entry number and a bool's is 0 or 1.
    const char* szDefault;  // the values separated by commas; nullptr: not persistent, affects no image
    // Before any press every parameter must report randomizable. After the first press
    // IsRandomizable() must equal this, and a persistent row with false must keep its value
    // through the press.
    bool bRandomized;       // still randomized after the first press of the button
    // Checked only for float and int parameters; a non-NaN minimum on any other kind adds a
    // failure.
    Bounds bounds;
    // Entry k here, counted from zero, must equal GetEntry(k), while the list's values run from 1
    // to the entry count. Non-null requires the parameter to be a pfParameterList.
    const char* szEntries;  // a list's entries separated by '|'
    // Paired with this row's parameter as an ExpectedBinding; ExpectBindings checks the panel's
    // bindings against all rows in order.
    BindingIds binding;
    // EnabledFor maps this per image: kWithSelection needs a mask, kColourOnly and
    // kColourAndSecondMode need colour, and anything else is always enabled. Before InitInterface
    // only kColourAndSecondMode rows may be disabled.
    Enabled nEnabled;
};

// The ids of the controls the framework's own panel code handles.
struct FrameworkIds {
    // Compared with the plug-in's GetInterfaceIds() field by field, in this order.
    int32_t nFixedPreview, nHideHandle, nReset;
};

// Every traits struct gives the same static names, so GoldenRefs<Traits> and the typed
// PluginShared suite can use any of the five without knowing which plug-in it is.
struct OrbelleTraits {
    // The shared tests construct it as Plugin(kHostTitle, 1, 1, 0, kAbout), both for the fixture
    // and for the replay target.
    typedef pfFilterOrbelle Plugin;
    // Must equal GetTitle(). It also names the typed test through TitleOf and prefixes every
    // golden case's name.
    static constexpr const char* kTitle = "Orbelle";
    static constexpr const char* kHostTitle = "Auravel \xBBOrbelle\xAB";
    static constexpr const char* kAbout = "Generates a Orbelle with lighting.\n";
    // With no mode, ExpectSecondModeControls and the mode test return at once, and InitInterface's
    // mode check is skipped.
    static constexpr const char* kModeName = nullptr;
    static constexpr FrameworkIds kIds{1088, 1089, 1008};
    // static inline gives one definition shared by every file that includes the header. The rows
    // with a null default (ShowBasics, ShowAdvanced and the randomize pair) are left out of State
    // and out of the recorded action.
    static inline const std::vector<ParameterRow> kRows = {
        {"Position", "POSX POSY", "0.5,0.5", true, kNone, nullptr, {"position", 1014, 1016, -1, -1}, kAlways},
        {"RadiusX", "RADX", "35", true, Range(0, kEnforced, 100, kFree), nullptr, {"float", 1013, 1011, -1, -1},
         kAlways},
        {"RadiusY", "RADY", "50", true, Range(0, kEnforced, 100, kFree), nullptr, {"float", 1018, 1017, -1, -1},
         kAlways},
        {"Refraction", "REFR", "3", true, Range(-25, kFree, 25, kFree), nullptr, {"float", 1030, 1027, -1, -1},
         kAlways},
        {"Antialias", "ANTI", "0", false, Range(0, kEnforced, 4, kFree), nullptr, {"int", 1052, 1051, -1, -1},
         kAlways},
        {"Direction", "DIRE", "50", true, Range(0, kFree, 360, kFree), nullptr, {"angle", 1082, -1, 1078, -1},
         kAlways},
        {"ColorOutside", "COOR COOG COOB", "0,0,0", true, kNone, nullptr, {"rgb", 1083, -1, -1, -1}, kAlways},
        {"OutsideMode", "OUTS", "1", true, kNone, "outside color|border color|mirror image|repeat image",
         {"list", 1009, -1, -1, -1}, kAlways},
        {"SphereOnly", "SPON", "0", false, kNone, nullptr, {"bool", 1079, -1, -1, -1}, kAlways},
        {"LightDirection", "LIDI", "340", true, Range(0, kFree, 360, kFree), nullptr,
         {"angle", 1084, -1, 1080, 1093}, kAlways},
        {"LightInclination", "LIIN", "25", true, Range(0, kEnforced, 360, kFree), nullptr,
         {"angle", 1085, -1, 1081, 1094}, kAlways},
        {"LightColor", "COLR COLG COLB", "1,1,1", true, kNone, nullptr, {"rgb", 1086, -1, -1, 1095}, kAlways},
        {"MaterialColor", "COMR COMG COMB", "1,1,1", true, kNone, nullptr, {"rgb", 1087, -1, -1, 1096}, kAlways},
        {"Diffuse", "DIFF", "0.1", true, Range(0, kEnforced, 2, kFree), nullptr, {"float", 1031, 1028, -1, 1097},
         kAlways},
        {"Specular", "SPEC", "1", true, Range(0, kEnforced, 2, kFree), nullptr, {"float", 1032, 1029, -1, 1098},
         kAlways},
        {"Glossiness", "GLOS", "1", true, Range(0, kEnforced, 5, kFree), nullptr, {"float", 1034, 1033, -1, 1099},
         kAlways},
        {"BackLight", "BALI", "1", true, Range(0, kEnforced, 1, kEnforced), nullptr,
         {"float", 1036, 1035, -1, 1100}, kAlways},
        {"Fesnel", "FRES", "0.7", true, Range(0, kEnforced, 1, kEnforced), nullptr, {"float", 1038, 1037, -1, 1101},
         kAlways},
        {"FresnelCurve", "FRCU", "1", true, Range(0, kEnforced, 3, kFree), nullptr, {"float", 1040, 1039, -1, 1102},
         kAlways},
        {"ColorFresnel", "COFR", "0", true, Range(0, kEnforced, 1, kEnforced), nullptr,
         {"float", 1042, 1041, -1, 1103}, kAlways},
        {"ColorFresnelCurve", "CFRC", "1", true, Range(0, kEnforced, 3, kFree), nullptr,
         {"float", 1044, 1043, -1, 1104}, kAlways},
        {"Transparency", "TRAN", "1", true, Range(0, kEnforced, 1, kEnforced), nullptr,
         {"float", 1046, 1045, -1, 1105}, kAlways},
        {"TransparencyFresnel", "TRFR", "0", true, Range(-1, kEnforced, 1, kEnforced), nullptr,
         {"float", 1048, 1047, -1, 1106}, kAlways},
        {"TransparencyFresnelCurve", "TRFC", "1", true, Range(0, kEnforced, 3, kEnforced), nullptr,
         {"float", 1050, 1049, -1, 1107}, kAlways},
        {"ShowBasics", "", nullptr, false, kNone, nullptr, {"bool", 1091, -1, -1, -1}, kAlways},
        {"ShowAdvanced", "", nullptr, false, kNone, nullptr, {"bool", 1092, -1, -1, -1}, kAlways},
        {"Randomize", "", nullptr, false, Range(0, kEnforced, 1, kFree), nullptr, {"float", 1069, 1068, -1, -1},
         kAlways},
        {"Randomize Button", "", nullptr, false, kNone, nullptr, {"bool", 1053, -1, -1, -1}, kAlways},
    };

    typedef orbellegolden::OrbelleGoldenCase GoldenCase;
    // Returns the table itself by reference. GoldenRefs captures each case by reference in its
    // render lambda, so a copy here would leave those references dangling.
    static const auto& GoldenCases() { return orbellegolden::kOrbelleGoldenCases; }
    // Appended after kTitle and ", " to form the case's test name, which PrintTo prints.
    static std::string Describe(const GoldenCase& c) { return c.szName; }
    // The ball covers a good part of every image.
    static int32_t MinChanged(const GoldenCase& c) { return c.nWidth * c.nHeight / 16; }
    // GoldenRefs reads nStatus, nHash and nChangedSamples from the result, so any result type with
    // those fields works. The test requires strictly more changed samples than MinChanged; a 64 by
    // 48 case, for example, must change more than 64 * 48 / 16 = 192.
    static auto Render(const GoldenCase& c, int32_t nThreads) { return orbellegolden::RenderInProcess(c, nThreads); }
};

// Tessaro has no mode; only its two selection rows depend on the image, and they are enabled only
// when the image has a mask.
struct TessaroTraits {
    typedef pfFilterTessaro Plugin;
    static constexpr const char* kTitle = "Tessaro";
    static constexpr const char* kHostTitle = "Auravel \xBBTessaro\xAB";
    static constexpr const char* kAbout = "A mosaic.\nNotice.\n";
    static constexpr const char* kModeName = nullptr;
    static constexpr FrameworkIds kIds{1080, 1082, 1008};
    // SelectionAlter's default "1" selects "size", the first entry. Antialias alone is left alone
    // by the randomize button.
    static inline const std::vector<ParameterRow> kRows = {
        {"Origin", "ORIX ORIY", "0.5,0.5", true, kNone, nullptr, {"position", 1014, 1016, -1, -1}, kAlways},
        {"Resolution", "RESO", "10", true, Range(0, kEnforced, 200, kFree), nullptr, {"float", 1013, 1011, -1, -1},
         kAlways},
        {"Aspect", "ASPE", "0", true, Range(-1, kEnforced, 1, kFree), nullptr, {"float", 1030, 1027, -1, -1},
         kAlways},
        {"Orientation", "ORIN", "0", true, Range(0, kFree, 360, kFree), nullptr, {"angle", 1077, -1, 1017, -1},
         kAlways},
        {"PlaneOrientation", "PLOR", "0", true, Range(0, kFree, 360, kFree), nullptr, {"angle", 1078, -1, 1018, -1},
         kAlways},
        {"PlaneAxis", "PLAX", "0", true, Range(0, kFree, 360, kFree), nullptr, {"angle", 1079, -1, 1019, -1},
         kAlways},
        {"Antialias", "ANTI", "0", false, Range(0, kEnforced, 3, kFree), nullptr, {"int", 1036, 1035, -1, -1},
         kAlways},
        {"SelectionAlter", "SEAL", "1", true, kNone, "size|rotation|plane|axis", {"list", 1029, -1, -1, 1084},
         kWithSelection},
        {"SelectionScale", "SESC", "1", true, Range(-2, kFree, 2, kFree), nullptr, {"float", 1038, 1037, -1, 1083},
         kWithSelection},
        {"Randomize", "", nullptr, false, Range(0, kEnforced, 1, kFree), nullptr, {"float", 1069, 1068, -1, -1},
         kAlways},
        {"Randomize Button", "", nullptr, false, kNone, nullptr, {"bool", 1040, -1, -1, -1}, kAlways},
    };

    typedef tessarogolden::TessaroGoldenCase GoldenCase;
    static const auto& GoldenCases() { return tessarogolden::kTessaroGoldenCases; }
    static std::string Describe(const GoldenCase& c)
    {
        // For example, a case with format 2 and selection alter 3 is named "Tessaro, format 2,
        // selection alters 3".
        return "format " + std::to_string(c.nFormat) + ", selection alters " + std::to_string(c.nSelectionAlter);
    }
    // Nearly every sample is written with a cell's mean.
    static int32_t MinChanged(const GoldenCase& c)
    {
        // Multiplied before the division so integer truncation happens only once. If kWidth were
        // 32, kHeight 16 and the format had three planes, this would be 32 * 16 * 3 * 3 / 4 =
        // 1152.
        return tessarogolden::kWidth * tessarogolden::kHeight * plugingolden::Planes(c.nFormat) * 3 / 4;
    }
    static auto Render(const GoldenCase& c, int32_t nThreads) { return tessarogolden::RenderInProcess(c, nThreads); }
};

// Every Tilmera row is always enabled, so the image cases check only that InitInterface leaves all
// values in force.
struct TilmeraTraits {
    typedef pfFilterTilmera Plugin;
    static constexpr const char* kTitle = "Tilmera";
    static constexpr const char* kHostTitle = "Auravel \xBBTilmera\xAB";
    static constexpr const char* kAbout = "A tiled plane.\nNotice.\n";
    static constexpr const char* kModeName = nullptr;
    // Unlike the other four plug-ins, the reset id here is not 1008.
    static constexpr FrameworkIds kIds{1082, 1083, 1025};
    // Both Outside lists default to "2": values count from 1, so the second entry, "mirror image".
    // ChangeEveryValue moves a list value v to v % 3 + 1, here 2 to 3.
    static inline const std::vector<ParameterRow> kRows = {
        {"Origin", "ORIX ORIY", "0.5,0.5", true, kNone, nullptr, {"position", 1014, 1016, -1, -1}, kAlways},
        {"Size", "SIZE", "0.5", true, Range(0, kEnforced, 3, kFree), nullptr, {"float", 1013, 1011, -1, -1}, kAlways},
        {"RepeatX", "REPX", "2", true, Range(0, kEnforced, 5, kFree), nullptr, {"float", 1021, 1020, -1, -1},
         kAlways},
        {"RepeatY", "REPY", "2", true, Range(0, kEnforced, 5, kFree), nullptr, {"float", 1023, 1022, -1, -1},
         kAlways},
        {"Aspect", "ASPE", "0", true, Range(-1, kEnforced, 1, kEnforced), nullptr, {"float", 1030, 1027, -1, -1},
         kAlways},
        {"Orientation", "ORIN", "0", true, Range(0, kFree, 360, kFree), nullptr, {"angle", 1077, -1, 1017, -1},
         kAlways},
        {"PlaneOrientation", "PLOR", "0", true, Range(0, kFree, 360, kFree), nullptr, {"angle", 1078, -1, 1018, -1},
         kAlways},
        {"PlaneAxis", "PLAX", "0", true, Range(0, kFree, 360, kFree), nullptr, {"angle", 1079, -1, 1019, -1},
         kAlways},
        {"ShearOrientation", "SHOR", "0", true, Range(0, kFree, 360, kFree), nullptr, {"angle", 1080, -1, 1024, -1},
         kAlways},
        {"Shear", "SHER", "0", true, Range(-2, kFree, 2, kFree), nullptr, {"float", 1032, 1029, -1, -1}, kAlways},
        {"Falloff", "FALL", "0.2", true, Range(0, kEnforced, 1, kFree), nullptr, {"float", 1031, 1028, -1, -1},
         kAlways},
        {"FalloffCurve", "FACU", "1.5", true, Range(0, kEnforced, 3, kFree), nullptr, {"float", 1034, 1033, -1, -1},
         kAlways},
        {"OutsideX", "OUTX", "2", true, kNone, "border color|mirror image|repeat image", {"list", 1009, -1, -1, -1},
         kAlways},
        {"OutsideY", "OUTY", "2", true, kNone, "border color|mirror image|repeat image", {"list", 1012, -1, -1, -1},
         kAlways},
        {"OutsideColor", "OUCR OUCG OUCB", "0,0,0", true, kNone, nullptr, {"rgb", 1081, -1, -1, -1}, kAlways},
        {"Antialias", "ANTI", "0", false, Range(0, kEnforced, 3, kFree), nullptr, {"int", 1036, 1035, -1, -1},
         kAlways},
        {"Randomize", "", nullptr, false, Range(0, kEnforced, 1, kFree), nullptr, {"float", 1069, 1068, -1, -1},
         kAlways},
        {"Randomize Button", "", nullptr, false, kNone, nullptr, {"bool", 1040, -1, -1, -1}, kAlways},
    };

    typedef tilmeragolden::TilmeraGoldenCase GoldenCase;
    static const auto& GoldenCases() { return tilmeragolden::kTilmeraGoldenCases; }
    static std::string Describe(const GoldenCase& c)
    {
        // Names a case, for example "Tilmera, format 1 with a selection".
        return "format " + std::to_string(c.nFormat) + (c.bMask ? " with" : " without") + " a selection";
    }
    static int32_t MinChanged(const GoldenCase& c)
    {
        // Half of all samples over the format's planes, in the same integer order as Tessaro's.
        return tilmeragolden::kWidth * tilmeragolden::kHeight * plugingolden::Planes(c.nFormat) / 2;
    }
    static auto Render(const GoldenCase& c, int32_t nThreads) { return tilmeragolden::RenderInProcess(c, nThreads); }
};

// The mode row's name is lower case here, and kModeName must match it exactly, since Find compares
// names exactly.
struct QuadrillTraits {
    typedef pfFilterQuadrill Plugin;
    static constexpr const char* kTitle = "Quadrill";
    static constexpr const char* kHostTitle = "Auravel \xBBQuadrill\xAB";
    static constexpr const char* kAbout = "A blur.\nNotice.\n";
    // Setting this list to 2, "abberative", enables InvertX and InvertY on a colour image.
    // InitInterface on an image without colour must set it back to 1.
    static constexpr const char* kModeName = "mode";
    static constexpr FrameworkIds kIds{1079, 1082, 1008};
    // InvertX and InvertY must be bool parameters, since the mode test casts them to
    // pfParameterBool. Focus clamps at neither bound, so its probes 0 - 1 - 255 = -256 and 255 + 1
    // + 255 = 511 both survive validation.
    static inline const std::vector<ParameterRow> kRows = {
        {"Radius", "RADI", "5", true, Range(0, kEnforced, 50, kFree), nullptr, {"float", 1013, 1011, -1, -1},
         kAlways},
        {"Aspect", "ASPE", "0", true, Range(-1, kEnforced, 1, kEnforced), nullptr, {"float", 1030, 1027, -1, -1},
         kAlways},
        {"OutsideX", "OUTX", "2", true, kNone, "border color|mirror image|repeat image", {"list", 1009, -1, -1, -1},
         kAlways},
        {"OutsideY", "OUTY", "2", true, kNone, "border color|mirror image|repeat image", {"list", 1012, -1, -1, -1},
         kAlways},
        {"mode", "MODE", "1", true, kNone, "normal|abberative", {"list", 1014, -1, -1, -1}, kColourOnly},
        {"GammaCorrection", "GAMA", "1", true, kNone, nullptr, {"bool", 1076, -1, -1, -1}, kAlways},
        {"InvertX", "INVX", "0", true, kNone, nullptr, {"bool", 1077, -1, -1, -1}, kColourAndSecondMode},
        {"InvertY", "INVY", "0", true, kNone, nullptr, {"bool", 1078, -1, -1, -1}, kColourAndSecondMode},
        {"Focus", "FOCU", "0", true, Range(0, kFree, 255, kFree), nullptr, {"float", 1031, 1028, -1, 1080},
         kWithSelection},
        {"Randomize", "", nullptr, false, Range(0, kEnforced, 1, kFree), nullptr, {"float", 1069, 1068, -1, -1},
         kAlways},
        {"Randomize Button", "", nullptr, false, kNone, nullptr, {"bool", 1040, -1, -1, -1}, kAlways},
    };

    typedef quadrillgolden::QuadrillGoldenCase GoldenCase;
    static const auto& GoldenCases() { return quadrillgolden::kQuadrillGoldenCases; }
    static std::string Describe(const GoldenCase& c)
    {
        // Names a case, for example "Quadrill, format 3, blur 1".
        return "format " + std::to_string(c.nFormat) + ", blur " + std::to_string(c.nBlur);
    }
    static int32_t MinChanged(const GoldenCase& c)
    {
        return quadrillgolden::kWidth * quadrillgolden::kHeight * plugingolden::Planes(c.nFormat) / 2;
    }
    static auto Render(const GoldenCase& c, int32_t nThreads) { return quadrillgolden::RenderInProcess(c, nThreads); }
};

// Vortane's mode row is capitalised "Mode", and kModeName follows it. Hue, Saturation and
// Lightness need colour but not the second mode.
struct VortaneTraits {
    typedef pfFilterVortane Plugin;
    static constexpr const char* kTitle = "Vortane";
    static constexpr const char* kHostTitle = "Auravel \xBBVortane\xAB";
    static constexpr const char* kAbout = "Rays.\nNotice.\n";
    static constexpr const char* kModeName = "Mode";
    static constexpr FrameworkIds kIds{1081, 1082, 1008};
    // BlendMode has 23 entries. ChangeEveryValue moves its default 1 to 2, and the validation test
    // sets 23 and then expects 0 and 24 to be refused, leaving 23. UseSizeSelection, BlendMode and
    // SelectionShow must keep their values through a randomize press.
    static inline const std::vector<ParameterRow> kRows = {
        {"Origin", "ORIX ORIY", "0.5,0.5", true, kNone, nullptr, {"position", 1031, 1032, -1, -1}, kAlways},
        {"Intensity", "INTE", "1", true, Range(0, kEnforced, 5, kFree), nullptr, {"float", 1013, 1011, -1, -1},
         kAlways},
        {"Strength", "STRE", "0.25", true, Range(0, kEnforced, 1, kFree), nullptr, {"float", 1028, 1025, -1, -1},
         kAlways},
        {"ZoomStart", "ZOST", "0.5", true, Range(-0.5, kFree, 0.5, kFree), nullptr, {"float", 1034, 1033, -1, -1},
         kAlways},
        {"HoldoutRadius", "HORA", "0", true, Range(0, kEnforced, 1, kFree), nullptr, {"float", 1036, 1035, -1, -1},
         kAlways},
        {"Mode", "MODE", "1", true, kNone, "normal|abberative", {"list", 1037, -1, -1, -1}, kColourOnly},
        {"InvertGradient", "INGR", "0", true, kNone, nullptr, {"bool", 1077, -1, -1, -1}, kColourAndSecondMode},
        {"GammaCorrection", "GAMA", "1", true, kNone, nullptr, {"bool", 1078, -1, -1, -1}, kAlways},
        {"Contrast", "CONT", "0", true, Range(0, kEnforced, 2, kFree), nullptr, {"float", 1039, 1038, -1, -1},
         kAlways},
        {"GammaCorrectionCorrective", "GAMC", "1", true, Range(0, kEnforced, 3, kFree), nullptr,
         {"float", 1066, 1064, -1, -1}, kAlways},
        {"Hue", "HSLH", "0", true, Range(-1, kEnforced, 1, kEnforced), nullptr, {"float", 1014, 1012, -1, -1},
         kColourOnly},
        {"Saturation", "HSLS", "0", true, Range(-1, kEnforced, 1, kEnforced), nullptr, {"float", 1017, 1016, -1, -1},
         kColourOnly},
        {"Lightness", "HSLL", "0", true, Range(-1, kEnforced, 1, kEnforced), nullptr, {"float", 1019, 1018, -1, -1},
         kColourOnly},
        {"SelectionLow", "SELL", "0", true, Range(0, kEnforced, 255, kEnforced), nullptr,
         {"float", 1067, 1065, -1, -1}, kAlways},
        {"SelectionHigh", "SELH", "255", true, Range(0, kEnforced, 255, kEnforced), nullptr,
         {"float", 1021, 1020, -1, -1}, kAlways},
        {"SelectionSoften", "SELS", "0", true, Range(0, kEnforced, 3, kEnforced), nullptr,
         {"float", 1023, 1022, -1, -1}, kAlways},
        {"SelectionClimax", "SELC", "1", true, Range(-1, kEnforced, 1, kEnforced), nullptr,
         {"float", 1026, 1024, -1, -1}, kAlways},
        {"UseSizeSelection", "USES", "0", false, kNone, nullptr, {"bool", 1080, -1, -1, -1}, kWithSelection},
        {"BlendMode", "BLND", "1", false, kNone,
         "normal|max weight|screen|overlay|addition|subtraction|multiply|divide|difference|exclusion|lighten|darken|"
         "maximum|minimum|hue|saturation|color|luminosity|alpha add|alpha sub|alpha mult|alpha replace|(none) replace",
         {"list", 1009, -1, -1, -1}, kAlways},
        {"SelectionShow", "SHOW", "1", false, kNone, "normal|selected image|selection only|size selection",
         {"list", 1029, -1, -1, -1}, kAlways},
        {"Randomize", "", nullptr, false, Range(0, kEnforced, 1, kFree), nullptr, {"float", 1069, 1068, -1, -1},
         kAlways},
        {"Randomize Button", "", nullptr, false, kNone, nullptr, {"bool", 1040, -1, -1, -1}, kAlways},
    };

    // Unlike Tessaro, Tilmera and Quadrill, Vortane's minimum ignores the case's format and
    // planes. It is an eighth of the pixel count, so a 64 by 64 table needs more than 512 changed
    // samples.
    typedef vortanegolden::VortaneGoldenCase GoldenCase;
    static const auto& GoldenCases() { return vortanegolden::kVortaneGoldenCases; }
    static std::string Describe(const GoldenCase& c)
    {
        // Names a case by format, mode and blend number, for example "Vortane, format 1, mode 2,
        // blend 19".
        return "format " + std::to_string(c.nFormat) + ", mode " + std::to_string(c.nMode) + ", blend " +
               std::to_string(c.nBlendMode);
    }
    // The alpha modes change the transparency alone.
    static int32_t MinChanged(const GoldenCase&) { return vortanegolden::kWidth * vortanegolden::kHeight / 8; }
    // Run at one, two and eight threads; each must give noErr and the same expected hash.
    static auto Render(const GoldenCase& c, int32_t nThreads) { return vortanegolden::RenderInProcess(c, nThreads); }
};

}  // namespace plugintraits

#endif
