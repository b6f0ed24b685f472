/*
 * Checks how a TR8Table takes rows from server statements: which statements are sent, how their
 * rows merge with those in memory, and what is remembered as loaded. The usual path opens a table
 * through the fixture, changes the server's data with Admin, loads a statement and compares rows,
 * statements sent and loaded marks. A later load merges into the rows present, while
 * Cmdb_RunTableSQL replaces them. Changes to DB_TABLES are followed by ReloadCatalog before the
 * next Open, because the catalogue is read from memory.
 */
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
  // Drops whatever the open sent, since the list is compared as a whole below.
  sent.clear();
  EXPECT_TRUE(prices->LoadStatementOnce(byCode, {"A"}, 0, rows, {"A"}));
  EXPECT_TRUE(prices->LoadStatementOnce(byCode, {"A"}, 0, rows, {"A"}));
  EXPECT_EQ(sent, std::vector<std::string>{byCode});
  EXPECT_EQ(prices->RecordCount(), 2);  // the first row was matched by its key, not added again
  EXPECT_TRUE(prices->IsStatementLoaded(byCode, 0));
  // The loaded mark belongs to the statement together with its row limit: the text loaded with
  // limit 0 is still unknown with limit 1.
  EXPECT_FALSE(prices->IsStatementLoaded(byCode, 1));
}

// An empty result counts as loaded too. Otherwise a search for a missing code would go to the
// server on each request. The one row left at the end is the one the open brought.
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
  // Starts at neither -1 nor 2, so both checks below prove that the call wrote the count.
  int rows = -5;
  EXPECT_TRUE(prices->LoadStatementOnce(byCode, {}, 1, rows, {}));
  // The first call goes to the server and reports -1, as nothing was counted beforehand. The
  // second sends nothing: it returns false and reports the 2 rows already loaded, against a limit
  // of 1.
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
  // Still five rows: the server's row took the place of the one with Id 1 instead of becoming a
  // sixth.
  EXPECT_EQ(parts->RecordCount(), 5);
  ASSERT_TRUE(parts->FindKey({1}));
  EXPECT_DOUBLE_EQ(parts->FieldByName("Price").AsFloat(), 99.5);
  EXPECT_EQ(Column(*parts, "Id"), "1 2 3 4 5 ");  // identities come from the server
}

TEST_F(DataFixture, ATableWithoutUniqueIndexShowsEachServerRowOnce) {
  // Two server rows alike in every column are two rows; overlapping
  // statements bring neither of them twice.
  Admin("INSERT INTO NOTES VALUES ('n2', 'two')");
  // Opening has already put n1 in memory, so each expected text starts with it. In the second case
  // the first statement brings n1 and both n2, the second both n2 again and n3. The n2 rows must
  // neither shrink to one nor grow to four.
  const struct {
    std::vector<std::string> conditions;
    std::string codes;
  } cases[] = {
      {{""}, "n1 n2 n2 n3 "},
      {{" where (Code <= 'n2')", " where (Code >= 'n2')"}, "n1 n2 n2 n3 "},
      {{" where (Code = 'n2')", "", " where (Text = 'two')"}, "n1 n2 n2 n3 "},
      {{" where (Code = 'n3')"}, "n1 n3 "},
  };
  for (const auto& c : cases) {
    TR8Table* notes = Open("ZUZEZOV", "NOTES");  // on demand: the first row
    ASSERT_NE(notes, nullptr);
    // Without primary index fields there is no key to match rows by, which is the condition under
    // test.
    ASSERT_EQ(notes->PrimaryIndexFields(), "");
    // Orders the rows by Code, so the comparison does not depend on which statement brought them
    // first.
    notes->SetIndexFieldNames("Code");
    for (const std::string& condition : c.conditions)
      EXPECT_TRUE(notes->LoadRecords("SELECT * FROM NOTES" + condition, {}, {}, false, false));
    EXPECT_EQ(Column(*notes, "Code"), c.codes) << c.conditions.front();
  }
}

TEST_F(DataFixture, MemoryHoldsKeyTextsEqualWhereTheServerDoes) {
  // NOCASE folds the ASCII letters only: "École" and "école" are two keys.
  Admin("CREATE TABLE WORDS (Word VARCHAR(20) COLLATE NOCASE PRIMARY KEY, N INTEGER)");
  Admin("INSERT INTO WORDS VALUES ('École', 1), ('école', 2), ('Zug', 3)");
  // WORDS was created after the fixture was set up, so the connection's cached tables are read
  // again before the open.
  EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  TR8Table* words = Open("ZUZEZOV", "WORDS", false, "Word");
  ASSERT_NE(words, nullptr);
  // One row per statement makes each load compare its key with those in memory. If É and é were
  // folded together, the second row would replace the first and two rows would remain.
  for (const char* condition : {" where (N = 1)", " where (N = 2)", " where (N = 3)"})
    EXPECT_TRUE(words->LoadRecords(std::string("SELECT * FROM WORDS") + condition, {}, {}, false, false));
  EXPECT_EQ(words->RecordCount(), 3);
  // "ÉCOLE" finds row 1 because only its ASCII letters differ in case; "éCOLE" finds row 2
  // likewise. "ecole" has no accent and matches neither.
  const struct {
    const char* key;
    int n;  // 0: no row
  } cases[] = {{"ÉCOLE", 1}, {"éCOLE", 2}, {"zug", 3}, {"ecole", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(words->FindKey({c.key}), c.n != 0) << c.key;
    if (c.n) {
      EXPECT_EQ(words->FieldByName("N").AsInteger(), c.n) << c.key;
    }
    // Asks the server the same question, so memory and server have to agree on each key.
    EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM WORDS WHERE Word = ?", {c.key}).AsInteger(), c.n ? 1 : 0) << c.key;
  }
}

// The view fails by asking for abs() of the smallest 64-bit integer, whose positive value does not
// fit into 64 bits. SQLite reports an integer overflow when it reaches that row, and the rows
// before it arrive normally.
TEST_F(DataFixture, AFetchCutShortFailsTheOpenWithItsReason) {
  // The server fails at the 600th row, after the probe and 599 rows.
  Admin("CREATE VIEW BROKEN AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
        " SELECT i AS Id, CASE WHEN i = 600 THEN abs(-9223372036854775807 - 1) ELSE i END AS Value FROM n");
  // With the memory policy the open reads the whole view and so runs into the failing row.
  Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Policy) VALUES ('BROKEN', 'toco_memory')");
  ReloadCatalog();
  EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  // The open gives no table at all rather than one holding the rows that arrived before the error.
  EXPECT_EQ(Open("ZUZEZOV", "BROKEN"), nullptr);
  EXPECT_NE(LogText().find("integer overflow"), std::string::npos) << LogText();

  // On demand, the statement stays unloaded, so the next request asks again.
  Admin("UPDATE DB_TABLES SET TAB_Policy = 'toco_query_on_demand' WHERE TAB_Tabella = 'BROKEN'");
  ReloadCatalog();
  // On demand the open stops long before row 600 and succeeds; the failure moves to the explicit
  // load.
  TR8Table* broken = Open("ZUZEZOV", "BROKEN");
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(broken->LoadRecords("SELECT * FROM BROKEN", {}, {}, false, false));
  EXPECT_FALSE(broken->IsQueryLoaded("SELECT * FROM BROKEN"));
}

TEST_F(DataFixture, RecordsAFetchCutByItsTimeLimitAsPartial) {
  Admin("CREATE TABLE BIG (Id INTEGER PRIMARY KEY, Name VARCHAR(20))");
  Admin("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
        " INSERT INTO BIG SELECT i, 'row ' || i FROM n");
  EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  TR8Table* big = Open("ZUZEZOV", "BIG");
  ASSERT_NE(big, nullptr);
  // The limit is far too short for 20000 rows, so the fetch stops part of the way.
  big->SetMaxQueryDelay(1);
  const std::string all = "SELECT * FROM BIG where (Id >= 1)";
  int rows = 0;
  // A fetch cut by time still returns true and keeps its rows. What tells it from a complete one
  // is the status text and the missing loaded mark.
  EXPECT_TRUE(big->LoadStatementOnce(all, {}, 0, rows, {}));
  EXPECT_LT(big->RecordCount(), 20000);
  EXPECT_EQ(statusTexts, std::vector<std::string>{"Query timer elapsed"});
  EXPECT_FALSE(big->IsStatementLoaded(all, 0));
  // Under this policy the fetch runs to its end although the limit is still 1, and no second
  // status text appears.
  big->SetTabPolicy(TOpenPolicy::toco_query_on_demand_no_elapsed);
  EXPECT_TRUE(big->LoadStatementOnce(all, {}, 0, rows, {}));  // a partial statement goes to the server again
  EXPECT_EQ(Count(all), 2);
  // Exactly 20000: rows kept from the cut fetch were matched by key, not added twice.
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
  // The server assigns the identity 6, which lies outside the range 2 to 4, so the loaded row must
  // stay hidden.
  Admin("INSERT INTO PARTS (Code, Sub, Price) VALUES ('F', 9, 9.0)");
  EXPECT_TRUE(parts->LoadRecords("SELECT * FROM PARTS where (Id = 6)", {}, {}, false, false));
  EXPECT_TRUE(parts->RangeActive());
  EXPECT_TRUE(parts->Filtered());
  EXPECT_EQ(parts->FieldByName("Id").AsInteger(), 4);
  EXPECT_EQ(Column(*parts, "Id"), "3 4 ");
  // RecordCount follows the range and filter, so both are lifted to see the five old rows and the
  // new one.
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
  // The handler must be back in place after the load, or later edits would go unnoticed.
  EXPECT_TRUE(static_cast<bool>(parts->events.afterPost));
}

// A load into an empty table builds its rows straight from the server's as
// a merge copies them: a value its field cannot hold is left empty without
// losing the row, and a read-only field still takes the server's value.
TEST_F(DataFixture, ALoadIntoAnEmptyTableKeepsRowsWhoseValuesDoNotFitTheirField) {
  TR8Table parts(layer);
  parts.SetTableName("PARTS");
  parts.AddFieldDef({"Id", TFieldType::Integer});
  // The server's codes are letters, so none of them fits this Integer field.
  parts.AddFieldDef({"Code", TFieldType::Integer});
  parts.AddFieldDef({"Long Name", TFieldType::String, 50});
  ASSERT_TRUE(Cmdb_ReopenTable(parts)) << LogText();
  EXPECT_EQ(parts.RecordCount(), 5);
  // Column puts a space after each value, so five empty codes read as five spaces.
  EXPECT_EQ(Column(parts, "Id") + "/" + Column(parts, "Code"), "1 2 3 4 5 /     ");
  parts.FieldByName("Long Name").readOnly = true;
  ASSERT_TRUE(Cmdb_RunTableSQL(parts, "SELECT * FROM PARTS where (Sub = 1)"));
  EXPECT_EQ(Column(parts, "Long Name"), "Part 1 Part 3 Part 5 ");
  EXPECT_TRUE(parts.FieldByName("Long Name").readOnly);
}

TEST_F(DataFixture, ReplacesTheContentByAStatement) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  const std::string odd = "SELECT * FROM PARTS where (Sub = 1)";
  EXPECT_TRUE(Cmdb_RunTableSQL(*parts, odd));
  EXPECT_EQ(Column(*parts, "Code"), "A C E ");
  // Replacing the rows also forgets the statement of the open. Were it still listed, the table
  // would pass for complete while holding three of five rows.
  EXPECT_EQ(parts->LoadedStatements(), std::vector<std::string>{odd});
}

TEST_F(DataFixture, ALostConnectionFailsTheLoadAndKeepsTheRows) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  net->Disconnect();
  EXPECT_FALSE(Cmdb_RunTableSQL(*parts, "SELECT * FROM PARTS where (Sub = 1)"));
  // A successful run would have replaced the content; a failed one leaves the five rows as they
  // were.
  EXPECT_EQ(parts->RecordCount(), 5);
  EXPECT_FALSE(parts->LoadRecords("SELECT * FROM PARTS where (Sub = 0)", {}, {}, false, false));
  // The failed statement is not marked as loaded, so it can be asked again later.
  EXPECT_FALSE(parts->IsQueryLoaded("SELECT * FROM PARTS where (Sub = 0)"));
  EXPECT_EQ(Open("ZUZEZOV", "PRICES"), nullptr);
}

TEST_F(DataFixture, ReadsTextsOfEveryCharacterBack) {
  Admin("INSERT INTO NOTES VALUES ('n4', ?)", {"Müller's \"Leuchte\" – 10 €"});
  // Passing true reads the whole table. On demand, memory would hold the first row and Last would
  // not reach n4.
  TR8Table* notes = Open("ZUZEZOV", "NOTES", true);
  ASSERT_NE(notes, nullptr);
  notes->Last();
  EXPECT_EQ(notes->FieldByName("Text").AsString(), "Müller's \"Leuchte\" – 10 €");
}

}  // namespace
}  // namespace zo
