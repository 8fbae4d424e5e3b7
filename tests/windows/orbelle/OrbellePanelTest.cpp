// Orbelle's panel as the host shows it: a menu run of Orbelle.8bf opens the
// dialog; a second thread, in place of a person, finds the panel, presses
// the two lighting switches and notes after each press which group the
// panel shows, then presses OK.
#include "OrbelleHostSupport.h"
#include "PluginRuns.h"
#include "Patience.h"
// The panel's own ids, not a copy that could drift.
#include "../../../plugins/orbelle/OrbellePanel.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace {

const char* kRegistryKey = "SOFTWARE\\Velmora\\Photoshop\\Orbelle";

// The basic group's controls and labels; the dials and swatches are never
// shown (the panel paints them), so they are not among them.
const int kBasicGroup[] = {
    IDC_ORBELLE_LIGHT_DIRECTION_DEGREES, IDC_ORBELLE_LIGHT_DIRECTION_LABEL, IDC_ORBELLE_LIGHT_INCLINATION_DEGREES,
    IDC_ORBELLE_LIGHT_INCLINATION_LABEL, IDC_ORBELLE_LIGHT_COLOR_LABEL,     IDC_ORBELLE_MATERIAL_COLOR_LABEL,
    IDC_ORBELLE_DIFFUSE_EDIT,            IDC_ORBELLE_DIFFUSE_TRACK,         IDC_ORBELLE_DIFFUSE_LABEL,
    IDC_ORBELLE_SPECULAR_EDIT,           IDC_ORBELLE_SPECULAR_TRACK,        IDC_ORBELLE_SPECULAR_LABEL,
    IDC_ORBELLE_GLOSSINESS_EDIT,         IDC_ORBELLE_GLOSSINESS_TRACK,      IDC_ORBELLE_GLOSSINESS_LABEL,
    IDC_ORBELLE_BACK_LIGHT_EDIT,         IDC_ORBELLE_BACK_LIGHT_TRACK,      IDC_ORBELLE_BACK_LIGHT_LABEL,
};
const int kAdvancedGroup[] = {
    IDC_ORBELLE_FRESNEL_EDIT,                    IDC_ORBELLE_FRESNEL_TRACK,
    IDC_ORBELLE_FRESNEL_LABEL,                   IDC_ORBELLE_FRESNEL_CURVE_EDIT,
    IDC_ORBELLE_FRESNEL_CURVE_TRACK,             IDC_ORBELLE_FRESNEL_CURVE_LABEL,
    IDC_ORBELLE_COLOR_FRESNEL_EDIT,              IDC_ORBELLE_COLOR_FRESNEL_TRACK,
    IDC_ORBELLE_COLOR_FRESNEL_LABEL,             IDC_ORBELLE_COLOR_FRESNEL_CURVE_EDIT,
    IDC_ORBELLE_COLOR_FRESNEL_CURVE_TRACK,       IDC_ORBELLE_COLOR_FRESNEL_CURVE_LABEL,
    IDC_ORBELLE_TRANSPARENCY_EDIT,               IDC_ORBELLE_TRANSPARENCY_TRACK,
    IDC_ORBELLE_TRANSPARENCY_LABEL,              IDC_ORBELLE_TRANSPARENCY_FRESNEL_EDIT,
    IDC_ORBELLE_TRANSPARENCY_FRESNEL_TRACK,      IDC_ORBELLE_TRANSPARENCY_FRESNEL_LABEL,
    IDC_ORBELLE_TRANSPARENCY_FRESNEL_CURVE_EDIT, IDC_ORBELLE_TRANSPARENCY_FRESNEL_CURVE_TRACK,
    IDC_ORBELLE_TRANSPARENCY_FRESNEL_CURVE_LABEL,
};
// Controls outside the two groups, shown whichever group is.
const int kAlwaysShown[] = {
    IDOK, IDCANCEL, IDC_ORBELLE_POSITION_X, IDC_ORBELLE_POSITION_Y, IDC_ORBELLE_RADIUS_X_EDIT,
    IDC_ORBELLE_RADIUS_X_TRACK, IDC_ORBELLE_RADIUS_Y_EDIT, IDC_ORBELLE_RADIUS_Y_TRACK, IDC_ORBELLE_REFRACTION_EDIT,
    IDC_ORBELLE_REFRACTION_TRACK, IDC_ORBELLE_ANTIALIAS_EDIT, IDC_ORBELLE_ANTIALIAS_TRACK,
    IDC_ORBELLE_DIRECTION_DEGREES, IDC_ORBELLE_OUTSIDE_MODE, IDC_ORBELLE_SPHERE_ONLY, IDC_ORBELLE_SHOW_BASICS,
    IDC_ORBELLE_SHOW_ADVANCED, IDC_ORBELLE_RANDOMIZE, IDC_ORBELLE_RANDOMIZE_TRACK, IDC_ORBELLE_RANDOMIZE_EDIT,
    IDC_ORBELLE_RESET, IDC_ORBELLE_UNDO, IDC_ORBELLE_REDO, IDC_ORBELLE_FIXED_PREVIEW, IDC_ORBELLE_ZOOM_OUT,
    IDC_ORBELLE_ZOOM_IN, IDC_ORBELLE_ZOOM_TEXT, IDC_ORBELLE_PRESETS, IDC_ORBELLE_PRESETS_OPEN,
    IDC_ORBELLE_PRESETS_DELETE, IDC_ORBELLE_PRESETS_SAVE, IDC_ORBELLE_HIDE_HANDLE,
};
// The rectangles in which the panel paints its dials and swatches.
const int kNeverShown[] = {IDC_ORBELLE_DIRECTION_DIAL,         IDC_ORBELLE_OUTSIDE_SWATCH,
                           IDC_ORBELLE_LIGHT_DIRECTION_DIAL,   IDC_ORBELLE_LIGHT_INCLINATION_DIAL,
                           IDC_ORBELLE_LIGHT_COLOR_SWATCH,     IDC_ORBELLE_MATERIAL_COLOR_SWATCH};

// What the panel showed after one step.
struct StepSeen {
    bool bSettled = false;  // the expected group came up in time
    std::vector<int> lstWrong;  // ids shown or hidden against expectation, or missing
    bool bBasicsDown = false;
    bool bAdvancedDown = false;
};

// A step: the switch to press (0: none) and the group expected afterwards.
struct Step {
    int nPress;
    bool bBasicExpected;
};

bool Shown(HWND hPanel, int nId)
{
    HWND hControl = GetDlgItem(hPanel, nId);
    return hControl != nullptr && IsWindowVisible(hControl);
}

bool Down(HWND hPanel, int nId)
{
    return SendMessageA(GetDlgItem(hPanel, nId), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The ids that the panel shows or hides against the expected group, and
// those that it lacks.
std::vector<int> WrongControls(HWND hPanel, const Step& step)
{
    const bool bBasic = step.bBasicExpected;
    std::vector<int> lstWrong;
    for (int nId : kBasicGroup)
        if (GetDlgItem(hPanel, nId) == nullptr ||
            Shown(hPanel, nId) != bBasic)
            lstWrong.push_back(nId);
    for (int nId : kAdvancedGroup)
        if (GetDlgItem(hPanel, nId) == nullptr || Shown(hPanel, nId) == bBasic)
            lstWrong.push_back(nId);
    for (int nId : kAlwaysShown)
        if (!Shown(hPanel, nId))
            lstWrong.push_back(nId);
    for (int nId : kNeverShown)
        if (GetDlgItem(hPanel, nId) == nullptr || Shown(hPanel, nId))
            lstWrong.push_back(nId);
    return lstWrong;
}

// Works through the steps on its own thread once the panel is up; a step
// whose group does not come up within the patience is noted as it stands.
class PanelPerson {
public:
    explicit PanelPerson(std::vector<Step> lstSteps)
        : m_lstSteps(std::move(lstSteps)), m_Person(IDC_ORBELLE_SHOW_BASICS, [this](HWND hPanel) { Work(hPanel); })
    {
    }
    // After the host's call has returned.
    const std::vector<StepSeen>& Seen()
    {
        m_Person.Join();
        return m_lstSeen;
    }
    const std::string& Caption()
    {
        m_Person.Join();
        return m_strCaption;
    }

private:
    void Work(HWND hPanel)
    {
        char caption[256] = {};
        GetWindowTextA(hPanel, caption, sizeof caption);
        m_strCaption = caption;
        for (const Step& step : m_lstSteps) {
            // A click as the mouse gives it: the switch takes the focus,
            // toggles and tells the dialog.
            if (step.nPress != 0)
                SendMessageA(GetDlgItem(hPanel, step.nPress), BM_CLICK, 0, 0);
            StepSeen seen;
            seen.bSettled = WaitUntil([&] { return WrongControls(hPanel, step).empty(); });
            seen.lstWrong = WrongControls(hPanel, step);
            seen.bBasicsDown = Down(hPanel, IDC_ORBELLE_SHOW_BASICS);
            seen.bAdvancedDown = Down(hPanel, IDC_ORBELLE_SHOW_ADVANCED);
            m_lstSeen.push_back(seen);
        }
    }

    std::vector<Step> m_lstSteps;
    std::vector<StepSeen> m_lstSeen;
    std::string m_strCaption;
    PanelOnOtherThread m_Person;  // last: it starts working once the rest is made
};

class OrbellePanel : public PanelMenuRun {
protected:
    OrbellePanel() : PanelMenuRun(orbellehost::OrbellePath(), kRegistryKey, GradientPicture()) {}

    // One menu run with a person working through the steps; each step's
    // switches must end with the expected one down.
    void RunSteps(const std::string& strRun, const std::vector<Step>& lstSteps)
    {
        PanelPerson person(lstSteps);
        ASSERT_EQ(m_Host.RunFilter(), noErr) << strRun << ": " << m_Host.Error();
        const std::vector<StepSeen>& lstSeen = person.Seen();
        ASSERT_EQ(lstSeen.size(), lstSteps.size()) << strRun << ": the panel did not come up";
        EXPECT_EQ(person.Caption().rfind("Orbelle V1.1", 0), 0u) << person.Caption();
        for (size_t k = 0; k < lstSteps.size(); ++k) {
            const StepSeen& seen = lstSeen[k];
            const std::string strStep = strRun + ", step " + std::to_string(k);
            EXPECT_TRUE(seen.bSettled) << strStep;
            EXPECT_TRUE(seen.lstWrong.empty()) << strStep << ", first wrong: " << seen.lstWrong.front();
            EXPECT_EQ(seen.bBasicsDown, lstSteps[k].bBasicExpected) << strStep;
            EXPECT_EQ(seen.bAdvancedDown, !lstSteps[k].bBasicExpected) << strStep;
        }
        EXPECT_EQ(m_Host.BuffersLeft(), 0) << strRun;
        EXPECT_EQ(m_Host.HandlesLeft(), 0) << strRun;
        EXPECT_EQ(m_Host.TokensLeft(), 0) << strRun;
    }
};

TEST_F(OrbellePanel, TheSwitchesShowOneLightingGroupAtATime)
{
    // The first opening after the load shows the basic group with "Basics"
    // down. Pressing the switch that is up shows its group; pressing the one
    // that is down releases it and shows the other group.
    RunSteps("first run", {{0, true},
                           {IDC_ORBELLE_SHOW_ADVANCED, false},
                           {IDC_ORBELLE_SHOW_ADVANCED, true},
                           {IDC_ORBELLE_SHOW_BASICS, false},
                           {IDC_ORBELLE_SHOW_BASICS, true},
                           {IDC_ORBELLE_SHOW_BASICS, false}});
    // Within one load the panel opens on the group that was shown last.
    RunSteps("second run", {{0, false}, {IDC_ORBELLE_SHOW_BASICS, true}, {IDC_ORBELLE_SHOW_ADVANCED, false}});
}

}  // namespace
