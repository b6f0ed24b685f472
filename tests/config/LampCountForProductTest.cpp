// The lamp count per product over SQLite product, lamp and pair tables:
// which product each search pass finds and which pair gives the count.

#include "config/LampCountForProduct.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data/DataFixture.h"

namespace zo {
namespace {

class LampCountForProduct : public test::DataFixture {
 protected:
  LampCountForProduct() {
    Admin("CREATE TABLE PRODOTTI (\"Prodotto id\" INTEGER PRIMARY KEY,"
          " \"Codice prodotto\" VARCHAR(40) COLLATE NOCASE UNIQUE, Stato INTEGER)");
    Admin("CREATE TABLE LAMPADE (Id INTEGER PRIMARY KEY, Lampada VARCHAR(10) COLLATE NOCASE UNIQUE)");
    Admin("CREATE TABLE PRODLAMP (\"Prodotto id\" INTEGER NOT NULL, \"Lampada id\" INTEGER NOT NULL,"
          " \"Numero lampade\" INTEGER, PRIMARY KEY (\"Prodotto id\", \"Lampada id\"))");
    Admin("INSERT INTO PRODOTTI VALUES (1, 'ZO10+T5', 0), (2, 'ZO20', 4), (3, 'ZO20A', 0), (4, 'ZO30', NULL),"
          " (5, 'AA01', 0), (6, 'AB12.Y', 0)");
    Admin("INSERT INTO LAMPADE VALUES (10, 'T5'), (11, 'T8'), (12, 'LED1')");
    Admin("INSERT INTO PRODLAMP VALUES (1, 10, 2), (3, 10, 4), (4, 11, 0), (4, 12, 3), (5, 10, 5), (6, 11, 6)");
  }
};

TEST_F(LampCountForProduct, CountsOfTheProductEachPassFinds) {
  struct TCase {
    const char* Code;
    const char* Lamp;
    std::int32_t Result, Count;
    bool Product, Lamp2;
  };
  const TCase cases[] = {
      {"ZO10", "T5", kLampCountRead, 2, true, true},          // the combination ZO10+T5
      {"ZO20", "T5", kLampCountRead, 4, true, true},          // ZO20 is withdrawn: ZO20A has the pair
      {"ZO30", "LED1", kLampCountRead, 3, true, true},        // the code itself with its pair
      {"ZO30", "T5", kLampCountNotPositive, 1, true, true},   // no pair: its first pair counts 0
      {"AB12.Y34", "T8", kLampCountRead, 6, true, true},      // the base code AB12.Y
      {"ZO99", "T5", kLampCountRead, 1, false, true},         // no product: one lamp
      {"ZO10", "XX", kLampNotFound, 1, true, false},          // ZO10+T5 begins with ZO10
      {"", "T5", kLampCountRead, 1, false, true},             // no code is no product, not the first one
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Code) + " " + c.Lamp);
    const TLampCount count = GetLampCountForProduct(layer, {c.Code}, c.Lamp, 1);
    EXPECT_EQ(count.Result, c.Result);
    EXPECT_EQ(count.Count, c.Count);
    EXPECT_EQ(count.ProductFound, c.Product);
    EXPECT_EQ(count.LampFound, c.Lamp2);
  }
}

TEST_F(LampCountForProduct, MissingTablesAreUnavailable) {
  const TLampCount count = GetLampCountForProduct(layer, {"ZO10"}, "T5", 0);  // no user tables
  EXPECT_EQ(count.Result, kLampTablesUnavailable);
  EXPECT_EQ(count.Count, 1);
  TDataLayer unbound;
  EXPECT_EQ(GetLampCountForProduct(unbound, {"ZO10"}, "T5", 1).Result, kLampTablesUnavailable);
}

TEST(CodeCombinations, ArrangementsInListOrder) {
  EXPECT_EQ(BuildCodeCombinations({"a", "b"}, "L"),
            (std::vector<std::string>{"a+b+L", "a+L+b", "b+a+L", "b+L+a", "L+a+b", "L+b+a", "a+b", "a+L", "b+a", "b+L",
                                      "L+a", "L+b"}));
  EXPECT_EQ(BuildCodeCombinations({"a", "L"}, "L"), (std::vector<std::string>{"a+L", "L+a"}));
  // a+a+L, a+L+a, L+a+a, a+a, a+L, L+a: each once, whichever "a" it took.
  EXPECT_EQ(BuildCodeCombinations({"a", "a"}, "L").size(), 6U);
  EXPECT_TRUE(BuildCodeCombinations({}, "L").empty());
  EXPECT_EQ(BuildCodeCombinations({"a", "b", "c", "d"}, "L").size(), 5U * 4 * 3 * 2 + 5 * 4 * 3 + 5 * 4);
}

}  // namespace
}  // namespace zo
