// The remembered settings in the real registry of the current user: the
// defaults without a key, the stored types and sizes, and the round trips the
// dialog front end relies on.
#include "PresetsTestSupport.h"
#include "pfRegistrySettingsWin32.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

namespace {

// Each test works on its own key named after the process id, deleted before and after the test, so
// runs of different processes do not meet and every test starts with no key.
class RegistrySettings : public ::testing::Test {
protected:
    // strKey is declared before settings, so it is built first and settings is constructed with
    // the finished name; swapping the two declarations would hand settings an empty string.
    RegistrySettings()
        : strKey(pfRegistryKeyFor("SettingsTest" + std::to_string(GetCurrentProcessId()))), settings(strKey)
    {
        // Removes any key left over from an earlier process with the same id.
        RegDeleteTreeA(HKEY_CURRENT_USER, strKey.c_str());
    }
    ~RegistrySettings() override { RegDeleteTreeA(HKEY_CURRENT_USER, strKey.c_str()); }

    // True only when the key can be opened for reading; the handle is closed again at once.
    bool KeyExists(const std::string& strPath) const
    {
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return false;
        RegCloseKey(hKey);
        return true;
    }
    // The type and size of a stored value; type 0 when it is missing.
    struct ValueInfo {
        // Type 0 is REG_NONE, which no stored value has, so it stands for a missing value.
        DWORD nType = 0;
        DWORD nSize = 0;
    };
    ValueInfo Info(const std::string& strPath, const char* strName) const
    {
        ValueInfo info;
        HKEY hKey = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, strPath.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return info;
        // With a null data pointer the query returns only the type and size; on failure both are
        // reset so that a partly filled result never shows.
        if (RegQueryValueExA(hKey, strName, nullptr, &info.nType, nullptr, &info.nSize) != ERROR_SUCCESS)
            info = ValueInfo();
        RegCloseKey(hKey);
        return info;
    }
    // Creates the key path if needed and writes the bytes exactly as given, so tests can store
    // deliberately odd types and sizes; the ASSERT leaves only Put, not the test.
    void Put(const std::string& strPath, const char* strName, DWORD nType, const void* pData, DWORD nSize)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, strPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &hKey,
                                  nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(hKey, strName, 0, nType, static_cast<const BYTE*>(pData), nSize);
        RegCloseKey(hKey);
    }

    std::string strKey;
    pfRegistrySettingsWin32 settings;
};

TEST_F(RegistrySettings, AFirstRunWithoutKeyKeepsEverythingAndCentresThePreview)
{
    pfInterfaceSettings dialog;
    dialog.strPresetPath = "C:\\kept.cfg";
    // Without a key the load reports false and leaves every field as the caller set it, the kept
    // preset path included.
    EXPECT_FALSE(settings.LoadInterface(&dialog));
    EXPECT_EQ(dialog.nX, 0);
    EXPECT_EQ(dialog.nY, 0);
    EXPECT_EQ(dialog.strPresetPath, "C:\\kept.cfg");
    EXPECT_TRUE(dialog.bShowHandles);
    EXPECT_TRUE(dialog.bLivePreview);

    const pfPreviewSettings preview = settings.LoadPreview();
    const pfPreviewSettings expected =
        pfCentredPreviewSettings(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    EXPECT_EQ(preview.nX, expected.nX);
    EXPECT_EQ(preview.nY, expected.nY);
    // The centred default is two thirds of the full-screen width by integer division, square: a
    // width of 1920 gives 1280 by 1280.
    EXPECT_EQ(preview.nWidth, GetSystemMetrics(SM_CXFULLSCREEN) * 2 / 3);
    EXPECT_EQ(preview.nHeight, preview.nWidth);
    EXPECT_FALSE(preview.IsMaximized());

    PresetsTestFilter filter;
    filter.radius.SetValue(42.0);
    settings.LoadLastUsed(filter.GetParameters());
    EXPECT_EQ(filter.radius.GetValue(), 42.0);
    // Reading never creates the key.
    EXPECT_FALSE(KeyExists(strKey));
}

// The positions are stored as 4-byte DWORDs and the flags as single bytes; the string size counts
// its terminating null, so the 19 characters of the path give 20.
TEST_F(RegistrySettings, InterfaceValuesAreStoredWithTheirTypesAndReadBack)
{
    pfInterfaceSettings stored;
    stored.nX = 10;
    stored.nY = 20;
    stored.strPresetPath = "C:\\presets\\mine.cfg";
    stored.bShowHandles = false;
    stored.bLivePreview = false;
    settings.StoreInterface(stored);

    const struct {
        const char* strName;
        DWORD nType;
        DWORD nSize;
    } kValues[] = {
        {"Interface Position X", REG_DWORD, 4}, {"Interface Position Y", REG_DWORD, 4},
        {"Preset Path", REG_SZ, 20},            {"Interface HideHandle", REG_BINARY, 1},
        {"Interface FixedPreview", REG_BINARY, 1},
    };
    for (const auto& v : kValues) {
        const ValueInfo info = Info(strKey, v.strName);
        EXPECT_EQ(info.nType, v.nType) << v.strName;
        EXPECT_EQ(info.nSize, v.nSize) << v.strName;
    }

    pfInterfaceSettings read;
    ASSERT_TRUE(settings.LoadInterface(&read));
    EXPECT_EQ(read.nX, 10);
    EXPECT_EQ(read.nY, 20);
    EXPECT_EQ(read.strPresetPath, stored.strPresetPath);
    EXPECT_FALSE(read.bShowHandles);
    EXPECT_FALSE(read.bLivePreview);
}

// Positions are clamped to the virtual screen: an X one past the right edge comes back 50 inside
// it, a Y one above the top comes back at the top; with left 0 and width 1920, 1920 reads back as
// 1870.
TEST_F(RegistrySettings, PositionsBeyondTheVirtualScreenAreBroughtBack)
{
    const pfScreenArea screen = pfRegistrySettingsWin32::VirtualScreen();
    ASSERT_GT(screen.nWidth, 100);
    pfInterfaceSettings beyond;
    beyond.nX = screen.nLeft + screen.nWidth;
    beyond.nY = screen.nTop - 1;
    settings.StoreInterface(beyond);
    pfInterfaceSettings read;
    ASSERT_TRUE(settings.LoadInterface(&read));
    EXPECT_EQ(read.nX, screen.nLeft + screen.nWidth - 50);
    EXPECT_EQ(read.nY, screen.nTop);

    pfPreviewSettings preview;
    preview.nX = -100000;
    preview.nY = 100000;
    preview.nWidth = 321;
    preview.nHeight = 123;
    // The preview's size and maximised state survive the round trip even though both of its
    // coordinates are pulled back onto the screen.
    preview.nShowState = SW_SHOWMAXIMIZED;
    settings.StorePreview(preview);
    const pfPreviewSettings readPreview = settings.LoadPreview();
    EXPECT_EQ(readPreview.nX, screen.nLeft);
    EXPECT_EQ(readPreview.nY, screen.nTop + screen.nHeight - 50);
    EXPECT_EQ(readPreview.nWidth, 321);
    EXPECT_EQ(readPreview.nHeight, 123);
    EXPECT_TRUE(readPreview.IsMaximized());
    for (const char* strName : {"Preview Position X", "Preview Position Y", "Preview Position Width",
                                "Preview Position Height", "Preview State"})
        EXPECT_EQ(Info(strKey, strName).nType, DWORD(REG_DWORD)) << strName;
}

// StoreInterface creates the key, so this is the case of a key without preview values, which gives
// fixed start values rather than the centred ones of a first run.
TEST_F(RegistrySettings, AKeyWithoutPreviewValuesGivesTheStartValues)
{
    pfInterfaceSettings dialog;
    settings.StoreInterface(dialog);
    const pfPreviewSettings preview = settings.LoadPreview();
    EXPECT_EQ(preview.nX, 200);
    EXPECT_EQ(preview.nY, 200);
    EXPECT_EQ(preview.nWidth, 400);
    EXPECT_EQ(preview.nHeight, 400);
    EXPECT_EQ(preview.nShowState, 0);
}

// A flag byte of 2 reads as true and a one-byte REG_DWORD of 0 reads as false, so the type is not
// checked; a 300-character path is not taken and the caller's path stays.
TEST_F(RegistrySettings, OddlyStoredValuesAreReadAsBytes)
{
    const BYTE nTwo = 2;
    Put(strKey, "Interface HideHandle", REG_BINARY, &nTwo, 1);
    const BYTE nZero = 0;
    Put(strKey, "Interface FixedPreview", REG_DWORD, &nZero, 1);
    const std::string strLong(300, 'x');
    Put(strKey, "Preset Path", REG_SZ, strLong.c_str(), DWORD(strLong.size() + 1));
    pfInterfaceSettings read;
    read.bShowHandles = false;
    read.strPresetPath = "kept";
    ASSERT_TRUE(settings.LoadInterface(&read));
    EXPECT_TRUE(read.bShowHandles);
    EXPECT_FALSE(read.bLivePreview);
    EXPECT_EQ(read.strPresetPath, "kept");
}

TEST_F(RegistrySettings, LastUsedValuesGoToTheSubKeyAndComeBack)
{
    PresetsTestFilter filter;
    SetNonDefaults(filter);
    filter.panel.SetValue(true);
    // Every parameter except panel goes to the LastUsed subkey as REG_BINARY: doubles in 8 bytes,
    // the flag in 1, integers in 4; a position splits into _X and _Y and a colour into three
    // channel values.
    settings.StoreLastUsed(filter.GetParameters());

    const std::string strSubKey = strKey + "\\LastUsed";
    const struct {
        const char* strName;
        DWORD nSize;
    } kValues[] = {
        {"Position_X", 8},       {"Position_Y", 8},         {"RadiusX", 8},           {"Antialias", 1},
        {"ColorOutside_red", 8}, {"ColorOutside_green", 8}, {"ColorOutside_blue", 8}, {"OutsideMode", 4},
        {"Count", 4},
    };
    for (const auto& v : kValues) {
        const ValueInfo info = Info(strSubKey, v.strName);
        EXPECT_EQ(info.nType, DWORD(REG_BINARY)) << v.strName;
        EXPECT_EQ(info.nSize, v.nSize) << v.strName;
    }
    // Panel is never stored, so the fresh filter keeps false although true was set before storing;
    // nothing is written under the main key either.
    EXPECT_EQ(Info(strSubKey, "Panel").nType, 0u);
    EXPECT_EQ(Info(strKey, "RadiusX").nType, 0u);

    PresetsTestFilter fresh;
    settings.LoadLastUsed(fresh.GetParameters());
    EXPECT_EQ(fresh.position.GetX(), 0.25);
    EXPECT_EQ(fresh.position.GetY(), -0.75);
    EXPECT_EQ(fresh.radius.GetValue(), 12.5);
    EXPECT_FALSE(fresh.antialias.GetValue());
    EXPECT_EQ(fresh.color.GetBlue(), 0.3);
    EXPECT_EQ(fresh.mode.GetValue(), 4);
    EXPECT_EQ(fresh.count.GetValue(), -2);
    EXPECT_FALSE(fresh.panel.GetValue());
}

TEST_F(RegistrySettings, APositionWithOnlyItsXStoredKeepsItsValue)
{
    const double fX = 0.125;
    Put(strKey + "\\LastUsed", "Position_X", REG_BINARY, &fX, 8);
    const BYTE nTwo = 2;
    Put(strKey + "\\LastUsed", "Antialias", REG_BINARY, &nTwo, 1);
    PresetsTestFilter filter;
    filter.antialias.SetValue(false);
    settings.LoadLastUsed(filter.GetParameters());
    EXPECT_EQ(filter.position.GetX(), 0.5);
    EXPECT_TRUE(filter.antialias.GetValue());
}

TEST_F(RegistrySettings, PlacementsAreTakenFromTheWindowsNormalRectangle)
{
    HWND hWindow = CreateWindowExA(0, "STATIC", "placement", WS_OVERLAPPEDWINDOW, 30, 40, 300, 200, nullptr, nullptr,
                                   GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hWindow, nullptr);
    // Showing the window normally first is what makes the show state read back as SW_SHOWNORMAL.
    ShowWindow(hWindow, SW_SHOWNORMAL);
    pfPreviewSettings preview;
    ASSERT_TRUE(pfRegistrySettingsWin32::PreviewPlacement(hWindow, &preview));
    pfInterfaceSettings dialog;
    dialog.strPresetPath = "untouched";
    // InterfacePlacement fills in only the position and leaves the preset path as it was.
    ASSERT_TRUE(pfRegistrySettingsWin32::InterfacePlacement(hWindow, &dialog));
    ShowWindow(hWindow, SW_MAXIMIZE);
    pfPreviewSettings maximized;
    ASSERT_TRUE(pfRegistrySettingsWin32::PreviewPlacement(hWindow, &maximized));
    DestroyWindow(hWindow);

    EXPECT_EQ(preview.nX, 30);
    EXPECT_EQ(preview.nY, 40);
    EXPECT_EQ(preview.nWidth, 300);
    EXPECT_EQ(preview.nHeight, 200);
    EXPECT_EQ(preview.nShowState, SW_SHOWNORMAL);
    EXPECT_EQ(dialog.nX, 30);
    EXPECT_EQ(dialog.nY, 40);
    EXPECT_EQ(dialog.strPresetPath, "untouched");
    // Maximised: the state says so, the rectangle stays the normal one.
    EXPECT_EQ(maximized.nShowState, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(maximized.IsMaximized());
    EXPECT_EQ(maximized.nX, 30);
    EXPECT_EQ(maximized.nWidth, 300);

    // Once the window is destroyed its handle is no longer valid, and the placement call reports
    // false.
    EXPECT_FALSE(pfRegistrySettingsWin32::PreviewPlacement(hWindow, &preview));
}

} // namespace
