// Links and keys of columns that hold no text and no plain number (dates,
// time stamps, binaries): every path finds the rows the server's "=" finds
// (instantiated per engine by each test binary).

#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

#include "DataFixture.h"
#include "app/data/TableAccess.h"
#include "platform/DatabaseError.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

class ColumnTypeKeyTest : public test::EngineTest {
 protected:
  // The names of the rows shown, each followed by a blank.
  static std::string Names(TMemTable& table) { return Column(table, "Name"); }
  // The names of the rows a key range from `low` to `high` shows, in text order.
  static std::string RangeShown(TR8Table& table, const TVariant& low, const TVariant& high) {
    table.SetRange({low}, {high});
    const std::string shown = SortedNames(Names(table));
    table.CancelRange();
    return shown;
  }
  // The names of the rows the server's BETWEEN finds, in text order; nothing
  // when the server does not compare the bounds with the column.
  std::optional<std::string> ServerBetween(const std::string& table, const TVariant& low, const TVariant& high) {
    try {
      TOdbcStatement statement(*admin);
      statement.Execute("SELECT Name FROM " + table + " WHERE K BETWEEN ? AND ?", {low, high});
      std::string names;
      while (statement.Fetch()) names += statement.Value(0).AsString() + " ";
      return SortedNames(names);
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  // The names of the rows the table shows, in text order, as the detail of
  // a one-row master whose `field` holds the number `value`.
  static std::string NamesLinkedTo(TR8Table& table, const std::string& field, double value) {
    TMemTable master("Master");
    master.AddFieldDef({field, TFieldType::Float});
    master.Open();
    master.Append();
    master.FieldByName(field).SetValue(value);
    master.Post();
    table.SetMasterFields(field);
    table.SetMasterSource(&master);
    const std::string names = SortedNames(Names(table));
    table.SetMasterSource(nullptr);
    return names;
  }
  // Renames the row `key` finds in the table through it, and gives the name
  // the server's row of `serverKey` in `tableName` then has; the name the row
  // had, `name`, is put back there.
  std::string RenamedOnTheServer(TR8Table& table, const std::string& tableName, const TVariant& key,
                                 const TVariant& serverKey, const std::string& name) {
    if (!table.FindKey({key})) return "(not found)";
    table.Edit();
    table.FieldByName("Name").SetValue("edited");
    table.Post();
    const std::string renamed = AdminValue("SELECT Name FROM " + tableName + " WHERE K = ?", {serverKey}).AsString();
    Admin("UPDATE " + tableName + " SET Name = ? WHERE Name = 'edited'", {name});
    return renamed;
  }
  static std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  }
};

// A link column of one type: two masters whose link values differ (written
// as SQL literals of the engine), each with its own detail rows.
struct TLinkColumn {
  const char* type;
  const char* first;
  const char* second;
};

std::vector<TLinkColumn> LinkColumns(test::TEngine engine) {
  if (engine == test::TEngine::SQLite)
    return {{"DATE", "'2024-03-05'", "'2024-03-06'"},
            {"TIMESTAMP", "'2024-03-05 10:16:00'", "'2024-03-05 10:16:01'"},
            {"DATETIME", "'2024-03-05 10:16:00.250'", "'2024-03-05 10:16:00.500'"},
            {"BLOB", "X'0001'", "X'00FF'"}};
  return {{"DATE", "'2024-03-05'", "'2024-03-06'"},
          {"TIMESTAMP", "'2024-03-05 10:16:00'", "'2024-03-05 10:16:01'"},
          {"TIMESTAMP(3)", "'2024-03-05 10:16:00.250'", "'2024-03-05 10:16:00.500'"},
          {"TIMESTAMPTZ", "'2024-03-05 10:16:00+01'", "'2024-03-05 10:16:00+02'"},
          {"TIMESTAMPTZ", "'2026-10-25 02:30:00+02'", "'2026-10-25 02:30:00+01'"},
          {"TIME", "'10:16:00'", "'10:17:00'"},
          {"TIME(6)", "'10:16:00.25'", "'10:16:00.5'"},
          {"BYTEA", "'\\x0001'", "'\\x00ff'"},
          {"DATE", "'infinity'", "'-infinity'"},
          {"TIMESTAMP", "'-infinity'", "'infinity'"},
          {"TIMESTAMPTZ", "'infinity'", "'-infinity'"}};
}

// A detail linked on a date, time-stamp or binary column shows the rows of
// its master's value only, loaded whole or on demand.
TEST_P(ColumnTypeKeyTest, ADetailLinkedOnAnyColumnTypeShowsItsMastersRowsOnly) {
  int round = 0;
  for (const TLinkColumn& link : LinkColumns(GetParam())) {
    for (bool whole : {true, false}) {
      SCOPED_TRACE(std::string(link.type) + (whole ? ", whole" : ", on demand"));
      // Tables of their own each round: a name is never reused with other columns.
      const std::string masterName = "MASTERS" + std::to_string(round), detailName = "DETAILS" + std::to_string(round);
      ++round;
      Admin("CREATE TABLE " + masterName + " (Id INTEGER PRIMARY KEY, Link " + link.type + ")");
      Admin("CREATE TABLE " + detailName + " (Link " + link.type +
            " NOT NULL, N INTEGER NOT NULL, Name VARCHAR(20), PRIMARY KEY (Link, N))");
      Admin("INSERT INTO " + masterName + " VALUES (1, " + link.first + "), (2, " + link.second + ")");
      Admin("INSERT INTO " + detailName + " VALUES (" + link.first + ", 1, 'a1'), (" + link.first + ", 2, 'a2'), (" +
            link.second + ", 1, 'b1')");
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      TR8Table* masters = Open("ZUZEZOV", masterName, true, "Id");
      TR8Table* details = Open("ZUZEZOV", detailName, whole, "Link;N");
      ASSERT_NE(masters, nullptr);
      ASSERT_NE(details, nullptr);
      details->SetMasterFields("Link");
      details->SetMasterSource(masters);
      ASSERT_TRUE(masters->FindKey({1}));
      EXPECT_EQ(Names(*details), "a1 a2 ");
      ASSERT_TRUE(masters->FindKey({2}));
      EXPECT_EQ(Names(*details), "b1 ");
      details->SetMasterSource(nullptr);
      tables.clear();
    }
  }
}

// A double given as the key of an exact decimal column stands for the
// decimal it reads back as, every digit of it.
TEST_P(ColumnTypeKeyTest, ADoubleKeyOfAnExactDecimalColumnKeepsEveryDigit) {
  Admin("CREATE TABLE DECIMALS (Code NUMERIC(30,20) PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO DECIMALS VALUES ('0.3', 'three'), ('0.30000000000000004', 'above'),"
        " ('1234567890.12346', 'short'), ('1234567890.1234567', 'long')");
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  const struct {
    double key;
    const char* found;
  } cases[] = {{0.1 + 0.2, "above"}, {0.3, "three"}, {1234567890.1234567, "long"}, {1234567890.12346, "short"}};
  for (bool whole : {true, false}) {
    TR8Table* decimals = Open("ZUZEZOV", "DECIMALS", whole, "Code");
    ASSERT_NE(decimals, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.found) + (whole ? ", whole" : ", on demand"));
      ASSERT_TRUE(decimals->FindKey({c.key}));
      EXPECT_EQ(decimals->FieldByName("Name").AsString(), c.found);
      EXPECT_EQ(NamesLinkedTo(*decimals, "Code", c.key), std::string(c.found) + " ");
    }
    tables.clear();
  }
}

// PostgreSQL's NaN equals NaN only: a number never finds the NaN row, NaN
// finds it, and it can be edited and deleted.
TEST_P(ColumnTypeKeyTest, ANaNKeyIsFoundByNaNOnlyAndCanBeChanged) {
  if (GetParam() != test::TEngine::PostgreSQL) GTEST_SKIP() << "SQLite holds no NaN";
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "on demand");
    Admin("DROP TABLE IF EXISTS NANS");
    Admin("CREATE TABLE NANS (K DOUBLE PRECISION PRIMARY KEY, Name VARCHAR(20))");
    Admin("INSERT INTO NANS VALUES ('NaN', 'nan'), (1, 'one'), ('Infinity', 'inf')");
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    TR8Table* nans = Open("ZUZEZOV", "NANS", whole, "K");
    ASSERT_NE(nans, nullptr);
    nans->SetFilterText("K = 1");
    nans->SetFiltered(true);
    EXPECT_EQ(Names(*nans), "one ");
    nans->SetFiltered(false);
    EXPECT_FALSE(nans->FindKey({2.0}));
    ASSERT_TRUE(nans->FindKey({1.0}));
    EXPECT_EQ(nans->FieldByName("Name").AsString(), "one");
    ASSERT_TRUE(nans->FindKey({nan}));
    EXPECT_EQ(nans->FieldByName("Name").AsString(), "nan");
    nans->Edit();
    nans->FieldByName("Name").SetValue("edited");
    nans->Post();
    EXPECT_EQ(AdminValue("SELECT Name FROM NANS WHERE K = 'NaN'").AsString(), "edited");
    ASSERT_TRUE(nans->FindKey({nan}));
    nans->Delete();
    EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM NANS").AsInteger(), 2);
    tables.clear();
  }
}

// PostgreSQL's REAL (float4) holds a value to a float's precision, and its
// "=" with a bound double rounds the double to a float first: every double
// of that float finds the row, whether memory holds the table whole or
// fetches on demand, by key, filter, range and link; a double of another
// float finds nothing.
TEST_P(ColumnTypeKeyTest, DoublesBesideAFloat4KeyFindItsRowAsTheServersEqualDoes) {
  if (GetParam() != test::TEngine::PostgreSQL) GTEST_SKIP() << "SQLite's REAL is a double";
  Admin("CREATE TABLE SINGLES (K REAL PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO SINGLES VALUES (0.1, 'tenth'), (0.3, 'three'), (16777216, 'big'), (-2.5, 'minus')");
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  const double tenth = static_cast<double>(0.1f);
  const struct {
    double key;
    const char* finds;
  } cases[] = {
      {0.1, "tenth "},
      {tenth, "tenth "},
      {std::nextafter(tenth, 1.0), "tenth "},
      {std::nextafter(0.1, 0.0), "tenth "},
      {0.1 + 0.2, "three "},
      {16777217.0, "big "},  // a float holds no odd integer beyond 2^24
      {-2.5, "minus "},
      {static_cast<double>(std::nextafter(0.1f, 1.0f)), ""},
      {0.2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FormatShortest(c.key));
    ASSERT_EQ(AdminValue("SELECT string_agg(Name || ' ', '') FROM SINGLES WHERE K = ?", {c.key}).AsString(), c.finds);
    for (bool whole : {true, false}) {
      SCOPED_TRACE(whole ? "whole" : "on demand");
      TR8Table* singles = Open("ZUZEZOV", "SINGLES", whole, "K");
      ASSERT_NE(singles, nullptr);
      EXPECT_EQ(singles->FindKey({c.key}) ? singles->FieldByName("Name").AsString() + " " : std::string(), c.finds);
      EXPECT_EQ(RangeShown(*singles, c.key, c.key), c.finds) << "range";
      tables.clear();
      singles = Open("ZUZEZOV", "SINGLES", whole, "K");
      ASSERT_NE(singles, nullptr);
      const std::string key = FormatShortest(c.key);
      for (const std::string& filter : {"K = " + key, "K >= " + key + " AND K <= " + key}) {
        tables.clear();
        singles = Open("ZUZEZOV", "SINGLES", whole, "K");
        ASSERT_NE(singles, nullptr);
        singles->SetFilterText(filter);
        singles->SetFiltered(true);
        EXPECT_EQ(Names(*singles), c.finds) << filter;
        singles->SetFiltered(false);
      }
      tables.clear();
      singles = Open("ZUZEZOV", "SINGLES", whole, "K");
      ASSERT_NE(singles, nullptr);
      EXPECT_EQ(NamesLinkedTo(*singles, "K", c.key), c.finds) << "detail";
      if (*c.finds) {
        EXPECT_EQ(RenamedOnTheServer(*singles, "SINGLES", c.key, c.key, std::string(c.finds, std::strlen(c.finds) - 1)),
                  "edited");
      }
      tables.clear();
    }
  }
  // Doubles beyond the floats, or too small for one, the server refuses: no row has them.
  Admin("INSERT INTO SINGLES VALUES (0, 'zero')");
  for (double key : {1e300, -1e39, 1e-300, 5e-324}) {
    SCOPED_TRACE(FormatShortest(key));
    EXPECT_THROW(AdminValue("SELECT Name FROM SINGLES WHERE K = ?", {key}), std::exception);
    for (bool whole : {true, false}) {
      TR8Table* singles = Open("ZUZEZOV", "SINGLES", whole, "K");
      ASSERT_NE(singles, nullptr);
      EXPECT_FALSE(singles->FindKey({key})) << (whole ? "whole" : "on demand");
      tables.clear();
    }
  }
}

// A number no integer equals, or a text reading as one, given for an
// integer key meets the rows the server's "=" and BETWEEN meet, not those
// of its rounded value; whole numbers, as reals or texts, find their rows.
TEST_P(ColumnTypeKeyTest, NumbersBetweenIntegersFindTheRowsTheServersEqualFinds) {
  Admin("CREATE TABLE WHOLES (K BIGINT PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO WHOLES VALUES (-1, 'minus'), (1, 'one'), (2, 'two'), (3, 'three'), (4, 'four'), "
        "(9007199254740993, 'huge')");
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  // The rows the server's BETWEEN finds between two numbers, taken as numbers.
  const auto serverBetween = [&](double low, double high) {
    TOdbcStatement statement(*admin);
    statement.Execute("SELECT Name FROM WHOLES WHERE K BETWEEN CAST(? AS NUMERIC) AND CAST(? AS NUMERIC)", {low, high});
    std::string names;
    while (statement.Fetch()) names += statement.Value(0).AsString() + " ";
    return SortedNames(names);
  };
  // Each key with the number the server is asked about (PostgreSQL takes no
  // text for a number) and the rows its "=" finds.
  const struct {
    TVariant key;
    double server;
    const char* finds;
  } cases[] = {
      {1.5, 1.5, ""},          {-0.5, -0.5, ""}, {2.5, 2.5, ""},     {2.0, 2.0, "two "},
      {std::string("1.5"), 1.5, ""},            {std::string("2"), 2.0, "two "},
      {std::string("2.0"), 2.0, "two "},        {1e30, 1e30, ""},   {-1e30, -1e30, ""},
      {std::int64_t{3}, 3.0, "three "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key.AsString());
    ASSERT_EQ(serverBetween(c.server, c.server), c.finds);
    for (bool whole : {true, false}) {
      SCOPED_TRACE(whole ? "whole" : "on demand");
      TR8Table* wholes = Open("ZUZEZOV", "WHOLES", whole, "K");
      ASSERT_NE(wholes, nullptr);
      EXPECT_EQ(wholes->FindKey({c.key}) ? wholes->FieldByName("Name").AsString() + " " : std::string(), c.finds);
      EXPECT_EQ(RangeShown(*wholes, c.key, c.key), c.finds) << "range";
      EXPECT_EQ(NamesLinkedTo(*wholes, "K", c.server), c.finds) << "detail";
      if (*c.finds) {
        EXPECT_EQ(RenamedOnTheServer(*wholes, "WHOLES", c.key, c.server, std::string(c.finds, std::strlen(c.finds) - 1)),
                  "edited");
      }
      tables.clear();
    }
  }
  // Ranges between and beyond the integers, against the server's BETWEEN.
  const struct {
    TVariant low, high;
    double serverLow, serverHigh;
    const char* shows;
  } ranges[] = {
      {1.5, std::int64_t{3}, 1.5, 3, "three two "},
      {2.5, std::int64_t{4}, 2.5, 4, "four three "},
      {-0.5, 1.5, -0.5, 1.5, "one "},
      {std::string("1.5"), std::string("3"), 1.5, 3, "three two "},
      {2.0, 3.0, 2, 3, "three two "},
      {3.5, 1e30, 3.5, 1e30, "four huge "},
      {-1e30, 0.5, -1e30, 0.5, "minus "},
      {1.25, 1.75, 1.25, 1.75, ""},
  };
  for (const auto& r : ranges) {
    SCOPED_TRACE(r.low.AsString() + " to " + r.high.AsString());
    ASSERT_EQ(serverBetween(r.serverLow, r.serverHigh), r.shows);
    for (bool whole : {true, false}) {
      SCOPED_TRACE(whole ? "whole" : "on demand");
      TR8Table* wholes = Open("ZUZEZOV", "WHOLES", whole, "K");
      ASSERT_NE(wholes, nullptr);
      EXPECT_EQ(RangeShown(*wholes, r.low, r.high), r.shows);
      tables.clear();
    }
  }
  // The nearest row at or after a number between two integers is the next integer's.
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "on demand");
    for (const auto& [key, lands] : {std::pair{TVariant(1.5), "two"}, std::pair{TVariant(-0.5), "one"},
                                    std::pair{TVariant(4.5), "huge"}, std::pair{TVariant(std::string("2.5")), "three"}}) {
      TR8Table* wholes = Open("ZUZEZOV", "WHOLES", whole, "K");
      ASSERT_NE(wholes, nullptr);
      EXPECT_TRUE(wholes->FindNearest({key}));
      EXPECT_EQ(wholes->FieldByName("Name").AsString(), lands) << key.AsString();
      tables.clear();
    }
  }
  // Filters compare the column with the number as written.
  const struct {
    const char* filter;
    const char* shows;
  } filters[] = {
      {"K = 1.5", ""},
      {"K > 1.5", "four huge three two "},
      {"K < 1.5", "minus one "},
      {"K >= -0.5 AND K <= 2.0", "one two "},
      {"K = 2.0", "two "},
      {"K = '1.5'", ""},
      {"K < 1e30", "four huge minus one three two "},
  };
  for (const auto& f : filters) {
    for (bool whole : {true, false}) {
      SCOPED_TRACE(std::string(f.filter) + (whole ? " whole" : " on demand"));
      TR8Table* wholes = Open("ZUZEZOV", "WHOLES", whole, "K");
      ASSERT_NE(wholes, nullptr);
      wholes->SetFilterText(f.filter);
      wholes->SetFiltered(true);
      EXPECT_EQ(SortedNames(Names(*wholes)), f.shows);
      tables.clear();
    }
  }
}

// Keys as other programs write them: time stamps of the server's clock
// (SQLite's own text form, PostgreSQL's microseconds) and texts whose bytes
// are no UTF-8. Each row is found, edited and deleted as itself.
TEST_P(ColumnTypeKeyTest, KeysWrittenByOtherProgramsCanBeEditedAndDeleted) {
  const bool sqlite = GetParam() == test::TEngine::SQLite;
  struct TKeyKind {
    const char* name;
    std::string declaration;
    std::vector<std::string> keys;  // SQL literals, one row each
  };
  std::vector<TKeyKind> kinds = {
      {"time stamp", "TIMESTAMP",
       sqlite ? std::vector<std::string>{"CURRENT_TIMESTAMP", "'2024-03-05 10:16:00'", "'2024-03-05 10:16:00.5'"}
              : std::vector<std::string>{"'2024-03-05 10:16:00.000100'", "'2024-03-05 10:16:00.001200'",
                                         "'2024-03-05 10:16:00.9996'", "now()"}},
      {"date", "DATE", {"'2024-03-05'", "'0001-01-01'", "'9999-12-31'"}},
  };
  if (sqlite) kinds.push_back({"Latin-1 text", "VARCHAR(20)", {"X'4361666509'", "X'E9'", "'\u00E9'"}});
  else kinds.push_back({"time stamp with zone", "TIMESTAMPTZ", {"'2024-03-05 10:16:00.123456+01'", "now()"}});
  int round = 0;
  for (const TKeyKind& kind : kinds) {
    for (bool whole : {true, false}) {
      SCOPED_TRACE(std::string(kind.name) + (whole ? ", whole" : ", on demand"));
      const std::string name = "STAMPS" + std::to_string(round++);
      Admin("CREATE TABLE " + name + " (K " + kind.declaration + " PRIMARY KEY, Name VARCHAR(20))");
      for (std::size_t i = 0; i < kind.keys.size(); ++i)
        Admin("INSERT INTO " + name + " VALUES (" + (sqlite && kind.declaration == "VARCHAR(20)" ? "CAST(" + kind.keys[i] + " AS TEXT)" : kind.keys[i]) + ", 'r" + std::to_string(i) + "')");
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      // The keys as memory holds them, by row.
      std::vector<TVariant> keys;
      TR8Table* table = Open("ZUZEZOV", name, true, "K");
      ASSERT_NE(table, nullptr);
      ASSERT_EQ(table->RecordCount(), static_cast<int>(kind.keys.size()));
      for (std::size_t i = 0; i < kind.keys.size(); ++i) {
        table->First();
        while (!table->Eof() && table->FieldByName("Name").AsString() != "r" + std::to_string(i)) table->Next();
        ASSERT_FALSE(table->Eof()) << i;
        keys.push_back(table->FieldByName("K").Value());
      }
      tables.clear();
      table = Open("ZUZEZOV", name, whole, "K");
      ASSERT_NE(table, nullptr);
      for (std::size_t i = 0; i < kind.keys.size(); ++i) {
        const std::string row = "r" + std::to_string(i);
        ASSERT_TRUE(table->FindKey({keys[i]})) << row;
        EXPECT_EQ(table->FieldByName("Name").AsString(), row);
        table->Edit();
        table->FieldByName("Name").SetValue(row + "*");
        table->Post();
        EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM " + name + " WHERE Name = ?", {row + "*"}).AsInteger(), 1) << row;
      }
      table->First();
      table->Delete();
      EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM " + name).AsInteger(), static_cast<int>(kind.keys.size()) - 1);
      tables.clear();
    }
  }
}

// PostgreSQL's time stamps apart by less than a millisecond are rows of
// their own in memory: each is found by its own key, a range holds what the
// server's BETWEEN holds, and an edit or a delete changes that row only.
TEST_P(ColumnTypeKeyTest, TimeStampsApartByLessThanAMillisecondStayApart) {
  if (GetParam() != test::TEngine::PostgreSQL) GTEST_SKIP() << "SQLite's time stamps hold milliseconds";
  Admin("CREATE TABLE CLOSE_STAMPS (K TIMESTAMP PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO CLOSE_STAMPS VALUES ('2024-03-05 10:16:00', 'a'), ('2024-03-05 10:16:00.000100', 'b'),"
        " ('2024-03-05 10:16:00.000200', 'c'), ('2024-03-05 10:16:00.000999', 'd'), ('2024-03-05 10:16:00.001', 'e')");
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  const auto stamp = [](const char* text) { return TVariant(*ParseIsoDateTime(text)); };
  const struct {
    const char* key;
    const char* row;
  } keys[] = {{"2024-03-05 10:16:00", "a"},
              {"2024-03-05 10:16:00.0001", "b"},
              {"2024-03-05 10:16:00.0002", "c"},
              {"2024-03-05 10:16:00.000999", "d"},
              {"2024-03-05 10:16:00.001", "e"}};
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "on demand");
    TR8Table* stamps = Open("ZUZEZOV", "CLOSE_STAMPS", whole, "K");
    ASSERT_NE(stamps, nullptr);
    if (whole) {
      EXPECT_EQ(Names(*stamps), "a b c d e ");
    }
    EXPECT_FALSE(stamps->FindKey({stamp("2024-03-05 10:16:00.0003")}));
    for (const auto& k : keys) {
      SCOPED_TRACE(k.key);
      ASSERT_TRUE(stamps->FindKey({stamp(k.key)}));
      EXPECT_EQ(stamps->FieldByName("Name").AsString(), k.row);
      EXPECT_EQ(stamps->FieldByName("K").AsString(), FormatIsoDateTime(*ParseIsoDateTime(k.key)));
      stamps->Edit();
      stamps->FieldByName("Name").SetValue(std::string(k.row) + "*");
      stamps->Post();
      EXPECT_EQ(AdminValue("SELECT Name FROM CLOSE_STAMPS WHERE K = ?", {stamp(k.key)}).AsString(),
                std::string(k.row) + "*");
      Admin("UPDATE CLOSE_STAMPS SET Name = ? WHERE K = ?", {k.row, stamp(k.key)});
    }
    stamps->SetRange({stamp("2024-03-05 10:16:00.0001")}, {stamp("2024-03-05 10:16:00.000999")});
    EXPECT_EQ(Names(*stamps), "b c d ");
    stamps->CancelRange();
    for (const auto& [filter, rows] : {std::pair{"K = '2024-03-05 10:16:00.0002'", "c "},
                                       std::pair{"K >= '2024-03-05 10:16:00.0001' AND K < '2024-03-05 10:16:00.001'",
                                                 "b c d "}}) {
      SCOPED_TRACE(filter);
      stamps->SetFilterText(filter);
      stamps->SetFiltered(true);
      EXPECT_EQ(Names(*stamps), rows);
      stamps->SetFiltered(false);
    }
    tables.clear();
  }
  TR8Table* stamps = Open("ZUZEZOV", "CLOSE_STAMPS", false, "K");
  ASSERT_NE(stamps, nullptr);
  ASSERT_TRUE(stamps->FindKey({stamp("2024-03-05 10:16:00.0002")}));
  stamps->Delete();
  EXPECT_EQ(AdminValue("SELECT string_agg(Name, ' ' ORDER BY K) FROM CLOSE_STAMPS").AsString(), "a b d e");
}

// PostgreSQL's times of day apart by a fraction of a second are rows of
// their own, to the microsecond: each found by its own key, a range and a
// filter hold what the server's BETWEEN and "=" hold, an edit or a delete
// changes that row only.
TEST_P(ColumnTypeKeyTest, TimesApartByAFractionOfASecondStayApart) {
  if (GetParam() != test::TEngine::PostgreSQL) GTEST_SKIP() << "SQLite keeps the times it is given as texts";
  Admin("CREATE TABLE CLOSE_TIMES (K TIME PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO CLOSE_TIMES VALUES ('10:00:00', 'a'), ('10:00:00.000001', 'b'), ('10:00:00.25', 'c'),"
        " ('10:00:00.5', 'd'), ('23:59:59.999999', 'e')");
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  const auto time = [](const char* text) { return TVariant(*ParseIsoDateTime(text)); };
  const struct {
    const char* key;
    const char* row;
    const char* shown;
  } keys[] = {{"10:00:00", "a", "10:00:00"},
              {"10:00:00.000001", "b", "10:00:00.000001"},
              {"10:00:00.25", "c", "10:00:00.250"},
              {"10:00:00.5", "d", "10:00:00.500"},
              {"23:59:59.999999", "e", "23:59:59.999999"}};
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "on demand");
    TR8Table* times = Open("ZUZEZOV", "CLOSE_TIMES", whole, "K");
    ASSERT_NE(times, nullptr);
    if (whole) {
      EXPECT_EQ(Names(*times), "a b c d e ");
    }
    EXPECT_FALSE(times->FindKey({time("10:00:00.3")}));
    for (const auto& k : keys) {
      SCOPED_TRACE(k.key);
      ASSERT_TRUE(times->FindKey({time(k.key)}));
      EXPECT_EQ(times->FieldByName("Name").AsString(), k.row);
      EXPECT_EQ(FormatIsoDateTime(times->FieldByName("K").AsDateTime()).substr(11), k.shown);
      times->Edit();
      times->FieldByName("Name").SetValue(std::string(k.row) + "*");
      times->Post();
      EXPECT_EQ(AdminValue("SELECT string_agg(Name, ' ' ORDER BY K) FROM CLOSE_TIMES WHERE Name LIKE '%*'").AsString(),
                std::string(k.row) + "*");
      Admin("UPDATE CLOSE_TIMES SET Name = ? WHERE Name = ?", {k.row, std::string(k.row) + "*"});
    }
    EXPECT_EQ(RangeShown(*times, time("10:00:00.000001"), time("10:00:00.25")), "b c ");
    EXPECT_EQ(RangeShown(*times, time("10:00:00.25"), time("10:00:00.25")), "c ");
    for (const auto& [filter, rows] : {std::pair{"K = '10:00:00.5'", "d "},
                                       std::pair{"K > '10:00:00' AND K < '10:00:00.5'", "b c "}}) {
      SCOPED_TRACE(filter);
      times->SetFilterText(filter);
      times->SetFiltered(true);
      EXPECT_EQ(SortedNames(Names(*times)), rows);
      times->SetFiltered(false);
    }
    tables.clear();
  }
  TR8Table* times = Open("ZUZEZOV", "CLOSE_TIMES", false, "K");
  ASSERT_NE(times, nullptr);
  ASSERT_TRUE(times->FindKey({time("10:00:00.25")}));
  times->Delete();
  EXPECT_EQ(AdminValue("SELECT string_agg(Name, ' ' ORDER BY K) FROM CLOSE_TIMES").AsString(), "a b d e");
}

// Time stamps with a zone across the end of summer time (the sessions' zone
// is Europe/Rome, whose 02:00-03:00 comes twice): the rows an hour apart
// whose local times read alike are rows of their own, in the server's order
// of instants, each found by its own value, changed and deleted alone. A
// local time given without its offset stands for the later pass, as the
// server reads it.
TEST_P(ColumnTypeKeyTest, TimeStampsWithAZoneAnHourApartAcrossTheChangeStayApart) {
  if (GetParam() != test::TEngine::PostgreSQL) GTEST_SKIP() << "SQLite keeps no zone";
  Admin("CREATE TABLE ZONED (K TIMESTAMPTZ PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO ZONED VALUES ('2026-10-25 02:30:00+02', 'summer'), ('2026-10-25 02:30:00+01', 'winter'),"
        " ('2026-10-25 02:45:00+02', 'early'), ('2026-10-25 02:15:00+01', 'late'),"
        " ('2026-10-25 02:30:00.000001+02', 'next')");
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  const auto zoned = [](const char* text) { return TVariant(*ParseZonedDateTime(text)); };
  const auto local = [](const char* text) { return TVariant(*ParseIsoDateTime(text)); };
  const auto names = [this] { return AdminValue("SELECT string_agg(Name, ' ' ORDER BY K) FROM ZONED").AsString(); };
  const std::string before = "summer next early late winter";
  const struct {
    const char* key;
    const char* row;
  } rows[] = {{"2026-10-25 02:30:00+02", "summer"},
              {"2026-10-25 02:30:00.000001+02", "next"},
              {"2026-10-25 02:45:00+02", "early"},
              {"2026-10-25 02:15:00+01", "late"},
              {"2026-10-25 02:30:00+01", "winter"}};
  // Ranges and filters by local times without offset, and by instants.
  const struct {
    TVariant low, high;
    const char* shown;
  } ranges[] = {{local("2026-10-25 02:30:00"), local("2026-10-25 02:45:00"), "winter "},
                {local("2026-10-25 02:00:00"), local("2026-10-25 02:30:00"), "late winter "},
                {zoned("2026-10-25 02:30:00+02"), zoned("2026-10-25 02:30:00+01"), "early late next summer winter "},
                {zoned("2026-10-25 02:30:00.000001+02"), zoned("2026-10-25 02:15:00+01"), "early late next "}};
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "on demand");
    TR8Table* table = Open("ZUZEZOV", "ZONED", whole, "K");
    ASSERT_NE(table, nullptr);
    if (whole) {
      EXPECT_EQ(Names(*table), "summer next early late winter ");
    }
    ASSERT_TRUE(table->FindKey({local("2026-10-25 02:30:00")}));
    EXPECT_EQ(table->FieldByName("Name").AsString(), "winter");
    // The later pass of 02:45 holds no row.
    EXPECT_FALSE(table->FindKey({local("2026-10-25 02:45:00")}));
    for (const auto& r : rows) {
      SCOPED_TRACE(r.key);
      ASSERT_TRUE(table->FindKey({zoned(r.key)}));
      EXPECT_EQ(table->FieldByName("Name").AsString(), r.row);
      // Shown as the local time it is.
      EXPECT_EQ(table->FieldByName("K").AsString(), std::string(r.key).substr(0, std::string(r.key).size() - 3));
      // The key retyped as it shows keeps its instant: nothing is written.
      table->Edit();
      table->FieldByName("K").SetAsString(table->FieldByName("K").AsString());
      table->Post();
      EXPECT_EQ(names(), before);
      EXPECT_EQ(AdminValue("SELECT Name FROM ZONED WHERE K = ?", {zoned(r.key)}).AsString(), r.row);
      table->Edit();
      table->FieldByName("Name").SetValue(std::string(r.row) + "*");
      table->Post();
      EXPECT_EQ(AdminValue("SELECT string_agg(Name, ' ') FROM ZONED WHERE Name LIKE '%*'").AsString(),
                std::string(r.row) + "*");
      Admin("UPDATE ZONED SET Name = ? WHERE Name = ?", {r.row, std::string(r.row) + "*"});
    }
    // Another local time takes the server's reading of it: 02:40 the later pass.
    tables.clear();
    table = Open("ZUZEZOV", "ZONED", whole, "K");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->FindKey({zoned("2026-10-25 02:30:00+02")}));
    table->Edit();
    table->FieldByName("K").SetAsString("2026-10-25 02:40:00");
    table->Post();
    EXPECT_EQ(AdminValue("SELECT Name FROM ZONED WHERE K = '2026-10-25 02:40:00+01'").AsString(), "summer");
    Admin("UPDATE ZONED SET K = '2026-10-25 02:30:00+02' WHERE Name = 'summer'");
    tables.clear();
    table = Open("ZUZEZOV", "ZONED", whole, "K");
    ASSERT_NE(table, nullptr);
    for (const auto& range : ranges) {
      SCOPED_TRACE(range.low.AsString() + " to " + range.high.AsString());
      EXPECT_EQ(RangeShown(*table, range.low, range.high), range.shown);
      EXPECT_EQ(ServerBetween("ZONED", range.low, range.high), range.shown);
    }
    table->SetFilterText("K = '2026-10-25 02:30:00'");
    table->SetFiltered(true);
    EXPECT_EQ(Names(*table), "winter ");
    table->SetFiltered(false);
    EXPECT_EQ(names(), before);
    tables.clear();
  }
  // Rows read by a statement of the program's own text keep their offsets.
  TR8Table* custom = Open("ZUZEZOV", "ZONED", true, "K");
  ASSERT_NE(custom, nullptr);
  for (const char* sql : {"SELECT Name, K FROM ZONED", "SELECT z.* FROM ZONED z WHERE Name <> 'none';",
                          "SELECT K, Name FROM ZONED ORDER BY Name"}) {
    SCOPED_TRACE(sql);
    ASSERT_TRUE(Cmdb_RunTableSQL(*custom, sql));
    EXPECT_EQ(Names(*custom), before + " ");
    ASSERT_TRUE(custom->FindKey({zoned("2026-10-25 02:30:00+02")}));
    EXPECT_EQ(custom->FieldByName("Name").AsString(), "summer");
    ASSERT_TRUE(custom->FindKey({local("2026-10-25 02:30:00")}));
    EXPECT_EQ(custom->FieldByName("Name").AsString(), "winter");
  }
  tables.clear();
  TR8Table* table = Open("ZUZEZOV", "ZONED", false, "K");
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->FindKey({zoned("2026-10-25 02:30:00+02")}));
  table->Delete();
  EXPECT_EQ(names(), "next early late winter");
}

// PostgreSQL's 'infinity' and '-infinity' in dates and time stamps are
// values of their own, after and before every date, neither NULL nor the
// last or first date: found, ranged, filtered, edited and deleted as the
// server's "=" and BETWEEN find them, shown as the server writes them, and
// an edit of another field leaves them on the server.
TEST_P(ColumnTypeKeyTest, EndlessDatesAreValuesOfTheirOwn) {
  if (GetParam() != test::TEngine::PostgreSQL) {
    // SQLite holds none: writing one is refused, a finite date goes through.
    Admin("CREATE TABLE ENDLESS (K DATETIME PRIMARY KEY, Name VARCHAR(20), V DATETIME)");
    Admin("INSERT INTO ENDLESS VALUES ('2024-03-05 10:16:00', 'mid', NULL)");
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    TR8Table* table = Open("ZUZEZOV", "ENDLESS", true, "K");
    ASSERT_NE(table, nullptr);
    const TVariant finite(*ParseIsoDateTime("9999-12-31 23:59:59"));
    for (const TVariant& value : {TVariant(kEndlessFuture), TVariant(kEndlessPast), finite}) {
      SCOPED_TRACE(value.AsString());
      ASSERT_TRUE(table->FindKey({*ParseIsoDateTime("2024-03-05 10:16:00")}));
      table->Edit();
      table->FieldByName("V").SetValue(value);
      if (value == finite) {
        table->Post();
        EXPECT_EQ(AdminValue("SELECT V FROM ENDLESS").AsString(), "9999-12-31 23:59:59");
        continue;
      }
      try {
        table->Post();
        ADD_FAILURE() << "written";
      } catch (const EDatabaseError& error) {
        EXPECT_EQ(std::string(error.what()), "ENDLESS: 'infinity' and '-infinity' are no dates of this database");
        table->Cancel();
      }
      EXPECT_TRUE(AdminValue("SELECT V FROM ENDLESS").IsNull());
    }
    return;
  }
  int round = 0;
  for (const char* type : {"TIMESTAMP", "TIMESTAMPTZ", "DATE"}) {
    const std::string name = "ENDLESS" + std::to_string(round++);
    SCOPED_TRACE(type);
    Admin("CREATE TABLE " + name + " (K " + type + " PRIMARY KEY, Name VARCHAR(20), V " + type + ")");
    Admin("INSERT INTO " + name + " VALUES ('infinity', 'future', 'infinity'), ('-infinity', 'past', '-infinity'),"
          " ('9999-12-31', 'last', NULL), ('0001-01-01', 'first', '0001-01-01'), ('2024-03-05', 'mid', '2024-03-05')");
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    const auto server = [this, &name](const std::string& what) {
      return AdminValue("SELECT string_agg(" + what + ", ' ' ORDER BY K) FROM " + name).AsString();
    };
    const std::string before = server("Name"), keys = server("CAST(K AS TEXT)"), values = server("CAST(V AS TEXT)");
    ASSERT_EQ(before, "past first mid last future");
    const TVariant mid(*ParseIsoDateTime("2024-03-05"));
    const struct {
      TVariant low, high;
    } ranges[] = {{kEndlessPast, mid}, {mid, kEndlessFuture}, {kEndlessPast, kEndlessFuture},
                  {kEndlessFuture, kEndlessFuture}, {kEndlessPast, kEndlessPast}};
    for (bool whole : {true, false}) {
      SCOPED_TRACE(whole ? "whole" : "on demand");
      for (int open = 0; open < 2; ++open) {  // from the server, then from the cache file
        TR8Table* table = Open("ZUZEZOV", name, whole, "K");
        ASSERT_NE(table, nullptr);
        if (whole) {
          EXPECT_EQ(Names(*table), "past first mid last future ");
        }
        for (const auto& [key, row, shown] : {std::tuple{kEndlessFuture, "future", "infinity"},
                                             std::tuple{kEndlessPast, "past", "-infinity"}}) {
          SCOPED_TRACE(row);
          ASSERT_TRUE(table->FindKey({key}));
          EXPECT_EQ(table->FieldByName("Name").AsString(), row);
          EXPECT_EQ(table->FieldByName("K").AsString(), shown);
          // Another field edited, then the key given again as shown.
          table->Edit();
          table->FieldByName("Name").SetValue(std::string(row) + "*");
          table->FieldByName("K").SetAsString(table->FieldByName("K").AsString());
          table->Post();
          EXPECT_EQ(server("CAST(K AS TEXT)"), keys);
          EXPECT_EQ(server("CAST(V AS TEXT)"), values);
          Admin("UPDATE " + name + " SET Name = ? WHERE Name = ?", {row, std::string(row) + "*"});
        }
        EXPECT_FALSE(table->FindKey({TVariant()}));
        for (const auto& range : ranges) {
          SCOPED_TRACE(range.low.AsString() + " to " + range.high.AsString());
          EXPECT_EQ(RangeShown(*table, range.low, range.high), ServerBetween(name, range.low, range.high));
        }
        if (whole) {
          table->SetFilterText("V IS NULL");
          table->SetFiltered(true);
          EXPECT_EQ(Names(*table), "last ");
          table->SetFilterText("K > '9999-12-31'");
          EXPECT_EQ(Names(*table), "future ");
          table->SetFilterText("V IS NOT NULL");
          table->SetIndexFieldNames("V");
          EXPECT_EQ(Names(*table),
                    AdminValue("SELECT string_agg(Name, ' ' ORDER BY V) || ' ' FROM " + name + " WHERE V IS NOT NULL")
                        .AsString());
          table->SetFiltered(false);
        }
        tables.clear();
      }
    }
    EXPECT_EQ(server("Name"), before);
    // Read by a statement of the program's own text, they stay themselves.
    TR8Table* custom = Open("ZUZEZOV", name, true, "K");
    ASSERT_NE(custom, nullptr);
    ASSERT_TRUE(Cmdb_RunTableSQL(*custom, "SELECT Name, V, K FROM " + name + " WHERE Name <> 'none'"));
    EXPECT_EQ(Names(*custom), before + " ");
    ASSERT_TRUE(custom->FindKey({kEndlessFuture}));
    EXPECT_EQ(custom->FieldByName("V").AsString(), "infinity");
    ASSERT_TRUE(custom->FindKey({kEndlessPast}));
    EXPECT_EQ(custom->FieldByName("Name").AsString(), "past");
    tables.clear();
    TR8Table* table = Open("ZUZEZOV", name, false, "K");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->FindKey({kEndlessFuture}));
    table->Delete();
    EXPECT_EQ(server("Name"), "past first mid last");
    tables.clear();
  }
}

// SQLite keys that keep the kind they were given: of a column without type,
// of numeric affinity (texts that read as numbers become numbers), and of a
// typed column given a value its type does not take (SQLite keeps it as it
// is). Each is found by the values the server's "=" finds it by, under the
// server's rules of affinity, and edited as itself; a key of an honest typed
// column keeps its type.
TEST_P(ColumnTypeKeyTest, ValuesOfColumnsTypedByValueKeepTheirKinds) {
  if (GetParam() != test::TEngine::SQLite) GTEST_SKIP() << "PostgreSQL types every column";
  Admin("CREATE TABLE MIXED (K PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO MIXED VALUES (1, 'int'), ('1', 'text'), ('01', 'zero'), (X'31', 'bytes'), (1.5, 'real')");
  Admin("CREATE TABLE NUMBERS (K NUMERIC PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO NUMBERS VALUES (1, 'one'), ('1x', 'text'), (2.5, 'real'), (X'31', 'bytes')");
  // "INT PRIMARY KEY" is no row number: it takes any value, as do the others.
  Admin("CREATE TABLE INTS (K INT PRIMARY KEY, Name VARCHAR(20), Q INTEGER)");
  Admin("INSERT INTO INTS VALUES (1, 'one', 'abc'), ('abc', 'text', X'00'), (X'31', 'bytes', 1.5), (1.5, 'real', 1),"
        " ('', 'empty', NULL), ('2', 'two', 2), (NULL, 'null', 3)");
  Admin("CREATE TABLE REALS (K DOUBLE PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO REALS VALUES (1.5, 'real'), (2, 'two'), ('x', 'text'), (X'00', 'bytes'), ('0.1', 'tenth')");
  Admin("CREATE TABLE TEXTS (K VARCHAR(20) PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO TEXTS VALUES ('1', 'text'), (X'31', 'bytes'), ('a', 'a'), ('', 'empty'), (X'', 'nobytes')");
  // Integers and a real, which the index orders among them.
  Admin("CREATE TABLE WHOLES (K BIGINT PRIMARY KEY, Name VARCHAR(20))");
  Admin("INSERT INTO WHOLES VALUES (1, 'one'), (1.5, 'real'), (2, 'two'), (1e30, 'huge'), ('3', 'three')");
  // No text column: the key's kinds are asked alone.
  Admin("CREATE TABLE BARE (K INT PRIMARY KEY, Q INTEGER)");
  Admin("INSERT INTO BARE VALUES ('1x', 1), (1, 2), (X'31', 3)");
  // Values each typed column takes as its own kind.
  Admin("CREATE TABLE HONEST (K INT PRIMARY KEY, R DOUBLE UNIQUE, T VARCHAR(20) UNIQUE, N BIGINT UNIQUE,"
        " Name VARCHAR(20))");
  Admin("INSERT INTO HONEST VALUES (1, 1.5, 'a', NULL, 'x'), ('2', '2', '', ' 7 ', 'y'), (-3, 1e300, '1', 2.0, 'z')");
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  const TVariant bytes(TBlob{'1'});
  const struct {
    const char* table;
    TVariant key;
    const char* finds;  // the row's name; empty for none
  } cases[] = {
      {"MIXED", 1, "int"},        {"MIXED", "1", "text"},    {"MIXED", "01", "zero"}, {"MIXED", bytes, "bytes"},
      {"MIXED", 1.5, "real"},     {"MIXED", 1.0, "int"},     {"MIXED", "1.5", ""},    {"MIXED", 2, ""},
      {"NUMBERS", 1, "one"},      {"NUMBERS", "1", "one"},   {"NUMBERS", " 1.0 ", "one"}, {"NUMBERS", "1x", "text"},
      {"NUMBERS", "2.5", "real"}, {"NUMBERS", bytes, "bytes"}, {"NUMBERS", "01x", ""},
      {"INTS", 1, "one"},         {"INTS", "1", "one"},      {"INTS", 1.0, "one"},    {"INTS", "abc", "text"},
      {"INTS", "ABC", ""},        {"INTS", bytes, "bytes"},  {"INTS", 1.5, "real"},   {"INTS", "1.5", "real"},
      {"INTS", "", "empty"},      {"INTS", 2, "two"},        {"INTS", "2", "two"},    {"INTS", 3, ""},
      {"REALS", 2, "two"},        {"REALS", "2", "two"},     {"REALS", 2.0, "two"},   {"REALS", 1.5, "real"},
      {"REALS", "x", "text"},     {"REALS", "X", ""},        {"REALS", TBlob{0}, "bytes"}, {"REALS", 0.1, "tenth"},
      {"REALS", bytes, ""},       {"TEXTS", "1", "text"},    {"TEXTS", bytes, "bytes"}, {"TEXTS", "a", "a"},
      {"TEXTS", "", "empty"},     {"TEXTS", TBlob{}, "nobytes"}, {"TEXTS", "A", ""},
      {"WHOLES", 1, "one"},       {"WHOLES", 1.5, "real"},   {"WHOLES", "1.5", "real"}, {"WHOLES", 1.0, "one"},
      {"WHOLES", 2, "two"},       {"WHOLES", 1e30, "huge"},  {"WHOLES", 3, "three"},    {"WHOLES", "3", "three"},
      {"WHOLES", 1.25, ""},
  };
  for (bool whole : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.table) + " key " + c.key.AsString() + (whole ? ", whole" : ", on demand"));
      TR8Table* table = Open("ZUZEZOV", c.table, whole, "K");
      ASSERT_NE(table, nullptr);
      const bool found = table->FindKey({c.key});
      EXPECT_EQ(found ? table->FieldByName("Name").AsString() : std::string(), c.finds);
      table->SetRange({c.key}, {c.key});
      EXPECT_EQ(Names(*table), *c.finds ? std::string(c.finds) + " " : std::string());
      table->CancelRange();
      if (*c.finds && table->FindKey({c.key})) {
        table->Edit();
        table->FieldByName("Name").SetValue("edited");
        table->Post();
        EXPECT_EQ(AdminValue("SELECT Name FROM " + std::string(c.table) + " WHERE K = ?", {c.key}).AsString(), "edited");
        Admin("UPDATE " + std::string(c.table) + " SET Name = ? WHERE Name = 'edited'", {c.finds});
      }
      tables.clear();
    }
  }
  // Edits of the name left the other values as the server holds them.
  EXPECT_EQ(AdminValue("SELECT group_concat(quote(Q), ' ') FROM (SELECT Q FROM INTS ORDER BY Name)").AsString(),
            "1.5 NULL 3 'abc' 1 X'00' 2");
  for (bool whole : {true, false}) {
    TR8Table* honest = Open("ZUZEZOV", "HONEST", whole, "K");
    ASSERT_NE(honest, nullptr);
    for (const char* field : {"K", "R", "T", "N"})
      EXPECT_FALSE(HoldsValuesOfAnyKind(honest->FieldByName(field).DataType())) << field;
    for (const auto& [key, name] : {std::pair{TVariant(2), "y"}, std::pair{TVariant("-3"), "z"}}) {
      ASSERT_TRUE(honest->FindKey({key}));
      EXPECT_EQ(honest->FieldByName("Name").AsString(), name);
    }
    EXPECT_EQ(honest->FieldByName("N").Value(), TVariant(2));
    tables.clear();
  }
  for (bool whole : {true, false}) {
    TR8Table* bare = Open("ZUZEZOV", "BARE", whole, "K");
    ASSERT_NE(bare, nullptr);
    for (const auto& [key, q] : {std::pair{TVariant("1x"), 1}, std::pair{TVariant(1), 2}, std::pair{TVariant("1"), 2},
                                 std::pair{TVariant(bytes), 3}}) {
      ASSERT_TRUE(bare->FindKey({key})) << key.AsString();
      EXPECT_EQ(bare->FieldByName("Q").AsInteger(), q) << key.AsString();
    }
    tables.clear();
  }
  TR8Table* mixed = Open("ZUZEZOV", "MIXED", true, "K");
  TR8Table* numbers = Open("ZUZEZOV", "NUMBERS", true, "K");
  ASSERT_TRUE(mixed && numbers);
  EXPECT_EQ(Names(*mixed), "int real zero text bytes ");
  EXPECT_EQ(Column(*mixed, "K"), "1 1.5 01 1 1 ");
  EXPECT_EQ(Names(*numbers), "one real text bytes ");
  ASSERT_TRUE(numbers->FindKey({"1x"}));
  EXPECT_EQ(numbers->FieldByName("K").Value(), TVariant("1x"));
  // The server's order: NULL, numbers, texts, bytes.
  TR8Table* ints = Open("ZUZEZOV", "INTS", true, "K");
  TR8Table* reals = Open("ZUZEZOV", "REALS", true, "K");
  TR8Table* texts = Open("ZUZEZOV", "TEXTS", true, "K");
  ASSERT_TRUE(ints && reals && texts);
  EXPECT_EQ(Names(*ints), "null one real two empty text bytes ");
  EXPECT_EQ(Names(*reals), "tenth real two text bytes ");
  EXPECT_EQ(Names(*texts), "empty text a nobytes bytes ");
  TR8Table* wholes = Open("ZUZEZOV", "WHOLES", true, "K");
  ASSERT_NE(wholes, nullptr);
  EXPECT_EQ(Names(*wholes), "one real two three huge ");
  for (const auto& [table, name] : {std::pair{mixed, "text "}, std::pair{numbers, "one "}, std::pair{ints, "one "},
                                    std::pair{texts, "text "}}) {
    table->SetFilterText("K = '1'");
    table->SetFiltered(true);
    EXPECT_EQ(Names(*table), name) << table->TableName();
    table->SetFiltered(false);
  }
  TMemTable master("Master");
  master.AddFieldDef({"K", TFieldType::Variant});
  master.Open();
  master.Append();
  master.FieldByName("K").SetValue("01");
  master.Post();
  TR8Table* detail = Open("ZUZEZOV", "MIXED", false, "K");
  ASSERT_NE(detail, nullptr);
  detail->SetMasterFields("K");
  detail->SetMasterSource(&master);
  EXPECT_EQ(Names(*detail), "zero ");
  detail->SetMasterSource(nullptr);
  ASSERT_TRUE(mixed->FindKey({"1"}));
  mixed->Delete();
  EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM MIXED WHERE Name = 'text'").AsInteger(), 0);
  EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM MIXED").AsInteger(), 4);
}

// The same for the second field of a key, which no index orders first: an
// INTEGER, a DOUBLE and a VARCHAR column beside an integer one, each holding
// values SQLite keeps as given. A key of two typed columns holding only their
// own kinds, NULLs and texts that look like bytes among them, keeps its types.
TEST_P(ColumnTypeKeyTest, SecondKeyFieldsTypedByValueKeepTheirKinds) {
  if (GetParam() != test::TEngine::SQLite) GTEST_SKIP() << "PostgreSQL types every column";
  Admin("CREATE TABLE IPAIRS (A INTEGER, B INTEGER, Name VARCHAR(20), PRIMARY KEY (A, B))");
  Admin("INSERT INTO IPAIRS VALUES (1, 1, 'one'), (1, 'x', 'text'), (1, X'31', 'bytes'), (1, '2', 'two'),"
        " (2, NULL, 'null'), (1, 1.5, 'real')");
  Admin("CREATE TABLE RPAIRS (A INTEGER, B DOUBLE, Name VARCHAR(20), PRIMARY KEY (A, B))");
  Admin("INSERT INTO RPAIRS VALUES (1, 2, 'two'), (1, 'x', 'text'), (1, X'00', 'bytes'), (1, 0.5, 'half')");
  Admin("CREATE TABLE TPAIRS (A INTEGER, B VARCHAR(20), Name VARCHAR(20), PRIMARY KEY (A, B))");
  Admin("INSERT INTO TPAIRS VALUES (1, '1', 'text'), (1, X'31', 'bytes'), (1, 'a', 'a'), (1, X'', 'nobytes')");
  Admin("CREATE TABLE HPAIRS (A INTEGER, B INTEGER, R DOUBLE, T VARCHAR(20), Name VARCHAR(20),"
        " PRIMARY KEY (A, B), UNIQUE (A, R), UNIQUE (A, T))");
  Admin("INSERT INTO HPAIRS VALUES (1, NULL, NULL, 'X''31''', 'null'), (1, 2, 2.5, 'x', 'two'),"
        " (2, '3', '1', NULL, 'three')");
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  const TVariant bytes(TBlob{'1'});
  const struct {
    const char* table;
    TVariant second;
    const char* finds;  // the row's name; empty for none
  } cases[] = {
      {"IPAIRS", 1, "one"},       {"IPAIRS", "1", "one"},     {"IPAIRS", 1.0, "one"}, {"IPAIRS", "x", "text"},
      {"IPAIRS", "X", ""},        {"IPAIRS", bytes, "bytes"}, {"IPAIRS", 2, "two"},   {"IPAIRS", "2", "two"},
      {"IPAIRS", 3, ""},          {"IPAIRS", 1.5, "real"},    {"IPAIRS", "1.5", "real"},
      {"RPAIRS", 2, "two"},       {"RPAIRS", "2", "two"}, {"RPAIRS", 0.5, "half"},
      {"RPAIRS", "x", "text"},    {"RPAIRS", "X", ""},        {"RPAIRS", TBlob{0}, "bytes"}, {"RPAIRS", bytes, ""},
      {"TPAIRS", "1", "text"},    {"TPAIRS", bytes, "bytes"}, {"TPAIRS", "a", "a"},   {"TPAIRS", "A", ""},
      {"TPAIRS", TBlob{}, "nobytes"},
  };
  for (bool whole : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.table) + " key 1, " + c.second.AsString() + (whole ? ", whole" : ", on demand"));
      TR8Table* table = Open("ZUZEZOV", c.table, whole, "A;B");
      ASSERT_NE(table, nullptr);
      const bool found = table->FindKey({1, c.second});
      EXPECT_EQ(found ? table->FieldByName("Name").AsString() : std::string(), c.finds);
      table->SetRange({1, c.second}, {1, c.second});
      EXPECT_EQ(Names(*table), *c.finds ? std::string(c.finds) + " " : std::string());
      table->CancelRange();
      if (*c.finds && table->FindKey({1, c.second})) {
        table->Edit();
        table->FieldByName("Name").SetValue("edited");
        table->Post();
        EXPECT_EQ(AdminValue("SELECT Name FROM " + std::string(c.table) + " WHERE A = 1 AND B = ?", {c.second})
                      .AsString(),
                  "edited");
        Admin("UPDATE " + std::string(c.table) + " SET Name = ? WHERE Name = 'edited'", {c.finds});
      }
      tables.clear();
    }
  }
  // The server's order: NULL, numbers, texts, bytes.
  for (const auto& [table, order] : {std::pair{"IPAIRS", "one real two text bytes null "},
                                     std::pair{"RPAIRS", "half two text bytes "},
                                     std::pair{"TPAIRS", "text a nobytes bytes "}}) {
    TR8Table* whole = Open("ZUZEZOV", table, true, "A;B");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(Names(*whole), order) << table;
    tables.clear();
  }
  // A detail linked on both fields shows the master's row only.
  TMemTable master("Master");
  master.AddFieldDef({"A", TFieldType::Integer});
  master.AddFieldDef({"B", TFieldType::Variant});
  master.Open();
  master.Append();
  master.FieldByName("A").SetValue(1);
  master.FieldByName("B").SetValue("x");
  master.Post();
  TR8Table* detail = Open("ZUZEZOV", "IPAIRS", false, "A;B");
  ASSERT_NE(detail, nullptr);
  detail->SetMasterFields("A;B");
  detail->SetMasterSource(&master);
  EXPECT_EQ(Names(*detail), "text ");
  detail->SetMasterSource(nullptr);
  tables.clear();
  for (bool whole : {true, false}) {
    TR8Table* honest = Open("ZUZEZOV", "HPAIRS", whole, "A;B");
    ASSERT_NE(honest, nullptr);
    for (const auto& [key, name] : {std::pair{TVariant(2), "two"}, std::pair{TVariant(), "null"}}) {
      ASSERT_TRUE(honest->FindKey({1, key})) << name;
      EXPECT_EQ(honest->FieldByName("Name").AsString(), name);
    }
    ASSERT_TRUE(honest->FindKey({2, 3}));
    EXPECT_EQ(honest->FieldByName("T").Value(), TVariant());
    EXPECT_FALSE(honest->FindKey({1, "x"}));
    for (const char* field : {"A", "B", "R", "T"})
      EXPECT_FALSE(HoldsValuesOfAnyKind(honest->FieldByName(field).DataType())) << field;
    tables.clear();
  }
}

// A typed column of no index is held by each value's kind once a filter, the
// memory order or a master link compares it, and a column of integers only
// keeps its typed field. SQLite's "=" turns a text that reads as a number
// into that number for an INTEGER column and nothing else: 'x', '1x', X'31'
// and 1.5 each equal only themselves.
TEST_P(ColumnTypeKeyTest, UnindexedColumnsTypedByValueCompareAsTheServer) {
  if (GetParam() != test::TEngine::SQLite) GTEST_SKIP() << "PostgreSQL types every column";
  Admin("CREATE TABLE UMIXED (A INTEGER PRIMARY KEY, B INTEGER, Name VARCHAR(20))");
  Admin("INSERT INTO UMIXED VALUES (1, 1, 'one'), (2, '1x', 'onex'), (3, 'x', 'text'), (4, X'31', 'bytes'),"
        " (5, 1.5, 'real'), (6, 2, 'two'), (7, NULL, 'null'), (8, '1', 'onetoo')");
  Admin("CREATE TABLE UHONEST (A INTEGER PRIMARY KEY, B INTEGER, Name VARCHAR(20))");
  Admin("INSERT INTO UHONEST VALUES (1, 1, 'one'), (2, 2, 'two'), (3, NULL, 'null'), (4, '1', 'onetoo')");
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  const struct {
    const char* table;
    const char* filter;
    const char* shows;  // in text order
  } filters[] = {
      {"UMIXED", "B = 1", "one onetoo "},   {"UMIXED", "B = '1'", "one onetoo "}, {"UMIXED", "B = 'x'", "text "},
      {"UMIXED", "B = '1x'", "onex "},      {"UMIXED", "B = 1.5", "real "},       {"UMIXED", "B = 3", ""},
      {"UHONEST", "B = 1", "one onetoo "},  {"UHONEST", "B = 'x'", ""},           {"UHONEST", "B = 2", "two "},
  };
  for (bool whole : {true, false}) {
    for (const auto& f : filters) {
      SCOPED_TRACE(std::string(f.table) + " " + f.filter + (whole ? ", whole" : ", on demand"));
      TR8Table* table = Open("ZUZEZOV", f.table, whole, "A");
      ASSERT_NE(table, nullptr);
      table->SetFilterText(f.filter);
      table->SetFiltered(true);
      EXPECT_EQ(SortedNames(Names(*table)), f.shows);
      EXPECT_EQ(HoldsValuesOfAnyKind(table->FieldByName("B").DataType()), std::string(f.table) == "UMIXED");
      tables.clear();
    }
  }
  const TVariant bytes(TBlob{'1'});
  const struct {
    TVariant key;
    const char* finds;  // every row of the key, in text order
  } keys[] = {
      {1, "one onetoo "}, {"x", "text "}, {"1x", "onex "}, {bytes, "bytes "},
      {1.5, "real "},     {2, "two "},    {3, ""},         {"X", ""},
  };
  for (bool whole : {true, false}) {
    for (const auto& k : keys) {
      SCOPED_TRACE(k.key.AsString() + (whole ? ", whole" : ", on demand"));
      TR8Table* table = Open("ZUZEZOV", "UMIXED", whole, "A");
      ASSERT_NE(table, nullptr);
      table->SetIndexFieldNames("B");
      const bool found = table->FindKey({k.key});
      EXPECT_EQ(found, *k.finds != '\0');
      if (found) {
        EXPECT_NE((" " + std::string(k.finds)).find(" " + table->FieldByName("Name").AsString() + " "),
                  std::string::npos);
      }
      table->SetRange({k.key}, {k.key});
      EXPECT_EQ(SortedNames(Names(*table)), k.finds);
      table->CancelRange();
      tables.clear();
    }
  }
  // A detail linked on the column shows the master's row only, whether the
  // master holds the column typed by value or reads it from the server.
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "on demand");
    TR8Table* master = Open("ZUZEZOV", "UMIXED", true, "A");
    ASSERT_NE(master, nullptr);
    TR8Table* detail = Open("ZUZEZOV", "UMIXED", whole, "B");
    ASSERT_NE(detail, nullptr);
    detail->SetMasterFields("B");
    detail->SetMasterSource(master);
    for (const auto& [row, shows] : {std::pair{3, "text "}, std::pair{5, "real "}, std::pair{4, "bytes "},
                                     std::pair{1, "one onetoo "}}) {
      ASSERT_TRUE(master->FindKey({row}));
      EXPECT_EQ(SortedNames(Names(*detail)), shows) << row;
    }
    detail->SetMasterSource(nullptr);
    tables.clear();
  }
}

// An edit or a delete whose key, as memory holds it, finds more than one row
// on the server is refused as such and changes nothing: two NULL keys of a
// unique column, SQLite texts of one millisecond written alike. Keys the
// server tells apart and memory holds apart are changed, each alone.
TEST_P(ColumnTypeKeyTest, OnlyAKeyFoundMoreThanOnceOnTheServerIsRefused) {
  const bool sqlite = GetParam() == test::TEngine::SQLite;
  const struct {
    bool sqliteOnly, postgresOnly;
    const char* column;
    const char* rows;  // each (K, Name)
    const char* changed;
    bool refused;
  } cases[] = {
      {false, false, "INTEGER UNIQUE", "(NULL, 'a'), (NULL, 'b'), (1, 'c')", "a", true},
      {false, false, "INTEGER UNIQUE", "(NULL, 'a'), (1, 'b'), (2, 'c')", "a", false},
      {false, false, "INTEGER UNIQUE", "(NULL, 'a'), (NULL, 'b'), (1, 'c')", "c", false},
      {true, false, "TIMESTAMP PRIMARY KEY",
       "('2024-03-05 10:16:00.5', 'a'), ('2024-03-05 10:16:00.500', 'b'), ('2024-03-05 10:16:00.501', 'c')", "a", true},
      {true, false, "TIMESTAMP PRIMARY KEY",
       "('2024-03-05 10:16:00.5', 'a'), ('2024-03-05 10:16:00.500', 'b'), ('2024-03-05 10:16:00.501', 'c')", "c", false},
      {false, true, "TIMESTAMPTZ PRIMARY KEY", "('2026-10-25 02:30:00+02', 'a'), ('2026-10-25 02:30:00+01', 'b')", "a",
       false},
      {false, true, "TIMESTAMPTZ PRIMARY KEY", "('2026-10-25 02:30:00+02', 'a'), ('2026-10-25 02:30:00+01', 'b')", "b",
       false},
      {false, true, "TIMESTAMP PRIMARY KEY", "('2024-03-05 10:16:00.0001', 'a'), ('2024-03-05 10:16:00.0002', 'b')",
       "b", false},
      {false, true, "TIME PRIMARY KEY", "('10:00:00.25', 'a'), ('10:00:00.5', 'b'), ('10:00:00', 'c')", "c", false},
  };
  int round = 0;
  for (const auto& c : cases) {
    if ((c.sqliteOnly && !sqlite) || (c.postgresOnly && sqlite)) continue;
    for (bool erase : {false, true}) {
      SCOPED_TRACE(std::string(c.column) + " " + c.rows + (erase ? ": delete " : ": edit ") + c.changed);
      const std::string table = "KEYED" + std::to_string(round++);
      Admin("CREATE TABLE " + table + " (K " + c.column + ", Name VARCHAR(20))");
      Admin("INSERT INTO " + table + " VALUES " + c.rows);
      const auto names = [&] {
        TOdbcStatement statement(*admin);
        statement.Execute("SELECT Name FROM " + table);
        std::string shown;
        while (statement.Fetch()) shown += statement.Value(0).AsString() + " ";
        return SortedNames(shown);
      };
      const std::string before = names();
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      TR8Table* keyed = Open("ZUZEZOV", table, true, "K");
      ASSERT_NE(keyed, nullptr);
      keyed->First();
      while (!keyed->Eof() && keyed->FieldByName("Name").AsString() != c.changed) keyed->Next();
      ASSERT_FALSE(keyed->Eof());
      try {
        if (erase) {
          keyed->Delete();
        } else {
          keyed->Edit();
          keyed->FieldByName("Name").SetValue("z");
          keyed->Post();
        }
        EXPECT_FALSE(c.refused) << "changed";
      } catch (const EDatabaseError& error) {
        EXPECT_TRUE(c.refused) << error.what();
        EXPECT_EQ(std::string(error.what()), table + ": Record key found more than once on the server");
        keyed->Cancel();
      }
      std::string expected = " " + before + " ";
      const std::string changed = " " + std::string(c.changed) + " ";
      if (!c.refused) expected.replace(expected.find(changed), changed.size(), erase ? " " : " z ");
      EXPECT_EQ(SortedNames(names()), SortedNames(expected));
      tables.clear();
    }
  }
}

// A column type as the driver reports it.
struct TDriverType {
  std::string name;
  int sqlType;
  std::string createParams;
};

// Columns SQLite types by value, which no driver type names: without a type,
// and of numeric affinity.
constexpr int kTypedByValue = -1000;

std::vector<TDriverType> DriverTypes(TOdbcConnection& connection, test::TEngine engine) {
  std::vector<TDriverType> types;
  if (engine == test::TEngine::SQLite) types = {{"", kTypedByValue, ""}, {"NUMERIC", kTypedByValue, ""}};
  TOdbcStatement statement(connection);
  statement.CatalogTypes();
  const int params = statement.FindColumn("CREATE_PARAMS");
  while (statement.Fetch())
    types.push_back({statement.Value(0).AsString(), static_cast<int>(statement.Value(1).AsInteger()),
                     params >= 0 ? statement.Value(params).AsString() : std::string()});
  return types;
}

// Values from the edges of a type's kind, as the program hands them over;
// nothing for a kind no value is drawn for. Bytes that are no UTF-8 only
// where the engine stores texts as their bytes (SQLite).
std::vector<TVariant> EdgeValues(const TDriverType& type, test::TEngine engine) {
  const auto stamp = [](const char* text) { return TVariant(*ParseIsoDateTime(text)); };
  switch (type.sqlType) {
    case SQL_BIT: return {true, false};
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
      return {0, 1, -1, 127, -128, 255, 32767, -32768, 2147483647, std::int64_t{-2147483648LL},
              std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: {
      std::vector<TVariant> reals = {0.0, 0.1, 0.1 + 0.2, 0.3, 1.5, 3.0, 3.0000000000000004, -2.5, 1e300, -1e-300, 5e-324,
                                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
      // The double next to 0.1, which SQLite's driver reads as 0.1 unless
      // read exactly, and the doubles beside a float4 (PostgreSQL's REAL)
      // value, which the server's "=" rounds to that float4.
      reals.push_back(std::nextafter(0.1, 1.0));
      reals.push_back(static_cast<double>(0.1f));
      reals.push_back(std::nextafter(static_cast<double>(0.1f), 1.0));
      return reals;
    }
    case SQL_DECIMAL:
    case SQL_NUMERIC: return {"0.1", "1", "-3.25", "123456789.123456789", "0", 0.1 + 0.2, 7};
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: {
      std::vector<TVariant> texts = {"a", "A", "\u00E9", "e\u0301", "a ", "1", "01", "", "Z"};
      if (engine == test::TEngine::SQLite) texts.push_back("\xE9");
      return texts;
    }
    case SQL_TYPE_DATE:
    case SQL_DATE: {
      std::vector<TVariant> dates = {stamp("0001-01-01"), stamp("1899-12-30"), stamp("2024-02-29"),
                                     stamp("9999-12-31")};
      if (engine == test::TEngine::PostgreSQL) dates.insert(dates.end(), {kEndlessFuture, kEndlessPast});
      return dates;
    }
    case SQL_TYPE_TIME:
    case SQL_TIME: {
      std::vector<TVariant> times = {stamp("00:00:00"), stamp("10:16:00"), stamp("23:59:59")};
      // Fractions of a second where the server keeps them.
      if (engine == test::TEngine::PostgreSQL)
        for (const char* text : {"10:16:00.25", "10:16:00.5", "10:16:00.000001", "10:16:00.001", "23:59:59.999999"})
          times.push_back(stamp(text));
      return times;
    }
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: {
      std::vector<TVariant> stamps = {stamp("2024-03-05 10:16:00"),       stamp("2024-03-05 10:16:00.001"),
                                      stamp("2024-03-05 10:16:00.999"),   stamp("2024-10-27 02:30:00"),
                                      stamp("1899-12-30 00:00:00"),       stamp("9999-12-31 23:59:59.999"),
                                      stamp("0001-01-01 00:00:00")};
      // Microseconds and the endless ends where the server keeps them.
      if (engine == test::TEngine::PostgreSQL) {
        for (const char* text : {"2024-03-05 10:16:00.000001", "2024-03-05 10:16:00.000999",
                                 "2024-03-05 10:16:00.001001", "2024-10-27 02:30:00.5", "9999-12-31 23:59:59.999999"})
          stamps.push_back(stamp(text));
        stamps.insert(stamps.end(), {kEndlessFuture, kEndlessPast});
      }
      // Instants around the changes of offset of the sessions' zone (Europe/Rome),
      // with their offsets and as local times alone.
      if (engine == test::TEngine::PostgreSQL && type.name == "timestamptz") {
        for (const char* text : {"2026-10-25 02:30:00+02", "2026-10-25 02:30:00+01", "2026-10-25 02:30:00.5+02",
                                 "2026-10-25 02:59:59.999999+02", "2026-10-25 02:00:00+01", "2026-03-29 03:30:00+02",
                                 "2026-03-29 01:59:59.999999+01", "1850-01-01 00:49:56+00:49:56"})
          stamps.push_back(TVariant(*ParseZonedDateTime(text)));
        for (const char* text : {"2026-10-25 02:30:00", "2026-10-25 02:00:00", "2026-03-29 02:30:00"})
          stamps.push_back(stamp(text));
      }
      return stamps;
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
      return {TBlob{}, TBlob{0}, TBlob{0, 255}, TBlob{'1'}, TBlob{'a'}, TBlob{0xE9}};
    case kTypedByValue:
      return {1, -1, 1.0, 1.5, 0.1, std::nextafter(0.1, 1.0), 0.1 + 0.2, "1", "01", " 1", "1.0", "1x", "a", "A", "",
              TBlob{'1'}, TBlob{}, TBlob{'a'}};
    default: return {};
  }
}

// Values SQLite keeps as given in a column of a type that does not take them
// (its affinity converts none of them): texts and bytes beside a number,
// reals beside an integer, bytes beside a text. Nothing elsewhere.
std::vector<TVariant> ForeignValues(const TDriverType& type, test::TEngine engine) {
  if (engine != test::TEngine::SQLite) return {};
  switch (type.sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT: return {"abc", "", "1x", 1.5, "2.5", TBlob{'1'}, TBlob{}, TBlob{0}};
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: return {"x", "", "1e999x", TBlob{0}, TBlob{'1'}, TBlob{}};
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: return {TBlob{'1'}, TBlob{}, TBlob{'a'}, TBlob{0xE9}};
    default: return {};
  }
}

// Keys of every column type the driver reports, and of the columns SQLite
// types by value (values of every kind), drawn from the edges of each type's
// kind, stored by the server as it takes them: a key search
// (whole and on demand), a range and a detail of a master show exactly the
// rows the server's "=" finds, and an edit of the row found changes that row.
// Integer keys go as reals too, halfway between integers or on one.
// A copy of the key in a column outside the server's indexes, memory's key
// of its own, ranges alike. SQLite keys of a kind their column's type does
// not take, in some rows, are found alike.
TEST_P(ColumnTypeKeyTest, RandomKeysOfEveryDriverTypeFindTheServersRows) {
  std::mt19937 random(10505), rangeRandom(10517), foreignRandom(10529), realRandom(10541);
  int typesTried = 0, round = 0;
  for (const TDriverType& type : DriverTypes(*admin, GetParam())) {
    std::vector<TVariant> edges = EdgeValues(type, GetParam());
    if (edges.empty()) continue;
    const std::vector<TVariant> foreign = ForeignValues(type, GetParam());
    const std::string params = Upper(type.createParams);
    const std::string declared = type.name + (params.find("PRECISION") != std::string::npos ? "(30,10)"
                                              : params.find("LENGTH") != std::string::npos ||
                                                        params.find("MAX") != std::string::npos
                                                  ? "(20)"
                                                  : "");
    const std::string name = "TYPED" + std::to_string(round++);
    SCOPED_TRACE(declared);
    try {
      Admin("CREATE TABLE " + name + " (K " + declared + " PRIMARY KEY, Name VARCHAR(20), L " + declared + ")");
    } catch (const std::exception&) {
      continue;  // a type that makes no key column
    }
    std::uniform_int_distribution<std::size_t> pick(0, edges.size() - 1);
    int stored = 0;
    for (int row = 0; row < 8; ++row) {
      try {
        const TVariant key = edges[pick(random)];
        Admin("INSERT INTO " + name + " (K, Name, L) VALUES (?, ?, ?)", {key, "r" + std::to_string(row), key});
        ++stored;
      } catch (const std::exception&) {
      }
    }
    if (stored == 0) continue;
    // Rows of other kinds keep no copy outside the indexes, which memory holds by the column's type.
    bool foreignStored = false;
    for (int row = 0; row < 3 && !foreign.empty(); ++row) {
      try {
        const TVariant key = foreign[std::uniform_int_distribution<std::size_t>(0, foreign.size() - 1)(foreignRandom)];
        Admin("INSERT INTO " + name + " (K, Name) VALUES (?, ?)", {key, "f" + std::to_string(row)});
        foreignStored = true;
      } catch (const std::exception&) {
      }
    }
    if (foreignStored) edges.insert(edges.end(), foreign.begin(), foreign.end());
    ++typesTried;
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    TR8Table* whole = Open("ZUZEZOV", name, true, "K");
    TR8Table* loose = Open("ZUZEZOV", name, true, "L");
    ASSERT_TRUE(whole && loose);
    const TFieldType fieldType = whole->FieldByName("K").DataType();
    for (int probe = 0; probe < (foreignStored ? 9 : 6); ++probe) {
      const bool foreignKey = probe >= 6;
      TVariant key =
          foreignKey ? foreign[std::uniform_int_distribution<std::size_t>(0, foreign.size() - 1)(foreignRandom)]
                     : edges[pick(random)];
      // Every other key of an integer column goes as a real beside or on an
      // integer, which the server compares by value (as a number on both).
      const bool real = !foreignKey && probe % 2 == 1 && StorageTypeOf(fieldType) == TVarType::Integer &&
                        key.Type() == TVarType::Integer;
      if (real) key = static_cast<double>(key.Integer()) + 0.5 * std::uniform_int_distribution<int>(-1, 1)(realRandom);
      SCOPED_TRACE("key " + key.AsString());
      std::string serverFinds, serverFindsLoose;
      try {
        for (auto [column, finds] : {std::pair{"K", &serverFinds}, std::pair{"L", &serverFindsLoose}}) {
          TOdbcStatement statement(*admin);
          statement.Execute("SELECT Name FROM " + name + " WHERE " + column + (real ? " = CAST(? AS NUMERIC)" : " = ?") +
                                " ORDER BY Name",
                            {key});
          while (statement.Fetch()) *finds += statement.Value(0).AsString() + " ";
        }
      } catch (const std::exception&) {
        continue;  // a value the server does not compare with the column
      }
      if (!foreignKey) {
        loose->SetRange({key}, {key});
        EXPECT_EQ(SortedNames(Names(*loose)), serverFindsLoose) << "outside the indexes";
        loose->CancelRange();
      }
      const auto found = [&](TR8Table& table) {
        return table.FindKey({key}) ? table.FieldByName("Name").AsString() + " " : std::string();
      };
      // A range between two values of a column memory holds as text or as
      // date-times shows the rows of the server's BETWEEN, loaded whole or
      // on demand.
      const bool text = (StorageTypeOf(fieldType) == TVarType::String && fieldType != TFieldType::FMTBcd) ||
                        StorageTypeOf(fieldType) == TVarType::DateTime || HoldsValuesOfAnyKind(fieldType);
      const TVariant other = edges[std::uniform_int_distribution<std::size_t>(0, edges.size() - 1)(rangeRandom)];
      const std::optional<std::string> serverBetween = text ? ServerBetween(name, key, other) : std::nullopt;
      if (serverBetween) {
        EXPECT_EQ(RangeShown(*whole, key, other), *serverBetween) << "range to " << other.AsString();
        TR8Table* ranged = Open("ZUZEZOV", name, false, "K");
        ASSERT_NE(ranged, nullptr);
        EXPECT_EQ(RangeShown(*ranged, key, other), *serverBetween) << "range on demand to " << other.AsString();
        tables.pop_back();
      }
      const std::string foundWhole = found(*whole);
      EXPECT_TRUE(foundWhole.empty() ? serverFinds.empty() : serverFinds.find(foundWhole) != std::string::npos)
          << "whole: " << foundWhole << " server: " << serverFinds;
      whole->SetRange({key}, {key});
      EXPECT_EQ(SortedNames(Names(*whole)), serverFinds);
      whole->CancelRange();
      TR8Table* onDemand = Open("ZUZEZOV", name, false, "K");
      ASSERT_NE(onDemand, nullptr);
      const std::string foundOnDemand = found(*onDemand);
      EXPECT_EQ(foundOnDemand, foundWhole);
      TMemTable master("Master");
      master.AddFieldDef({"K", real ? TFieldType::Float : fieldType, 20});
      master.Open();
      master.Append();
      master.FieldByName("K").SetValue(key);
      master.Post();
      onDemand->SetMasterFields("K");
      onDemand->SetMasterSource(&master);
      EXPECT_EQ(SortedNames(Names(*onDemand)), serverFinds) << "detail";
      onDemand->SetMasterSource(nullptr);
      if (!foundOnDemand.empty() && onDemand->FindKey({key})) {
        onDemand->Edit();
        onDemand->FieldByName("Name").SetValue("edited");
        // A date-time key given again as it shows is no change of the key.
        if (StorageTypeOf(fieldType) == TVarType::DateTime)
          onDemand->FieldByName("K").SetAsString(onDemand->FieldByName("K").AsString());
        onDemand->Post();
        TOdbcStatement statement(*admin);
        statement.Execute("SELECT Name FROM " + name + (real ? " WHERE K = CAST(? AS NUMERIC)" : " WHERE K = ?"), {key});
        EXPECT_TRUE(statement.Fetch() && statement.Value(0).AsString() == "edited") << "edit";
        Admin("UPDATE " + name + " SET Name = ? WHERE Name = 'edited'", {foundOnDemand.substr(0, foundOnDemand.size() - 1)});
      }
      tables.pop_back();
    }
    tables.clear();
  }
  EXPECT_GE(typesTried, 8);
}

// SQLite keys of two fields whose second, of each typed affinity, holds
// values of its own kind and, in some tables, values its type does not take
// (texts, bytes, reals among integers), drawn at random: a key search (whole
// and on demand), a range of one or between two values of the second field,
// and the whole table's order show exactly what the server's "=", BETWEEN and
// ORDER BY find, and an edit of the row found changes that row. A table
// holding its own kinds only (NULLs too) keeps its second field's type.
TEST_P(ColumnTypeKeyTest, RandomSecondKeyFieldsOfOtherKindsFindTheServersRows) {
  if (GetParam() != test::TEngine::SQLite) GTEST_SKIP() << "PostgreSQL types every column";
  std::mt19937 random(10541);
  const auto draw = [&random](const std::vector<TVariant>& values) {
    return values[std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(random)];
  };
  const std::vector<TVariant> foreign = {"x", "1x", "", TBlob{'1'}, TBlob{}, 1.5, -0.5, 1e30, "2.5"};
  const struct {
    const char* declared;
    std::vector<TVariant> own;
  } types[] = {
      {"INTEGER", {-1, 0, 1, 2, 7, "3", 2.0}},
      {"BIGINT", {-1, 0, 1, 2, std::int64_t{1} << 40, "5"}},
      {"DOUBLE", {-1.5, 0.0, 0.5, 1, 2.25, "3.5"}},
      {"VARCHAR(20)", {"a", "1", "01", "b", "A", 1}},
  };
  int round = 0;
  for (const auto& type : types) {
    for (bool mixed : {true, false}) {
      const std::string name = "SECOND" + std::to_string(round++);
      SCOPED_TRACE(std::string(type.declared) + (mixed ? ", mixed " : ", honest ") + name);
      Admin("CREATE TABLE " + name + " (A INTEGER NOT NULL, B " + type.declared +
            ", Name VARCHAR(20), PRIMARY KEY (A, B))");
      // One NULL: SQLite's key takes several, which no order tells apart.
      Admin("INSERT INTO " + name + " VALUES (2, NULL, 'null')");
      std::vector<TVariant> pool = type.own;
      if (mixed) pool.insert(pool.end(), foreign.begin(), foreign.end());
      for (int row = 0; row < 14; ++row) {
        try {
          Admin("INSERT INTO " + name + " VALUES (?, ?, ?)",
                {1 + row % 2, draw(pool), "r" + std::to_string(row)});
        } catch (const std::exception&) {
          // a key already there
        }
      }
      const auto server = [&](const std::string& condition, const std::vector<TVariant>& values) {
        TOdbcStatement statement(*admin);
        statement.Execute("SELECT Name FROM " + name + condition, values);
        std::string names;
        while (statement.Fetch()) names += statement.Value(0).AsString() + " ";
        return names;
      };
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      TR8Table* whole = Open("ZUZEZOV", name, true, "A;B");
      ASSERT_NE(whole, nullptr);
      EXPECT_EQ(Names(*whole), server(" ORDER BY A, B", {}));
      EXPECT_TRUE(mixed || !HoldsValuesOfAnyKind(whole->FieldByName("B").DataType()));
      // Numbers searched in a text column are left out: memory compares
      // them as numbers where the column's affinity makes them texts.
      std::vector<TVariant> keys = pool;
      if (std::string(type.declared).starts_with("VARCHAR"))
        std::erase_if(keys, [](const TVariant& key) {
          return key.Type() != TVarType::String && key.Type() != TVarType::Blob;
        });
      for (int probe = 0; probe < 8; ++probe) {
        const TVariant a = 1 + probe % 2, b = draw(keys), other = draw(keys);
        SCOPED_TRACE("key " + a.AsString() + ", " + b.AsString() + " to " + other.AsString());
        const std::string serverFinds = server(" WHERE A = ? AND B = ? ORDER BY Name", {a, b});
        const auto found = [&](TR8Table& table) {
          return table.FindKey({a, b}) ? table.FieldByName("Name").AsString() + " " : std::string();
        };
        const std::string foundWhole = found(*whole);
        EXPECT_EQ(foundWhole, serverFinds);
        whole->SetRange({a, b}, {a, b});
        EXPECT_EQ(SortedNames(Names(*whole)), serverFinds);
        whole->CancelRange();
        const std::string serverBetween =
            SortedNames(server(" WHERE A = ? AND B BETWEEN ? AND ?", {a, b, other}));
        whole->SetRange({a, b}, {a, other});
        EXPECT_EQ(SortedNames(Names(*whole)), serverBetween) << "range";
        whole->CancelRange();
        TR8Table* onDemand = Open("ZUZEZOV", name, false, "A;B");
        ASSERT_NE(onDemand, nullptr);
        onDemand->SetRange({a, b}, {a, other});
        EXPECT_EQ(SortedNames(Names(*onDemand)), serverBetween) << "range on demand";
        onDemand->CancelRange();
        const std::string foundOnDemand = found(*onDemand);
        EXPECT_EQ(foundOnDemand, serverFinds);
        if (!foundOnDemand.empty() && onDemand->FindKey({a, b})) {
          onDemand->Edit();
          onDemand->FieldByName("Name").SetValue("edited");
          onDemand->Post();
          EXPECT_EQ(server(" WHERE A = ? AND B = ?", {a, b}), "edited ") << "edit";
          Admin("UPDATE " + name + " SET Name = ? WHERE Name = 'edited'",
                {foundOnDemand.substr(0, foundOnDemand.size() - 1)});
        }
        EXPECT_TRUE(mixed || !HoldsValuesOfAnyKind(onDemand->FieldByName("B").DataType()));
        tables.pop_back();
      }
      tables.clear();
    }
  }
}

// The same for a typed column of no index, filtered on and ordered by: the
// server's "=" and ORDER BY are the oracle.
TEST_P(ColumnTypeKeyTest, RandomUnindexedColumnsOfOtherKindsFilterAsTheServer) {
  if (GetParam() != test::TEngine::SQLite) GTEST_SKIP() << "PostgreSQL types every column";
  std::mt19937 random(10542);
  const auto draw = [&random](const std::vector<std::string>& literals) {
    return literals[std::uniform_int_distribution<std::size_t>(0, literals.size() - 1)(random)];
  };
  // SQL literals; bytes are stored but written in no filter.
  const std::vector<std::string> foreign = {"'x'", "'1x'", "''", "1.5", "-0.5", "'2.5'"};
  const std::vector<std::string> bytes = {"X'31'", "X''"};
  const struct {
    const char* declared;
    std::vector<std::string> own;
  } types[] = {
      {"INTEGER", {"-1", "0", "1", "2", "7", "'3'", "2.0"}},
      {"DOUBLE", {"-1.5", "0.5", "1", "2.25", "'3.5'", "2"}},
      {"VARCHAR(20)", {"'a'", "'1'", "'01'", "'b'", "'A'"}},
  };
  int round = 0;
  for (const auto& type : types) {
    for (bool mixed : {true, false}) {
      const std::string name = "UNKEYED" + std::to_string(round++);
      SCOPED_TRACE(std::string(type.declared) + (mixed ? ", mixed " : ", honest ") + name);
      Admin("CREATE TABLE " + name + " (A INTEGER PRIMARY KEY, B " + type.declared + ", Name VARCHAR(20))");
      Admin("INSERT INTO " + name + " VALUES (0, NULL, 'null')");
      std::vector<std::string> pool = type.own;
      // A number in a text column is stored as a text: only the others differ.
      const bool text = std::string(type.declared).starts_with("VARCHAR");
      if (mixed) pool.insert(pool.end(), text ? bytes.begin() : foreign.begin(), text ? bytes.end() : foreign.end());
      std::vector<std::string> stored = pool;
      if (mixed) stored.insert(stored.end(), bytes.begin(), bytes.end());
      for (int row = 1; row <= 14; ++row)
        Admin("INSERT INTO " + name + " VALUES (" + std::to_string(row) + ", " + draw(stored) + ", 'r" +
              std::to_string(row) + "')");
      std::erase_if(pool, [](const std::string& literal) { return literal.starts_with("X'"); });
      const auto server = [&](const std::string& condition) {
        TOdbcStatement statement(*admin);
        statement.Execute("SELECT Name FROM " + name + condition);
        std::string names;
        while (statement.Fetch()) names += statement.Value(0).AsString() + " ";
        return names;
      };
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      for (bool whole : {true, false}) {
        for (int probe = 0; probe < 4; ++probe) {
          const std::string filter = "B = " + draw(pool);
          SCOPED_TRACE(filter + (whole ? ", whole" : ", on demand"));
          TR8Table* table = Open("ZUZEZOV", name, whole, "A");
          ASSERT_NE(table, nullptr);
          table->SetFilterText(filter);
          table->SetFiltered(true);
          EXPECT_EQ(SortedNames(Names(*table)), SortedNames(server(" WHERE " + filter)));
          EXPECT_TRUE(mixed || !HoldsValuesOfAnyKind(table->FieldByName("B").DataType()));
          tables.clear();
        }
      }
      // Ordered by the column alone: rows of one value in any order.
      TR8Table* ordered = Open("ZUZEZOV", name, true, "A");
      ASSERT_NE(ordered, nullptr);
      ordered->SetIndexFieldNames("B");
      TOdbcStatement statement(*admin);
      statement.Execute("SELECT quote(B) FROM " + name + " ORDER BY B");
      std::string serverOrder, memoryOrder;
      while (statement.Fetch()) serverOrder += statement.Value(0).AsString() + " ";
      TOdbcStatement quoted(*admin);
      for (ordered->First(); !ordered->Eof(); ordered->Next()) {
        quoted.Execute("SELECT quote(B) FROM " + name + " WHERE A = ?", {ordered->FieldByName("A").Value()});
        ASSERT_TRUE(quoted.Fetch());
        memoryOrder += quoted.Value(0).AsString() + " ";
      }
      EXPECT_EQ(memoryOrder, serverOrder);
      tables.clear();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ColumnTypeKeyTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
