/*
 * Encodes settings as little-endian bytes over any pfSettingsStore and moves the interface,
 * preview and last-used values between structs, parameters and named store values. Every read
 * fills a zeroed buffer through the store's ReadBytes and is decoded here, so a value the store
 * lacks leaves its target untouched. Writes go out through WriteBinary, WriteNumber or
 * WriteString. Window positions read back are clamped onto the given screen area, and the key name
 * is cached globally on its first request.
 */
#include "pfRegistrySettings.h"

#include "pfDialogPlugIn.h"
#include "pfParameters.h"

#include <cstring>

std::string g_strRegistryKey;

namespace {

const char* const kInterfaceX = "Interface Position X";
const char* const kInterfaceY = "Interface Position Y";
const char* const kPresetPath = "Preset Path";
const char* const kShowHandles = "Interface HideHandle";
const char* const kLivePreview = "Interface FixedPreview";
const char* const kPreviewX = "Preview Position X";
const char* const kPreviewY = "Preview Position Y";
const char* const kPreviewWidth = "Preview Position Width";
const char* const kPreviewHeight = "Preview Position Height";
const char* const kPreviewState = "Preview State";

// A path as the file dialog and the registry value deliver it.
constexpr uint32_t kPresetPathBytes = 256;
// How far inside the far edge a window that lay beyond it is put.
constexpr int64_t kEdgeMargin = 50;

// Byte 0 is the least significant: {0x01, 0x02, 0, 0} gives 0x0201, that is 513. The loop starts
// at the last byte and shifts each one in.
uint64_t LittleEndian(const uint8_t* pData, int nBytes)
{
    uint64_t n = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        n = (n << 8) | pData[i];
    return n;
}

// The inverse of LittleEndian: the low byte goes first, so 513 becomes {0x01, 0x02, 0, 0}.
void ToLittleEndian(uint64_t n, uint8_t* pData, int nBytes)
{
    for (int i = 0; i < nBytes; ++i) {
        pData[i] = static_cast<uint8_t>(n & 0xFF);
        n >>= 8;
    }
}

// The range is [nStart, nStart + nSize), and its end is computed in 64 bits so a large start plus
// size cannot overflow. With nStart 0 and nSize 1920, 2000 becomes 1870 and -30 becomes 0. With
// nSize 40, the end less the margin falls before the start, so the start is returned.
int32_t ClampCoordinate(int32_t n, int32_t nStart, int32_t nSize)
{
    const int64_t nEnd = int64_t(nStart) + nSize;
    if (n < nStart)
        return nStart;
    if (n >= nEnd)
        return static_cast<int32_t>(nEnd - kEdgeMargin > nStart ? nEnd - kEdgeMargin : nStart);
    return n;
}

} // namespace

std::string pfRegistryKeyFor(const std::string& strWord)
{
    return kRegistryKeyBase + strWord;
}

const std::string& pfRegistryKeyOf(const pfDialogPlugIn& plugIn)
{
    // Only the first call's plug-in counts; later calls return the cached key whatever plug-in
    // they are given.
    if (g_strRegistryKey.empty())
        g_strRegistryKey = pfRegistryKeyFor(plugIn.GetTitle());
    return g_strRegistryKey;
}

pfSettingsStore::~pfSettingsStore() = default;

bool pfSettingsStore::ReadInt32(const std::string& strName, int32_t* pValue)
{
    uint8_t data[4] = {};
    if (!ReadBytes(strName, data, sizeof data))
        return false;
    *pValue = static_cast<int32_t>(static_cast<uint32_t>(LittleEndian(data, 4)));
    return true;
}

bool pfSettingsStore::ReadFlag(const std::string& strName, bool* pValue)
{
    uint8_t nByte = 0;
    if (!ReadBytes(strName, &nByte, 1))
        return false;
    *pValue = nByte != 0;
    return true;
}

bool pfSettingsStore::ReadDouble(const std::string& strName, double* pValue)
{
    uint8_t data[8] = {};
    if (!ReadBytes(strName, data, sizeof data))
        return false;
    const uint64_t nBits = LittleEndian(data, 8);
    // The eight bytes are the double's bit pattern, copied with memcpy so that no numeric
    // conversion happens; WriteDouble produces the same layout.
    std::memcpy(pValue, &nBits, sizeof nBits);
    return true;
}

bool pfSettingsStore::ReadString(const std::string& strName, std::string* pValue)
{
    uint8_t data[kPresetPathBytes] = {};
    if (!ReadBytes(strName, data, sizeof data))
        return false;
    size_t nLength = 0;
    // The scan never reaches the last byte, which the zeroed buffer keeps zero unless a full
    // 256-byte value filled it.
    while (nLength < kPresetPathBytes - 1 && data[nLength] != 0)
        ++nLength;
    pValue->assign(reinterpret_cast<const char*>(data), nLength);
    return true;
}

bool pfSettingsStore::WriteFlag(const std::string& strName, bool bValue)
{
    // Written as a single byte, 1 or 0.
    const uint8_t nByte = bValue ? 1 : 0;
    return WriteBinary(strName, &nByte, 1);
}

bool pfSettingsStore::WriteInt32(const std::string& strName, int32_t nValue)
{
    uint8_t data[4];
    ToLittleEndian(static_cast<uint32_t>(nValue), data, 4);
    return WriteBinary(strName, data, sizeof data);
}

bool pfSettingsStore::WriteDouble(const std::string& strName, double fValue)
{
    uint64_t nBits = 0;
    std::memcpy(&nBits, &fValue, sizeof nBits);
    uint8_t data[8];
    ToLittleEndian(nBits, data, 8);
    return WriteBinary(strName, data, sizeof data);
}

void pfClampWindowPosition(const pfScreenArea& screen, int32_t* pX, int32_t* pY)
{
    if (screen.nWidth <= 0 || screen.nHeight <= 0)
        return;
    *pX = ClampCoordinate(*pX, screen.nLeft, screen.nWidth);
    *pY = ClampCoordinate(*pY, screen.nTop, screen.nHeight);
}

pfPreviewSettings pfCentredPreviewSettings(int32_t nFullWidth, int32_t nFullHeight)
{
    pfPreviewSettings settings;
    // The side is the width times two thirds, truncated: a 1600 by 1200 area gives a side of 1066
    // at x 267, y 67. The height does not set the side; it is used only to centre the square
    // vertically.
    const int32_t nSide = static_cast<int32_t>(nFullWidth * 0.6666666666666666);
    settings.nX = (nFullWidth - nSide) / 2;
    settings.nY = (nFullHeight - nSide) / 2;
    settings.nWidth = nSide;
    settings.nHeight = nSide;
    settings.nShowState = 0;
    return settings;
}

void pfReadInterfaceSettings(pfSettingsStore& store, const pfScreenArea& screen, pfInterfaceSettings* pSettings)
{
    // Locals start from the current values, and both coordinates must be read for either to be
    // taken, so one missing coordinate never leaves half a position applied.
    int32_t nX = pSettings->nX;
    int32_t nY = pSettings->nY;
    const bool bReadX = store.ReadInt32(kInterfaceX, &nX);
    const bool bReadY = store.ReadInt32(kInterfaceY, &nY);
    if (bReadX && bReadY) {
        pfClampWindowPosition(screen, &nX, &nY);
        pSettings->nX = nX;
        pSettings->nY = nY;
    }
    // These three write into the settings only on success, so missing values keep the caller's
    // defaults.
    store.ReadString(kPresetPath, &pSettings->strPresetPath);
    store.ReadFlag(kShowHandles, &pSettings->bShowHandles);
    store.ReadFlag(kLivePreview, &pSettings->bLivePreview);
}

void pfWriteInterfaceSettings(pfSettingsStore& store, const pfInterfaceSettings& settings)
{
    // Positions go out as REG_DWORD numbers, which the registry keeps as four little-endian bytes,
    // so ReadInt32 decodes them.
    store.WriteNumber(kInterfaceX, settings.nX);
    store.WriteNumber(kInterfaceY, settings.nY);
    store.WriteString(kPresetPath, settings.strPresetPath);
    store.WriteFlag(kShowHandles, settings.bShowHandles);
    store.WriteFlag(kLivePreview, settings.bLivePreview);
}

void pfReadPreviewSettings(pfSettingsStore& store, const pfScreenArea& screen, pfPreviewSettings* pSettings)
{
    // Works on a copy that is assigned back whole: each value that was read is kept even when
    // another is missing, but clamping waits until all four placement values were read.
    pfPreviewSettings read = *pSettings;
    const bool bReadX = store.ReadInt32(kPreviewX, &read.nX);
    const bool bReadY = store.ReadInt32(kPreviewY, &read.nY);
    const bool bReadWidth = store.ReadInt32(kPreviewWidth, &read.nWidth);
    const bool bReadHeight = store.ReadInt32(kPreviewHeight, &read.nHeight);
    // The result is not needed: a missing show state keeps the incoming value.
    store.ReadInt32(kPreviewState, &read.nShowState);
    if (bReadX && bReadY && bReadWidth && bReadHeight)
        pfClampWindowPosition(screen, &read.nX, &read.nY);
    *pSettings = read;
}

void pfWritePreviewSettings(pfSettingsStore& store, const pfPreviewSettings& settings)
{
    store.WriteNumber(kPreviewX, settings.nX);
    store.WriteNumber(kPreviewY, settings.nY);
    store.WriteNumber(kPreviewWidth, settings.nWidth);
    store.WriteNumber(kPreviewHeight, settings.nHeight);
    store.WriteNumber(kPreviewState, settings.nShowState);
}

void pfWriteLastUsedSettings(pfSettingsStore& store, const pfParameters& parameters)
{
    // GetCount is read on every pass; null entries, parameters that are not persistent and types
    // that match no branch are all skipped.
    for (int32_t i = 0; i < parameters.GetCount(); ++i) {
        const pfParameter* p = parameters.GetAt(i);
        if (p == nullptr || !p->IsPersistent())
            continue;
        const std::string strName = p->GetName();
        // The first dynamic_cast that matches decides the encoding: positions and colours take one
        // double per component under suffixed names, and lists share the Int32 encoding of
        // integers.
        if (auto* q = dynamic_cast<const pfParameterPosition*>(p)) {
            store.WriteDouble(strName + "_X", q->GetX());
            store.WriteDouble(strName + "_Y", q->GetY());
        } else if (auto* q = dynamic_cast<const pfParameterBool*>(p)) {
            store.WriteFlag(strName, q->GetValue());
        } else if (auto* q = dynamic_cast<const pfParameterInt*>(p)) {
            store.WriteInt32(strName, q->GetValue());
        } else if (auto* q = dynamic_cast<const pfParameterFloat*>(p)) {
            store.WriteDouble(strName, q->GetValue());
        } else if (auto* q = dynamic_cast<const pfParameterRGB*>(p)) {
            store.WriteDouble(strName + "_red", q->GetRed());
            store.WriteDouble(strName + "_green", q->GetGreen());
            store.WriteDouble(strName + "_blue", q->GetBlue());
        } else if (auto* q = dynamic_cast<const pfParameterList*>(p)) {
            store.WriteInt32(strName, q->GetValue());
        }
    }
}

void pfReadLastUsedSettings(pfSettingsStore& store, pfParameters& parameters)
{
    for (int32_t i = 0; i < parameters.GetCount(); ++i) {
        pfParameter* p = parameters.GetAt(i);
        if (p == nullptr || !p->IsPersistent())
            continue;
        const std::string strName = p->GetName();
        // Each branch reads into zeroed locals and calls SetValue only when every component was
        // read; && stops at the first missing one, so a colour without its green value stays
        // entirely as it was.
        if (auto* q = dynamic_cast<pfParameterPosition*>(p)) {
            double fX = 0.0;
            double fY = 0.0;
            if (store.ReadDouble(strName + "_X", &fX) && store.ReadDouble(strName + "_Y", &fY))
                q->SetValue(fX, fY);
        } else if (auto* q = dynamic_cast<pfParameterBool*>(p)) {
            bool bValue = false;
            if (store.ReadFlag(strName, &bValue))
                q->SetValue(bValue);
        } else if (auto* q = dynamic_cast<pfParameterInt*>(p)) {
            int32_t nValue = 0;
            if (store.ReadInt32(strName, &nValue))
                q->SetValue(nValue);
        } else if (auto* q = dynamic_cast<pfParameterFloat*>(p)) {
            double fValue = 0.0;
            if (store.ReadDouble(strName, &fValue))
                q->SetValue(fValue);
        } else if (auto* q = dynamic_cast<pfParameterRGB*>(p)) {
            double fRed = 0.0;
            double fGreen = 0.0;
            double fBlue = 0.0;
            if (store.ReadDouble(strName + "_red", &fRed) && store.ReadDouble(strName + "_green", &fGreen) &&
                store.ReadDouble(strName + "_blue", &fBlue))
                q->SetValue(fRed, fGreen, fBlue);
        } else if (auto* q = dynamic_cast<pfParameterList*>(p)) {
            int32_t nValue = 0;
            if (store.ReadInt32(strName, &nValue))
                q->SetValue(nValue);
        }
    }
}
