// A real plug-in driven by the test host: a golden scene's image and mask,
// the descriptor that sets every scripted parameter to its table default, items
// replaced by key, a comparison that prints both sides, and the checks that
// a run left nothing behind.
#ifndef TESTS_HOSTSCRIPTING_H
#define TESTS_HOSTSCRIPTING_H

#include "PluginGolden.h"
#include "TestHost.h"
#include "pfParameterTable.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

// One item per scripting key, in table order, as the plug-in writes them.
template <size_t N>
std::vector<DescriptorItem> DefaultDescriptor(const pfParameterRow (&rows)[N])
{
    std::vector<DescriptorItem> lstItems;
    for (const pfParameterRow& row : rows)
        for (int32_t k = 0; k < row.nKeySlots; ++k) {
            const DescriptorKeyID nKey = row.aKeys[k].nKey;
            if (nKey == 0)
                continue;
            switch (pfScriptItemType(row.nKind)) {
            case typeBoolean:
                lstItems.push_back(DescriptorItem::Bool(nKey, row.afValue[k] != 0));
                break;
            case typeInteger:
                lstItems.push_back(DescriptorItem::Integer(nKey, static_cast<int32_t>(row.afValue[k])));
                break;
            default:
                lstItems.push_back(DescriptorItem::Float(nKey, row.afValue[k]));
                break;
            }
        }
    return lstItems;
}

// The descriptor with some items replaced (matched by key).
inline std::vector<DescriptorItem> WithItems(std::vector<DescriptorItem> lstItems,
                                             const std::vector<DescriptorItem>& lstChanges)
{
    for (const DescriptorItem& change : lstChanges)
        for (DescriptorItem& item : lstItems)
            if (item.nKey == change.nKey)
                item = change;
    return lstItems;
}

// Equal item for item (bitwise on doubles); a failure lists both in the
// descriptor file's text form.
inline ::testing::AssertionResult SameItems(const std::vector<DescriptorItem>& lstActual,
                                            const std::vector<DescriptorItem>& lstExpected)
{
    if (lstActual == lstExpected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got\n"
                                         << DescriptorFile::Format(lstActual) << "wanted\n"
                                         << DescriptorFile::Format(lstExpected);
}

// A file name in the temporary folder, of this process and this plug-in.
inline std::string TempPath(const std::string& strPlugin, const char* szName)
{
    char achDir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, achDir);
    return std::string(achDir) + strPlugin + "-" + std::to_string(GetCurrentProcessId()) + "-" + szName;
}

// What the host recorded under a key; a failure when nothing was.
inline DescriptorItem RecordedItem(const TestHost& host, const char (&strKey)[5])
{
    for (const DescriptorItem& item : host.Recorded())
        if (item.nKey == pfFourCC(strKey))
            return item;
    ADD_FAILURE() << "nothing recorded under " << strKey;
    return DescriptorItem{};
}

// A golden scene's image and selection as the test host holds them.
inline TestImage SceneImage(const plugingolden::Scene& scene)
{
    const int32_t f = scene.nFormat;
    TestImage image(scene.nWidth, scene.nHeight, plugingolden::Colours(f), plugingolden::HasAlpha(f),
                    plugingolden::Depth(f));
    for (int32_t y = 0; y < scene.nHeight; ++y)
        for (int32_t x = 0; x < scene.nWidth; ++x)
            for (int32_t p = 0; p < plugingolden::Planes(f); ++p)
                image.Set(x, y, p, scene.source(x, y, p));
    return image;
}

inline TestImage SceneMask(const plugingolden::Scene& scene)
{
    TestImage mask(scene.nWidth, scene.nHeight, 1, false, plugingolden::Depth(scene.nFormat));
    for (int32_t y = 0; y < scene.nHeight; ++y)
        for (int32_t x = 0; x < scene.nWidth; ++x)
            mask.Set(x, y, 0, scene.mask(x, y));
    return mask;
}

// nTypeMismatches: the refused reads the run is expected to have made.
inline void ExpectNothingLeftBehind(TestHost& host, const std::string& strWhat = "", int32_t nTypeMismatches = 0)
{
    EXPECT_EQ(host.BuffersLeft(), 0) << strWhat;
    EXPECT_EQ(host.HandlesLeft(), 0) << strWhat;
    EXPECT_EQ(host.TokensLeft(), 0) << strWhat;
    EXPECT_EQ(host.Buffers().Misuses(), 0) << strWhat;
    EXPECT_EQ(host.Handles().Misuses(), 0) << strWhat;
    EXPECT_EQ(host.Descriptors().GetCounters().nMisuses, 0) << strWhat;
    EXPECT_EQ(host.Descriptors().GetCounters().nTypeMismatches, nTypeMismatches) << strWhat;
    EXPECT_EQ(host.GetCounters().nOverruns, 0) << strWhat;
    EXPECT_EQ(host.GetCounters().nOffThreadCalls, 0) << strWhat;
    EXPECT_EQ(host.GetCounters().nUnstoredResults, 0) << strWhat;
}

#endif
