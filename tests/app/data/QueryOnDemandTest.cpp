// Queries on demand on every engine (instantiated per engine by each test binary).

#include "DataFixture.h"
#include "platform/DatabaseError.h"

namespace zo {
namespace {

// Checks the exact SELECT statements that table searches, ranges, filters and master links send,
// along with the rows then found in memory. Each test opens a table, clears `sent`, the statement
// log it shares with the fixture, performs its searches and compares the log through SentWere. The
// log accumulates until cleared, so a repeated search that adds nothing shows that the first
// answer was kept. Clear it after the open and before the step under test, or the statements of
// the open are counted too. Expected texts branch on GetParam() where the engines differ.
class QueryOnDemandTest : public test::EngineTest {
 protected:
  // PRICES is opened on demand with its catalogue key CODE;SUB.
  TR8Table* Prices() {
    TR8Table* prices = Open("ZUZEZOV", "PRICES");
    EXPECT_NE(prices, nullptr);
    sent.clear();
    return prices;
  }
};

TEST_P(QueryOnDemandTest, FetchesAMissingKeyOnceAndRemembersAMiss) {
  TR8Table* prices = Prices();
  // Opening leaves a single row in memory although PRICES has more, so the searches below have to
  // go to the server.
  ASSERT_EQ(prices->RecordCount(), 1);
  EXPECT_TRUE(prices->FindKey({"B", 1}));
  EXPECT_DOUBLE_EQ(prices->FieldByName("Price").AsFloat(), 3.0);
  EXPECT_TRUE(prices->FindKey({"B", 1}));  // in memory now
  EXPECT_FALSE(prices->FindKey({"Z", 9}));
  EXPECT_FALSE(prices->FindKey({"Z", 9}));
  // Four searches make two statements. The second ('B', 1) is answered by the row fetched before,
  // and the second ('Z', 9) by the remembered miss, for which no row exists in memory.
  EXPECT_TRUE(SentWere((std::vector<std::string>{"SELECT * FROM PRICES where (Code = 'B') AND (Sub = 1)",
                                            "SELECT * FROM PRICES where (Code = 'Z') AND (Sub = 9)"}))) << Sent();
}

// A nearest search on a key the server lacks fetches its next row in index
// order, or its last row past the last key, each statement once.
TEST_P(QueryOnDemandTest, ANearestSearchFetchesTheServersNextRowOnce) {
  const bool postgres = GetParam() == test::TEngine::PostgreSQL;
  // PostgreSQL sorts nulls last when ascending and first when descending, while SQLite takes them
  // as the smallest values. The added clauses give both engines the same index order.
  const std::string first = postgres ? " NULLS FIRST" : "", last = postgres ? " NULLS LAST" : "";
  TR8Table* prices = Prices();
  ASSERT_TRUE(prices->FindNearest({"A", 3}));
  EXPECT_DOUBLE_EQ(prices->FieldByName("Price").AsFloat(), 3.0);
  ASSERT_TRUE(prices->FindNearest({"A", 3}));
  // The first statement brings the rows of 'A', whose highest Sub is 2, so none reaches ('A', 3).
  // The second then asks for the next key on the server and gets ('B', 1), priced 3.0. The
  // repeated search adds nothing to the log.
  EXPECT_TRUE(SentWere({"SELECT * FROM PRICES where (Code >= 'A') AND (Code <= 'Azz')",
                        "SELECT * FROM PRICES where (Code > 'A' OR (Code = 'A' AND (Sub > 3 OR Sub = 3))) ORDER BY Code" +
                            first + ", Sub" + first + " LIMIT 1"}))
      << Sent();
  sent.clear();
  for (const char* key : {"C", "C", "D"}) {
    ASSERT_TRUE(prices->FindNearest({key})) << key;
    EXPECT_DOUBLE_EQ(prices->FieldByName("Price").AsFloat(), 3.0) << key;
  }
  // No row lies at or past 'C', so its first search needs three statements, the last one reading
  // the table's end backwards to reach ('B', 1). The second 'C' sends none. 'D' asks its own two
  // questions, but the statement for the last row is the same text as before and is not sent
  // again.
  EXPECT_TRUE(SentWere({"SELECT * FROM PRICES where (Code >= 'C') AND (Code <= 'Czz')",
                        "SELECT * FROM PRICES where (Code > 'C' OR Code = 'C') ORDER BY Code" + first + ", Sub" + first +
                            " LIMIT 1",
                        "SELECT * FROM PRICES ORDER BY Code DESC" + last + ", Sub DESC" + last + " LIMIT 1",
                        "SELECT * FROM PRICES where (Code >= 'D') AND (Code <= 'Dzz')",
                        "SELECT * FROM PRICES where (Code > 'D' OR Code = 'D') ORDER BY Code" + first + ", Sub" + first +
                            " LIMIT 1"}))
      << Sent();
}

// Each engine's case-insensitive collation of the demo schema: the memory
// table holds two key texts equal exactly where the server's unique index
// does, so a key it does not find is one the server takes as new.
TEST_P(QueryOnDemandTest, MemoryHoldsKeyTextsEqualWhereTheServerDoes) {
  const bool postgres = GetParam() == test::TEngine::PostgreSQL;
  // Level 2 of ICU compares letters and accents but not case. The collation has to be
  // non-deterministic, as PostgreSQL otherwise treats texts of different bytes as unequal.
  if (postgres)
    Admin("CREATE COLLATION IF NOT EXISTS zo_nocase (provider = icu, locale = 'und-u-ks-level2',"
          " deterministic = false)");
  Admin(std::string("CREATE TABLE WORDS (Word VARCHAR(20) COLLATE ") + (postgres ? "zo_nocase" : "NOCASE") +
        " PRIMARY KEY, N INTEGER)");
  Admin("INSERT INTO WORDS VALUES (?, 1), (?, 2), (?, 3), (?, 4)",
        {"\u03A9MEGA", "caf\u00E9", "\u01C5emal", "Zug"});  // ΩMEGA, café (composed), ǅemal
  // WORDS was created just above, so the tables of the connection are read into the catalogues
  // after that and before the open.
  EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  TR8Table* words = Open("ZUZEZOV", "WORDS", true, "Word");
  ASSERT_NE(words, nullptr);
  ASSERT_EQ(words->RecordCount(), 4);
  const struct {
    const char* key;
    int sqlite, postgres;  // the row found (0: none)
  } cases[] = {
      {"\u03C9mega", 0, 1},     // ωmega
      {"\u03A9MEGA", 1, 1},     // ΩMEGA
      {"cafe\u0301", 0, 2},     // café, decomposed
      {"CAF\u00C9", 0, 2},      // CAFÉ
      {"cafe", 0, 0},           // accents count
      {"\u01C6emal", 0, 3},     // ǆemal
      {"\u01C4EMAL", 0, 3},     // ǄEMAL
      {"zUG", 4, 4},
  };
  for (const auto& c : cases) {
    const int n = postgres ? c.postgres : c.sqlite;
    // The server is asked first, which proves the expected number itself before memory is held to
    // it. For CAFÉ, PostgreSQL counts 1 (row 2), but SQLite counts 0 because NOCASE folds ASCII
    // letters only; FindKey must then give true and false respectively.
    EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM WORDS WHERE Word = ?", {c.key}).AsInteger(), n ? 1 : 0) << c.key;
    EXPECT_EQ(words->FindKey({c.key}), n != 0) << c.key;
    if (n) {
      EXPECT_EQ(words->FieldByName("N").AsInteger(), n) << c.key;
    }
  }
  // A row that memory failed to recognise and fetched again would show up here as a fifth record.
  EXPECT_EQ(words->RecordCount(), 4);
}

TEST_P(QueryOnDemandTest, AKeySearchCancelsTheRange) {
  TR8Table* prices = Prices();
  prices->SetRange({"A"}, {"A"});
  ASSERT_TRUE(prices->RangeActive());
  // ('B', 1) lies outside the range from 'A' to 'A', so it can be found only if the search drops
  // the range first.
  EXPECT_TRUE(prices->FindKey({"B", 1}));
  EXPECT_FALSE(prices->RangeActive());
}

TEST_P(QueryOnDemandTest, RangesOnTextKeysReachPastTheirUpperBound) {
  TR8Table* prices = Prices();
  prices->SetRange({"A"}, {"B"});
  // The upper bound is sent with a 'z' appended, so that longer codes beginning with 'B' are
  // fetched as well: 'Bx' is past 'B' but not past 'Bz'.
  EXPECT_TRUE(SentWere(std::vector<std::string>{"SELECT * FROM PRICES where (Code >= 'A') AND (Code <= 'Bz')"})) << Sent();
  EXPECT_EQ(Column(*prices, "Price"), "1 2 3 ");
  prices->CancelRange();
  sent.clear();
  EXPECT_TRUE(prices->FindNearest({"B"}));
  // A nearest search appends two letters, so its statement differs from that of the range and is
  // sent although ('B', 1) is already in memory. No search for a next row follows, since 'B' has a
  // row of its own.
  EXPECT_TRUE(SentWere(std::vector<std::string>{"SELECT * FROM PRICES where (Code >= 'B') AND (Code <= 'Bzz')"})) << Sent();
}

// A range over CODE;SUB bounds the leading fields whose two bounds agree and
// the first that differs, and nothing after it: every row between the two
// keys in index order is fetched (A 2 and B 1 from ('A', 2) to ('B', 1)).
TEST_P(QueryOnDemandTest, ARangeOverTwoFieldsFetchesEveryRowBetweenItsKeys) {
  // The two keys may differ in length, and the missing field leaves its side open: from ('A', 2)
  // to ('A') Sub has a lower bound only. From ('A') to ('A', 1) the statement also admits a null
  // Sub, because nulls sort before every number and so lie inside the range.
  const struct {
    std::vector<TVariant> low, high;
    const char* statement;
    const char* prices;
  } cases[] = {
      {{"A", 2}, {"B", 1}, "SELECT * FROM PRICES where (Code >= 'A') AND (Code <= 'Bz')", "2 3 "},
      {{"A", 2}, {"B"}, "SELECT * FROM PRICES where (Code >= 'A') AND (Code <= 'Bz')", "2 3 "},
      {{"A", 1}, {"A", 2}, "SELECT * FROM PRICES where (Code >= 'A') AND (Code <= 'Az') AND (Sub >= 1) AND (Sub <= 2)",
       "1 2 "},
      {{"A", 2}, {"A"}, "SELECT * FROM PRICES where (Code >= 'A') AND (Code <= 'Az') AND (Sub >= 2)", "2 "},
      {{"A"}, {"A", 1}, "SELECT * FROM PRICES where (Code >= 'A') AND (Code <= 'Az') AND ((Sub <= 1) OR Sub IS NULL)",
       "1 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    TR8Table* prices = Prices();
    prices->SetRange(c.low, c.high);
    EXPECT_TRUE(SentWere(std::vector<std::string>{c.statement})) << Sent();
    // The statement may fetch more than the range shows. From ('A', 2) to ('B', 1) the server also
    // returns ('A', 1), whose Code fits the bounds; the range in memory leaves it out, and the
    // prices read "2 3 ".
    EXPECT_EQ(Column(*prices, "Price"), c.prices);
    tables.clear();
  }
}

TEST_P(QueryOnDemandTest, ServesAKeyFromRowsLoadedForItsLeadingField) {
  TR8Table* prices = Prices();
  Cmdb_SetRangeEqual(*prices, {"A"});
  EXPECT_TRUE(SentWere(std::vector<std::string>{"SELECT * FROM PRICES where (Code = 'A')"})) << Sent();
  EXPECT_EQ(prices->RecordCount(), 2);
  Cmdb_CancelRange(*prices);
  EXPECT_FALSE(prices->FindKey({"A", 3}));
  // All rows with Code 'A' were loaded by the equal range, so the absence of ('A', 3) in memory is
  // already the answer and no second statement is needed.
  EXPECT_EQ(sent.size(), 1u) << Sent();
}

TEST_P(QueryOnDemandTest, WritesKeyValuesSafely) {
  Admin("INSERT INTO PRICES VALUES ('O''Brien', 1, 9.0)");
  Admin("INSERT INTO NOTES VALUES (NULL, 'nobody')");
  TR8Table* prices = Prices();
  EXPECT_TRUE(prices->FindKey({"O'Brien", 1}));
  EXPECT_TRUE(SentWere({"SELECT * FROM PRICES where (Code = 'O''Brien') AND (Sub = 1)"})) << Sent();
  // No number: never sent; SQLite is asked only whether the column holds
  // values of other kinds.
  EXPECT_FALSE(prices->FindKey({"A", "1 OR 1 = 1"}));
  // The log was not cleared, so the statement of the first search still stands in front. SQLite
  // columns can hold values of another type than declared, hence its extra question about Sub.
  std::vector<std::string> expected = {"SELECT * FROM PRICES where (Code = 'O''Brien') AND (Sub = 1)"};
  if (GetParam() == test::TEngine::SQLite)
    expected.push_back(
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM PRICES WHERE typeof(Sub) NOT IN ('null', 'integer'))"
        " THEN '1' ELSE '0' END");
  EXPECT_TRUE(SentWere(expected)) << Sent();

  TR8Table* notes = Open("ZUZEZOV", "NOTES", false, "Code");
  ASSERT_NE(notes, nullptr);
  sent.clear();
  // A null key value has to become IS NULL, because a comparison with = NULL matches no row in
  // SQL.
  EXPECT_TRUE(notes->FindKey({TVariant()}));
  EXPECT_EQ(notes->FieldByName("Text").AsString(), "nobody");
  EXPECT_TRUE(SentWere(std::vector<std::string>{"SELECT * FROM NOTES where (Code IS NULL)"})) << Sent();
}

TEST_P(QueryOnDemandTest, SearchesReachTheServerOnlyUnderOnDemandPolicies) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");  // toco_memory
  ASSERT_NE(parts, nullptr);
  sent.clear();
  EXPECT_FALSE(parts->FindKey({99}));
  parts->SetRange({7}, {9});
  EXPECT_TRUE(sent.empty()) << Sent();

  Admin("UPDATE DB_TABLES SET TAB_Policy = 'toco_memory_local_cached_once' WHERE TAB_Tabella = 'A2_TRAD'");
  // The policy is stored in DB_TABLES, so the catalogue has to be read again before the open for
  // the change to count.
  ReloadCatalog();
  TR8Table* trad = Open("ZUZEZOV", "A2_TRAD");
  ASSERT_NE(trad, nullptr);
  sent.clear();
  EXPECT_FALSE(trad->FindKey({99}));
  EXPECT_TRUE(SentWere(std::vector<std::string>{"SELECT * FROM A2_TRAD where (Id = 99)"})) << Sent();
}

TEST_P(QueryOnDemandTest, AFilterGoesToTheServerOnceAndIsMerged) {
  Admin("UPDATE DB_TABLES SET TAB_Policy = 'toco_memory_down_time' WHERE TAB_Tabella = 'PARTS'");
  ReloadCatalog();
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  ASSERT_NE(parts, nullptr);
  // Inserted after the open, so 'Q' can appear in the table only if the filter fetched it.
  Admin("INSERT INTO PARTS (Code, Sub, Price) VALUES ('Q', 1, 0.5)");
  sent.clear();
  parts->SetFilterText("Sub = 1");
  parts->SetFiltered(true);
  parts->SetFilterText("Sub = 1");
  EXPECT_TRUE(SentWere(std::vector<std::string>{"SELECT * FROM PARTS where Sub = 1"})) << Sent();
  EXPECT_EQ(Column(*parts, "Code"), "A C E Q ");
  EXPECT_THROW(parts->SetFilterText("Sub = = 1"), EDatabaseError);
  // The malformed filter is refused before it reaches the server: the log still holds the one
  // statement.
  EXPECT_EQ(sent.size(), 1u);
}

TEST_P(QueryOnDemandTest, ADetailFetchesTheRowsOfEachMasterOnce) {
  TR8Table* parts = Open("ZUZEZOV", "PARTS");
  TR8Table* prices = Prices();
  ASSERT_TRUE(parts && prices);
  prices->SetMasterFields("Code");
  // Cleared before the source is attached, so that a fetch caused by attaching is counted too.
  sent.clear();
  prices->SetMasterSource(parts);
  parts->First();
  EXPECT_EQ(Column(*prices, "Sub"), "1 2 ");
  parts->Next();
  EXPECT_EQ(Column(*prices, "Sub"), "1 ");
  parts->First();
  EXPECT_EQ(Column(*prices, "Sub"), "1 2 ");
  // The master visits 'A', 'B' and 'A' again, but the return is served from the rows already
  // fetched.
  EXPECT_TRUE(SentWere((std::vector<std::string>{"SELECT * FROM PRICES where (Code = 'A')",
                                            "SELECT * FROM PRICES where (Code = 'B')"}))) << Sent();
}

TEST_P(QueryOnDemandTest, AMasterWithoutKeyValuesBuildsNoStatement) {
  Admin("INSERT INTO NOTES VALUES (NULL, 'nobody')");
  TR8Table* notes = Open("ZUZEZOV", "NOTES", true, "Text");
  TR8Table* prices = Prices();
  ASSERT_TRUE(notes && prices);
  // Places the master on the row whose Code is null, so that the link has no value to search for.
  ASSERT_TRUE(notes->FindKey({"nobody"}));
  prices->SetMasterFields("Code");
  sent.clear();
  prices->SetMasterSource(notes);
  // SQLite is asked only, once, whether the master's column of no index
  // holds values of other kinds.
  std::vector<std::string> expected;
  if (GetParam() == test::TEngine::SQLite)
    expected.push_back(
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM NOTES WHERE typeof(Code) NOT IN ('null', 'text'))"
        " THEN '1' ELSE '0' END");
  EXPECT_TRUE(SentWere(expected)) << Sent();
  sent.clear();
  prices->SetMasterSource(nullptr);
  prices->SetMasterSource(notes);
  // Attaching the same master again repeats not even the question to SQLite, whose answer was
  // kept.
  EXPECT_TRUE(sent.empty()) << Sent();
  EXPECT_THROW(prices->SetMasterFields("A;B;C;D;E;F;G;H;I;J;K;L;M;N;O;P;Q;R;S;T;U;V"), EDatabaseError);
}

TEST_P(QueryOnDemandTest, RefusesServerKeysOfMoreThanElevenFields) {
  // Builds the same names twice, with commas for the CREATE TABLE and semicolons for the key:
  // after two passes "C1 INTEGER, C2 INTEGER" and "C1;C2".
  std::string columns, names;
  for (int i = 1; i <= 12; ++i) {
    columns += (i > 1 ? ", C" : "C") + std::to_string(i) + " INTEGER";
    names += (i > 1 ? ";C" : "C") + std::to_string(i);
  }
  Admin("CREATE TABLE TWELVE (" + columns + ")");
  EXPECT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  TR8Table* twelve = Open("ZUZEZOV", "TWELVE", false, names);
  ASSERT_NE(twelve, nullptr);
  // Only a search whose 12th condition has to be built is refused.
  const std::vector<TVariant> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // The index has 12 fields throughout; what counts is how many values are given. With 1 or 11 the
  // search runs and misses in the empty table, with 12 it throws.
  for (std::ptrdiff_t values : {1, 11, 12}) {
    const std::vector<TVariant> key(all.begin(), all.begin() + values);
    if (values < 12) {
      EXPECT_FALSE(twelve->FindKey(key)) << values;
      continue;
    }
    try {
      twelve->FindKey(key);
      ADD_FAILURE();
    } catch (const EDatabaseError& error) {
      EXPECT_STREQ(error.what(), "TWELVE: A key of more than 11 fields cannot be searched on the server");
    }
    // Cmdb_FindKey turns the refusal into a plain false, so its callers cannot tell it from a
    // missing key.
    EXPECT_FALSE(Cmdb_FindKey(*twelve, key));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, QueryOnDemandTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
