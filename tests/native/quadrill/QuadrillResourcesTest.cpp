// Quadrill's property list and scripting dictionary as the generator builds
// them from its table, against the bytes and rows of its documentation
// (PublishedResources.h): nine rows, the two outside lists declared as
// doubles while all three lists exchange their values as integers.
#include "PublishedResources.h"
#include "QuadrillParameters.h"
#include "ResourceBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(QuadrillResourcesTest, PropertyListMatchesByteForByte)
{
    EXPECT_EQ(pfBuildPropertyList(kQuadrillResources), published::PropertyList("Quadrill", "03"));
}

TEST(QuadrillResourcesTest, DictionaryListsNineRows)
{
    EXPECT_EQ(pfBuildScriptDictionary(kQuadrillResources),
              published::Dictionary("Quadrill", "03", published::kQuadrillRows));
}

}  // namespace
