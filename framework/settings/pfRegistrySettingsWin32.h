// The plug-in's settings in the current user's registry: the calls the
// dialog front end makes when its windows are created and destroyed and
// when the dialog ends with OK. Every failure is silent: what cannot be
// read keeps its value, what cannot be written is not stored.
#ifndef FRAMEWORK_PFREGISTRYSETTINGSWIN32_H
#define FRAMEWORK_PFREGISTRYSETTINGSWIN32_H

#include "pfRegistrySettings.h"

#include <windows.h>

#include <string>
#include <utility>

// One opened key under HKEY_CURRENT_USER, closed with the object.
class pfRegistryKeyWin32 : public pfSettingsStore {
public:
    enum class Access { Read, Write };

    // Read opens an existing key; Write creates it and its parents when
    // missing.
    pfRegistryKeyWin32(const std::string& strKey, Access access);
    ~pfRegistryKeyWin32() override;
    pfRegistryKeyWin32(const pfRegistryKeyWin32&) = delete;
    pfRegistryKeyWin32& operator=(const pfRegistryKeyWin32&) = delete;

    bool IsOpen() const { return m_hKey != nullptr; }

    bool ReadBytes(const std::string& strName, uint8_t* pData, uint32_t nSize) override;
    bool WriteNumber(const std::string& strName, int32_t nValue) override;
    bool WriteBinary(const std::string& strName, const uint8_t* pData, uint32_t nSize) override;
    bool WriteString(const std::string& strName, const std::string& strValue) override;

private:
    HKEY m_hKey = nullptr;
};

class pfRegistrySettingsWin32 {
public:
    // The plug-in's key, normally pfRegistryKeyOf(filter).
    explicit pfRegistrySettingsWin32(std::string strKey) : m_strKey(std::move(strKey)) {}

    // The interface dialog is created: position, presets path and preview
    // options read over *pSettings, the position clamped to the virtual
    // screen. False, with nothing changed, when there is no key.
    bool LoadInterface(pfInterfaceSettings* pSettings) const;
    // The interface dialog is destroyed (after OK and after Cancel).
    void StoreInterface(const pfInterfaceSettings& settings) const;
    // The preview window is created: its stored placement, or without a key
    // the centred square of two thirds of the full-screen width.
    pfPreviewSettings LoadPreview() const;
    // The preview window is destroyed.
    void StorePreview(const pfPreviewSettings& settings) const;
    // At the end of the interface dialog's creation, over whatever the
    // host's script set: the values last accepted with OK.
    void LoadLastUsed(pfParameters& parameters) const;
    // Only after the dialog ended with OK.
    void StoreLastUsed(const pfParameters& parameters) const;

    // A window's normal placement for storing; false when it cannot be taken
    // (nothing is to be stored then). pSettings' other fields are untouched.
    static bool InterfacePlacement(HWND hWindow, pfInterfaceSettings* pSettings);
    static bool PreviewPlacement(HWND hWindow, pfPreviewSettings* pSettings);
    static pfScreenArea VirtualScreen();

private:
    std::string m_strKey;
};

#endif
