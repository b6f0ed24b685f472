// The variant tabs of the demo family: the current values of its available
// price-list and light-source attributes that name a part, sorted, each once,
// never "COLOR".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoEngineFixture.h"
#include "config/LdsLookups.h"
#include "ui/model/VariantTabs.h"

namespace zo {
namespace {

class VariantTabsTest : public test::DemoEngineFixture {
 protected:
  // Renames the attribute's current value, in its value list and as its current value.
  void RenameCurrentValue(const std::string& attribute, const std::string& text) {
    TLdsTables& tables = Engine().Tables();
    const int a = FindAttrib(tables, attribute);
    ASSERT_GT(a, 0) << attribute;
    TValueIndexSet set;
    GetCurrentValueIndexes(tables, set);
    const std::int32_t v = set[static_cast<std::size_t>(a - 1)];
    ASSERT_GT(v, 0) << attribute;
    tables.AttribValue(a, v).Text = text;
    tables.Attrib(a).CurrentValue = text;
  }
};

TEST_F(VariantTabsTest, TheTabsAreTheSortedValuesOfThePricedPartsEachOnceWithoutColor) {
  // Profile, mounting, optic, driver (price list) and the LED (light source);
  // neither the length, nor the finish, nor the groups.
  EXPECT_EQ(VariantTabTexts(Engine()), (std::vector<std::string>{"DALI", "LED840", "OPAL", "SOSP", "ZO50"}));

  Set("LINEA", "ZO70");
  Set("MONTAGGIO", "PARETE");
  EXPECT_EQ(VariantTabTexts(Engine()), (std::vector<std::string>{"DALI", "LED840", "OPAL", "PARETE", "ZO70"}));

  RenameCurrentValue("OTTICA", "COLOR");
  RenameCurrentValue("ALIMENTATORE", "ZO70");
  RenameCurrentValue("SORGENTE", "NESSUNO");  // no part chosen
  EXPECT_EQ(VariantTabTexts(Engine()), (std::vector<std::string>{"PARETE", "ZO70"}));

  // A search without a hit leaves no descriptor loaded: no variants.
  Engine().Tables().Header.Name.clear();
  EXPECT_TRUE(VariantTabTexts(Engine()).empty());
}

}  // namespace
}  // namespace zo
