// Tessaro.8bf through the suites every plug-in shares (PluginSuites.h): the
// property list, dictionary and panel it carries as a host meets it, the
// panel's template, and the Windows build's side of the shared golden table
// (the test host's silent replay of every case, with the selection keys
// recorded again, and the plug-in object compiled into this program at one,
// two and eight threads render the bytes the native build computes).
#include "PluginSuites.h"
#include "TessaroGolden.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The scripted values of a case, one item per key, as a recorded action
// holds them.
std::vector<DescriptorItem> Descriptor(const tessarogolden::TessaroGoldenCase& c)
{
    // Default-constructed Settings supply every value but the selection key, so all cases share
    // them. A case with nSelectionAlter 0 still records 1 under that key, while 2 stays 2. The
    // golden replay compares what the host recorded with this list item for item, bitwise on
    // doubles, so the order and item types here must be the ones the plug-in writes.
    const tessarogolden::Settings s;
    return {
        DescriptorItem::Float(pfFourCC("ORIX"), s.fOriginX),
        DescriptorItem::Float(pfFourCC("ORIY"), s.fOriginY),
        DescriptorItem::Float(pfFourCC("RESO"), s.fResolution),
        DescriptorItem::Float(pfFourCC("ASPE"), s.fAspect),
        DescriptorItem::Float(pfFourCC("ORIN"), s.fOrientation),
        DescriptorItem::Float(pfFourCC("PLOR"), s.fPlaneOrientation),
        DescriptorItem::Float(pfFourCC("PLAX"), s.fPlaneAxis),
        DescriptorItem::Integer(pfFourCC("ANTI"), s.nAntialias),
        DescriptorItem::Integer(pfFourCC("SEAL"), c.nSelectionAlter == 0 ? 1 : c.nSelectionAlter),
        DescriptorItem::Float(pfFourCC("SESC"), s.fSelectionScale),
    };
}

// Gives the shared typed suites every member PluginSuites.h names, all as statics, so each suite
// reads them through TypeParam without an object.
struct TessaroTraits {
    // The library the build makes; each suite first checks that it exists.
    static const char* Path() { return PF_BIN_DIR "/Tessaro.8bf"; }
    static constexpr const char* kTitle = "Tessaro";
    static constexpr const char* kDigits = "04";
    // Built from the published rows and compared byte for byte with the library's dictionary
    // resource.
    static std::vector<uint8_t> Dictionary() { return published::Dictionary(kTitle, kDigits, published::kTessaroRows); }

    // Passed with the height and the caption to ExpectPanelFrame against the panel template read
    // from the library.
    static constexpr int16_t kPanelWidth = 179;
    static constexpr int16_t kPanelHeight = 261;
    static constexpr const char* kPanelCaption = "Tessaro V1.1";
    // In template order, as the plug-in's documentation gives it.
    static constexpr PanelControl kPanel[] = {
        {1, ControlKind::DefaultButton, "OK", 39, 245, 50, 14},
        {2, ControlKind::Button, "Cancel", 89, 245, 50, 14},
        {1014, ControlKind::Edit, "", 60, 10, 28, 13},
        {1016, ControlKind::Edit, "", 89, 10, 28, 13},
        {1011, ControlKind::Trackbar, "Slider1", 37, 24, 111, 16},
        {1013, ControlKind::Edit, "", 148, 25, 28, 13},
        {1027, ControlKind::Trackbar, "Slider1", 37, 40, 111, 16},
        {1030, ControlKind::Edit, "", 148, 42, 28, 13},
        {1017, ControlKind::Edit, "", 25, 106, 40, 13},
        {1018, ControlKind::Edit, "", 70, 106, 40, 13},
        {1019, ControlKind::Edit, "", 115, 106, 40, 13},
        {1035, ControlKind::Trackbar, "Slider1", 33, 121, 115, 16},
        {1036, ControlKind::Edit, "", 148, 123, 28, 13},
        {-1, ControlKind::CentredGroupBox, "options", 0, 0, 179, 141},
        {-1, ControlKind::GroupBox, "", 0, 179, 179, 64},
        {-1, ControlKind::Label, "resolution", 3, 25, 34, 13},
        {-1, ControlKind::Label, "aspect", 3, 41, 33, 13},
        {-1, ControlKind::Label, "x-position", 20, 10, 40, 13},
        {-1, ControlKind::Label, "y-position", 117, 10, 40, 13},
        {1077, ControlKind::Placeholder, "Static", 25, 71, 40, 35},
        {-1, ControlKind::Label, "orientation", 25, 58, 40, 13},
        {1078, ControlKind::Placeholder, "Static", 70, 71, 40, 35},
        {-1, ControlKind::Label, "plane", 70, 58, 40, 13},
        {1079, ControlKind::Placeholder, "Static", 115, 71, 40, 35},
        {-1, ControlKind::Label, "z-axis", 115, 58, 40, 13},
        {-1, ControlKind::Label, "antialias", 3, 123, 29, 13},
        {1040, ControlKind::Button, "randomize", 3, 185, 38, 11},
        {1068, ControlKind::Trackbar, "Slider1", 41, 183, 106, 15},
        {1069, ControlKind::Edit, "", 147, 184, 28, 12},
        {1008, ControlKind::Button, "reset", 3, 197, 38, 11},
        {1004, ControlKind::Button, "undo", 3, 208, 38, 11},
        {1010, ControlKind::Button, "redo", 3, 219, 38, 11},
        {1080, ControlKind::CheckBox, "fixed preview", 3, 231, 56, 10},
        {1006, ControlKind::Button, "-", 53, 200, 21, 16},
        {1005, ControlKind::Button, "+", 111, 200, 21, 16},
        {1001, ControlKind::SortedList, "", 53, 218, 80, 86},
        {1015, ControlKind::Button, "open...", 147, 198, 29, 11},
        {1003, ControlKind::Button, "delete", 147, 209, 29, 11},
        {1002, ControlKind::Button, "save...", 147, 220, 29, 11},
        {1082, ControlKind::LeftTextCheckBox, "hide handle", 119, 232, 53, 10},
        {1007, ControlKind::Label, "", 79, 202, 27, 13},
        {1037, ControlKind::Trackbar, "", 33, 160, 115, 16},
        {1038, ControlKind::Edit, "", 148, 160, 28, 13},
        {1083, ControlKind::Label, "scale", 3, 162, 29, 13},
        {-1, ControlKind::CentredGroupBox, "selection", 0, 136, 179, 43},
        {1084, ControlKind::Label, "alter", 38, 145, 29, 13},
        {1029, ControlKind::List, "", 69, 145, 79, 222},
    };

    using Case = tessarogolden::TessaroGoldenCase;
    // Returned by reference; each case carries the nExpectedHash that both the replay and the
    // in-process render must hash to.
    static const auto& Cases() { return tessarogolden::kTessaroGoldenCases; }
    static std::string CaseName(const Case& c)
    {
        // Printed with each failure; a case of format 1 that alters nothing reads "format 1,
        // selection alters 0".
        return "format " + std::to_string(c.nFormat) + ", selection alters " + std::to_string(c.nSelectionAlter);
    }
    static plugingolden::Scene SceneOf(const Case& c)
    {
        // The format is copied so that the sample functions capture it by value and stay usable
        // after this call returns.
        const int32_t f = c.nFormat;
        // A mask is set only for a case that alters the selection; any other case has the host's
        // mask cleared.
        return plugingolden::Scene{
            tessarogolden::kWidth,
            tessarogolden::kHeight,
            f,
            c.nSelectionAlter != 0,
            [f](int32_t x, int32_t y, int32_t p) { return tessarogolden::SourceSample(f, x, y, p); },
            [f](int32_t x, int32_t y) { return tessarogolden::MaskSample(f, x, y); }};
    }
    // Qualified with :: because, inside the class, the unqualified name would find this member
    // itself rather than the namespace-scope function above.
    static std::vector<DescriptorItem> Descriptor(const Case& c) { return ::Descriptor(c); }
    // The in-process render runs every case once at each of these thread counts, and each run must
    // give the same hash.
    static std::vector<int32_t> Threads() { return {1, 2, 8}; }
    static plugingolden::InProcessResult RenderInProcess(const Case& c, int32_t nThreads)
    {
        // Returns a status and a hash, both checked per case and thread count.
        return tessarogolden::RenderInProcess(c, nThreads);
    }
};

}  // namespace

// Each of the three suites is instantiated once for this plug-in, with its test names prefixed by
// Tessaro.
INSTANTIATE_TYPED_TEST_SUITE_P(Tessaro, PluginDeliverable, TessaroTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Tessaro, PluginPanelTemplate, TessaroTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Tessaro, PluginGoldenReplay, TessaroTraits);
