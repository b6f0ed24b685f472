// The attribute panel is built for the product the hidden catalogue tree has
// selected: the node after the product's own entry, found from any of its
// attribute nodes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/MenuTree.h"
#include "ui/model/ProductStartNode.h"

namespace zo::test {
namespace {

TAttribFamiglie Entry(const std::string& aggregate, std::int32_t attrib) {
  TAttribFamiglie record;
  record.Aggregate = aggregate;
  record.Attrib = attrib;
  return record;
}

TEST(ProductStartNodeTest, TheNodeAfterTheProductsEntry) {
  // Lamps (a menu row) > zo (opens ZO) > LINEA, LUNGHEZZA; then ZOMINI with no node after it.
  TMenuTree tree;
  TMenuNode& lamps = tree.Add(nullptr, "Lamps", Entry("", 0));
  TMenuNode& zo = tree.Add(&lamps, "ZO", Entry("zo", 0));
  TMenuNode& linea = tree.Add(&zo, "LINEA", Entry("ZO", 2));
  TMenuNode& length = tree.Add(&zo, "LUNGHEZZA", Entry("ZO", 4));
  TMenuNode& mini = tree.Add(&lamps, "ZOMINI", Entry("ZOMINI", 0));

  struct TCase {
    const char* What;
    TMenuNode* Selected;
    const char* Descriptor;
    const TMenuNode* Expected;
  };
  const std::vector<TCase> cases{
      {"the product's entry", &zo, "ZO", &linea},
      {"its first attribute", &linea, "ZO", &linea},
      {"a later attribute: back over the attributes", &length, "ZO", &linea},
      {"the entry names another descriptor", &length, "ZOMINI", nullptr},
      {"names are compared in capitals of the entry only", &zo, "zo", nullptr},
      {"no node after the entry", &mini, "ZOMINI", nullptr},
      {"a row that opens no descriptor", &lamps, "", nullptr},
      {"nothing selected", nullptr, "ZO", nullptr},
  };
  for (const TCase& c : cases) {
    tree.Selected = c.Selected;
    EXPECT_EQ(FindProductStartNode(tree, c.Descriptor), c.Expected) << c.What;
  }
}

}  // namespace
}  // namespace zo::test
