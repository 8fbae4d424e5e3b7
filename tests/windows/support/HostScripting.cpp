/*
 * Helpers for host-driven plug-in tests. They edit and compare descriptor item lists, name
 * temporary files, look up recorded items, build images from golden scenes, and check the host's
 * leak and misuse counters after a run. Each reports through non-fatal gtest failures and lets the
 * test go on.
 */
#include "HostScripting.h"

std::vector<DescriptorItem> WithItems(std::vector<DescriptorItem> lstItems,
                                      const std::vector<DescriptorItem>& lstChanges)
{
    // Every item whose key matches a change is replaced, and the order of items is kept. A change
    // whose key is not in the list is dropped, not appended. When two changes share a key, the
    // later one wins.
    for (const DescriptorItem& change : lstChanges)
        for (DescriptorItem& item : lstItems)
            if (item.nKey == change.nKey)
                item = change;
    return lstItems;
}

::testing::AssertionResult SameItems(const std::vector<DescriptorItem>& lstActual,
                                     const std::vector<DescriptorItem>& lstExpected)
{
    // Comparison is exact and order-sensitive. On a difference, both lists are shown formatted one
    // after the other.
    if (lstActual == lstExpected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got\n"
                                         << DescriptorFile::Format(lstActual) << "wanted\n"
                                         << DescriptorFile::Format(lstExpected);
}

std::string TempPath(const std::string& strPlugin, const char* szName)
{
    char achDir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, achDir);
    // GetTempPathA's result ends in a backslash. The process id keeps parallel test processes
    // apart: "x", 1234 and "out.png" give "<temp>x-1234-out.png".
    return std::string(achDir) + strPlugin + "-" + std::to_string(GetCurrentProcessId()) + "-" + szName;
}

DescriptorItem RecordedItem(const TestHost& host, const char (&strKey)[5])
{
    // Returns the first item recorded under the four-character key. When there is none, it reports
    // a non-fatal failure and returns a default item.
    for (const DescriptorItem& item : host.Recorded())
        if (item.nKey == pfFourCC(strKey))
            return item;
    ADD_FAILURE() << "nothing recorded under " << strKey;
    return DescriptorItem{};
}

TestImage SceneImage(const plugingolden::Scene& scene)
{
    const int32_t f = scene.nFormat;
    // Every plane of the scene's format is filled from the scene's source function, pixel by
    // pixel.
    TestImage image(scene.nWidth, scene.nHeight, plugingolden::Colours(f), plugingolden::HasAlpha(f),
                    plugingolden::Depth(f));
    for (int32_t y = 0; y < scene.nHeight; ++y)
        for (int32_t x = 0; x < scene.nWidth; ++x)
            for (int32_t p = 0; p < plugingolden::Planes(f); ++p)
                image.Set(x, y, p, scene.source(x, y, p));
    return image;
}

TestImage SceneMask(const plugingolden::Scene& scene)
{
    // A single plane without alpha, at the scene format's depth, filled from the scene's mask
    // function.
    TestImage mask(scene.nWidth, scene.nHeight, 1, false, plugingolden::Depth(scene.nFormat));
    for (int32_t y = 0; y < scene.nHeight; ++y)
        for (int32_t x = 0; x < scene.nWidth; ++x)
            mask.Set(x, y, 0, scene.mask(x, y));
    return mask;
}

void ExpectNothingLeftBehind(TestHost& host, const std::string& strWhat, int32_t nTypeMismatches)
{
    // Every leak and misuse count must be zero. Only the descriptor type mismatches are compared
    // to the count the caller expects.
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
