// A real plug-in driven by the test host: a golden scene's image and mask,
// the descriptor that sets every scripted parameter to its table default, items
// replaced by key, a comparison that prints both sides, and the checks that
// a run left nothing behind.
#ifndef TESTS_WINDOWS_SUPPORT_HOSTSCRIPTING_H
#define TESTS_WINDOWS_SUPPORT_HOSTSCRIPTING_H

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
std::vector<DescriptorItem> WithItems(std::vector<DescriptorItem> lstItems,
                                      const std::vector<DescriptorItem>& lstChanges);

// Equal item for item (bitwise on doubles); a failure lists both in the
// descriptor file's text form.
::testing::AssertionResult SameItems(const std::vector<DescriptorItem>& lstActual,
                                     const std::vector<DescriptorItem>& lstExpected);

// A file name in the temporary folder, of this process and this plug-in.
std::string TempPath(const std::string& strPlugin, const char* szName);

// What the host recorded under a key; a failure when nothing was.
DescriptorItem RecordedItem(const TestHost& host, const char (&strKey)[5]);

// A golden scene's image and selection as the test host holds them.
TestImage SceneImage(const plugingolden::Scene& scene);

TestImage SceneMask(const plugingolden::Scene& scene);

// nTypeMismatches: the refused reads the run is expected to have made.
void ExpectNothingLeftBehind(TestHost& host, const std::string& strWhat = "", int32_t nTypeMismatches = 0);

#endif
