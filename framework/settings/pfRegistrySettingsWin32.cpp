/*
 * Backs pfSettingsStore with a registry key under HKEY_CURRENT_USER, and runs each load and store
 * of pfRegistrySettingsWin32 through it. Each call opens its own pfRegistryKeyWin32 on the stored
 * key name, or on that name plus the LastUsed sub-key. It hands the key to the shared readers and
 * writers, and the key closes when the call returns. Screen bounds for clamping come from the
 * virtual-screen metrics, and window placements come from GetWindowPlacement.
 */
#include "pfRegistrySettingsWin32.h"

pfRegistryKeyWin32::pfRegistryKeyWin32(const std::string& strKey, Access access)
{
    HKEY hKey = nullptr;
    LONG nResult = ERROR_SUCCESS;
    if (access == Access::Read) {
        nResult = RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &hKey);
    } else {
        nResult = RegCreateKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                  nullptr, &hKey, nullptr);
    }
    // On failure m_hKey stays null, IsOpen is false, and every read and write below returns false
    // without touching the registry.
    if (nResult == ERROR_SUCCESS)
        m_hKey = hKey;
}

pfRegistryKeyWin32::~pfRegistryKeyWin32()
{
    if (m_hKey != nullptr)
        RegCloseKey(m_hKey);
}

bool pfRegistryKeyWin32::ReadBytes(const std::string& strName, uint8_t* pData, uint32_t nSize)
{
    if (m_hKey == nullptr)
        return false;
    // The buffer's size goes in, and a stored value larger than it makes the query fail. The type
    // argument is null, so any stored type is accepted.
    DWORD nBytes = nSize;
    return RegQueryValueExA(m_hKey, strName.c_str(), nullptr, nullptr, pData, &nBytes) == ERROR_SUCCESS;
}

bool pfRegistryKeyWin32::WriteNumber(const std::string& strName, int32_t nValue)
{
    if (m_hKey == nullptr)
        return false;
    // Reinterpreted, not range-converted: -1 is stored as 0xFFFFFFFF.
    const DWORD nDword = static_cast<DWORD>(nValue);
    return RegSetValueExA(m_hKey, strName.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&nDword),
                          sizeof nDword) == ERROR_SUCCESS;
}

bool pfRegistryKeyWin32::WriteBinary(const std::string& strName, const uint8_t* pData, uint32_t nSize)
{
    if (m_hKey == nullptr)
        return false;
    return RegSetValueExA(m_hKey, strName.c_str(), 0, REG_BINARY, pData, nSize) == ERROR_SUCCESS;
}

bool pfRegistryKeyWin32::WriteString(const std::string& strName, const std::string& strValue)
{
    if (m_hKey == nullptr)
        return false;
    // The size counts the terminating zero that c_str supplies.
    return RegSetValueExA(m_hKey, strName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(strValue.c_str()),
                          static_cast<DWORD>(strValue.size() + 1)) == ERROR_SUCCESS;
}

bool pfRegistrySettingsWin32::LoadInterface(pfInterfaceSettings* pSettings) const
{
    pfRegistryKeyWin32 key(m_strKey, pfRegistryKeyWin32::Access::Read);
    if (!key.IsOpen())
        return false;
    pfReadInterfaceSettings(key, VirtualScreen(), pSettings);
    return true;
}

void pfRegistrySettingsWin32::StoreInterface(const pfInterfaceSettings& settings) const
{
    pfRegistryKeyWin32 key(m_strKey, pfRegistryKeyWin32::Access::Write);
    if (key.IsOpen())
        pfWriteInterfaceSettings(key, settings);
}

pfPreviewSettings pfRegistrySettingsWin32::LoadPreview() const
{
    pfRegistryKeyWin32 key(m_strKey, pfRegistryKeyWin32::Access::Read);
    if (!key.IsOpen())
        return pfCentredPreviewSettings(GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN));
    // With a key, the struct defaults (200, 200, 400 by 400) stand for any value that is missing.
    pfPreviewSettings settings;
    pfReadPreviewSettings(key, VirtualScreen(), &settings);
    return settings;
}

void pfRegistrySettingsWin32::StorePreview(const pfPreviewSettings& settings) const
{
    pfRegistryKeyWin32 key(m_strKey, pfRegistryKeyWin32::Access::Write);
    if (key.IsOpen())
        pfWritePreviewSettings(key, settings);
}

void pfRegistrySettingsWin32::LoadLastUsed(pfParameters& parameters) const
{
    // The last accepted values live in a sub-key, so parameter names cannot clash with the window
    // values stored beside them.
    pfRegistryKeyWin32 key(m_strKey + kLastUsedSubKey, pfRegistryKeyWin32::Access::Read);
    if (key.IsOpen())
        pfReadLastUsedSettings(key, parameters);
}

void pfRegistrySettingsWin32::StoreLastUsed(const pfParameters& parameters) const
{
    pfRegistryKeyWin32 key(m_strKey + kLastUsedSubKey, pfRegistryKeyWin32::Access::Write);
    if (key.IsOpen())
        pfWriteLastUsedSettings(key, parameters);
}

bool pfRegistrySettingsWin32::InterfacePlacement(HWND hWindow, pfInterfaceSettings* pSettings)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(hWindow, &placement))
        return false;
    // rcNormalPosition is the restored rectangle, so a minimised or maximised dialog still stores
    // where it will reappear.
    pSettings->nX = placement.rcNormalPosition.left;
    pSettings->nY = placement.rcNormalPosition.top;
    return true;
}

bool pfRegistrySettingsWin32::PreviewPlacement(HWND hWindow, pfPreviewSettings* pSettings)
{
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(hWindow, &placement))
        return false;
    const RECT& rc = placement.rcNormalPosition;
    pSettings->nX = rc.left;
    pSettings->nY = rc.top;
    pSettings->nWidth = rc.right - rc.left;
    pSettings->nHeight = rc.bottom - rc.top;
    // showCmd is kept as it is; IsMaximized tests its low two bits.
    pSettings->nShowState = static_cast<int32_t>(placement.showCmd);
    return true;
}

// The bounding box of all monitors; its left and top are negative when a monitor lies left of or
// above the primary one.
pfScreenArea pfRegistrySettingsWin32::VirtualScreen()
{
    pfScreenArea screen;
    screen.nLeft = GetSystemMetrics(SM_XVIRTUALSCREEN);
    screen.nTop = GetSystemMetrics(SM_YVIRTUALSCREEN);
    screen.nWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.nHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    return screen;
}
