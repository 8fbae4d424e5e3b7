// Quadrill.8bf through the suites every plug-in shares (PluginSuites.h): the
// property list, dictionary and panel it carries as a host meets it, the
// panel's template, and the Windows build's side of the shared golden table
// (the test host's silent replay of every case and the plug-in object compiled
// into this program render the bytes the native build computes).
#include "PluginSuites.h"
#include "QuadrillHostSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The three typed suites instantiated at the end of this file take this struct as their type
// parameter, so each static member here is Quadrill's answer to something those suites ask of a
// plug-in.
struct QuadrillTraits {
    static const char* Path() { return quadrillhost::QuadrillPath(); }
    static constexpr const char* kTitle = "Quadrill";
    static constexpr const char* kDigits = "03";
    // Builds the expected dictionary from the title, the two digits and the published Quadrill
    // rows, so a change to any of the three changes what the deliverable must carry.
    static std::vector<uint8_t> Dictionary()
    {
        return published::Dictionary(kTitle, kDigits, published::kQuadrillRows);
    }

    // The panel's frame as the template must give it: 181 by 186 with the caption below, the same
    // figures the resource test checks.
    static constexpr int16_t kPanelWidth = 181;
    static constexpr int16_t kPanelHeight = 186;
    static constexpr const char* kPanelCaption = "Quadrill V1.1";
    // Each row gives id, kind, text, x, y, width and height; -1 stands for a control with no id of
    // its own, such as the labels and group boxes.
    static constexpr PanelControl kPanel[] = {
        {1, ControlKind::DefaultButton, "OK", 39, 172, 50, 14},
        {2, ControlKind::Button, "Cancel", 89, 172, 50, 14},
        {1011, ControlKind::Trackbar, "Slider1", 33, 8, 115, 16},
        {1013, ControlKind::Edit, "", 148, 10, 28, 13},
        {1027, ControlKind::Trackbar, "Slider1", 33, 24, 115, 16},
        {1030, ControlKind::Edit, "", 148, 26, 28, 13},
        {1028, ControlKind::Trackbar, "Slider1", 33, 40, 115, 16},
        {1031, ControlKind::Edit, "", 148, 41, 28, 13},
        {1009, ControlKind::List, "", 78, 56, 88, 222},
        {1012, ControlKind::List, "", 78, 69, 88, 222},
        {1014, ControlKind::List, "", 37, 82, 60, 222},
        {1076, ControlKind::CheckBox, "gamma correction", 102, 83, 69, 11},
        {1077, ControlKind::CheckBox, "invert gradient X", 13, 96, 64, 11},
        {1078, ControlKind::CheckBox, "invert gradient Y", 102, 96, 64, 11},
        {-1, ControlKind::CentredGroupBox, "options", 0, 0, 181, 110},
        {-1, ControlKind::GroupBox, "", 0, 105, 181, 65},
        {-1, ControlKind::Label, "radius", 4, 10, 29, 13},
        {-1, ControlKind::Label, "aspect", 4, 25, 29, 13},
        {-1, ControlKind::Label, "outside X assume", 12, 56, 66, 13},
        {-1, ControlKind::Label, "outside Y assume", 12, 69, 66, 13},
        {1080, ControlKind::Label, "focus", 4, 41, 29, 13},
        {-1, ControlKind::Label, "mode", 12, 82, 24, 13},
        {1040, ControlKind::Button, "randomize", 4, 113, 38, 11},
        {1068, ControlKind::Trackbar, "Slider1", 42, 111, 106, 15},
        {1069, ControlKind::Edit, "", 148, 112, 28, 12},
        {1008, ControlKind::Button, "reset", 4, 125, 38, 11},
        {1004, ControlKind::Button, "undo", 4, 136, 38, 11},
        {1010, ControlKind::Button, "redo", 4, 147, 38, 11},
        {1079, ControlKind::CheckBox, "fixed preview", 4, 159, 56, 10},
        {1006, ControlKind::Button, "-", 54, 128, 21, 16},
        {1005, ControlKind::Button, "+", 112, 128, 21, 16},
        {1001, ControlKind::SortedList, "", 54, 146, 80, 86},
        {1015, ControlKind::Button, "open...", 148, 126, 29, 11},
        {1003, ControlKind::Button, "delete", 148, 137, 29, 11},
        {1002, ControlKind::Button, "save...", 148, 148, 29, 11},
        {1007, ControlKind::Label, "", 80, 130, 27, 13},
    };

    using Case = quadrillgolden::QuadrillGoldenCase;
    // The shared golden table; each entry becomes one replay case in the golden suite.
    static const auto& Cases() { return quadrillgolden::kQuadrillGoldenCases; }
    // A readable label for failure messages, for example "format 2, blur 1" for a case with
    // nFormat 2 and nBlur 1.
    static std::string CaseName(const Case& c)
    {
        return "format " + std::to_string(c.nFormat) + ", blur " + std::to_string(c.nBlur);
    }
    // Both forwarders reuse the golden and host-support definitions, so the scene rendered and the
    // nine descriptor items replayed always come from the same case.
    static plugingolden::Scene SceneOf(const Case& c) { return quadrillgolden::SceneOf(c); }
    static std::vector<DescriptorItem> Descriptor(const Case& c) { return quadrillhost::Descriptor(c); }
    // Quadrill's in-process render takes no thread count: one render a case.
    static std::vector<int32_t> Threads() { return {1}; }
    // The thread count is ignored, which matches Threads() offering only 1, so each case renders
    // once.
    static plugingolden::InProcessResult RenderInProcess(const Case& c, int32_t)
    {
        return quadrillgolden::RenderInProcess(c);
    }
};

}  // namespace

// Each line runs one shared suite against QuadrillTraits; "Quadrill" prefixes the instance names
// in the test output.
INSTANTIATE_TYPED_TEST_SUITE_P(Quadrill, PluginDeliverable, QuadrillTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Quadrill, PluginPanelTemplate, QuadrillTraits);
INSTANTIATE_TYPED_TEST_SUITE_P(Quadrill, PluginGoldenReplay, QuadrillTraits);
