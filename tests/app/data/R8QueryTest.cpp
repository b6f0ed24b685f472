// TR8Query on every engine (instantiated per engine by each test binary).

#include "DataFixture.h"
#include "app/data/R8Query.h"
#include "platform/DatabaseError.h"

namespace zo {
namespace {

// Checks how TR8Query turns lines of SQL into server statements, and which fields and rows come of
// them. Query() makes a query on the fixture's network connection, gives it the text and clears
// `sent`, so the log holds just what the following open causes. Open probes a row-returning
// statement for one row, runs it and keeps the rows in memory, where they can be re-sorted;
// OpenDirect leaves them to be fetched from the server statement. Changes to data are verified
// through the separate Admin calls.
class R8QueryTest : public test::EngineTest {
 protected:
  std::unique_ptr<TR8Query> Query(const std::vector<std::string>& sql) {
    std::unique_ptr<TR8Query> query;
    EXPECT_TRUE(Cmdb_OpenQuery(layer, query, "zuzezov"));
    EXPECT_EQ(query->Connection(), net.get());
    query->SetSQL(sql);
    sent.clear();
    return query;
  }
};

TEST_P(R8QueryTest, ProbesOneRowThenRunsTheStatementInUpperCase) {
  auto query = Query({"select distinct code", "from prices where code <> 'x'"});
  query->Open();
  // The upper case reaches quoted texts too: 'x' is sent as 'X'. A search for a lower-case value
  // therefore compares with its upper-case form.
  EXPECT_EQ(query->SQL(), (std::vector<std::string>{"SELECT DISTINCT CODE", "FROM PRICES WHERE CODE <> 'X'"}));
  // Line breaks become blanks in the probe; the statement itself keeps them.
  EXPECT_TRUE(SentWere({"SELECT DISTINCT CODE  FROM PRICES WHERE CODE <> 'X' LIMIT 1",
                        "SELECT DISTINCT CODE\r\nFROM PRICES WHERE CODE <> 'X'\r\n"}))
      << Sent();
  EXPECT_EQ(query->FieldCount(), 1);
  // DISTINCT promises no order, so the rows are sorted in memory before they are compared.
  query->SetIndexFieldNames("CODE");
  EXPECT_EQ(Column(*query, "code"), "A B ");
}

TEST_P(R8QueryTest, ProbesAStatementThatLimitsItsRowsAsWritten) {
  auto query = Query({"SELECT * FROM PARTS ORDER BY ID LIMIT 2"});
  query->Open();
  // A second LIMIT would make the statement invalid, so none is added. The two blanks at the end
  // stand for the line's carriage return and line feed.
  EXPECT_EQ(sent.front(), "SELECT * FROM PARTS ORDER BY ID LIMIT 2  ");
  EXPECT_EQ(Column(*query, "code"), "A B ");
}

TEST_P(R8QueryTest, RunsAStatementWithoutRowsExactlyOnce) {
  auto update = Query({"update parts set price = 0 where id = 1"});
  update->Open();
  EXPECT_TRUE(update->Active());
  EXPECT_EQ(update->FieldCount(), 0);
  EXPECT_EQ(update->RecordCount(), 0);
  // A probe that had already performed the update must not be followed by a second run, so one
  // statement is all the log may hold.
  EXPECT_EQ(sent.size(), 1u) << Sent();
  EXPECT_DOUBLE_EQ(AdminValue("SELECT Price FROM PARTS WHERE Id = 1").AsFloat(), 0.0);

  auto copy = Query({"insert into notes select code, text from notes"});
  copy->Open();
  EXPECT_EQ(sent.size(), 1u) << Sent();
  // NOTES starts with three rows, and copying it into itself once makes six. A second run would
  // make twelve.
  EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM NOTES").AsInteger(), 6);
}

TEST_P(R8QueryTest, RefusesAStatementThatFailsAsProbeAndAsWritten) {
  for (const char* sql : {"select * from nope", "selec * from parts"}) {
    auto query = Query({sql});
    try {
      query->Open();
      ADD_FAILURE() << sql;
    } catch (const EDatabaseError& error) {
      // An unknown table and a syntax error give the same message, without the server's own text.
      EXPECT_STREQ(error.what(), "Invalid query");
    }
    EXPECT_FALSE(query->Active());
  }
}

TEST_P(R8QueryTest, RunsAStatementThatBeginsWithComments) {
  // The probe joins the lines with blanks, so a -- comment left in it would swallow the rest of
  // the statement. The last case holds comment marks inside quoted texts, which must stay as they
  // are.
  const std::vector<std::vector<std::string>> statements = {
      {"-- the prices of A", "select code, sub from prices where code = 'a' order by sub"},
      {"/* the prices", "   of A */ select code, sub", "from prices -- where code = 'b'", "where code = 'a' order by sub"},
      {"", "  -- first", "--second", "select code, sub from prices where code = 'a' order by sub"},
      {"select code, sub from prices where code <> '--x' and code <> '/*' and code = 'a' order by sub"},
  };
  for (const auto& sql : statements) {
    auto query = Query(sql);
    query->Open();
    EXPECT_EQ(query->FieldCount(), 2) << sql.front();
    EXPECT_EQ(Column(*query, "sub"), "1 2 ") << sql.front();
  }
}

TEST_P(R8QueryTest, GivesColumnsOfTheSameNameFieldsOfTheirOwn) {
  auto query = Query({"select p.code, q.code, q.sub from parts p join prices q on q.sub = p.sub",
                      "where p.id = 1 order by q.code"});
  query->Open();
  ASSERT_EQ(query->FieldCount(), 3);
  // PostgreSQL reports unquoted names in lower case, so the comparison ignores case.
  EXPECT_TRUE(EqualsIgnoringCase(query->Fields(0).FieldName(), "CODE"));
  EXPECT_TRUE(EqualsIgnoringCase(query->Fields(1).FieldName(), "CODE_1"));
  // A name shared by two columns leads to the first; the second is reached as CODE_1. Part 1 has
  // Code 'A' and Sub 1 and joins the prices ('A', 1) and ('B', 1), hence "A A " against "A B ".
  EXPECT_EQ(&query->FieldByName("code"), &query->Fields(0));
  EXPECT_EQ(Column(*query, "code"), "A A ");
  EXPECT_EQ(Column(*query, query->Fields(1).FieldName()), "A B ");
  EXPECT_EQ(Column(*query, "sub"), "1 1 ");
}

TEST_P(R8QueryTest, RunsDirectlyOnTheServerStatement) {
  auto query = Query({"select code from notes order by code"});
  query->OpenDirect();
  // The query stays inactive, as no rows are loaded into it; the caller fetches them one by one
  // from OEQueryData().
  EXPECT_FALSE(query->Active());
  ASSERT_NE(query->OEQueryData(), nullptr);
  std::string codes;
  while (query->OEQueryData()->Fetch()) codes += query->OEQueryData()->Value(0).AsString() + " ";
  EXPECT_EQ(codes, "n1 n2 n3 ");
  EXPECT_EQ(query->SQL(), std::vector<std::string>{"SELECT CODE FROM NOTES ORDER BY CODE"});
}

// PostgreSQL's time stamps with a zone keep their offsets (the two passes of
// an hour repeated stay apart) and dates and time stamps their 'infinity'.
TEST_P(R8QueryTest, KeepsTheOffsetsAndTheEndlessDatesOfTimeStamps) {
  if (GetParam() != test::TEngine::PostgreSQL) GTEST_SKIP() << "SQLite keeps no zone";
  Admin("CREATE TABLE STAMPS (K TIMESTAMPTZ, D DATE, T TIMESTAMP, Name VARCHAR(20))");
  // Both October stamps show 02:30 on the clock, but +02 is 00:30 UTC and +01 is 01:30 UTC.
  // Dropping the offset would make them equal.
  Admin("INSERT INTO STAMPS VALUES ('2026-10-25 02:30:00+02', 'infinity', '-infinity', 'summer'),"
        " ('2026-10-25 02:30:00+01', '2024-03-05', '2024-03-05 10:16:00.000001', 'winter'),"
        " ('-infinity', NULL, 'infinity', 'past')");
  auto query = Query({"select name, k, d, t from stamps", "order by name;"});
  query->Open();
  EXPECT_EQ(Column(*query, "name"), "past summer winter ");
  const struct {
    const char* name;
    TDateTime k;
    const char* d;
    const char* t;
  } rows[] = {{"past", kEndlessPast, "", "infinity"},
              {"summer", *ParseZonedDateTime("2026-10-25 02:30:00+02"), "infinity", "-infinity"},
              {"winter", *ParseZonedDateTime("2026-10-25 02:30:00+01"), "2024-03-05 00:00:00",
               "2024-03-05 10:16:00.000001"}};
  query->First();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_FALSE(query->Eof());
    EXPECT_EQ(query->FieldByName("name").AsString(), row.name);
    EXPECT_EQ(query->FieldByName("k").AsDateTime(), row.k);
    // A null date reads as an empty text, and a plain date gains a time of midnight.
    EXPECT_EQ(query->FieldByName("d").AsString(), row.d);
    EXPECT_EQ(query->FieldByName("t").AsString(), row.t);
    query->Next();
  }
  query->SetIndexFieldNames("K");
  // Sorted by K the endless past comes first, then summer an hour before winter.
  EXPECT_EQ(Column(*query, "name"), "past summer winter ");
}

INSTANTIATE_TEST_SUITE_P(Engines, R8QueryTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
