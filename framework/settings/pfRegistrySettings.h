// What a plug-in remembers from one run to the next: the places of its two
// windows, its preview options, its presets file and the values the user
// last accepted with OK. The values live under the plug-in's key in the
// current user's registry (pfRegistrySettingsWin32.h opens it); everything
// here works on any store of named values, so the encoding, the defaults and
// the clamping of window positions are the same in every build.
#ifndef FRAMEWORK_PFREGISTRYSETTINGS_H
#define FRAMEWORK_PFREGISTRYSETTINGS_H

#include <cstdint>
#include <string>

class pfDialogPlugIn;
class pfParameters;

inline constexpr const char* kRegistryKeyBase = "SOFTWARE\\Velmora\\Photoshop\\";
// Appended to the plug-in's key for the last accepted values.
inline constexpr const char* kLastUsedSubKey = "\\LastUsed";

// The plug-in's key under the current user; empty until pfRegistryKeyOf
// first runs (one plug-in per library, so it is set once).
extern std::string g_strRegistryKey;
// kRegistryKeyBase followed by the plug-in's word: "...\Photoshop\Orbelle".
std::string pfRegistryKeyFor(const std::string& strWord);
// g_strRegistryKey, made from the plug-in's short title on first use.
const std::string& pfRegistryKeyOf(const pfDialogPlugIn& plugIn);

// A set of named values, read and written as the registry does.
class pfSettingsStore {
public:
    virtual ~pfSettingsStore();

    // Copies the stored bytes to the start of pData, which the caller has
    // zeroed: a shorter value fills the low-order bytes. False when the value
    // is missing or longer than nSize. The stored type is not checked.
    virtual bool ReadBytes(const std::string& strName, uint8_t* pData, uint32_t nSize) = 0;
    // A signed 32-bit integer as a 4-byte number (REG_DWORD).
    virtual bool WriteNumber(const std::string& strName, int32_t nValue) = 0;
    // Raw bytes (REG_BINARY).
    virtual bool WriteBinary(const std::string& strName, const uint8_t* pData, uint32_t nSize) = 0;
    // A string with its terminating zero (REG_SZ).
    virtual bool WriteString(const std::string& strName, const std::string& strValue) = 0;

    // Little-endian decodings of ReadBytes. A one-byte flag is read as a
    // byte and tested for non-zero: any stored byte makes a valid bool.
    bool ReadInt32(const std::string& strName, int32_t* pValue);
    bool ReadFlag(const std::string& strName, bool* pValue);
    bool ReadDouble(const std::string& strName, double* pValue);
    // At most 255 characters: a value of more than 256 bytes is not read,
    // one without a terminating zero is cut.
    bool ReadString(const std::string& strName, std::string* pValue);

    bool WriteFlag(const std::string& strName, bool bValue);
    bool WriteInt32(const std::string& strName, int32_t nValue);
    bool WriteDouble(const std::string& strName, double fValue);
};

// The virtual screen: every monitor, its origin possibly negative.
struct pfScreenArea {
    int32_t nLeft = 0;
    int32_t nTop = 0;
    int32_t nWidth = 0;
    int32_t nHeight = 0;
};

// Brings a stored window position back onto the screen: a coordinate before
// the origin goes to it, one at or beyond the far edge to 50 pixels before
// it. A screen of no size leaves the position alone.
void pfClampWindowPosition(const pfScreenArea& screen, int32_t* pX, int32_t* pY);

// The interface dialog's remembered state. The defaults are the values of
// a first run.
struct pfInterfaceSettings {
    int32_t nX = 0;
    int32_t nY = 0;
    std::string strPresetPath;
    bool bShowHandles = true;
    bool bLivePreview = true;
};

// The preview window's normal placement and its show state as the window
// reports it (1 normal, 2 minimised, 3 maximised). The defaults are those of
// a key whose values are missing.
struct pfPreviewSettings {
    int32_t nX = 200;
    int32_t nY = 200;
    int32_t nWidth = 400;
    int32_t nHeight = 400;
    int32_t nShowState = 0;

    bool IsMaximized() const { return (nShowState & 3) == 3; }
};

// The preview window when nothing is stored: a square of two thirds of the
// full-screen width, centred in the full-screen area.
pfPreviewSettings pfCentredPreviewSettings(int32_t nFullWidth, int32_t nFullHeight);

// Read over the values given: each value that cannot be read keeps its
// value. A position is clamped only when all of its values were read.
void pfReadInterfaceSettings(pfSettingsStore& store, const pfScreenArea& screen, pfInterfaceSettings* pSettings);
void pfWriteInterfaceSettings(pfSettingsStore& store, const pfInterfaceSettings& settings);
void pfReadPreviewSettings(pfSettingsStore& store, const pfScreenArea& screen, pfPreviewSettings* pSettings);
void pfWritePreviewSettings(pfSettingsStore& store, const pfPreviewSettings& settings);

// The persistent parameters, one or more values each, named after the
// parameter ("_X"/"_Y" for a position, "_red"/"_green"/"_blue" for a
// colour). Values of other names are neither read nor removed.
void pfWriteLastUsedSettings(pfSettingsStore& store, const pfParameters& parameters);
// Sets a parameter only when every one of its values was read; no undo.
void pfReadLastUsedSettings(pfSettingsStore& store, pfParameters& parameters);

#endif
