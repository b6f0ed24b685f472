/*
 * Pins the exact SQL text that TSqlDialect writes for SQLite, PostgreSQL, SQL Server and Access,
 * along with how it sorts out engine names, lock errors and tagged SQLite values. No database is
 * opened: a dialect is built from an engine and a quote string, and its answers are compared with
 * fixed strings, so a changed space or letter case fails a test. Tests with many cases keep them
 * in a local table that one loop runs through. The parts lean on each other as they do in use: a
 * term from OrderTerm is handed to Select, and Compare writes its value as a literal.
 */
#include "platform/SqlDialect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zo {
namespace {

// The limit changes its place as well as its word: a limit of 2 becomes LIMIT 2 after the
// condition for SQLite and PostgreSQL, but TOP 2 directly after SELECT for SQL Server and Access.
// It therefore cannot simply be appended to a finished statement.
TEST(SqlDialect, LimitsRowsTheWayEachEngineDoes) {
  const struct {
    TSqlEngine engine;
    const char* expected;
  } cases[] = {{TSqlEngine::SQLite, "SELECT * FROM T1 where (A = 1) LIMIT 2"},
               {TSqlEngine::PostgreSQL, "SELECT * FROM T1 where (A = 1) LIMIT 2"},
               {TSqlEngine::SqlServer, "SELECT TOP 2 * FROM T1 where (A = 1)"},
               {TSqlEngine::Access, "SELECT TOP 2 * FROM T1 where (A = 1)"}};
  for (const auto& c : cases) EXPECT_EQ(TSqlDialect(c.engine, "\"").Select("T1", "(A = 1)", 2), c.expected);
  // With no condition and no limit both clauses drop out whole; a bare where would be a syntax
  // error.
  EXPECT_EQ(TSqlDialect(TSqlEngine::SQLite, "\"").Select("T1"), "SELECT * FROM T1");
}

// Memory orders Null first, and dates by the value SQLite's texts stand for;
// the order goes before the row limit.
TEST(SqlDialect, OrdersRowsAsMemoryDoes) {
  const struct {
    TSqlEngine engine;
    // The type matters for SQLite, where a DateTime column is wrapped in strftime while an Integer
    // column is sorted as it is.
    TFieldType type;
    // PostgreSQL ranks Null above every value by default, so ascending order needs NULLS FIRST and
    // descending order NULLS LAST to keep Null lowest. SQLite and SQL Server already rank it
    // lowest and get no such clause.
    bool descending;
    const char* expected;
  } cases[] = {
      {TSqlEngine::SQLite, TFieldType::Integer, false, "SELECT * FROM T1 where (A > 1) ORDER BY A LIMIT 1"},
      {TSqlEngine::SQLite, TFieldType::DateTime, true,
       "SELECT * FROM T1 where (A > 1) ORDER BY strftime('%Y-%m-%d %H:%M:%f', A) DESC LIMIT 1"},
      {TSqlEngine::PostgreSQL, TFieldType::Integer, false,
       "SELECT * FROM T1 where (A > 1) ORDER BY A NULLS FIRST LIMIT 1"},
      {TSqlEngine::PostgreSQL, TFieldType::DateTime, true,
       "SELECT * FROM T1 where (A > 1) ORDER BY A DESC NULLS LAST LIMIT 1"},
      {TSqlEngine::SqlServer, TFieldType::String, false, "SELECT TOP 1 * FROM T1 where (A > 1) ORDER BY A"},
  };
  for (const auto& c : cases) {
    const TSqlDialect dialect(c.engine, "\"");
    // The term has to come from the same dialect as the statement, because its form depends on the
    // engine.
    EXPECT_EQ(dialect.Select("T1", "(A > 1)", 1, dialect.OrderTerm("A", c.type, c.descending)), c.expected);
  }
  const TSqlDialect sqlite(TSqlEngine::SQLite, "\"");
  EXPECT_EQ(sqlite.Compare("A", ">", TVariant(3), TFieldType::Integer), "A > 3");
  EXPECT_EQ(sqlite.Compare("A", "=", TVariant("it's"), TFieldType::String), "A = 'it''s'");
  // Both sides pass through the same format, so a stored '2024-03-05 09:07:02' counts as that day.
  // With only the literal formatted, the longer stored text would sort after it.
  EXPECT_EQ(sqlite.Compare("A", "<", TVariant(*ParseIsoDateTime("2024-03-05")), TFieldType::Date),
            "strftime('%Y-%m-%d', A) < strftime('%Y-%m-%d', '2024-03-05')");
}

// A space, a quote or a leading digit makes a name need quotes; letters and underscores alone
// leave it bare.
TEST(SqlDialect, QuotesOnlyNamesThatNeedIt) {
  const TSqlDialect sqlite(TSqlEngine::SQLite, "\"");
  EXPECT_EQ(sqlite.Identifier("TAB_Tabella"), "TAB_Tabella");
  EXPECT_EQ(sqlite.Identifier("Long Name"), "\"Long Name\"");
  // The quote inside the name is doubled, otherwise the identifier would end after odd.
  EXPECT_EQ(sqlite.Identifier("odd\"name"), "\"odd\"\"name\"");
  EXPECT_EQ(sqlite.Identifier("1st"), "\"1st\"");
  const TSqlDialect access(TSqlEngine::Access, "`");
  EXPECT_EQ(access.Identifier("Long Name"), "`Long Name`");
  const TSqlDialect server(TSqlEngine::SqlServer, "");
  EXPECT_EQ(server.Identifier("Long Name"), "[Long Name]");
}

TEST(SqlDialect, WritesLiteralsWithTheirQuotesDoubled) {
  const TSqlDialect pg(TSqlEngine::PostgreSQL, "\"");
  EXPECT_EQ(pg.Literal("O'Brien"), "'O''Brien'");
  // The value's own first quote is doubled, so the literal starts with three: the opening one and
  // the pair that stands for one. All that follows stays text up to the last quote.
  EXPECT_EQ(pg.Literal("'; DROP TABLE T1; --"), "'''; DROP TABLE T1; --'");
  EXPECT_EQ(pg.Literal(TVariant()), "NULL");
  EXPECT_EQ(pg.Literal(2.5), "2.5");
  // Every digit a double needs to be read back as itself, and no more.
  EXPECT_EQ(pg.Literal(0.10000000000000002), "0.10000000000000002");
  // The double just below the one above. Written with a fixed 17 digits it would be
  // 0.10000000000000001, so the short form shows that digits are added only when needed.
  EXPECT_EQ(pg.Literal(0.1), "0.1");
  EXPECT_EQ(pg.Literal(-3), "-3");
  EXPECT_EQ(pg.Literal(true), "TRUE");
  EXPECT_EQ(TSqlDialect(TSqlEngine::SQLite, "\"").Literal(true), "1");
  // Access holds True as -1, so a comparison with 1 would miss the rows that are true.
  EXPECT_EQ(TSqlDialect(TSqlEngine::Access, "`").Literal(true), "-1");
  // No fraction of a second here, and none is written; the stamp of the next test keeps its .250.
  const TDateTime stamp = *ParseIsoDateTime("2024-03-05 09:07:02");
  EXPECT_EQ(pg.Literal(stamp), "TIMESTAMP '2024-03-05 09:07:02'");
  EXPECT_EQ(TSqlDialect(TSqlEngine::SQLite, "\"").Literal(stamp), "'2024-03-05 09:07:02'");
  EXPECT_EQ(TSqlDialect(TSqlEngine::Access, "`").Literal(stamp), "#2024-03-05 09:07:02#");
}

// Key values of every kind as each engine reads them back as the column's
// own values: dates and times of day without the part the column lacks,
// binaries as bytes, non-finite doubles by name where the engine has them.
TEST(SqlDialect, WritesKeyLiteralsOfEveryFieldType) {
  // One stamp with a date, a time and milliseconds serves the Date, Time and DateTime cases, so
  // each shows which part its type drops.
  const TDateTime stamp = *ParseIsoDateTime("2024-03-05 09:07:02.250");
  // A zero byte, a high byte and an apostrophe (0x27): each would be lost or would break a quoted
  // text, but as hex digits they give 00AB27.
  const TVariant bytes(TBlob{0x00, 0xAB, '\''});
  const TVariant nan(std::numeric_limits<double>::quiet_NaN());
  // This is the negative infinity; the positive one is spelled out in its own case. SQLite has no
  // name for either, and 9e999 overflows to infinity when it is read.
  const TVariant infinity(-std::numeric_limits<double>::infinity());
  const struct {
    TSqlEngine engine;
    TVariant value;
    TFieldType type;
    const char* literal;
  } cases[] = {
      {TSqlEngine::SQLite, stamp, TFieldType::Date, "'2024-03-05'"},
      {TSqlEngine::SQLite, stamp, TFieldType::Time, "'09:07:02.250'"},
      {TSqlEngine::SQLite, stamp, TFieldType::DateTime, "'2024-03-05 09:07:02.250'"},
      {TSqlEngine::PostgreSQL, stamp, TFieldType::Date, "DATE '2024-03-05'"},
      {TSqlEngine::PostgreSQL, stamp, TFieldType::Time, "TIME '09:07:02.250'"},
      {TSqlEngine::PostgreSQL, stamp, TFieldType::DateTime, "TIMESTAMP '2024-03-05 09:07:02.250'"},
      // An instant read with its UTC offset names that instant.
      {TSqlEngine::PostgreSQL, *ParseZonedDateTime("2026-10-25 02:30:00+02"), TFieldType::DateTime,
       "TIMESTAMPTZ '2026-10-25 02:30:00+02:00'"},
      {TSqlEngine::PostgreSQL, *ParseZonedDateTime("1850-01-01 00:49:56.000001+00:49:56"), TFieldType::DateTime,
       "TIMESTAMPTZ '1850-01-01 00:49:56.000001+00:49:56'"},
      {TSqlEngine::PostgreSQL, *ParseZonedDateTime("2026-10-25 02:30:00-01"), TFieldType::Date, "DATE '2026-10-25'"},
      {TSqlEngine::SqlServer, stamp, TFieldType::Date, "{d '2024-03-05'}"},
      {TSqlEngine::SqlServer, stamp, TFieldType::Time, "{t '09:07:02.250'}"},
      {TSqlEngine::Access, stamp, TFieldType::Date, "#2024-03-05#"},
      {TSqlEngine::SQLite, bytes, TFieldType::Blob, "X'00AB27'"},
      {TSqlEngine::SQLite, TVariant(TBlob{}), TFieldType::Bytes, "X''"},
      {TSqlEngine::PostgreSQL, bytes, TFieldType::Bytes, "'\\x00AB27'::bytea"},
      {TSqlEngine::SqlServer, bytes, TFieldType::Blob, "0x00AB27"},
      {TSqlEngine::PostgreSQL, nan, TFieldType::Float, "'NaN'::float8"},
      {TSqlEngine::PostgreSQL, infinity, TFieldType::Float, "'-Infinity'::float8"},
      {TSqlEngine::PostgreSQL, 0.1 + 0.2, TFieldType::Float, "0.30000000000000004"},
      {TSqlEngine::SQLite, infinity, TFieldType::Float, "-9e999"},
      {TSqlEngine::SQLite, std::numeric_limits<double>::infinity(), TFieldType::Float, "9e999"},
      {TSqlEngine::SQLite, nan, TFieldType::Float, "NULL"},
      {TSqlEngine::SQLite, std::nextafter(0.1, 1.0), TFieldType::Float, "0.10000000000000002"},
      // A text in a date field, a number in a text field: the value's own kind.
      {TSqlEngine::SQLite, "2024-03-05", TFieldType::Date, "'2024-03-05'"},
      {TSqlEngine::SQLite, 7, TFieldType::String, "7"},
      {TSqlEngine::SQLite, "it's", TFieldType::Blob, "'it''s'"},
  };
  // The double quote is passed even for Access, since literals are enclosed in apostrophes or #
  // and not in the identifier quote.
  for (const auto& c : cases)
    EXPECT_EQ(TSqlDialect(c.engine, "\"").Literal(c.value, c.type), c.literal) << c.literal;
}

// A statement of its own text reads the columns marked as texts through a
// select of its result; where its columns cannot be named one by one, or
// none is marked, it runs as it stands.
TEST(SqlDialect, ReadsMarkedColumnsOfAStatementAsTexts) {
  const TSqlDialect pg(TSqlEngine::PostgreSQL, "\"");
  const struct {
    const char* statement;
    // Column names in result order, each with true if it is to be read as text. They are quoted
    // even when plain, because PostgreSQL folds unquoted names to lower case and would not find
    // "Name".
    std::vector<std::pair<std::string, bool>> columns;
    // The closing semicolon and line break are cut off, as they would be an error inside the
    // parentheses. Two columns named k would be ambiguous in the outer select, so that statement
    // is left unwrapped.
    const char* read;
  } cases[] = {
      {"SELECT k, name FROM t", {{"k", true}, {"name", false}},
       "SELECT CAST(\"k\" AS TEXT) AS \"k\", \"name\" FROM (SELECT k, name FROM t) AS zo_rows"},
      {"select * from t order by k;\r\n", {{"Name", false}, {"K", true}},
       "SELECT \"Name\", CAST(\"K\" AS TEXT) AS \"K\" FROM (select * from t order by k) AS zo_rows"},
      {"SELECT 1 AS \"a\"\"b\", now()", {{"a\"b", false}, {"now", true}},
       "SELECT \"a\"\"b\", CAST(\"now\" AS TEXT) AS \"now\" FROM (SELECT 1 AS \"a\"\"b\", now()) AS zo_rows"},
      // Run as they stand.
      {"SELECT k, name FROM t", {{"k", false}, {"name", false}}, "SELECT k, name FROM t"},
      {"SELECT a.k, b.k FROM a, b", {{"k", true}, {"k", true}}, "SELECT a.k, b.k FROM a, b"},
      {"SELECT k, ''", {{"k", true}, {"", false}}, "SELECT k, ''"},
      {"SELECT 1", {}, "SELECT 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(pg.ReadingAsTexts(c.statement, c.columns), c.read) << c.statement;
}

// PostgreSQL takes the lock clause at the very end, SQL Server as a hint right after the table
// name, and SQLite, which has no row locks, gets the plain select. NOWAIT makes a held row fail at
// once instead of blocking, and IsLockConflict then tells that failure from others.
TEST(SqlDialect, LocksRowsWhereTheEngineCan) {
  EXPECT_EQ(TSqlDialect(TSqlEngine::PostgreSQL, "\"").SelectForUpdate("T1", "(A = ?)", 2),
            "SELECT * FROM T1 where (A = ?) LIMIT 2 FOR UPDATE NOWAIT");
  EXPECT_EQ(TSqlDialect(TSqlEngine::SqlServer, "\"").SelectForUpdate("T1", "(A = ?)", 2),
            "SELECT TOP 2 * FROM T1 WITH (UPDLOCK, ROWLOCK, NOWAIT) where (A = ?)");
  EXPECT_EQ(TSqlDialect(TSqlEngine::SQLite, "\"").SelectForUpdate("T1", "(A = ?)", 2),
            "SELECT * FROM T1 where (A = ?) LIMIT 2");
  EXPECT_TRUE(TSqlDialect::IsLockConflict("55P03", "could not obtain lock on row"));
  // HY000 is the general error state and says nothing by itself, so the message has to identify
  // the lock.
  EXPECT_TRUE(TSqlDialect::IsLockConflict("HY000", "database is locked (5)"));
  EXPECT_FALSE(TSqlDialect::IsLockConflict("23505", "duplicate key value"));
}

TEST(SqlDialect, LimitsAHandWrittenStatementToItsFirstRow) {
  const TSqlDialect server(TSqlEngine::SqlServer, "\"");
  // SQL Server accepts TOP only after DISTINCT, so it cannot always go straight after SELECT.
  EXPECT_EQ(server.FirstRowOf("SELECT DISTINCT A FROM T"), "SELECT DISTINCT TOP 1 A FROM T");
  EXPECT_EQ(server.FirstRowOf("SELECT A FROM T"), "SELECT TOP 1 A FROM T");
  // A limit the statement already has is kept, since a second TOP would not parse; such a
  // statement may still return up to five rows.
  EXPECT_EQ(server.FirstRowOf("SELECT TOP 5 A FROM T"), "SELECT TOP 5 A FROM T");
  const TSqlDialect sqlite(TSqlEngine::SQLite, "\"");
  EXPECT_EQ(sqlite.FirstRowOf("SELECT A FROM T  "), "SELECT A FROM T LIMIT 1");
  EXPECT_EQ(sqlite.FirstRowOf("SELECT A FROM T LIMIT 5"), "SELECT A FROM T LIMIT 5");
}

TEST(SqlDialect, KnowsEnginesAndIdentityColumns) {
  EXPECT_EQ(TSqlDialect::EngineOfDbms("SQLite"), TSqlEngine::SQLite);
  EXPECT_EQ(TSqlDialect::EngineOfDbms("PostgreSQL"), TSqlEngine::PostgreSQL);
  EXPECT_EQ(TSqlDialect::EngineOfDbms("Microsoft SQL Server"), TSqlEngine::SqlServer);
  EXPECT_EQ(TSqlDialect::EngineOfDbms("ACCESS"), TSqlEngine::Access);
  EXPECT_TRUE(TSqlDialect::IsIdentityTypeName("counter"));
  EXPECT_TRUE(TSqlDialect::IsIdentityTypeName("int identity"));
  EXPECT_TRUE(TSqlDialect::IsIdentityTypeName("serial"));
  // The plain integer type that a serial column is built on; taking it for an identity would catch
  // ordinary integer columns too.
  EXPECT_FALSE(TSqlDialect::IsIdentityTypeName("int4"));
}

// A SQLite value read with its kind comes back as the value stored.
TEST(SqlDialect, ReadsValuesTaggedWithTheirKind) {
  const struct {
    // The first letter names the kind: i for integer, r for float, t for text, b for hex bytes.
    // Only that letter is removed, so tr1 gives the text r1, t01 keeps its zero, and b31FF gives
    // the bytes '1' and 0xFF. Null carries no tag and stays Null.
    TVariant read;
    TVariant value;
  } cases[] = {
      {"i12", TVariant(12)},           {"i-9223372036854775808", TVariant(std::numeric_limits<std::int64_t>::min())},
      {"r1.00000000000000005551e-01", TVariant(0.1)}, {"rInf", TVariant(std::numeric_limits<double>::infinity())},
      {"t01", TVariant("01")},         {"t", TVariant("")},
      {"tr1", TVariant("r1")},         {"b31FF", TVariant(TBlob{'1', 0xFF})},
      {"b", TVariant(TBlob{})},        {TVariant(), TVariant()},
  };
  for (const auto& c : cases) EXPECT_EQ(TSqlDialect::KindTaggedValue(c.read), c.value) << c.read.AsString();
}

}  // namespace
}  // namespace zo
