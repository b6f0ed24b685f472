/*
 * Checks the path from a configured descriptor to a product's photometry: collecting the code
 * pieces of a source and its insert, finding a product row by those pieces, and reading lamp count
 * and flux for the hit. The first step runs on tables built in memory, the other two on the
 * fixture's rows in the demo databases. The search works through fallbacks, from the exact code
 * and lamp combination to code prefixes and then a shortened base code, and the cases are laid out
 * to stop at different ones.
 */
#include "config/ProductSearch.h"

#include <gtest/gtest.h>

#include "DescriptorBuilder.h"
#include "InstanceFixture.h"
#include "PhotometricRecordsFixture.h"

namespace zo {
namespace {

using TCodeLines = std::vector<std::string>;

TEST(ProductCodeList, ListinoValuesOfThePhotometryThenOfTheConditions) {
  test::AllocatedEngine engine;
  test::DescriptorBuilder build{engine};
  TLdsTables& t = engine.Tables();
  const int line = build.Attrib("LINE", {"ZO40", "ZO4"}, kAttribListino);
  const int optic = build.Attrib("OPTIC", {"OPT1", "OPT2"}, kAttribListino);
  const int colour = build.Attrib("COLOR", {"W01"}, kAttribColore);
  const int mount = build.Attrib("MOUNT", {"MNT1", "MNT2"}, kAttribListino);
  const int body = build.Insert("BODY");
  const int fotom = test::AddFotom(t, "MAIN", "ZD-COS", {optic, colour, line});
  const int s = test::AddSource(t, body, {}, {0, 0, -1}, fotom);
  TCodeLines codes;
  EXPECT_TRUE(BuildProductCodeList(engine, s, body, codes));
  EXPECT_EQ(codes, (TCodeLines{"ZO40", "OPT1"}));  // ascending attribute numbers

  // The list is rebuilt, not extended, and ZO40 is not entered twice although a condition names it
  // too. MNT1 was added before the failing condition, so a false result can still leave codes in
  // the list.
  build.InsertConditions(body, true, {{mount, "MNT1"}, {line, "ZO40"}, {optic, "OPT2"}});
  EXPECT_FALSE(BuildProductCodeList(engine, s, body, codes));  // the third fails
  EXPECT_EQ(codes, (TCodeLines{"ZO40", "OPT1", "MNT1"}));
  t.Attrib(line).CurrentValue = "ZO4";  // not four characters
  // With the flag false, the failing OPT2 condition no longer fails the whole set. OPT1 in the
  // result comes from the photometry, MNT1 from the condition that holds.
  build.InsertConditions(body, false, {{optic, "OPT2"}, {mount, "MNT1"}, {line, "ZO4"}});
  EXPECT_TRUE(BuildProductCodeList(engine, s, body, codes));
  EXPECT_EQ(codes, (TCodeLines{"OPT1", "MNT1"}));

  // Once HookBound is set, the insert's own Code replaces the whole list, photometry values and
  // conditions alike.
  t.Fotom(fotom).HookBound = 1;
  t.Insert(body).Code = "BODYCODE";
  EXPECT_TRUE(BuildProductCodeList(engine, s, body, codes));
  EXPECT_EQ(codes, TCodeLines{"BODYCODE"});
  // No insert was built at this number, and the call reports failure.
  EXPECT_FALSE(BuildProductCodeList(engine, s, body + 1, codes));
}

class ProductSearch : public test::PhotometricRecordsTest {
 protected:
  // The check is EXPECT_TRUE because the ASSERT macros cannot be used in a function that returns a
  // value.
  TProductSearchTables Tables(int database = kNetworkDatabase) {
    TProductSearchTables tables;
    EXPECT_TRUE(records->ProductLampTables(database, tables));
    return tables;
  }
};

TEST_F(ProductSearch, FindsByCombinationThenByPrefix) {
  struct TCase {
    const char* Name;
    TCodeLines Codes;
    const char* Curve;
    const char* Lamp;
    const char* Product;  // empty: none
    bool Pair;
  };
  // The first case joins code and lamp to ZO40+LED24, the one hit that reports a pair. For ZO60,
  // ZD-COS picks ZO60C with Fotometrica 1 and ZD-ISO picks ZO60B with 2; ZO60A also has 2, but its
  // Stato of 4 keeps it out.
  const TCase cases[] = {
      {"combination with the lamp", {"ZO40"}, "", "LED24", "ZO40+LED24", true},
      {"prefix with lamp pair and curve", {"ZO60"}, "ZD-COS", "LED40", "ZO60C", false},
      {"prefix with the other curve", {"ZO60"}, "ZD-ISO", "LED40", "ZO60B", false},
      {"prefix with the lamp pair only", {"ZO60"}, "", "LED40", "ZO60B", false},
      {"prefix without a lamp: not withdrawn", {"ZO60"}, "", "LEDX", "ZO60B", false},
      {"the four-character base code", {"ZO70-X1"}, "", "LEDX", "ZO70", false},
      {"nothing", {"ZZZZ"}, "", "LED24", "", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A copy, since the search may append a base code to the list it is given.
    TCodeLines codes = c.Codes;
    TProductHit hit;
    bool found = false;
    // Starts true so that the expected false values prove the search writes it.
    bool pair = true;
    FindProductPhotometry(*records, *foto, kNetworkDatabase, Tables(), codes, c.Curve, c.Lamp, hit, found, pair);
    EXPECT_EQ(found, *c.Product != 0);
    EXPECT_EQ(hit.Code, c.Product);
    EXPECT_EQ(pair, c.Pair);
  }
  // When nothing matches, the shortened first code stays appended to the caller's list. ABCD.Y12
  // keeps the dot and one character after it, while ABCDEFGH below is cut to four.
  TCodeLines codes = {"ABCD.Y12", "X"};
  TProductHit hit;
  bool found = false;
  bool pair = false;
  FindProductPhotometry(*records, *foto, kNetworkDatabase, Tables(), codes, "", "", hit, found, pair);
  EXPECT_EQ(codes, (TCodeLines{"ABCD.Y12", "X", "ABCD.Y"}));
  codes = {"ABCDEFGH"};
  FindProductPhotometry(*records, *foto, kNetworkDatabase, Tables(), codes, "", "", hit, found, pair);
  EXPECT_EQ(codes, (TCodeLines{"ABCDEFGH", "ABCD"}));
}

TEST_F(ProductSearch, LampFiguresAndCounts) {
  TLampFiguresResult result;
  // A result of 1 means success. The flux is lamp count times lamp flux, 2 x 2400 = 4800.
  ASSERT_EQ(ReadLampFigures(*records, *foto, {"ZO40"}, "", "LED24", kNetworkDatabase, result), 1);
  EXPECT_EQ(result.Product.Code, "ZO40+LED24");
  EXPECT_EQ(result.Coefficient, 0.9);  // the pair was found
  EXPECT_EQ(result.LampCount, 2);
  EXPECT_EQ(result.Flux, 4800);
  EXPECT_EQ(result.Lamp.Code, "LED24");

  ASSERT_EQ(ReadLampFigures(*records, *foto, {"ZO60"}, "ZD-COS", "LED40", kNetworkDatabase, result), 1);
  EXPECT_EQ(result.Product.Code, "ZO60C");
  EXPECT_EQ(result.LampCount, 1);
  EXPECT_EQ(result.Flux, 4000);

  struct TCase {
    TCodeLines Codes;
    const char* Lamp;
    int Result;
  };
  // NOPE has no lamp row, ZO70 with LED40 has a count of 0, and LED0 has a count of 1 but no flux.
  // The result still holds 4000 from the search above, so the zero flux shows that a failure
  // clears it.
  for (const TCase& c : {TCase{{"ZO40"}, "NOPE", kFiguresLampNotFound}, TCase{{"ZO70"}, "LED40", kFiguresLampCountNotPositive},
                         TCase{{"ZO70"}, "LED0", kFiguresLampFluxMissing}}) {
    EXPECT_EQ(ReadLampFigures(*records, *foto, c.Codes, "", c.Lamp, kNetworkDatabase, result), c.Result) << c.Lamp;
    EXPECT_EQ(result.Flux, 0);
  }

  // The user database of the demo holds no products or lamps.
  EXPECT_EQ(ReadLampFigures(*records, *foto, {"ZO40"}, "", "LED24", kUserDatabase, result), kFiguresLampNotFound);
}

}  // namespace
}  // namespace zo
