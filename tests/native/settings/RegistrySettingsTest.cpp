// The remembered settings on a store that behaves as the registry does:
// value names, types and bytes, the defaults, and the clamping of window
// positions.
#include "PresetsTestSupport.h"
#include "pfRegistrySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// Which write call stored a value; Put always records Binary.
enum class ValueType { Number, Binary, String };

// Type and bytes are compared together, so a test can check a whole store map with one EXPECT_EQ.
struct StoredValue {
    ValueType type;
    std::vector<uint8_t> lstBytes;
    bool operator==(const StoredValue& other) const { return type == other.type && lstBytes == other.lstBytes; }
};

// Values by name, read back like the registry: a value longer than the
// reader's buffer cannot be read; a shorter one fills its first bytes.
class MemoryStore : public pfSettingsStore {
public:
    // A missing value, or one longer than nSize, fails and leaves pData alone. A shorter one
    // overwrites only its first bytes, so the rest of the caller's buffer keeps what it held.
    bool ReadBytes(const std::string& strName, uint8_t* pData, uint32_t nSize) override
    {
        auto it = values.find(strName);
        if (it == values.end() || it->second.lstBytes.size() > nSize)
            return false;
        std::memcpy(pData, it->second.lstBytes.data(), it->second.lstBytes.size());
        return true;
    }
    bool WriteNumber(const std::string& strName, int32_t nValue) override
    {
        // Stored low byte first in four bytes: 640 becomes 0x80, 0x02, 0, 0 and -3 becomes 0xFD,
        // 0xFF, 0xFF, 0xFF.
        const uint32_t n = static_cast<uint32_t>(nValue);
        values[strName] = {ValueType::Number,
                           {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}};
        return true;
    }
    bool WriteBinary(const std::string& strName, const uint8_t* pData, uint32_t nSize) override
    {
        values[strName] = {ValueType::Binary, std::vector<uint8_t>(pData, pData + nSize)};
        return true;
    }
    bool WriteString(const std::string& strName, const std::string& strValue) override
    {
        // The characters followed by one zero byte, so a 19-character path is stored as 20 bytes.
        std::vector<uint8_t> lstBytes(strValue.begin(), strValue.end());
        lstBytes.push_back(0);
        values[strName] = {ValueType::String, lstBytes};
        return true;
    }

    // Seeds raw bytes of any length as Binary, so the tests can see how reads treat sizes and
    // contents that no writer here produces.
    void Put(const std::string& strName, std::vector<uint8_t> lstBytes)
    {
        values[strName] = {ValueType::Binary, std::move(lstBytes)};
    }

    std::map<std::string, StoredValue> values;
};

// The double's bit pattern as eight bytes, low byte first, the layout expected for stored doubles.
std::vector<uint8_t> DoubleBytes(double f)
{
    uint64_t n = 0;
    std::memcpy(&n, &f, sizeof n);
    std::vector<uint8_t> lstBytes;
    for (int i = 0; i < 8; ++i)
        lstBytes.push_back(uint8_t(n >> (8 * i)));
    return lstBytes;
}

// Left, top, width and height, as the clamping cases show: a screen at -1280, -200 of 3200 by 1280
// has its far edges at 1920 and 1080.
const pfScreenArea kFullHd = {0, 0, 1920, 1080};

TEST(RegistryKey, EachPluginHasItsOwnKeyMadeFromItsTitle)
{
    EXPECT_EQ(pfRegistryKeyFor("Orbelle"), "SOFTWARE\\Velmora\\Photoshop\\Orbelle");
    EXPECT_EQ(pfRegistryKeyFor("Quadrill") + kLastUsedSubKey, "SOFTWARE\\Velmora\\Photoshop\\Quadrill\\LastUsed");
    // Cleared first, so the check below shows pfRegistryKeyOf storing the key it builds.
    g_strRegistryKey.clear();
    PresetsTestFilter filter;
    EXPECT_EQ(pfRegistryKeyOf(filter), "SOFTWARE\\Velmora\\Photoshop\\Orbelle");
    EXPECT_EQ(g_strRegistryKey, "SOFTWARE\\Velmora\\Photoshop\\Orbelle");
}

TEST(WindowPosition, StoredPositionsAreClampedOntoTheVirtualScreen)
{
    const struct {
        pfScreenArea screen;
        int32_t nX, nY;
        int32_t nExpectedX, nExpectedY;
    } kCases[] = {
        {kFullHd, 5000, -10, 1870, 0},
        {kFullHd, 100, 200, 100, 200},
        {kFullHd, 0, 0, 0, 0},
        {kFullHd, 1919, 1079, 1919, 1079},
        // The far edge itself is off-screen.
        {kFullHd, 1920, 1080, 1870, 1030},
        // A monitor left of and above the primary one.
        {{-1280, -200, 3200, 1280}, -1300, -201, -1280, -200},
        {{-1280, -200, 3200, 1280}, -100, -50, -100, -50},
        {{-1280, -200, 3200, 1280}, 1920, 1080, 1870, 1030},
        {{-1280, -200, 3200, 1280}, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), -1280,
         1030},
        // A screen narrower than the margin keeps the window at its origin.
        {{10, 10, 30, 30}, 100, 100, 10, 10},
        // Without a screen size nothing is clamped.
        {{0, 0, 0, 1080}, 5000, -10, 5000, -10},
        {{0, 0, 1920, 0}, 5000, -10, 5000, -10},
    };
    // As the cases show, a coordinate before the screen's start moves to the start. One at or past
    // the far edge moves to that edge less 50, so 1920 and 5000 become 1870. If that lands before
    // the start, as 40 - 50 does on the 30-wide screen, the start wins. INT_MIN and INT_MAX clamp
    // without wrapping, and a zero width or height leaves both coordinates unclamped.
    for (const auto& c : kCases) {
        int32_t nX = c.nX;
        int32_t nY = c.nY;
        pfClampWindowPosition(c.screen, &nX, &nY);
        EXPECT_EQ(nX, c.nExpectedX) << c.nX << "," << c.nY;
        EXPECT_EQ(nY, c.nExpectedY) << c.nX << "," << c.nY;
    }
}

TEST(WindowPosition, WithoutAKeyThePreviewIsACentredSquareOfTwoThirds)
{
    const struct {
        int32_t nFullWidth, nFullHeight;
        int32_t nX, nY, nSide;
    } kCases[] = {
        {1920, 1050, 320, -115, 1280},
        {1280, 994, 213, 70, 853},
        {3, 3, 0, 0, 2},
    };
    // The side is two thirds of the full width, truncated, and both axes are centred on it. 1920
    // by 1050 gives a side of 1280, x (1920 - 1280) / 2 = 320 and y (1050 - 1280) / 2 = -115. A
    // width of 1280 gives 853, with x 213 and y 70 after truncation.
    for (const auto& c : kCases) {
        const pfPreviewSettings s = pfCentredPreviewSettings(c.nFullWidth, c.nFullHeight);
        EXPECT_EQ(s.nX, c.nX);
        EXPECT_EQ(s.nY, c.nY);
        EXPECT_EQ(s.nWidth, c.nSide);
        EXPECT_EQ(s.nHeight, c.nSide);
        EXPECT_FALSE(s.IsMaximized());
    }
}

TEST(InterfaceSettings, NothingStoredKeepsEveryValue)
{
    MemoryStore store;
    pfInterfaceSettings settings;
    settings.strPresetPath = "C:\\kept.cfg";
    settings.bLivePreview = false;
    // An empty store leaves every field as it was before the call, including the ones set above.
    pfReadInterfaceSettings(store, kFullHd, &settings);
    EXPECT_EQ(settings.nX, 0);
    EXPECT_EQ(settings.nY, 0);
    EXPECT_EQ(settings.strPresetPath, "C:\\kept.cfg");
    EXPECT_TRUE(settings.bShowHandles);
    EXPECT_FALSE(settings.bLivePreview);
}

TEST(InterfaceSettings, WrittenWithTheirNamesAndTypesAndReadBack)
{
    pfInterfaceSettings settings;
    settings.nX = 640;
    settings.nY = -3;
    settings.strPresetPath = "C:\\presets\\mine.cfg";
    settings.bShowHandles = false;
    settings.bLivePreview = true;
    MemoryStore store;
    pfWriteInterfaceSettings(store, settings);

    // Positions are Numbers, the path is a String with its zero, and each flag is a one-byte
    // Binary. bShowHandles false is stored as 0 under HideHandle, and bLivePreview true as 1 under
    // FixedPreview.
    const std::map<std::string, StoredValue> expected = {
        {"Interface Position X", {ValueType::Number, {0x80, 0x02, 0, 0}}},
        {"Interface Position Y", {ValueType::Number, {0xFD, 0xFF, 0xFF, 0xFF}}},
        {"Preset Path", {ValueType::String, std::vector<uint8_t>({'C', ':', '\\', 'p', 'r', 'e', 's', 'e', 't', 's',
                                                                   '\\', 'm', 'i', 'n', 'e', '.', 'c', 'f', 'g', 0})}},
        {"Interface HideHandle", {ValueType::Binary, {0}}},
        {"Interface FixedPreview", {ValueType::Binary, {1}}},
    };
    EXPECT_EQ(store.values, expected);

    pfInterfaceSettings read;
    pfReadInterfaceSettings(store, kFullHd, &read);
    EXPECT_EQ(read.nX, 640);
    EXPECT_EQ(read.nY, 0); // clamped onto the screen
    EXPECT_EQ(read.strPresetPath, settings.strPresetPath);
    EXPECT_FALSE(read.bShowHandles);
    EXPECT_TRUE(read.bLivePreview);
}

TEST(InterfaceSettings, EachValueIsReadOnItsOwn)
{
    const struct {
        const char* strWhat;
        std::map<std::string, std::vector<uint8_t>> values;
        pfInterfaceSettings expected;
    } kCases[] = {
        {"only X: the position is not taken", {{"Interface Position X", {0x10, 0, 0, 0}}}, {}},
        {"X and Y, clamped", {{"Interface Position X", {0x88, 0x13, 0, 0}}, {"Interface Position Y", {0xF6, 0xFF, 0xFF, 0xFF}}},
         {1870, 0, "", true, true}},
        {"a two-byte X fills the low-order bytes",
         {{"Interface Position X", {0x34, 0x01}}, {"Interface Position Y", {5}}},
         {0x134, 5, "", true, true}},
        {"an eight-byte X cannot be read",
         {{"Interface Position X", {1, 0, 0, 0, 0, 0, 0, 0}}, {"Interface Position Y", {5, 0, 0, 0}}},
         {}},
        {"a flag byte of 2 is true, of 0 false",
         {{"Interface HideHandle", {2}}, {"Interface FixedPreview", {0}}},
         {0, 0, "", true, false}},
        {"a flag stored in four bytes cannot be read", {{"Interface FixedPreview", {0, 0, 0, 0}}}, {}},
        {"a path without terminating zero is cut to 255 characters",
         {{"Preset Path", std::vector<uint8_t>(256, 'p')}},
         {0, 0, std::string(255, 'p'), true, true}},
        {"a path of 255 characters and its zero is read whole",
         {{"Preset Path", [] {
               // Exactly 256 bytes: 255 characters plus the terminating zero.
               std::vector<uint8_t> v(255, 'q');
               v.push_back(0);
               return v;
           }()}},
         {0, 0, std::string(255, 'q'), true, true}},
        {"a path of 256 characters is not read", {{"Preset Path", std::vector<uint8_t>(257, 'r')}}, {}},
    };
    // Each case starts from an empty store and default settings; the expected aggregates list nX,
    // nY, strPresetPath, bShowHandles and bLivePreview, and {} keeps the defaults. X 0x1388 is
    // 5000, clamped to 1870, and Y -10 is clamped to 0. A two-byte X of 0x34, 0x01 reads as 0x134
    // = 308. Since 256 path bytes are read and 257 are not, the reader's buffer holds 256 bytes.
    for (const auto& c : kCases) {
        MemoryStore store;
        for (const auto& value : c.values)
            store.Put(value.first, value.second);
        pfInterfaceSettings read;
        pfReadInterfaceSettings(store, kFullHd, &read);
        EXPECT_EQ(read.nX, c.expected.nX) << c.strWhat;
        EXPECT_EQ(read.nY, c.expected.nY) << c.strWhat;
        EXPECT_EQ(read.strPresetPath, c.expected.strPresetPath) << c.strWhat;
        EXPECT_EQ(read.bShowHandles, c.expected.bShowHandles) << c.strWhat;
        EXPECT_EQ(read.bLivePreview, c.expected.bLivePreview) << c.strWhat;
    }
}

TEST(PreviewSettings, MissingValuesKeepTheirStartValues)
{
    MemoryStore store;
    pfPreviewSettings read;
    pfReadPreviewSettings(store, kFullHd, &read);
    // Start values when nothing is stored: 200, 200, 400 by 400, state 0.
    EXPECT_EQ(read.nX, 200);
    EXPECT_EQ(read.nY, 200);
    EXPECT_EQ(read.nWidth, 400);
    EXPECT_EQ(read.nHeight, 400);
    EXPECT_EQ(read.nShowState, 0);

    // Without the height the position is not clamped.
    store.WriteNumber("Preview Position X", 5000);
    store.WriteNumber("Preview Position Y", -10);
    store.WriteNumber("Preview Position Width", 640);
    // X, Y and width are taken, but the height keeps 400 and the position stays off-screen.
    pfReadPreviewSettings(store, kFullHd, &read);
    EXPECT_EQ(read.nX, 5000);
    EXPECT_EQ(read.nY, -10);
    EXPECT_EQ(read.nWidth, 640);
    EXPECT_EQ(read.nHeight, 400);
}

TEST(PreviewSettings, WrittenAsFiveNumbersAndReadBackClampedAndMaximized)
{
    pfPreviewSettings settings;
    settings.nX = 2500;
    settings.nY = 40;
    settings.nWidth = 5000;
    settings.nHeight = 700;
    settings.nShowState = 3;
    MemoryStore store;
    pfWritePreviewSettings(store, settings);
    // Exactly five values are written and nothing else.
    ASSERT_EQ(store.values.size(), 5u);
    for (const char* strName : {"Preview Position X", "Preview Position Y", "Preview Position Width",
                                "Preview Position Height", "Preview State"})
        EXPECT_EQ(store.values[strName].type, ValueType::Number) << strName;
    // 5000 is stored low byte first as 0x1388: 0x88, 0x13, 0, 0.
    EXPECT_EQ(store.values["Preview Position Width"].lstBytes, (std::vector<uint8_t>{0x88, 0x13, 0, 0}));

    pfPreviewSettings read;
    pfReadPreviewSettings(store, kFullHd, &read);
    // 2500 is past the 1920 edge, so it becomes 1920 - 50 = 1870; a Y of 40 is already on-screen.
    EXPECT_EQ(read.nX, 1870);
    EXPECT_EQ(read.nY, 40);
    EXPECT_EQ(read.nWidth, 5000); // sizes are not clamped
    EXPECT_EQ(read.nHeight, 700);
    // State 3 reads as maximized; in the table below, 7 and 11 do too, while 0, 1, 2 and 4 do not.
    EXPECT_TRUE(read.IsMaximized());

    const struct {
        int32_t nState;
        bool bMaximized;
    } kStates[] = {{0, false}, {1, false}, {2, false}, {3, true}, {7, true}, {11, true}, {4, false}};
    for (const auto& s : kStates) {
        pfPreviewSettings p;
        p.nShowState = s.nState;
        EXPECT_EQ(p.IsMaximized(), s.bMaximized) << s.nState;
    }
}

// Every persistent value off its default, and the panel switch too.
void SetAllNonDefaults(PresetsTestFilter& f)
{
    // SetNonDefaults changes the persistent values; the panel is set too, so the tests can show it
    // is neither written nor read.
    SetNonDefaults(f);
    f.panel.SetValue(true);
}

TEST(LastUsedSettings, EachPersistentParameterIsStoredByItsClass)
{
    PresetsTestFilter filter;
    SetAllNonDefaults(filter);
    MemoryStore store;
    // The write leaves a value it does not own in place: it adds or replaces names but does not
    // clear the key.
    store.Put("Unrelated", {9});
    pfWriteLastUsedSettings(store, filter.GetParameters());

    // Every persistent value is Binary. Doubles take eight bytes, a point is stored as _X and _Y,
    // and a colour as _red, _green and _blue. The flag takes one byte, while the list index and
    // the integer take four bytes low first, so -2 becomes 0xFE, 0xFF, 0xFF, 0xFF. The panel is
    // absent.
    const std::map<std::string, StoredValue> expected = {
        {"Position_X", {ValueType::Binary, DoubleBytes(0.25)}},
        {"Position_Y", {ValueType::Binary, DoubleBytes(-0.75)}},
        {"RadiusX", {ValueType::Binary, DoubleBytes(12.5)}},
        {"Antialias", {ValueType::Binary, {0}}},
        {"ColorOutside_red", {ValueType::Binary, DoubleBytes(0.1)}},
        {"ColorOutside_green", {ValueType::Binary, DoubleBytes(0.2)}},
        {"ColorOutside_blue", {ValueType::Binary, DoubleBytes(0.3)}},
        {"OutsideMode", {ValueType::Binary, {4, 0, 0, 0}}},
        {"Count", {ValueType::Binary, {0xFE, 0xFF, 0xFF, 0xFF}}},
        {"Unrelated", {ValueType::Binary, {9}}},
    };
    EXPECT_EQ(store.values, expected);

    PresetsTestFilter fresh;
    pfReadLastUsedSettings(store, fresh.GetParameters());
    EXPECT_EQ(fresh.position.GetX(), 0.25);
    EXPECT_EQ(fresh.position.GetY(), -0.75);
    EXPECT_EQ(fresh.radius.GetValue(), 12.5);
    EXPECT_FALSE(fresh.antialias.GetValue());
    EXPECT_EQ(fresh.color.GetRed(), 0.1);
    EXPECT_EQ(fresh.color.GetGreen(), 0.2);
    EXPECT_EQ(fresh.color.GetBlue(), 0.3);
    EXPECT_EQ(fresh.mode.GetValue(), 4);
    EXPECT_EQ(fresh.count.GetValue(), -2);
    EXPECT_FALSE(fresh.panel.GetValue()); // dialog state is not remembered
    // Reading the settings in leaves nothing to undo.
    EXPECT_FALSE(fresh.GetUndoBuffer().CanUndo());
}

TEST(LastUsedSettings, AParameterIsSetOnlyWhenAllItsValuesCanBeRead)
{
    const struct {
        const char* strWhat;
        std::map<std::string, std::vector<uint8_t>> values;
        std::function<bool(const PresetsTestFilter&)> check;
    } kCases[] = {
        {"only Position_X", {{"Position_X", DoubleBytes(0.1)}},
         [](const PresetsTestFilter& f) { return f.position.GetX() == 0.5 && f.position.GetY() == 0.5; }},
        {"a colour without blue", {{"ColorOutside_red", DoubleBytes(0.5)}, {"ColorOutside_green", DoubleBytes(0.5)}},
         [](const PresetsTestFilter& f) { return f.color.GetRed() == 0.0; }},
        {"a flag byte of 2 is true", {{"Antialias", {2}}},
         [](const PresetsTestFilter& f) { return f.antialias.GetValue(); }},
        {"a flag byte of 0 is false", {{"Antialias", {0}}},
         [](const PresetsTestFilter& f) { return !f.antialias.GetValue(); }},
        {"a flag in four bytes cannot be read", {{"Antialias", {0, 0, 0, 0}}},
         [](const PresetsTestFilter& f) { return f.antialias.GetValue(); }},
        {"a two-byte integer fills the low-order bytes", {{"Count", {0x03, 0x00}}},
         [](const PresetsTestFilter& f) { return f.count.GetValue() == 3; }},
        {"an integer in eight bytes cannot be read", {{"Count", {1, 0, 0, 0, 0, 0, 0, 0}}},
         [](const PresetsTestFilter& f) { return f.count.GetValue() == 0; }},
        {"a list index outside the entries is ignored", {{"OutsideMode", {9, 0, 0, 0}}},
         [](const PresetsTestFilter& f) { return f.mode.GetValue() == 2; }},
        {"a NaN is refused", {{"RadiusX", DoubleBytes(std::nan(""))}},
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 35.0; }},
        {"an out-of-range value stays until validated", {{"RadiusX", DoubleBytes(150.0)}},
         [](const PresetsTestFilter& f) { return f.radius.GetValue() == 150.0; }},
        {"a dialog-state value is not read", {{"Panel", {1}}},
         [](const PresetsTestFilter& f) { return !f.panel.GetValue(); }},
    };
    // Each case starts from a fresh filter whose defaults the checks rely on: position 0.5, 0.5,
    // red 0.0, antialias true, count 0, list index 2 and radius 35. A point or colour missing any
    // part stays entirely at its default. A flag must be one byte and an integer at most four. A
    // value the read accepts is not range-checked, as radius 150 shows.
    for (const auto& c : kCases) {
        PresetsTestFilter filter;
        MemoryStore store;
        for (const auto& value : c.values)
            store.Put(value.first, value.second);
        pfReadLastUsedSettings(store, filter.GetParameters());
        EXPECT_TRUE(c.check(filter)) << c.strWhat;
    }
}

} // namespace
