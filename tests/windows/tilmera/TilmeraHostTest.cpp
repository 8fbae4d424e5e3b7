// Tilmera.8bf through the suites every plug-in shares (PluginSuites.h): the
// property list, dictionary and panel it carries as a host meets it, the
// panel's template, and the Windows build's side of the shared golden table
// (the test host's silent replay of every case and the plug-in object compiled
// into this program at one, two and eight threads render the bytes the native
// build computes).
#include "PluginSuites.h"
#include "TilmeraHostSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every member is static, so the typed suites read the plug-in's facts through the type alone and
// never build a TilmeraTraits object.
struct TilmeraTraits {
    // Shares tilmerahost's path, so these suites open the same Tilmera.8bf as the panel and
    // scripting tests.
    static const char* Path() { return tilmerahost::TilmeraPath(); }
    static constexpr const char* kTitle = "Tilmera";
    static constexpr const char* kDigits = "02";
    // The title and the "02" string go with kTilmeraRows to published::Dictionary, which builds
    // the dictionary bytes the plug-in is expected to carry.
    static std::vector<uint8_t> Dictionary() { return published::Dictionary(kTitle, kDigits, published::kTilmeraRows); }

    // Width, height and caption are the same values TilmeraResourcesTest passes to
    // ExpectPanelFrame for dialog 101, so a change to the panel's frame must be made in both
    // files.
    static constexpr int16_t kPanelWidth = 183;
    static constexpr int16_t kPanelHeight = 346;
    static constexpr const char* kPanelCaption = "Tilmera V1.1";
    // Each entry is id, kind, text, x, y, width, height, in template order; -1 marks the group
    // boxes and labels that have no id of their own. The list matches kPanel in
    // TilmeraResourcesTest entry for entry, so any change to the panel must be made to both.
    static constexpr PanelControl kPanel[] = {
        {1, ControlKind::DefaultButton, "OK", 39, 331, 50, 14},
        {2, ControlKind::Button, "Cancel", 89, 331, 50, 14},
        {1014, ControlKind::Edit, "", 60, 9, 28, 13},
        {1016, ControlKind::Edit, "", 89, 9, 28, 13},
        {1011, ControlKind::Trackbar, "", 34, 23, 114, 16},
        {1013, ControlKind::Edit, "", 148, 24, 28, 13},
        {1020, ControlKind::Trackbar, "", 34, 39, 114, 16},
        {1021, ControlKind::Edit, "", 148, 40, 28, 13},
        {1022, ControlKind::Trackbar, "", 34, 55, 114, 16},
        {1023, ControlKind::Edit, "", 148, 56, 28, 13},
        {1027, ControlKind::Trackbar, "", 34, 71, 114, 16},
        {1030, ControlKind::Edit, "", 147, 72, 28, 13},
        {1029, ControlKind::Trackbar, "", 34, 87, 114, 16},
        {1032, ControlKind::Edit, "", 147, 88, 28, 13},
        {1035, ControlKind::Trackbar, "", 34, 103, 114, 16},
        {1036, ControlKind::Edit, "", 147, 104, 28, 13},
        {1009, ControlKind::List, "", 79, 120, 88, 222},
        {1012, ControlKind::List, "", 79, 133, 88, 222},
        {1017, ControlKind::Edit, "", 2, 197, 40, 13},
        {1018, ControlKind::Edit, "", 47, 197, 40, 13},
        {1019, ControlKind::Edit, "", 92, 197, 40, 13},
        {1024, ControlKind::Edit, "", 137, 197, 40, 13},
        {1081, ControlKind::Placeholder, "", 73, 213, 70, 19},
        {1028, ControlKind::Trackbar, "", 33, 235, 115, 16},
        {1031, ControlKind::Edit, "", 148, 236, 28, 13},
        {1033, ControlKind::Trackbar, "", 33, 251, 115, 16},
        {1034, ControlKind::Edit, "", 148, 253, 28, 13},
        {-1, ControlKind::GroupBox, "", 0, 264, 183, 65},
        {-1, ControlKind::Label, "size", 3, 24, 30, 13},
        {-1, ControlKind::CentredGroupBox, "options", 0, 0, 183, 269},
        {-1, ControlKind::Label, "aspect", 3, 72, 30, 13},
        {-1, ControlKind::Label, "outside X assume", 13, 120, 66, 13},
        {-1, ControlKind::Label, "falloff", 3, 236, 29, 13},
        {-1, ControlKind::Label, "outside Y assume", 13, 133, 66, 13},
        {-1, ControlKind::Label, "x-position", 20, 9, 40, 13},
        {-1, ControlKind::Label, "y-position", 117, 9, 40, 13},
        {1077, ControlKind::Placeholder, "", 2, 162, 40, 35},
        {-1, ControlKind::Label, "orientation", 2, 149, 40, 13},
        {1078, ControlKind::Placeholder, "", 47, 162, 40, 35},
        {-1, ControlKind::Label, "plane", 47, 149, 40, 13},
        {1079, ControlKind::Placeholder, "", 92, 162, 40, 35},
        {-1, ControlKind::Label, "z-axis", 92, 149, 40, 13},
        {-1, ControlKind::Label, "repeat x", 3, 40, 30, 13},
        {-1, ControlKind::Label, "repeat y", 3, 56, 30, 13},
        {-1, ControlKind::Label, "shear", 3, 88, 30, 13},
        {1080, ControlKind::Placeholder, "", 137, 162, 40, 35},
        {-1, ControlKind::Label, "shear", 137, 149, 40, 13},
        {-1, ControlKind::Label, "f. curve", 3, 253, 29, 13},
        {-1, ControlKind::Label, "antialias", 3, 104, 30, 13},
        {-1, ControlKind::Label, "outside color", 19, 216, 52, 13},
        {1040, ControlKind::Button, "randomize", 3, 272, 38, 11},
        {1068, ControlKind::Trackbar, "", 41, 270, 106, 15},
        {1069, ControlKind::Edit, "", 147, 271, 28, 12},
        {1025, ControlKind::Button, "reset", 3, 284, 38, 11},
        {1004, ControlKind::Button, "undo", 3, 295, 38, 11},
        {1010, ControlKind::Button, "redo", 3, 306, 38, 11},
        {1082, ControlKind::CheckBox, "fixed preview", 3, 318, 56, 10},
        {1006, ControlKind::Button, "-", 53, 287, 21, 16},
        {1005, ControlKind::Button, "+", 111, 287, 21, 16},
        {1001, ControlKind::SortedList, "", 53, 305, 80, 86},
        {1015, ControlKind::Button, "open...", 147, 285, 29, 11},
        {1003, ControlKind::Button, "delete", 147, 296, 29, 11},
        {1002, ControlKind::Button, "save...", 147, 307, 29, 11},
        {1083, ControlKind::LeftTextCheckBox, "hide handle", 119, 319, 53, 10},
        {1007, ControlKind::Static, "", 79, 289, 27, 13},
    };

    using Case = tilmeragolden::TilmeraGoldenCase;
    // Returning a reference to the golden table avoids a copy and keeps the array's own type,
    // whatever its number of cases.
    static const auto& Cases() { return tilmeragolden::kTilmeraGoldenCases; }
    static std::string CaseName(const Case& c)
    {
        // For a case with nFormat 3 and bMask true this gives "format 3 with a selection", which
        // names the case in the suite's output.
        return "format " + std::to_string(c.nFormat) + (c.bMask ? " with" : " without") + " a selection";
    }
    // Delegates to tilmeragolden, so the Windows suites get each case's scene from that function
    // and keep no copy of their own.
    static plugingolden::Scene SceneOf(const Case& c) { return tilmeragolden::SceneOf(c); }
    // The outside lists as integers, as the plug-in writes them.
    static std::vector<DescriptorItem> Descriptor(const Case&) { return tilmerahost::GoldenDescriptor(false); }
    // Each count here is passed to RenderInProcess; the expected bytes are the same whatever the
    // count.
    static std::vector<int32_t> Threads() { return {1, 2, 8}; }
    static plugingolden::InProcessResult RenderInProcess(const Case& c, int32_t nThreads)
    {
        // Forwards the case and thread count unchanged to tilmeragolden's in-process render.
        return tilmeragolden::RenderInProcess(c, nThreads);
    }
};

}  // namespace

// Each line instantiates one typed-suite pattern from PluginSuites.h with TilmeraTraits; "Tilmera"
// becomes the prefix of every test name it produces.
INSTANTIATE_TYPED_TEST_SUITE_P(Tilmera, PluginDeliverable, TilmeraTraits);
// Checks the panel's template against kPanelWidth, kPanelHeight, kPanelCaption and kPanel above.
INSTANTIATE_TYPED_TEST_SUITE_P(Tilmera, PluginPanelTemplate, TilmeraTraits);
// Uses Cases, SceneOf, Descriptor, Threads and RenderInProcess to compare the replayed and
// in-process renders with the golden bytes.
INSTANTIATE_TYPED_TEST_SUITE_P(Tilmera, PluginGoldenReplay, TilmeraTraits);
