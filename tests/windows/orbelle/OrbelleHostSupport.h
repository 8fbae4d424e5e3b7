// The real Orbelle.8bf driven by the test host: where the build puts it, the
// descriptor that sets every scripted parameter to its table default, and
// the checks that a run left nothing behind.
#ifndef TESTS_ORBELLEHOSTSUPPORT_H
#define TESTS_ORBELLEHOSTSUPPORT_H

#include "TestHost.h"

// The plug-in's own table: the defaults the tests replay are the ones the
// plug-in is built from, not a copy that could drift.
#include "../../../plugins/orbelle/OrbelleParameters.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

namespace orbellehost {

inline const char* OrbellePath() { return PF_BIN_DIR "/Orbelle.8bf"; }

inline bool OrbelleBuilt() { return GetFileAttributesA(OrbellePath()) != INVALID_FILE_ATTRIBUTES; }

// One item per scripting key, in table order, as the plug-in writes them.
inline std::vector<DescriptorItem> DefaultDescriptor()
{
    std::vector<DescriptorItem> lstItems;
    for (const pfParameterRow& row : kOrbelleParameters)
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

inline void ExpectNothingLeftBehind(TestHost& host, const char* szWhat = "")
{
    EXPECT_EQ(host.BuffersLeft(), 0) << szWhat;
    EXPECT_EQ(host.HandlesLeft(), 0) << szWhat;
    EXPECT_EQ(host.TokensLeft(), 0) << szWhat;
    EXPECT_EQ(host.Buffers().Misuses(), 0) << szWhat;
    EXPECT_EQ(host.Handles().Misuses(), 0) << szWhat;
    EXPECT_EQ(host.Descriptors().GetCounters().nMisuses, 0) << szWhat;
    EXPECT_EQ(host.Descriptors().GetCounters().nTypeMismatches, 0) << szWhat;
    EXPECT_EQ(host.GetCounters().nOverruns, 0) << szWhat;
    EXPECT_EQ(host.GetCounters().nOffThreadCalls, 0) << szWhat;
    EXPECT_EQ(host.GetCounters().nUnstoredResults, 0) << szWhat;
}

}  // namespace orbellehost

#endif
