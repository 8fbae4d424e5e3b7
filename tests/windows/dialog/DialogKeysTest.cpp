// The keyboard on the dialog as it opens, in the probe and in every plug-in:
// once the panel and the preview are up, a person presses Return or Escape
// without clicking anything first. The key goes through the system's input
// queue to whichever window has the keyboard, as a key on a keyboard does;
// Return must end the dialog with OK (the final render, the parameters
// handed back) and Escape with Cancel (the image as it was), also when the
// key comes while the first preview is still being rendered.
#include "DialogDriver.h"
#include "HostScripting.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

const char* const kPlugins[] = {"Probe", "Orbelle", "Tessaro", "Tilmera", "Quadrill", "Vortane"};

struct Key {
    WORD nKey;
    const char* szName;
    bool bOk;  // the key ends the dialog with OK, else with Cancel
};

const Key kKeys[] = {{VK_RETURN, "Return", true}, {VK_ESCAPE, "Escape", false}};

void PrintTo(const Key& key, std::ostream* pOut)
{
    *pOut << key.szName;
}

class DialogKeys : public ::testing::TestWithParam<std::tuple<const char*, Key>> {
protected:
    void SetUp() override
    {
        m_strPlugin = std::get<0>(GetParam());
        // The probe is built with the tests, the plug-ins with the deliverables.
        const std::string strPath =
            std::string(m_strPlugin == "Probe" ? PF_TEST_BIN_DIR : PF_BIN_DIR) + "/" + m_strPlugin + ".8bf";
        ASSERT_NE(GetFileAttributesA(strPath.c_str()), INVALID_FILE_ATTRIBUTES) << strPath;
        // A window place or preview option remembered by an earlier run must
        // not decide where the keyboard is.
        RegDeleteTreeA(HKEY_CURRENT_USER, RegistryKey().c_str());
        ASSERT_TRUE(m_Host.Load(strPath)) << m_Host.Error();
        m_Host.SetImage(Gradient(160, 120));
        // A menu run: no descriptor, so the dialog is shown.
        m_Host.Options().fDescriptor = false;
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, RegistryKey().c_str()); }

    std::string RegistryKey() const { return "SOFTWARE\\Velmora\\Photoshop\\" + m_strPlugin; }
    const Key& Pressed() const { return std::get<1>(GetParam()); }

    // Once the key has been pressed: the next look at the dialog comes only
    // when its queue holds no input (timer messages come last), so a dialog
    // still open then has let the key pass.
    void AddStillOpenIsAFailure(DialogScript& script)
    {
        script.AddWhen("the key to be pressed", [this](Person&) { return m_bPressed; }, [this](Person& p) {
            ADD_FAILURE() << Pressed().szName << " left the dialog open; the keyboard was with " << m_strKeyboard
                          << " when it was pressed, with " << p.KeyboardOwner() << " now";
        });
    }

    void PressKey(Person& p)
    {
        m_strKeyboard = p.KeyboardOwner();
        p.PressKey(Pressed().nKey);
        m_bPressed = true;
    }

    void ExpectEndedByTheKey(DialogScript& script)
    {
        const std::string strWhat = m_strPlugin + ", " + Pressed().szName;
        const OSErr nStatus = script.Run(m_Host);
        EXPECT_TRUE(m_bPressed) << strWhat;
        if (Pressed().bOk) {
            EXPECT_EQ(nStatus, noErr) << strWhat << ": OK";
            EXPECT_TRUE(m_Host.HasRecorded()) << strWhat << ": the parameters are handed back";
            EXPECT_FALSE(m_Host.Result() == m_Host.Image()) << strWhat << ": the final render ran";
        } else {
            EXPECT_EQ(nStatus, userCanceledErr) << strWhat << ": Cancel";
            EXPECT_TRUE(m_Host.Result() == m_Host.Image()) << strWhat << ": no render";
        }
        ExpectNothingLeftBehind(m_Host, strWhat);
    }

    std::string m_strPlugin;
    std::string m_strKeyboard;  // who had the keyboard when the key was pressed
    bool m_bPressed = false;
    TestHost m_Host;
};

TEST_P(DialogKeys, EndTheDialogAsSoonAsItIsUp)
{
    DialogScript script;
    script.Add([this](Person& p) { PressKey(p); });
    AddStillOpenIsAFailure(script);
    ExpectEndedByTheKey(script);
}

// The probe reports its progress row by row while its preview renders (the
// plug-ins' small previews do not): there the person presses, and the
// render goes on and takes the key with the messages it lets through.
class DialogKeysDuringRender : public DialogKeys {};

TEST_P(DialogKeysDuringRender, EndTheDialogDuringTheFirstPreviewRender)
{
    m_Host.Options().onProgress = [this](int32_t, int32_t nTotal) {
        OpenDialog dialog = FindOpenDialog();
        if (m_bPressed || nTotal <= 1 || !dialog.IsOpen())
            return;
        Person p(dialog);
        PressKey(p);
    };
    DialogScript script;
    AddStillOpenIsAFailure(script);
    ExpectEndedByTheKey(script);
}

std::string CaseName(const ::testing::TestParamInfo<DialogKeys::ParamType>& info)
{
    return std::string(std::get<0>(info.param)) + std::get<1>(info.param).szName;
}

INSTANTIATE_TEST_SUITE_P(EveryPlugin, DialogKeys,
                         ::testing::Combine(::testing::ValuesIn(kPlugins), ::testing::ValuesIn(kKeys)), CaseName);
INSTANTIATE_TEST_SUITE_P(Probe, DialogKeysDuringRender,
                         ::testing::Combine(::testing::Values("Probe"), ::testing::ValuesIn(kKeys)), CaseName);

}  // namespace
