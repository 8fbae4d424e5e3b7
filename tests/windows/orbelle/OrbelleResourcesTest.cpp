// Orbelle.8bf through the suites every plug-in shares (PluginSuites.h): the
// property list, dictionary and panel it carries as a host meets it, and its
// panel (dialog 101) read from the library without running any of its code,
// control by control against its documentation. (How a host reads its
// property list: OrbellePropertyListTest.)
#include "OrbelleHostSupport.h"
#include "PluginSuites.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Traits handed as a type to the shared typed suites: it has only static members, which the suites
// read by name, so a renamed or missing member stops the instantiations below from compiling
// rather than failing a test.
struct OrbelleTraits {
    // Delegates to OrbellePath, so these suites check the same library under PF_BIN_DIR that the
    // golden, panel, property-list and scripting tests load.
    static const char* Path() { return orbellehost::OrbellePath(); }
    // Passed with kDigits to published::Dictionary below; OrbellePropertyListTest passes the same
    // two literals to published::PropertyList and published::Dictionary, so both files compare the
    // built library against the same expected bytes only while the values here match those
    // literals.
    static constexpr const char* kTitle = "Orbelle";
    // Used only as an argument to the published builders, alongside kTitle; it must stay equal to
    // the "08" written in OrbellePropertyListTest.
    static constexpr const char* kDigits = "08";
    // Builds the expected dictionary afresh on each call and returns it by value, from the same
    // title, digits and kOrbelleRows that OrbellePropertyListTest uses for its AETE case, where
    // the built resource must be 1456 bytes.
    static std::vector<uint8_t> Dictionary() { return published::Dictionary(kTitle, kDigits, published::kOrbelleRows); }

    // Matches the panel's layout in kPanel: the "options" and "lighting && material" group boxes
    // and the bottom group box all start at 0 and run 187 across, the full width.
    static constexpr int16_t kPanelWidth = 187;
    // The lowest controls end just inside it: OK and Cancel sit at 349 with height 14, ending at
    // 363, one short of 364, and the bottom group box runs from 281 for 66, ending at 347.
    static constexpr int16_t kPanelHeight = 364;
    // OrbellePanelTest checks that the running panel's window text begins with this same text,
    // through rfind at position 0, so the caption read from the library here and the one shown at
    // run time must change together.
    static constexpr const char* kPanelCaption = "Orbelle V1.1";
    // Trackbars carry the text "Slider1"; the pictures in which the dials and
    // swatches are painted carry "Static" and are never shown.
    static constexpr PanelControl kPanel[] = {
        {1, ControlKind::DefaultButton, "OK", 39, 349, 50, 14},
        {2, ControlKind::Button, "Cancel", 89, 349, 50, 14},
        {1014, ControlKind::Edit, "", 58, 9, 28, 13},
        {1016, ControlKind::Edit, "", 90, 9, 28, 13},
        {1011, ControlKind::Trackbar, "Slider1", 37, 23, 115, 16},
        {1013, ControlKind::Edit, "", 152, 24, 28, 13},
        {1017, ControlKind::Trackbar, "Slider1", 37, 39, 115, 16},
        {1018, ControlKind::Edit, "", 152, 40, 28, 13},
        {1027, ControlKind::Trackbar, "Slider1", 37, 55, 115, 16},
        {1030, ControlKind::Edit, "", 152, 56, 28, 13},
        {1051, ControlKind::Trackbar, "Slider1", 37, 70, 115, 16},
        {1052, ControlKind::Edit, "", 152, 72, 28, 13},
        {1078, ControlKind::Edit, "", 16, 105, 33, 13},
        {1082, ControlKind::Placeholder, "Static", 51, 88, 35, 31},
        {1083, ControlKind::Placeholder, "Static", 91, 88, 35, 31},
        {1009, ControlKind::List, "", 57, 121, 68, 222},
        {1079, ControlKind::CheckBox, "sphere only", 127, 122, 50, 12},
        {-1, ControlKind::Label, "x-position", 20, 9, 37, 13},
        {-1, ControlKind::Label, "y-position", 118, 9, 37, 13},
        {-1, ControlKind::Label, "radius x", 3, 24, 33, 13},
        {-1, ControlKind::Label, "radius y", 3, 40, 33, 13},
        {-1, ControlKind::Label, "refraction", 3, 56, 33, 13},
        {-1, ControlKind::Label, "antialias", 3, 72, 33, 13},
        {-1, ControlKind::Label, "direction", 16, 90, 33, 13},
        {-1, ControlKind::Label, "outside color", 128, 97, 48, 13},
        {-1, ControlKind::Label, "outside assume", 4, 121, 53, 13},
        {-1, ControlKind::CentredGroupBox, "options", 0, 0, 187, 140},
        {-1, ControlKind::CentredGroupBox, "lighting && material", 0, 136, 187, 150},
        {1091, ControlKind::PushLikeCheckBox, "Basics", 44, 145, 48, 15},
        {1092, ControlKind::PushLikeCheckBox, "Advanced", 92, 145, 48, 15},
        {1093, ControlKind::Label, "direction", 15, 165, 37, 13},
        {1080, ControlKind::Edit, "", 15, 179, 37, 13},
        {1084, ControlKind::Placeholder, "Static", 54, 163, 35, 31},
        {1085, ControlKind::Placeholder, "Static", 94, 163, 35, 31},
        {1094, ControlKind::Label, "inclination", 131, 165, 37, 13},
        {1081, ControlKind::Edit, "", 131, 179, 37, 13},
        {1095, ControlKind::Label, "light color", 7, 199, 45, 13},
        {1086, ControlKind::Placeholder, "Static", 54, 195, 35, 23},
        {1087, ControlKind::Placeholder, "Static", 94, 195, 35, 23},
        {1096, ControlKind::Label, "material color", 131, 198, 45, 13},
        {1097, ControlKind::Label, "diffuse", 2, 220, 35, 13},
        {1028, ControlKind::Trackbar, "Slider1", 37, 220, 113, 16},
        {1031, ControlKind::Edit, "", 152, 220, 28, 13},
        {1098, ControlKind::Label, "specular", 2, 236, 35, 13},
        {1029, ControlKind::Trackbar, "Slider1", 37, 236, 113, 16},
        {1032, ControlKind::Edit, "", 152, 236, 28, 13},
        {1099, ControlKind::Label, "glossiness", 2, 252, 35, 13},
        {1033, ControlKind::Trackbar, "Slider1", 37, 252, 113, 16},
        {1034, ControlKind::Edit, "", 152, 253, 28, 13},
        {1100, ControlKind::Label, "back light", 2, 268, 35, 13},
        {1035, ControlKind::Trackbar, "Slider1", 37, 268, 113, 16},
        {1036, ControlKind::Edit, "", 152, 269, 28, 13},
        {1101, ControlKind::Label, "fresnel", 2, 167, 43, 13},
        {1037, ControlKind::Trackbar, "Slider1", 46, 166, 105, 16},
        {1038, ControlKind::Edit, "", 152, 167, 28, 13},
        {1102, ControlKind::Label, "f. curve", 2, 183, 43, 13},
        {1039, ControlKind::Trackbar, "Slider1", 46, 182, 105, 16},
        {1040, ControlKind::Edit, "", 152, 183, 28, 13},
        {1103, ControlKind::Label, "col. fresnel", 2, 199, 43, 13},
        {1041, ControlKind::Trackbar, "Slider1", 46, 198, 105, 16},
        {1042, ControlKind::Edit, "", 152, 199, 28, 13},
        {1104, ControlKind::Label, "col. f. curve", 2, 215, 43, 13},
        {1043, ControlKind::Trackbar, "Slider1", 46, 214, 105, 16},
        {1044, ControlKind::Edit, "", 152, 215, 28, 13},
        {1105, ControlKind::Label, "transparency", 2, 231, 43, 13},
        {1045, ControlKind::Trackbar, "Slider1", 46, 230, 105, 16},
        {1046, ControlKind::Edit, "", 152, 231, 28, 13},
        {1106, ControlKind::Label, "tr. fresnel", 2, 247, 43, 13},
        {1047, ControlKind::Trackbar, "Slider1", 46, 246, 105, 16},
        {1048, ControlKind::Edit, "", 152, 247, 28, 13},
        {1107, ControlKind::Label, "tr. f. curve", 2, 263, 43, 13},
        {1049, ControlKind::Trackbar, "Slider1", 46, 262, 105, 16},
        {1050, ControlKind::Edit, "", 152, 263, 28, 13},
        {-1, ControlKind::GroupBox, "", 0, 281, 187, 66},
        {1053, ControlKind::Button, "randomize", 2, 289, 38, 11},
        {1068, ControlKind::Trackbar, "Slider1", 40, 287, 109, 15},
        {1069, ControlKind::Edit, "", 151, 288, 28, 12},
        {1008, ControlKind::Button, "reset", 2, 301, 38, 11},
        {1004, ControlKind::Button, "undo", 2, 312, 38, 11},
        {1010, ControlKind::Button, "redo", 2, 323, 38, 11},
        {1088, ControlKind::CheckBox, "fixed preview", 2, 335, 56, 10},
        {1006, ControlKind::Button, "-", 53, 304, 21, 16},
        {1005, ControlKind::Button, "+", 117, 304, 21, 16},
        {1001, ControlKind::SortedList, "", 53, 322, 86, 86},
        {1015, ControlKind::Button, "open...", 151, 302, 29, 11},
        {1003, ControlKind::Button, "delete", 151, 313, 29, 11},
        {1002, ControlKind::Button, "save...", 151, 324, 29, 11},
        {1089, ControlKind::LeftTextCheckBox, "hide handle", 123, 336, 53, 10},
        {1007, ControlKind::Label, "", 82, 306, 27, 13},
    };
};

}  // namespace

// Runs the shared deliverable suite with these traits, under the prefix Orbelle, so its results
// are named apart from other plug-ins' instantiations of the same suite.
INSTANTIATE_TYPED_TEST_SUITE_P(Orbelle, PluginDeliverable, OrbelleTraits);
// Runs the shared panel-template suite, which takes its size, caption and control list from
// kPanelWidth, kPanelHeight, kPanelCaption and kPanel above; an entry added to or dropped from the
// panel has to be added to or dropped from kPanel as well.
INSTANTIATE_TYPED_TEST_SUITE_P(Orbelle, PluginPanelTemplate, OrbelleTraits);
// Orbelle's golden renders have a table of their own: OrbelleGoldenTest.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PluginGoldenReplay);
