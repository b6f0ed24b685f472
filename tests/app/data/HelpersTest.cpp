/*
 * Checks how a cache monitor joins its two names into a workstation id, and how one stateless
 * helper answers index questions for a table but gives empty answers or throws for a query.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "app/data/CacheMonitor.h"
#include "app/data/DataLayer.h"
#include "app/data/OvcDbSqlHelper.h"
#include "app/data/R8Query.h"
#include "app/data/R8Table.h"

namespace zo {
namespace {

TEST(CacheMonitor, NamesTheWorkstationInUpperCase) {
  EXPECT_EQ(TCacheMonitor("ws-12", "anna").WorkstationId(), "WS-12_ANNA");
  // Joined whole, the names would take 80 + 1 + 80 = 161 characters, so the id is cut at 100.
  EXPECT_EQ(TCacheMonitor(std::string(80, 'c'), std::string(80, 'u')).WorkstationId().size(), 100u);
}

TEST(OvcDbSqlHelper, AnswersForTablesAndRefusesOtherDataSetsWhereATableIsNamed) {
  TDataLayer layer;
  TR8Table table(layer, "Parts");
  table.AddFieldDef({"Code", TFieldType::String, 10});
  table.SetTabPolicy(TOpenPolicy::toco_memory_memory);
  table.IndexDefs().push_back({"ByCode", "Code", ixPrimary});
  table.Open();
  TR8Query query(layer);
  const TOvcDbSqlHelper helper;

  EXPECT_TRUE(helper.AliasNames().empty());
  EXPECT_TRUE(helper.TableNames("ZUZEZOV").empty());
  // The helper is const, yet this changes the table itself; the next three checks read that choice
  // back.
  helper.SetIndexFieldNames(table, "Code");
  EXPECT_EQ(helper.IndexFieldNames(table), "Code");
  EXPECT_EQ(helper.IndexFieldCount(table), 1);
  EXPECT_EQ(helper.IndexField(table, 0), "Code");
  EXPECT_EQ(helper.IndexDefs(table).size(), 1u);
  EXPECT_FALSE(helper.IsDetail(table));

  EXPECT_EQ(helper.IndexName(query), "");
  EXPECT_TRUE(helper.IndexDefs(query).empty());
  EXPECT_FALSE(helper.IsDetail(query));
  EXPECT_EQ(helper.IndexFieldCount(query), 0);
  // Unlike the count, which is 0 for a query, the names have no neutral answer here, so callers
  // need a table.
  EXPECT_THROW(helper.IndexFieldNames(query), std::bad_cast);
  // It throws before it has a result to give.
  EXPECT_THROW(static_cast<void>(helper.FindNearest(query, {"x"})), std::bad_cast);
}

}  // namespace
}  // namespace zo
