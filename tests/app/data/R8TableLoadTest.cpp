#include "DataFixture.h"

namespace zo {
namespace {

using test::DataFixture;

TEST_F(DataFixture, LoadsEachStatementOnceAndMergesItsRows) {
  TR8Table* prices = Open("ZUZEZOV", "PRICES");
  ASSERT_NE(prices, nullptr);
  ASSERT_EQ(prices->RecordCount(), 1);  // opened on demand: the first row only
  const std::string byCode = "SELECT * FROM PRICES where (Code = 'A')";
  int rows = 0;
  sent.clear();
  EXPECT_TRUE(prices->LoadStatementOnce(byCode, {"A"}, 0, rows, {"A"}));
  EXPECT_TRUE(prices->LoadStatementOnce(byCode, {"A"}, 0, rows, {"A"}));
  EXPECT_EQ(sent, std::vector<std::string>{byCode});
  EXPECT_EQ(prices->RecordCount(), 2);  // the first row was matched by its key, not added again
  EXPECT_TRUE(prices->IsStatementLoaded(byCode, 0));
  EXPECT_FALSE(prices->IsStatementLoaded(byCode, 1));
}

TEST_F(DataFixture, RemembersAStatementWithoutRows) {
  TR8Table* prices = Open("ZUZEZOV", "PRICES");
  ASSERT_NE(prices, nullptr);
  const std::string none = "SELECT * FROM PRICES where (Code = 'Z')";
  int rows = 0;
  sent.clear();
  EXPECT_TRUE(prices->LoadStatementOnce(none, {}, 0, rows, {}));
  EXPECT_TRUE(prices->LoadStatementOnce(none, {}, 0, rows, {}));
  EXPECT_EQ(Count(none), 1);
  EXPECT_EQ(prices->RecordCount(), 1);
}

TEST_F(DataFixture, AnswersARowLimitFromTheRowsLoadedBefore) {
  TR8Table* prices = Open("ZUZEZOV", "PRICES");
  ASSERT_NE(prices, nullptr);
  const std::string byCode = "SELECT * FROM PRICES where (Code = 'A')";
  int rows = -5;
  EXPECT_TRUE(prices->LoadStatementOnce(byCode, {}, 1, rows, {}));
  EXPECT_EQ(rows, -1);
  EXPECT_FALSE(prices->LoadStatementOnce(byCode, {}, 1, rows, {}));
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(Count(byCode), 1);
}

TEST_F(DataFixture, AServerRowReplacesTheMemoryRowOfTheSameKey) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  Admin("UPDATE PARTS SET Price = 99.5 WHERE Code = 'A'");
  EXPECT_TRUE(parts->LoadRecords("SELECT * FROM PARTS where (Code = 'A')", {}, {}, false, false));
  EXPECT_EQ(parts->RecordCount(), 5);
  ASSERT_TRUE(parts->FindKey({1}));
  EXPECT_DOUBLE_EQ(parts->FieldByName("Price").AsFloat(), 99.5);
  EXPECT_EQ(Column(*parts, "Id"), "1 2 3 4 5 ");  // identities come from the server
}

TEST_F(DataFixture, ATableWithoutUniqueIndexAppendsWithoutMatching) {
  TR8Table* notes = Open("ZUZEZOV", "NOTES");
  ASSERT_NE(notes, nullptr);
  ASSERT_EQ(notes->PrimaryIndexFields(), "");
  ASSERT_EQ(Column(*notes, "Code"), "n1 ");
  notes->First();
  EXPECT_TRUE(notes->LoadRecords("SELECT * FROM NOTES", {}, {}, false, false));
  EXPECT_EQ(Column(*notes, "Code"), "n1 n1 n2 n3 ");
  EXPECT_EQ(Column(*notes, "Text"), "one one two three ");
}

TEST_F(DataFixture, RecordsAFetchCutByItsTimeLimitAsPartial) {
  Admin("CREATE TABLE BIG (Id INTEGER PRIMARY KEY, Name VARCHAR(20))");
  Admin("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
        " INSERT INTO BIG SELECT i, 'row ' || i FROM n");
  CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared);
  TR8Table* big = Open("ZUZEZOV", "BIG");
  ASSERT_NE(big, nullptr);
  big->SetMaxQueryDelay(1);
  const std::string all = "SELECT * FROM BIG where (Id >= 1)";
  int rows = 0;
  EXPECT_TRUE(big->LoadStatementOnce(all, {}, 0, rows, {}));
  EXPECT_LT(big->RecordCount(), 20000);
  EXPECT_EQ(statusTexts, std::vector<std::string>{"Query timer elapsed"});
  EXPECT_FALSE(big->IsStatementLoaded(all, 0));
  big->SetTabPolicy(TOpenPolicy::toco_query_on_demand_no_elapsed);
  EXPECT_TRUE(big->LoadStatementOnce(all, {}, 0, rows, {}));  // a partial statement goes to the server again
  EXPECT_EQ(Count(all), 2);
  EXPECT_EQ(big->RecordCount(), 20000);
  EXPECT_TRUE(big->IsStatementLoaded(all, 0));
  EXPECT_EQ(statusTexts.size(), 1u);
}

TEST_F(DataFixture, KeepsRangeFilterAndPositionAcrossALoad) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  parts->SetRange({2}, {4});
  parts->SetFilterText("Price > 3");
  parts->SetFiltered(true);
  parts->Last();
  ASSERT_EQ(parts->FieldByName("Id").AsInteger(), 4);
  Admin("INSERT INTO PARTS (Code, Sub, Price) VALUES ('F', 9, 9.0)");
  EXPECT_TRUE(parts->LoadRecords("SELECT * FROM PARTS where (Id = 6)", {}, {}, false, false));
  EXPECT_TRUE(parts->RangeActive());
  EXPECT_TRUE(parts->Filtered());
  EXPECT_EQ(parts->FieldByName("Id").AsInteger(), 4);
  EXPECT_EQ(Column(*parts, "Id"), "3 4 ");
  parts->CancelRange();
  parts->SetFiltered(false);
  EXPECT_EQ(parts->RecordCount(), 6);
}

TEST_F(DataFixture, DetachesTheRowEventsWhileLoading) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  int posts = 0;
  parts->events.afterPost = [&posts](TMemTable&) { ++posts; };
  EXPECT_TRUE(parts->LoadRecords("SELECT * FROM PARTS where (Sub = 1)", {}, {}, false, false));
  EXPECT_EQ(posts, 0);
  EXPECT_TRUE(static_cast<bool>(parts->events.afterPost));
}

TEST_F(DataFixture, ReplacesTheContentByAStatement) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  const std::string odd = "SELECT * FROM PARTS where (Sub = 1)";
  EXPECT_TRUE(Cmdb_RunTableSQL(*parts, odd));
  EXPECT_EQ(Column(*parts, "Code"), "A C E ");
  EXPECT_EQ(parts->LoadedStatements(), std::vector<std::string>{odd});
}

TEST_F(DataFixture, ALostConnectionFailsTheLoadAndKeepsTheRows) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  net->Disconnect();
  EXPECT_FALSE(Cmdb_RunTableSQL(*parts, "SELECT * FROM PARTS where (Sub = 1)"));
  EXPECT_EQ(parts->RecordCount(), 5);
  EXPECT_FALSE(parts->LoadRecords("SELECT * FROM PARTS where (Sub = 0)", {}, {}, false, false));
  EXPECT_FALSE(parts->IsQueryLoaded("SELECT * FROM PARTS where (Sub = 0)"));
  EXPECT_EQ(Open("ZUZEZOV", "PRICES"), nullptr);
}

TEST_F(DataFixture, ReadsTextsOfEveryCharacterBack) {
  Admin("INSERT INTO NOTES VALUES ('n4', ?)", {"Müller's \"Leuchte\" – 10 €"});
  TR8Table* notes = Open("ZUZEZOV", "NOTES", true);
  ASSERT_NE(notes, nullptr);
  notes->Last();
  EXPECT_EQ(notes->FieldByName("Text").AsString(), "Müller's \"Leuchte\" – 10 €");
}

}  // namespace
}  // namespace zo
