// Every way a table finds or orders rows in memory compares a text key as the
// server compares its column (instantiated per engine by each test binary).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>

#include "DataFixture.h"
#include "platform/DatabaseError.h"
#include "platform/SqlDialect.h"

namespace zo {
namespace {

// A key column: where it tells case apart the table holds 'abc' (Name
// "lower") and 'ABC' (Name "upper"), else 'abc' only.
struct TKeyColumn {
  const char* name;
  std::string declaration;  // of the key column, and of any column beside it
  bool caseSensitive;
};

std::vector<TKeyColumn> KeyColumns(test::TEngine engine) {
  if (engine == test::TEngine::SQLite)
    return {{"varchar", "Code VARCHAR(20) PRIMARY KEY", true},
            {"text", "Code TEXT PRIMARY KEY", true},
            {"text without case", "Code TEXT COLLATE NOCASE PRIMARY KEY", false}};
  // A column of a type that takes no text beside the key must not change how
  // the key compares.
  std::vector<TKeyColumn> columns = {{"varchar", "Code VARCHAR(20) PRIMARY KEY", true},
                                     {"text", "Code TEXT PRIMARY KEY", true},
                                     {"text without case", "Code TEXT COLLATE zo_nocase PRIMARY KEY", false}};
  for (const char* type : {"uuid", "json", "jsonb", "inet", "zo_mood", "interval", "integer[]"})
    columns.push_back({type, std::string("Code VARCHAR(20) PRIMARY KEY, Extra ") + type, true});
  return columns;
}

class ColumnComparisonTest : public test::EngineTest {
 public:
  void CreateKeys(const TKeyColumn& column) {
    Admin("DROP TABLE IF EXISTS KEYS");
    Admin("CREATE TABLE KEYS (" + column.declaration + ", Name VARCHAR(20))");
    Admin("INSERT INTO KEYS (Code, Name) VALUES ('abc', 'lower')");
    if (column.caseSensitive) Admin("INSERT INTO KEYS (Code, Name) VALUES ('ABC', 'upper')");
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  }

  // KEYS keyed on a column of `declaration`, with up to 40 rows of codes
  // drawn from `code`; a code the column holds equal to one stored already
  // is refused by the server and left out.
  void CreateRandomKeys(const std::string& declaration, const std::function<std::string()>& code) {
    Admin("DROP TABLE IF EXISTS KEYS");
    Admin("CREATE TABLE KEYS (Code " + declaration + " PRIMARY KEY, Name VARCHAR(20))");
    for (int row = 0; row < 40; ++row) {
      try {
        Admin("INSERT INTO KEYS (Code, Name) VALUES (?, ?)", {code(), "r" + std::to_string(row)});
      } catch (const std::exception&) {
      }
    }
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  }

  // The rows on the server, "Code=Name" in the order of their names.
  std::string ServerRows() {
    TOdbcStatement statement(*admin);
    statement.Execute("SELECT Code, Name FROM KEYS ORDER BY Name");
    std::string rows;
    while (statement.Fetch())
      rows += statement.Value(0).AsString() + "=" + statement.Value(1).AsString() + " ";
    return rows;
  }

  // Edits the current row and returns the rows on the server.
  std::string EditCurrent(TR8Table& table) {
    table.Edit();
    table.FieldByName("Name").SetValue("edited");
    table.Post();
    return ServerRows();
  }

  // The names of the rows on the server, in their order, each followed by a
  // blank.
  std::string ServerNames() {
    TOdbcStatement statement(*admin);
    statement.Execute("SELECT Name FROM KEYS");
    std::string names;
    while (statement.Fetch()) names += statement.Value(0).AsString() + " ";
    return SortedNames(names);
  }
  // The names a key range from `low` to `high` shows, in text order, or
  // "refused" where the table refuses it for the column's order.
  static std::string RangeShown(TR8Table& keys, const std::string& low, const std::string& high) {
    try {
      keys.SetRange({low}, {high});
    } catch (const EDatabaseError& error) {
      const std::string message = error.what();
      return message.ends_with("the server orders this column otherwise than memory can") ? "refused" : message;
    }
    const std::string shown = SortedNames(Column(keys, "Name"));
    keys.CancelRange();
    return shown;
  }
  // The names the server's BETWEEN finds, in text order; the bounds are cast
  // to `boundType` when it is given.
  std::string ServerBetween(const std::string& low, const std::string& high, const std::string& boundType) {
    const std::string bound = boundType.empty() ? "?" : "CAST(? AS " + boundType + ")";
    TOdbcStatement statement(*admin);
    statement.Execute("SELECT Name FROM KEYS WHERE Code BETWEEN " + bound + " AND " + bound, {low, high});
    std::string names;
    while (statement.Fetch()) names += statement.Value(0).AsString() + " ";
    return SortedNames(names);
  }

  // The ways of finding rows by the order of Code other than a range
  // between two values, each as a condition the server takes.
  enum class TOrderWay { From, UpTo, Less, LessOrEqual, Greater, GreaterOrEqual, Nearest };
  static std::string ServerCondition(TOrderWay way, const std::string& bound) {
    switch (way) {
      case TOrderWay::From: case TOrderWay::GreaterOrEqual: case TOrderWay::Nearest: return "Code >= " + bound;
      case TOrderWay::UpTo: case TOrderWay::LessOrEqual: return "Code <= " + bound;
      case TOrderWay::Less: return "Code < " + bound;
      case TOrderWay::Greater: return "Code > " + bound;
    }
    return {};
  }
  // What a way shows of the table: the names of the rows a one-bound range
  // or a filter shows, in text order; the name of the row a nearest search
  // lands on; or "refused".
  static std::string OrderShown(TR8Table& keys, TOrderWay way, const std::string& value) {
    try {
      switch (way) {
        case TOrderWay::From: keys.SetRange({value}, {}); break;
        case TOrderWay::UpTo: keys.SetRange({}, {value}); break;
        case TOrderWay::Nearest: return keys.FindNearest({value}) ? keys.FieldByName("Name").AsString() + " " : "";
        default:
          keys.SetFilterText(ServerCondition(way, "'" + value + "'"));
          keys.SetFiltered(true);
      }
    } catch (const EDatabaseError& error) {
      const std::string message = error.what();
      return message.find("the server orders this column otherwise than memory can") != std::string::npos ? "refused"
                                                                                                            : message;
    }
    const std::string shown = SortedNames(Column(keys, "Name"));
    keys.CancelRange();
    keys.SetFiltered(false);
    return shown;
  }
  // What the server finds the same way: the rows of the condition, or for a
  // nearest search the first row from the value on in its ORDER BY (the
  // last row when there is none).
  std::string ServerShown(TOrderWay way, const std::string& value, const std::string& boundType) {
    const std::string bound = boundType.empty() ? "?" : "CAST(? AS " + boundType + ")";
    std::string names;
    TOdbcStatement statement(*admin);
    if (way == TOrderWay::Nearest) {
      statement.Execute("SELECT Name FROM KEYS WHERE " + ServerCondition(way, bound) + " ORDER BY Code LIMIT 1", {value});
      if (statement.Fetch()) return statement.Value(0).AsString() + " ";
      TOdbcStatement last(*admin);
      last.Execute("SELECT Name FROM KEYS ORDER BY Code DESC LIMIT 1");
      return last.Fetch() ? last.Value(0).AsString() + " " : "";
    }
    statement.Execute("SELECT Name FROM KEYS WHERE " + ServerCondition(way, bound), {value});
    while (statement.Fetch()) names += statement.Value(0).AsString() + " ";
    return SortedNames(names);
  }

  std::string Current(TR8Table& table, bool found) { return found ? table.FieldByName("Name").AsString() : "none"; }
};

// One way of finding or ordering rows: what it shows of a table opened
// whole or on demand with key Code, and what it shows where the key column
// tells case apart and where it does not.
struct TPath {
  const char* name;
  bool whole;
  std::function<std::string(ColumnComparisonTest&, TR8Table&)> run;
  std::string caseSensitive, withoutCase;
};

TEST_P(ColumnComparisonTest, EveryPathFindsTheRowTheServerWould) {
  const TPath paths[] = {
      {"key search, edit", true,
       [](ColumnComparisonTest& t, TR8Table& keys) {
         return keys.FindKey({"ABC"}) ? t.EditCurrent(keys) : "none";
       },
       "ABC=edited abc=lower ", "abc=edited "},
      {"key search on demand, edit", false,
       [](ColumnComparisonTest& t, TR8Table& keys) {
         return keys.FindKey({"ABC"}) ? t.EditCurrent(keys) : "none";
       },
       "ABC=edited abc=lower ", "abc=edited "},
      {"table-access key search", false,
       [](ColumnComparisonTest& t, TR8Table& keys) { return t.Current(keys, Cmdb_FindKey(keys, {"ABC"})); }, "upper",
       "lower"},
      {"nearest key", true,
       [](ColumnComparisonTest& t, TR8Table& keys) {
         const std::string found = t.Current(keys, keys.FindNearest({"ABC"}));
         return found + ", rows " + Column(keys, "Name");
       },
       "upper, rows upper lower ", "lower, rows lower "},
      {"key range", true,
       [](ColumnComparisonTest&, TR8Table& keys) {
         keys.SetRange({"ABC"}, {"ABC"});
         return Column(keys, "Name");
       },
       "upper ", "lower "},
      {"key range on demand", false,
       [](ColumnComparisonTest&, TR8Table& keys) {
         Cmdb_SetRangeEqual(keys, {"ABC"});
         return Column(keys, "Name");
       },
       "upper ", "lower "},
      {"filter, edit", true,
       [](ColumnComparisonTest& t, TR8Table& keys) {
         keys.SetFilterText("Code = 'abc'");
         keys.SetFiltered(true);
         keys.First();
         return keys.Eof() ? "none" : t.EditCurrent(keys);
       },
       "abc=edited ABC=upper ", "abc=edited "},
      {"filter on demand", false,
       [](ColumnComparisonTest&, TR8Table& keys) {
         keys.SetFilterText("Code IN ('ABC') OR (Code >= 'ABC' AND Code < 'ABD')");
         keys.SetFiltered(true);
         const std::string shown = Column(keys, "Name");
         keys.SetFiltered(false);
         return shown + ", rows " + Column(keys, "Name");
       },
       "upper , rows upper lower ", "lower , rows lower "},
      {"order", true, [](ColumnComparisonTest&, TR8Table& keys) { return Column(keys, "Name"); }, "upper lower ",
       "lower "},
      {"server's index", true,
       [](ColumnComparisonTest& t, TR8Table& keys) {
         for (const TIndexDef& index : keys.IndexDefs())
           if (index.Has(ixPrimary)) keys.SetIndexName(index.name);
         return t.Current(keys, keys.TMemTable::FindKey({"ABC"}));
       },
       "upper", "lower"},
      // A fetch of both rows into a table that holds 'abc' matches each
      // server row with its own memory row.
      {"load's matching", false,
       [](ColumnComparisonTest&, TR8Table& keys) {
         if (!keys.FindKey({"abc"})) return std::string("none");
         keys.SetRange({"A"}, {"b"});
         keys.CancelRange();
         return Column(keys, "Name");
       },
       "upper lower ", "lower "},
      {"detail of a master", false,
       [](ColumnComparisonTest&, TR8Table& keys) {
         TMemTable master("Master");
         master.AddFieldDef({"Code", TFieldType::String, 20});
         master.Open();
         master.Append();
         master.FieldByName("Code").SetValue("ABC");
         master.Post();
         keys.SetMasterFields("Code");
         keys.SetMasterSource(&master);
         const std::string shown = Column(keys, "Name");
         keys.SetMasterSource(nullptr);
         return shown;
       },
       "upper ", "lower "},
  };
  if (GetParam() == test::TEngine::PostgreSQL) Admin("CREATE TYPE zo_mood AS ENUM ('calm')");
  for (const TKeyColumn& column : KeyColumns(GetParam())) {
    for (const TPath& path : paths) {
      SCOPED_TRACE(std::string(column.name) + " x " + path.name);
      CreateKeys(column);
      TR8Table* keys = Open("ZUZEZOV", "KEYS", path.whole, "Code");
      ASSERT_NE(keys, nullptr);
      sent.clear();
      EXPECT_EQ(path.run(*this, *keys), column.caseSensitive ? path.caseSensitive : path.withoutCase);
      tables.clear();
    }
  }
}

// A key column whose "=" memory cannot follow by a case rule alone: the
// table holds rows (code, name); the key searched for is `key`, and the
// server's "=" finds the row named `found` only (hand-derived from the
// column's type and collation). Where memory cannot model the column's "="
// (accents ignored), missing the row is allowed; a wrong row never is.
struct TTellingColumn {
  const char* name;
  std::string declaration;
  std::vector<std::pair<std::string, std::string>> rows;
  std::string key;
  std::string found;
  bool missAllowed = false;
};

std::vector<TTellingColumn> TellingColumns(test::TEngine engine) {
  if (engine == test::TEngine::SQLite)
    return {{"RTRIM", "Code VARCHAR(20) COLLATE RTRIM PRIMARY KEY", {{"a ", "blank"}, {"A", "capital"}}, "a", "blank"},
            // The driver reads a REAL as its first 15 digits, so both keys
            // would read 0.1; the server's "=" tells the doubles apart.
            {"REAL", "Code REAL PRIMARY KEY", {{"0.10000000000000002", "above"}, {"0.1", "tenth"}},
             "0.10000000000000002", "above"},
            {"REAL, the other", "Code REAL PRIMARY KEY", {{"0.10000000000000002", "above"}, {"0.1", "tenth"}}, "0.1",
             "tenth"},
            // One row reading 0.1 that the server's "=" on 0.1 does not find.
            {"REAL, alone", "Code REAL PRIMARY KEY", {{"0.10000000000000002", "above"}}, "0.1", ""},
            // Apart in the last bit of a double near 1e232, where a 17-digit
            // text of the server's may read back as the neighbour.
            {"REAL, huge", "Code REAL PRIMARY KEY",
             {{"-1.1545580616824966e232", "huge"}, {"-1.1545580616824964e232", "neighbour"}},
             "-1.1545580616824966e232", "huge"},
            // A whole number in a REAL column beside the next double.
            {"REAL, whole", "Code REAL PRIMARY KEY", {{"3", "three"}, {"3.0000000000000004", "above"}}, "3.0",
             "three"}};
  return {
      // citext lowers and then compares exactly: the full-width A lowers to
      // a full-width a, the ligature stays one letter, the accents keep
      // their form.
      {"citext, full width", "Code CITEXT PRIMARY KEY", {{"a", "ascii"}, {"\uFF21", "wide"}}, "\uFF21", "wide"},
      {"citext, ligature", "Code CITEXT PRIMARY KEY", {{"fi", "plain"}, {"\uFB01", "ligature"}}, "\uFB01",
       "ligature"},
      {"citext, decomposed", "Code CITEXT PRIMARY KEY", {{"\u00E9", "composed"}, {"e\u0301", "decomposed"}},
       "e\u0301", "decomposed"},
      // In Turkish the capital of i is the dotted one.
      {"Turkish without case", "Code VARCHAR(20) COLLATE zo_turkish PRIMARY KEY", {{"i", "dotted"}, {"I", "capital"}},
       "I", "capital"},
      {"without accents", "Code VARCHAR(20) COLLATE zo_noaccent PRIMARY KEY", {{"e", "plain"}}, "\u00E9", "plain",
       true},
      // CHAR(5) holds 'ab   ' and its "=" ignores the blanks.
      {"CHAR(5)", "Code CHAR(5) PRIMARY KEY", {{"ab", "short"}, {"abc", "long"}}, "ab", "short"},
      // Exact numbers apart in the 21st digit, or beyond a double's integers;
      // "=" compares values, so 1.0 is 1.
      {"NUMERIC(40,20)", "Code NUMERIC(40,20) PRIMARY KEY", {{"1", "one"}, {"1.00000000000000000001", "tiny"}},
       "1.00000000000000000001", "tiny"},
      {"NUMERIC(40,20), written otherwise", "Code NUMERIC(40,20) PRIMARY KEY",
       {{"1", "one"}, {"1.00000000000000000001", "tiny"}}, "1.0", "one"},
      {"NUMERIC(30), beyond a double", "Code NUMERIC(30) PRIMARY KEY",
       {{"123456789012345678901", "first"}, {"123456789012345678902", "second"}}, "123456789012345678902", "second"},
  };
}

// Each way of finding rows lands on the row the server's "=" finds, or on
// none: never on another row. `found` marks the server's row, "*" an edit.
TEST_P(ColumnComparisonTest, AKeyLandsOnTheServersRowOrNone) {
  if (GetParam() == test::TEngine::PostgreSQL) {
    Admin("CREATE EXTENSION IF NOT EXISTS citext");
    Admin("CREATE COLLATION IF NOT EXISTS zo_turkish (provider = icu, locale = 'tr-u-ks-level2',"
          " deterministic = false)");
    Admin("CREATE COLLATION IF NOT EXISTS zo_noaccent (provider = icu, locale = 'und-u-ks-level1',"
          " deterministic = false)");
  }
  struct TWay {
    const char* name;
    bool whole;
    std::function<std::string(ColumnComparisonTest&, TR8Table&, const std::string&)> run;
  };
  const auto editFound = [](ColumnComparisonTest& t, TR8Table& keys, const std::string& key) -> std::string {
    if (!keys.FindKey({key})) return "none";
    keys.Edit();
    keys.FieldByName("Name").SetValue(keys.FieldByName("Name").AsString() + "*");
    keys.Post();
    return t.ServerNames();
  };
  const TWay ways[] = {
      {"key search, edit", true, editFound},
      {"key search on demand, edit", false, editFound},
      {"filter", true,
       [](ColumnComparisonTest&, TR8Table& keys, const std::string& key) {
         keys.SetFilterText("Code = '" + key + "'");
         keys.SetFiltered(true);
         return Column(keys, "Name");
       }},
      {"filter on demand", false,
       [](ColumnComparisonTest&, TR8Table& keys, const std::string& key) {
         keys.SetFilterText("Code = '" + key + "'");
         keys.SetFiltered(true);
         return Column(keys, "Name");
       }},
      {"key range", true,
       [](ColumnComparisonTest&, TR8Table& keys, const std::string& key) {
         keys.SetRange({key}, {key});
         return Column(keys, "Name");
       }},
      {"key range on demand", false,
       [](ColumnComparisonTest&, TR8Table& keys, const std::string& key) {
         Cmdb_SetRangeEqual(keys, {key});
         return Column(keys, "Name");
       }},
      {"detail of a master", false,
       [](ColumnComparisonTest&, TR8Table& keys, const std::string& key) {
         TMemTable master("Master");
         master.AddFieldDef({"Code", TFieldType::String, 20});
         master.Open();
         master.Append();
         master.FieldByName("Code").SetValue(key);
         master.Post();
         keys.SetMasterFields("Code");
         keys.SetMasterSource(&master);
         const std::string shown = Column(keys, "Name");
         keys.SetMasterSource(nullptr);
         return shown;
       }},
  };
  for (const TTellingColumn& column : TellingColumns(GetParam())) {
    for (const TWay& way : ways) {
      const bool edits = std::string(way.name).find("edit") != std::string::npos;
      SCOPED_TRACE(std::string(column.name) + " x " + way.name);
      Admin("DROP TABLE IF EXISTS KEYS");
      Admin("CREATE TABLE KEYS (" + column.declaration + ", Name VARCHAR(20))");
      for (const auto& [code, name] : column.rows) Admin("INSERT INTO KEYS (Code, Name) VALUES (?, ?)", {code, name});
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      TR8Table* keys = Open("ZUZEZOV", "KEYS", way.whole, "Code");
      ASSERT_NE(keys, nullptr);
      std::string expected;
      for (const auto& [code, name] : column.rows)
        expected += !edits ? (name == column.found ? name + " " : "") : name + (name == column.found ? "* " : " ");
      const std::string missed = edits ? "none" : "";
      if (column.found.empty()) expected = missed;
      const std::string shown = way.run(*this, *keys, column.key);
      tables.clear();
      if (!(column.missAllowed && shown == missed)) {
        EXPECT_EQ(shown, edits && !column.found.empty() ? SortedNames(expected) : expected);
      }
    }
  }
}

// Floating keys apart beyond 15 digits (which the SQLite driver would read
// alike): rows a load brings stay the server's rows, each once, and an edit
// of a row reached without a key search changes that row.
TEST_P(ColumnComparisonTest, RowsReadingAlikeStayApartAndAnEditReachesItsOwnRow) {
  const std::string declaration = GetParam() == test::TEngine::SQLite ? "REAL" : "DOUBLE PRECISION";
  struct TCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> rows;  // code, name; in the order of the codes
  };
  const TCase cases[] = {
      {"alone", {{"0.10000000000000002", "above"}}},
      {"reading alike", {{"0.1", "tenth"}, {"0.10000000000000002", "above"}}},
      {"apart", {{"0.1", "tenth"}, {"0.25", "quarter"}}},
  };
  for (const TCase& c : cases) {
    for (std::size_t edited = 0; edited < c.rows.size(); ++edited) {
      SCOPED_TRACE(std::string(c.name) + ", edit of " + c.rows[edited].second);
      Admin("DROP TABLE IF EXISTS KEYS");
      Admin("CREATE TABLE KEYS (Code " + declaration + " PRIMARY KEY, Name VARCHAR(20))");
      std::string all;
      for (const auto& [code, name] : c.rows) {
        Admin("INSERT INTO KEYS (Code, Name) VALUES (?, ?)", {code, name});
        all += name + " ";
      }
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      TR8Table* keys = Open("ZUZEZOV", "KEYS", false, "Code");
      ASSERT_NE(keys, nullptr);
      // Each row fetched by its own key, some of them twice.
      for (int pass = 0; pass < 2; ++pass)
        for (const auto& row : c.rows) (void)keys->FindKey({row.first});
      EXPECT_EQ(SortedNames(Column(*keys, "Name")), SortedNames(all));
      keys->First();
      while (!keys->Eof() && keys->FieldByName("Name").AsString() != c.rows[edited].second) keys->Next();
      ASSERT_FALSE(keys->Eof());
      keys->Edit();
      keys->FieldByName("Name").SetValue(c.rows[edited].second + "*");
      keys->Post();
      std::string expected;
      for (std::size_t i = 0; i < c.rows.size(); ++i) expected += c.rows[i].second + (i == edited ? "* " : " ");
      EXPECT_EQ(ServerNames(), SortedNames(expected));
      tables.clear();
    }
  }
}

// A floating column outside the server's indexes, searched as memory's key:
// a search lands on its own row, never on the row whose value only reads
// alike in 15 digits; an edit reaches the row found.
TEST_P(ColumnComparisonTest, AFloatingValueOutsideTheIndexesLandsOnItsOwnRow) {
  const std::string declaration = GetParam() == test::TEngine::SQLite ? "REAL" : "DOUBLE PRECISION";
  const std::pair<std::string, std::string> rows[] = {{"0.10000000000000002", "above"}, {"0.1", "tenth"}};
  for (bool whole : {true, false}) {
    for (const auto& [code, name] : rows) {
      SCOPED_TRACE(std::string(whole ? "whole, " : "on demand, ") + name);
      Admin("DROP TABLE IF EXISTS KEYS");
      Admin("CREATE TABLE KEYS (Id INTEGER PRIMARY KEY, Code " + declaration + ", Name VARCHAR(20))");
      for (int id = 0; id < 2; ++id)
        Admin("INSERT INTO KEYS (Id, Code, Name) VALUES (?, ?, ?)", {id, rows[id].first, rows[id].second});
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      TR8Table* keys = Open("ZUZEZOV", "KEYS", whole, "Code");
      ASSERT_NE(keys, nullptr);
      ASSERT_TRUE(keys->FindKey({code}));
      EXPECT_EQ(keys->FieldByName("Name").AsString(), name);
      keys->Edit();
      keys->FieldByName("Name").SetValue(name + "*");
      keys->Post();
      EXPECT_EQ(ServerNames(), SortedNames(rows[0].second + (name == rows[0].second ? "* " : " ") +
                                           rows[1].second + (name == rows[1].second ? "* " : " ")));
      tables.clear();
    }
  }
}

// Floating columns in none of the server's indexes hold the server's very
// doubles: a master's link of 0.1 + 0.2 shows its own details, not those of
// 0.3, and a filter, a range and a master link on such a column list 0.1
// without its neighbour.
TEST_P(ColumnComparisonTest, FloatingColumnsOutsideTheIndexesHoldEveryDigit) {
  const std::string real = GetParam() == test::TEngine::SQLite ? "REAL" : "DOUBLE PRECISION";
  Admin("CREATE TABLE LINKS (Id INTEGER PRIMARY KEY, Link " + real + ")");
  Admin("CREATE TABLE LINKED (Link " + real + " NOT NULL, N INTEGER NOT NULL, Name VARCHAR(20), PRIMARY KEY (Link, N))");
  Admin("CREATE TABLE LOOSE (Id INTEGER PRIMARY KEY, K0 " + real + ", Name VARCHAR(20))");
  const std::vector<std::pair<double, std::string>> values = {
      {0.1, "tenth"}, {std::nextafter(0.1, 1.0), "above"}, {0.3, "three"}, {0.1 + 0.2, "sum"}};
  for (std::size_t i = 0; i < values.size(); ++i) {
    Admin("INSERT INTO LINKS VALUES (?, ?)", {static_cast<int>(i), values[i].first});
    Admin("INSERT INTO LINKED VALUES (?, 1, ?)", {values[i].first, values[i].second});
    Admin("INSERT INTO LOOSE VALUES (?, ?, ?)", {static_cast<int>(i), values[i].first, values[i].second});
  }
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  for (bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "whole" : "on demand");
    TR8Table* links = Open("ZUZEZOV", "LINKS", true, "Id");
    TR8Table* linked = Open("ZUZEZOV", "LINKED", whole, "Link;N");
    TR8Table* loose = Open("ZUZEZOV", "LOOSE", whole, "K0");
    ASSERT_TRUE(links && linked && loose);
    for (TR8Table* detail : {linked, loose}) {
      detail->SetMasterFields("Link");
      detail->SetMasterSource(links);
      for (std::size_t i = 0; i < values.size(); ++i) {
        ASSERT_TRUE(links->FindKey({static_cast<int>(i)}));
        EXPECT_EQ(Column(*detail, "Name"), values[i].second + " ") << detail->TableName();
      }
      detail->SetMasterSource(nullptr);
    }
    loose->SetFilterText("K0 = 0.1");
    loose->SetFiltered(true);
    EXPECT_EQ(Column(*loose, "Name"), "tenth ");
    loose->SetFiltered(false);
    loose->SetRange({0.1}, {0.1});
    EXPECT_EQ(Column(*loose, "Name"), "tenth ");
    loose->SetRange({0.1 + 0.2}, {0.1 + 0.2});
    EXPECT_EQ(Column(*loose, "Name"), "sum ");
    loose->CancelRange();
    tables.clear();
  }
}

// A floating column outside the indexes that nothing compared at the open
// (read from the server whole or on demand, or from the cache file): an edit
// of another column leaves its value as the server holds it, and a filter,
// an order, a range and a key search set on it afterwards list 0.1 without
// its neighbour and 0.1 + 0.2 without 0.3; an edit then reaches its row.
TEST_P(ColumnComparisonTest, AFloatingColumnComparedAfterTheOpenHoldsEveryDigit) {
  const std::string real = GetParam() == test::TEngine::SQLite ? "REAL" : "DOUBLE PRECISION";
  Admin("CREATE TABLE LOOSE (Id INTEGER PRIMARY KEY, K0 " + real + ", Name VARCHAR(20))");
  const std::vector<std::pair<double, std::string>> values = {
      {0.1, "tenth"}, {std::nextafter(0.1, 1.0), "above"}, {0.3, "three"}, {0.1 + 0.2, "sum"}};
  const auto serverHolds = [this](double value, const std::string& name) {
    return AdminValue("SELECT COUNT(*) FROM LOOSE WHERE K0 = ? AND Name = ?", {value, name}).AsInteger() == 1;
  };
  const struct {
    const char* source;
    bool whole;
    bool cached;
  } sources[] = {{"whole", true, false}, {"on demand", false, false}, {"cache file", true, true}};
  for (const auto& source : sources) {
    SCOPED_TRACE(source.source);
    Admin("DELETE FROM LOOSE");
    for (std::size_t i = 0; i < values.size(); ++i)
      Admin("INSERT INTO LOOSE VALUES (?, ?, ?)", {static_cast<int>(i), values[i].first, values[i].second});
    Admin("DELETE FROM DB_TABLES WHERE TAB_Tabella = 'LOOSE'");
    if (source.cached) {
      Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_Policy, TAB_LastModified) VALUES"
            " ('LOOSE', 'Id', 'toco_memory_local_cached', '2024-03-05 10:16:00')");
    }
    ReloadCatalog();
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    if (source.cached) {
      ASSERT_NE(Open("ZUZEZOV", "LOOSE", true, "Id"), nullptr);
      layer.CacheWriter().Wait(CacheFileOf("LOOSE"));
      tables.clear();
      sent.clear();
    }
    TR8Table* loose = Open("ZUZEZOV", "LOOSE", source.whole, "Id");
    ASSERT_NE(loose, nullptr);
    if (source.cached) {
      EXPECT_EQ(Count("SELECT * FROM LOOSE"), 0) << Sent();
    }

    ASSERT_TRUE(loose->FindKey({3}));
    loose->Edit();
    loose->FieldByName("Name").SetValue("sum*");
    loose->Post();
    EXPECT_TRUE(serverHolds(0.1 + 0.2, "sum*"));

    loose->SetFilterText("K0 = 0.1");
    loose->SetFiltered(true);
    EXPECT_EQ(Column(*loose, "Name"), "tenth ");
    loose->SetFiltered(false);
    loose->SetIndexFieldNames("K0");
    loose->SetRange({0.1 + 0.2}, {0.1 + 0.2});
    EXPECT_EQ(Column(*loose, "Name"), "sum* ");
    loose->CancelRange();
    ASSERT_TRUE(loose->FindKey({0.1}));
    EXPECT_EQ(loose->FieldByName("Name").AsString(), "tenth");
    loose->Edit();
    loose->FieldByName("Name").SetValue("tenth*");
    loose->Post();
    EXPECT_TRUE(serverHolds(0.1, "tenth*"));
    EXPECT_TRUE(serverHolds(std::nextafter(0.1, 1.0), "above"));
    tables.clear();
  }
}

// Random floating values from the edges of the doubles in two columns outside
// the indexes, which nothing compares at the open: a filter, an order with a
// range, and a link to a master row (of the same table, read as the open
// reads it) set afterwards show exactly the rows the server's "=" finds.
TEST_P(ColumnComparisonTest, RandomFloatsComparedAfterTheOpenShowTheServersRows) {
  const std::string real = GetParam() == test::TEngine::SQLite ? "REAL" : "DOUBLE PRECISION";
  const std::vector<double> edges = {0.1,  std::nextafter(0.1, 1.0), std::nextafter(0.1, 0.0), 0.3, 0.1 + 0.2,
                                     3.0,  3.0000000000000004,       -2.5,                     0.0, 1e300,
                                     5e-324, 123456789.12345679};
  std::mt19937 random(10541);
  std::uniform_int_distribution<std::size_t> pickEdge(0, edges.size() - 1);
  constexpr int kRows = 14;
  Admin("CREATE TABLE LOOSE (Id INTEGER PRIMARY KEY, K0 " + real + ", K1 " + real + ", Name VARCHAR(20))");
  for (int row = 0; row < kRows; ++row)
    Admin("INSERT INTO LOOSE VALUES (?, ?, ?, ?)", {row, edges[pickEdge(random)], edges[pickEdge(random)], "r" + std::to_string(row)});
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  const auto serverNames = [this](const std::string& condition, const TVariant& value) {
    TOdbcStatement statement(*admin);
    statement.Execute("SELECT Name FROM LOOSE WHERE " + condition + " ORDER BY Name", {value});
    std::string names;
    while (statement.Fetch()) names += statement.Value(0).AsString() + " ";
    return SortedNames(names);
  };
  for (int round = 0; round < 12; ++round) {
    const std::string column = random() % 2 ? "K0" : "K1";
    const double value = edges[pickEdge(random)];
    const bool whole = random() % 2;
    SCOPED_TRACE(column + " " + TSqlDialect::FloatLiteral(value) + (whole ? " whole" : " on demand"));
    TR8Table* table = Open("ZUZEZOV", "LOOSE", whole, "Id");
    ASSERT_NE(table, nullptr);
    switch (round % 3) {
      case 0:
        table->SetFilterText(column + " = " + TSqlDialect::FloatLiteral(value));
        table->SetFiltered(true);
        EXPECT_EQ(SortedNames(Column(*table, "Name")), serverNames(column + " = ?", value)) << "filter";
        break;
      case 1:
        table->SetIndexFieldNames(column);
        table->SetRange({value}, {value});
        EXPECT_EQ(SortedNames(Column(*table, "Name")), serverNames(column + " = ?", value)) << "range";
        break;
      default: {
        TR8Table* master = Open("ZUZEZOV", "LOOSE", true, "Id");
        ASSERT_NE(master, nullptr);
        const int id = static_cast<int>(random() % kRows);
        ASSERT_TRUE(master->FindKey({id}));
        table->SetIndexFieldNames(column);
        table->SetMasterFields(column);
        table->SetMasterSource(master);
        EXPECT_EQ(SortedNames(Column(*table, "Name")),
                  serverNames(column + " = (SELECT " + column + " FROM LOOSE WHERE Id = ?)", id))
            << "detail of " << id;
        table->SetMasterSource(nullptr);
      }
    }
    tables.clear();
  }
}

// A cache file whose rows hold a floating column otherwise than an open reads
// it (with every digit, where the open reads it as the driver gives it) is
// not used: the rows come from the server, and an edit of a row whose value
// reads alike with another is not refused as changed elsewhere.
TEST_P(ColumnComparisonTest, ACacheFileOfFloatsReadOtherwiseIsNotUsed) {
  const std::string real = GetParam() == test::TEngine::SQLite ? "REAL" : "DOUBLE PRECISION";
  Admin("CREATE TABLE LOOSE (Id INTEGER PRIMARY KEY, K0 " + real + ", Name VARCHAR(20))");
  Admin("INSERT INTO LOOSE VALUES (1, ?, 'sum')", {0.1 + 0.2});
  Admin("INSERT INTO DB_TABLES (TAB_Tabella, TAB_Primary, TAB_Policy, TAB_LastModified) VALUES"
        " ('LOOSE', 'Id', 'toco_memory_local_cached', '2024-03-05 10:16:00')");
  ReloadCatalog();
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  TR8Table* exact = Open("ZUZEZOV", "LOOSE", true, "K0");
  ASSERT_NE(exact, nullptr);
  const std::optional<TDateTime> stamp = exact->CatalogLastModified();
  ASSERT_TRUE(stamp.has_value());
  exact->SaveCacheFile(*stamp);
  layer.CacheWriter().Wait(CacheFileOf("LOOSE"));
  tables.clear();
  sent.clear();
  TR8Table* loose = Open("ZUZEZOV", "LOOSE", true, "Id");
  ASSERT_NE(loose, nullptr);
  if (GetParam() == test::TEngine::SQLite) {
    EXPECT_EQ(Count("SELECT * FROM LOOSE"), 1) << Sent();
  }
  ASSERT_TRUE(loose->FindKey({1}));
  loose->Edit();
  loose->FieldByName("Name").SetValue("sum*");
  EXPECT_NO_THROW(loose->Post());
  EXPECT_EQ(AdminValue("SELECT COUNT(*) FROM LOOSE WHERE K0 = ? AND Name = 'sum*'", {0.1 + 0.2}).AsInteger(), 1);
}

// A row keyed on a floating value, changed by another session and read again:
// memory holds it once, as the server holds it now.
TEST_P(ColumnComparisonTest, ARowReadAgainReplacesItselfWhateverItsFloatingKey) {
  const std::string declaration = GetParam() == test::TEngine::SQLite ? "REAL" : "DOUBLE PRECISION";
  const std::pair<std::string, std::string> rows[] = {{"0.10000000000000002", "above"}, {"0.25", "quarter"}};
  for (const auto& [code, name] : rows) {
    SCOPED_TRACE(name);
    Admin("DROP TABLE IF EXISTS KEYS");
    Admin("CREATE TABLE KEYS (Code " + declaration + " PRIMARY KEY, Name VARCHAR(20))");
    for (const auto& row : rows) Admin("INSERT INTO KEYS (Code, Name) VALUES (?, ?)", {row.first, row.second});
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    TR8Table* keys = Open("ZUZEZOV", "KEYS", true, "Code");
    ASSERT_NE(keys, nullptr);
    Admin("UPDATE KEYS SET Name = 'fresh' WHERE Name = ?", {name});
    keys->First();
    while (!keys->Eof() && keys->FieldByName("Name").AsString() != name) keys->Next();
    ASSERT_FALSE(keys->Eof());
    ASSERT_TRUE(keys->RefreshRow());
    EXPECT_EQ(SortedNames(Column(*keys, "Name")), ServerNames());
    tables.clear();
  }
}

// Random keys of telling pieces in columns of every comparison the engine
// offers: a key found in memory is always one the server's "=" finds; where
// memory can follow the column (modelled), it finds one whenever the server
// does.
TEST_P(ColumnComparisonTest, RandomKeysLandOnlyOnRowsTheServerFinds) {
  struct TKind {
    std::string declaration;
    bool modelled;
  };
  std::vector<TKind> kinds;
  if (GetParam() == test::TEngine::SQLite) {
    kinds = {{"VARCHAR(20)", true}, {"VARCHAR(20) COLLATE NOCASE", true}, {"VARCHAR(20) COLLATE RTRIM", true}};
  } else {
    Admin("CREATE EXTENSION IF NOT EXISTS citext");
    Admin("CREATE COLLATION IF NOT EXISTS zo_turkish (provider = icu, locale = 'tr-u-ks-level2',"
          " deterministic = false)");
    Admin("CREATE COLLATION IF NOT EXISTS zo_noaccent (provider = icu, locale = 'und-u-ks-level1',"
          " deterministic = false)");
    kinds = {{"VARCHAR(20)", true},          {"VARCHAR(20) COLLATE zo_nocase", true},
             {"CHAR(6)", true},              {"CITEXT", false},
             {"VARCHAR(20) COLLATE zo_turkish", false}, {"VARCHAR(20) COLLATE zo_noaccent", false}};
  }
  const char* pieces[] = {"a", "A", "i", "I", "\u0131", "\u00E9", "e\u0301", "e", "\u00C9", "\uFF21", " ", "\u00DF"};
  std::mt19937 random(9502);
  std::uniform_int_distribution<int> piece(0, std::size(pieces) - 1), length(1, 2);
  auto text = [&] {
    std::string result;
    for (int i = length(random); i > 0; --i) result += pieces[piece(random)];
    return result;
  };
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.declaration);
    ASSERT_NO_FATAL_FAILURE(CreateRandomKeys(kind.declaration, text));
    TR8Table* keys = Open("ZUZEZOV", "KEYS", true, "Code");
    ASSERT_NE(keys, nullptr);
    for (int round = 0; round < 300; ++round) {
      const std::string key = text();
      std::vector<std::string> serverFinds;
      TOdbcStatement statement(*admin);
      statement.Execute("SELECT Name FROM KEYS WHERE Code = ?", {key});
      while (statement.Fetch()) serverFinds.push_back(statement.Value(0).AsString());
      const bool found = keys->FindKey({key});
      SCOPED_TRACE("key '" + key + "'");
      if (found) {
        EXPECT_NE(std::find(serverFinds.begin(), serverFinds.end(), keys->FieldByName("Name").AsString()),
                  serverFinds.end());
      } else if (kind.modelled) {
        EXPECT_TRUE(serverFinds.empty());
      }
    }
    tables.clear();
  }
}

// The text collations each engine offers, for key ranges: whether memory
// follows the column's order (a range shows what the server's BETWEEN
// finds) or refuses a range between two different values; bounds go to the
// server as `boundType` (citext's operators are chosen by their type).
struct TRangeColumn {
  std::string declaration;
  bool ordered;
  std::string boundType;
};

std::vector<TRangeColumn> RangeColumns(test::TEngine engine) {
  if (engine == test::TEngine::SQLite)
    return {{"VARCHAR(20)", true, ""},
            {"VARCHAR(20) COLLATE NOCASE", true, ""},
            {"VARCHAR(20) COLLATE RTRIM", true, ""}};
  return {{"VARCHAR(20)", true, ""},
          {"CHAR(6)", true, ""},
          {"VARCHAR(20) COLLATE zo_nocase", true, ""},
          {"CITEXT", true, "CITEXT"},
          {"VARCHAR(20) COLLATE zo_turkish", false, ""},
          {"VARCHAR(20) COLLATE zo_noaccent", false, ""},
          {"VARCHAR(20) COLLATE \"und-x-icu\"", false, ""}};
}

void CreateCollations(test::EngineTest& test) {
  if (test.GetParam() != test::TEngine::PostgreSQL) return;
  test.Admin("CREATE EXTENSION IF NOT EXISTS citext");
  test.Admin("CREATE COLLATION IF NOT EXISTS zo_turkish (provider = icu, locale = 'tr-u-ks-level2',"
             " deterministic = false)");
  test.Admin("CREATE COLLATION IF NOT EXISTS zo_noaccent (provider = icu, locale = 'und-u-ks-level1',"
             " deterministic = false)");
}

// Hand cases: the rows B, Z, _x and a, and the rows a key range shows, whole
// and on demand. citext lowers both sides and then compares code points
// (the cluster's C.UTF-8), so 'A' to 'a' is the a alone, where byte order
// would show all four; the ICU orders put the underscore first and the
// capitals among the small letters; by bytes, '_' to 'A' holds nothing.
TEST_P(ColumnComparisonTest, AKeyRangeShowsTheRowsOfTheServersBetween) {
  CreateCollations(*this);
  struct TCase {
    std::string declaration;
    std::string low, high;
    std::string shown;  // names in text order, or "refused"
  };
  const std::vector<TCase> cases =
      GetParam() == test::TEngine::SQLite
          ? std::vector<TCase>{{"VARCHAR(20)", "A", "a", "big_b big_z small_a under_x "},
                               {"VARCHAR(20) COLLATE NOCASE", "A", "a", "small_a "},
                               {"VARCHAR(20) COLLATE NOCASE", "a", "Z", "big_b big_z small_a "}}
          : std::vector<TCase>{{"VARCHAR(20)", "A", "a", "big_b big_z small_a under_x "},
                               {"CITEXT", "A", "a", "small_a "},
                               {"CITEXT", "_", "A", "small_a under_x "},
                               {"CITEXT", "b", "b", "big_b "},
                               {"VARCHAR(20) COLLATE zo_nocase", "a", "Z", "big_b big_z small_a "},
                               {"VARCHAR(20) COLLATE zo_turkish", "A", "a", "refused"},
                               {"VARCHAR(20) COLLATE \"und-x-icu\"", "A", "b", "refused"}};
  for (const TCase& c : cases) {
    for (bool whole : {true, false}) {
      SCOPED_TRACE(c.declaration + " from " + c.low + " to " + c.high + (whole ? ", whole" : ", on demand"));
      Admin("DROP TABLE IF EXISTS KEYS");
      Admin("CREATE TABLE KEYS (Code " + c.declaration + " PRIMARY KEY, Name VARCHAR(20))");
      Admin("INSERT INTO KEYS VALUES ('B', 'big_b'), ('Z', 'big_z'), ('_x', 'under_x'), ('a', 'small_a')");
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      TR8Table* keys = Open("ZUZEZOV", "KEYS", whole, "Code");
      ASSERT_NE(keys, nullptr);
      EXPECT_EQ(RangeShown(*keys, c.low, c.high), c.shown);
      tables.clear();
    }
  }
}

// Hand cases of the other ways by order, over the rows B, Z, _x and a, whole
// and on demand: by bytes B Z _x a; citext by lower case, _x a B Z; columns
// of an ICU collation memory does not follow refuse every way; numbers and
// dates are answered in memory.
TEST_P(ColumnComparisonTest, OrderSearchesFollowTheServersOrderOrAreRefused) {
  CreateCollations(*this);
  struct TCase {
    std::string declaration;
    TOrderWay way;
    std::string value;
    std::string shown;  // names in text order, or "refused"
  };
  std::vector<TCase> cases = {{"VARCHAR(20)", TOrderWay::Less, "a", "big_b big_z under_x "},
                              {"VARCHAR(20)", TOrderWay::GreaterOrEqual, "_", "small_a under_x "},
                              {"VARCHAR(20)", TOrderWay::From, "_", "small_a under_x "},
                              {"VARCHAR(20)", TOrderWay::UpTo, "Z", "big_b big_z "},
                              {"VARCHAR(20)", TOrderWay::Nearest, "[", "under_x "}};
  if (GetParam() == test::TEngine::PostgreSQL) {
    cases.insert(cases.end(), {{"CITEXT", TOrderWay::Less, "a", "under_x "},
                               {"CITEXT", TOrderWay::Greater, "A", "big_b big_z "},
                               {"CITEXT", TOrderWay::From, "b", "big_b big_z "},
                               {"CITEXT", TOrderWay::Nearest, "_y", "small_a "},
                               {"VARCHAR(20) COLLATE zo_turkish", TOrderWay::Less, "a", "refused"},
                               {"VARCHAR(20) COLLATE zo_turkish", TOrderWay::From, "a", "refused"},
                               {"VARCHAR(20) COLLATE zo_turkish", TOrderWay::UpTo, "a", "refused"},
                               {"VARCHAR(20) COLLATE \"und-x-icu\"", TOrderWay::GreaterOrEqual, "b", "refused"},
                               {"VARCHAR(20) COLLATE \"und-x-icu\"", TOrderWay::Nearest, "a", "refused"}});
  }
  // Numbers and dates, whose order memory holds as the server does.
  cases.insert(cases.end(), {{"INTEGER", TOrderWay::Less, "10", "one two "},
                             {"INTEGER", TOrderWay::From, "2", "ten two "},
                             {"INTEGER", TOrderWay::UpTo, "2", "one two "},
                             {"INTEGER", TOrderWay::Nearest, "3", "ten "},
                             {"DATE", TOrderWay::Greater, "2024-01-01", "feb mar "},
                             {"DATE", TOrderWay::From, "2024-02-01", "feb mar "},
                             {"DATE", TOrderWay::UpTo, "2024-02-01", "feb jan "},
                             {"DATE", TOrderWay::Nearest, "2024-01-15", "feb "}});
  for (const TCase& c : cases) {
    Admin("DROP TABLE IF EXISTS KEYS");
    Admin("CREATE TABLE KEYS (Code " + c.declaration + " PRIMARY KEY, Name VARCHAR(20))");
    Admin(c.declaration == "INTEGER" ? "INSERT INTO KEYS VALUES (1, 'one'), (2, 'two'), (10, 'ten')"
          : c.declaration == "DATE"
              ? "INSERT INTO KEYS VALUES ('2024-01-01', 'jan'), ('2024-02-01', 'feb'), ('2024-03-01', 'mar')"
              : "INSERT INTO KEYS VALUES ('B', 'big_b'), ('Z', 'big_z'), ('_x', 'under_x'), ('a', 'small_a')");
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    for (bool whole : {true, false}) {
      SCOPED_TRACE(c.declaration + ": " + ServerCondition(c.way, "'" + c.value + "'") +
                   (c.way == TOrderWay::Nearest ? " (nearest)" : "") + (whole ? ", whole" : ", on demand"));
      TR8Table* keys = Open("ZUZEZOV", "KEYS", whole, "Code");
      ASSERT_NE(keys, nullptr);
      // On demand a nearest search fetches only the keys that begin with the value.
      if (whole || c.shown == "refused" || c.way != TOrderWay::Nearest) {
        EXPECT_EQ(OrderShown(*keys, c.way, c.value), c.shown);
      }
      tables.clear();
    }
  }
}

// A key of one to three pieces that collations tell apart (cases, dotless
// i, accents composed and not, full-width letters, sharp s, digits, blanks).
std::string TellingKey(std::mt19937& random) {
  static const char* const pieces[] = {"a", "A", "B", "z", "Z", "_", "i", "I", "\u0131", "\u00E9", "\u00C9", "e\u0301",
                                       "f", " ", "\uFF21", "\u00DF", "1"};
  std::uniform_int_distribution<int> piece(0, std::size(pieces) - 1), length(1, 3);
  std::string result;
  for (int i = length(random); i > 0; --i) result += pieces[piece(random)];
  return result;
}

// Random ranges over random keys of telling pieces, in columns of every
// collation the engine offers: whole and on demand show the same rows, the
// rows the server's BETWEEN finds, or both refuse a range between two
// different values of a column whose order memory cannot follow (where one
// value bounds it, they show rows the server finds).
TEST_P(ColumnComparisonTest, RandomKeyRangesShowTheServersBetweenOrAreRefused) {
  CreateCollations(*this);
  std::mt19937 random(10517);
  auto text = [&random] { return TellingKey(random); };
  for (const TRangeColumn& column : RangeColumns(GetParam())) {
    SCOPED_TRACE(column.declaration);
    ASSERT_NO_FATAL_FAILURE(CreateRandomKeys(column.declaration, text));
    TR8Table* whole = Open("ZUZEZOV", "KEYS", true, "Code");
    ASSERT_NE(whole, nullptr);
    for (int round = 0; round < 60; ++round) {
      const std::string low = text(), high = random() % 4 == 0 ? low : text();
      SCOPED_TRACE("from '" + low + "' to '" + high + "'");
      const std::string server = ServerBetween(low, high, column.boundType);
      const std::string shownWhole = RangeShown(*whole, low, high);
      TR8Table* onDemand = Open("ZUZEZOV", "KEYS", false, "Code");
      ASSERT_NE(onDemand, nullptr);
      EXPECT_EQ(RangeShown(*onDemand, low, high), shownWhole);
      tables.pop_back();
      if (column.ordered) {
        EXPECT_EQ(shownWhole, server);
      } else if (low != high) {
        EXPECT_EQ(shownWhole, "refused");
      } else {
        // A key memory cannot compare as the server may miss rows, never add one.
        std::istringstream names(shownWhole);
        for (std::string name; names >> name;)
          EXPECT_NE((" " + server).find(" " + name + " "), std::string::npos) << name;
      }
    }
    tables.clear();
  }
}

// Random one-bound ranges, filters by "<", "<=", ">" and ">=" and nearest
// searches over random keys of telling pieces, in columns of every collation
// the engine offers: where memory follows the column's order they show what
// the server finds (a nearest search loaded whole: on demand it fetches only
// the keys that begin with the value), and where it cannot, whole and on
// demand both refuse.
TEST_P(ColumnComparisonTest, RandomOrderSearchesShowTheServersRowsOrAreRefused) {
  CreateCollations(*this);
  std::mt19937 random(10518);
  std::uniform_int_distribution<int> anyWay(0, static_cast<int>(TOrderWay::Nearest));
  auto text = [&random] { return TellingKey(random); };
  for (const TRangeColumn& column : RangeColumns(GetParam())) {
    SCOPED_TRACE(column.declaration);
    ASSERT_NO_FATAL_FAILURE(CreateRandomKeys(column.declaration, text));
    TR8Table* whole = Open("ZUZEZOV", "KEYS", true, "Code");
    ASSERT_NE(whole, nullptr);
    for (int round = 0; round < 40; ++round) {
      const auto way = static_cast<TOrderWay>(anyWay(random));
      const std::string value = text();
      SCOPED_TRACE(ServerCondition(way, "'" + value + "'") + (way == TOrderWay::Nearest ? " (nearest)" : ""));
      const std::string shownWhole = OrderShown(*whole, way, value);
      TR8Table* onDemand = Open("ZUZEZOV", "KEYS", false, "Code");
      ASSERT_NE(onDemand, nullptr);
      const std::string shownOnDemand = OrderShown(*onDemand, way, value);
      tables.pop_back();
      if (!column.ordered) {
        EXPECT_EQ(shownWhole, "refused");
        EXPECT_EQ(shownOnDemand, "refused");
        continue;
      }
      const std::string server = ServerShown(way, value, column.boundType);
      EXPECT_EQ(shownWhole, server);
      if (way != TOrderWay::Nearest) {
        EXPECT_EQ(shownOnDemand, server);
      }
    }
    tables.clear();
  }
}

// Random numeric keys apart only beyond a double's fifteen digits: a key found
// in memory is always one the server's "=" finds, and memory, holding the
// column's values exactly, finds one whenever the server does.
TEST_P(ColumnComparisonTest, RandomNumericKeysLandOnlyOnRowsTheServerFinds) {
  struct TKind {
    std::string declaration;
    bool floating;
  };
  const std::vector<TKind> kinds = GetParam() == test::TEngine::SQLite
                                       ? std::vector<TKind>{{"REAL", true}}
                                       : std::vector<TKind>{{"NUMERIC(40,20)", false}, {"DOUBLE PRECISION", true}};
  const auto Double = [](const std::string& text) {
    double value = 0;
    EXPECT_EQ(std::from_chars(text.data(), text.data() + text.size(), value).ec, std::errc());
    return value;
  };
  const char* bases[] = {"0.1", "1", "7.25", "123456789012345678"};
  std::mt19937 random(9502);
  std::uniform_int_distribution<int> base(0, std::size(bases) - 1), zeros(12, 19), digit(0, 9);
  auto number = [&] {
    std::string text = bases[base(random)];
    if (random() % 4 == 0) return text;
    if (text.find('.') == std::string::npos) text += ".";
    return text + std::string(zeros(random), '0') + std::to_string(digit(random));
  };
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.declaration);
    ASSERT_NO_FATAL_FAILURE(CreateRandomKeys(kind.declaration, number));
    for (bool whole : {true, false}) {
      TR8Table* keys = Open("ZUZEZOV", "KEYS", whole, "Code");
      ASSERT_NE(keys, nullptr);
      for (int round = 0; round < 150; ++round) {
        const std::string key = number();
        std::vector<std::string> serverFinds;
        TOdbcStatement statement(*admin);
        // SQLite compares a REAL with a text of a whole number as an integer:
        // the key goes as the column's double, as the table sends it.
        statement.Execute("SELECT Name FROM KEYS WHERE Code = ?",
                          {kind.floating ? TVariant(Double(key)) : TVariant(key)});
        while (statement.Fetch()) serverFinds.push_back(statement.Value(0).AsString());
        const bool found = keys->FindKey({key});
        SCOPED_TRACE(std::string(whole ? "whole" : "on demand") + ", key " + key);
        if (found) {
          EXPECT_NE(std::find(serverFinds.begin(), serverFinds.end(), keys->FieldByName("Name").AsString()),
                    serverFinds.end());
        } else {
          EXPECT_TRUE(serverFinds.empty());
        }
      }
      tables.clear();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ColumnComparisonTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
