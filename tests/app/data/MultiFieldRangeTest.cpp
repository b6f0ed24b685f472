// Ranges and nearest searches over keys of two and three fields: memory
// compares whole keys in index order, so a range shows every row between its
// two keys, whole or on demand, as the server's row-value comparison finds
// them (instantiated per engine by each test binary).

#include <random>
#include <sstream>

#include "DataFixture.h"
#include "platform/DatabaseError.h"
#include "platform/DateTime.h"

namespace zo {
namespace {

// The rows of the hand cases: integer keys with B Null once (memory orders
// Null first), text keys, time stamps in A, or the lone keys 1, 4 and 9.
enum class TRows { Numbers, Texts, Stamps, Singles };

class MultiFieldRangeTest : public test::EngineTest {
 public:
  // RANGES keyed on Id, with the columns A, B and C the ranges go over.
  void CreateRanges(const std::string& a, const std::string& b, const std::string& c) {
    Admin("DROP TABLE IF EXISTS RANGES");
    Admin("CREATE TABLE RANGES (Id INTEGER PRIMARY KEY, A " + a + ", B " + b + ", C " + c + ", Name VARCHAR(20))");
  }
  void AddRow(int id, const TVariant& a, const TVariant& b, const TVariant& c, const std::string& name) {
    Admin("INSERT INTO RANGES VALUES (?, ?, ?, ?, ?)", {id, a, b, c, name});
  }

  void AddRows(TRows kind) {
    const TVariant null;
    const auto stamp = [](const char* text) { return TVariant(*ParseIsoDateTime(text)); };
    switch (kind) {
      case TRows::Numbers: {
        CreateRanges("INTEGER", "INTEGER", "INTEGER");
        const int rows[][2] = {{1, 2}, {1, 5}, {1, 7}, {2, 0}, {2, 9}, {3, 1}, {3, 2}, {3, 4}, {4, 0}};
        int id = 0;
        for (const auto& row : rows)
          AddRow(++id, row[0], row[1], 3, "a" + std::to_string(row[0]) + "b" + std::to_string(row[1]));
        AddRow(++id, 2, null, 3, "a2bn");
        break;
      }
      case TRows::Texts:
        CreateRanges("VARCHAR(10)", "INTEGER", "INTEGER");
        AddRow(1, "a", 3, 0, "a3");
        AddRow(2, "a", 8, 0, "a8");
        AddRow(3, "ab", 1, 0, "ab1");
        AddRow(4, "ab", 1, 1, "ab1a");
        AddRow(5, "b", 0, 0, "b0");
        AddRow(6, "b", 6, 0, "b6");
        AddRow(7, "bc", 2, 0, "bc2");
        break;
      case TRows::Stamps:
        CreateRanges("TIMESTAMP", "INTEGER", "INTEGER");
        AddRow(1, stamp("2024-03-05 10:00:00"), 1, 0, "s10b1");
        AddRow(2, stamp("2024-03-05 10:00:00"), 7, 0, "s10b7");
        AddRow(3, stamp("2024-03-05 11:00:00.5"), 0, 0, "s11b0");
        AddRow(4, stamp("2024-03-05 11:00:00.5"), 2, 0, "s11b2");
        AddRow(5, stamp("2024-03-06 00:00:00"), 3, 0, "s6b3");
        break;
      case TRows::Singles:
        CreateRanges("INTEGER", "INTEGER", "INTEGER");
        AddRow(1, 1, 0, 0, "n1");
        AddRow(2, 4, 0, 0, "n4");
        AddRow(3, 9, 0, 0, "n9");
        break;
    }
  }

  // The names a range shows, in text order, or "refused" where the table
  // refuses it for a column's order.
  static std::string RangeShown(TR8Table& table, const std::vector<TVariant>& low, const std::vector<TVariant>& high) {
    try {
      table.SetRange(low, high);
    } catch (const EDatabaseError& error) {
      const std::string message = error.what();
      return message.ends_with("the server orders this column otherwise than memory can") ? "refused" : message;
    }
    const std::string shown = SortedNames(Column(table, "Name"));
    table.CancelRange();
    return shown;
  }

  // The names the server finds from `low` to `high` by its row-value
  // comparison over the leading columns each bound names, in text order;
  // text bounds are cast to `textType` when it is given.
  std::string ServerBetween(const std::vector<TVariant>& low, const std::vector<TVariant>& high,
                            const std::string& textType) {
    static const char* const columns[] = {"A", "B", "C"};
    std::vector<TVariant> parameters;
    const auto compare = [&](const std::vector<TVariant>& bound, const char* op) {
      std::string left, right;
      for (std::size_t i = 0; i < bound.size(); ++i) {
        left += std::string(i ? ", " : "") + columns[i];
        const bool text = bound[i].Type() == TVarType::String && !textType.empty();
        right += std::string(i ? ", " : "") + (text ? "CAST(? AS " + textType + ")" : "?");
        parameters.push_back(bound[i]);
      }
      return "(" + left + ") " + op + " (" + right + ")";
    };
    std::string condition = "1 = 1";
    if (!low.empty()) condition += " AND " + compare(low, ">=");
    if (!high.empty()) condition += " AND " + compare(high, "<=");
    TOdbcStatement statement(*admin);
    statement.Execute("SELECT Name FROM RANGES WHERE " + condition + " ORDER BY A, B, C", parameters);
    std::string names;
    while (statement.Fetch()) names += statement.Value(0).AsString() + " ";
    return SortedNames(names);
  }

  // The names of the rows holding the key of the server's first row at or
  // after `key` in the order of the first `fields` columns (its row-value
  // comparison and ORDER BY), or of its last row where none is; text values
  // are cast to `textType` when it is given.
  std::string ServerNearest(const std::vector<TVariant>& key, std::size_t fields, const std::string& textType) {
    static const char* const columns[] = {"A", "B", "C"};
    std::string list, reversed, left, right;
    for (std::size_t i = 0; i < fields; ++i) {
      list += std::string(i ? ", " : "") + columns[i];
      reversed += std::string(i ? ", " : "") + columns[i] + " DESC";
    }
    for (std::size_t i = 0; i < key.size(); ++i) {
      left += std::string(i ? ", " : "") + columns[i];
      const bool text = key[i].Type() == TVarType::String && !textType.empty();
      right += std::string(i ? ", " : "") + (text ? "CAST(? AS " + textType + ")" : "?");
    }
    const auto holding = [&](const std::string& where, const std::string& by, const std::vector<TVariant>& parameters) {
      TOdbcStatement statement(*admin);
      statement.Execute("SELECT Name FROM RANGES WHERE (" + list + ") = (SELECT " + list + " FROM RANGES" + where +
                            " ORDER BY " + by + " LIMIT 1)",
                        parameters);
      std::string names;
      while (statement.Fetch()) names += " " + statement.Value(0).AsString() + " ";
      return names;
    };
    const std::string next = holding(key.empty() ? "" : " WHERE (" + left + ") >= (" + right + ")", list, key);
    return next.empty() ? holding("", reversed, {}) : next;
  }

  // The name of the row a nearest search lands on, or "refused" where the
  // table refuses it for a column's order.
  static std::string NearestName(TR8Table& table, const std::vector<TVariant>& key) {
    try {
      if (!table.FindNearest(key)) return "none";
    } catch (const EDatabaseError& error) {
      const std::string message = error.what();
      return message.ends_with("the server orders this column otherwise than memory can") ? "refused" : message;
    }
    return table.FieldByName("Name").AsString();
  }
};

std::string Shown(const std::vector<TVariant>& key) {
  std::string text;
  for (const TVariant& value : key) text += (text.empty() ? "" : ", ") + (value.IsNull() ? "NULL" : value.AsString());
  return "(" + text + ")";
}

// Hand cases over keys A;B and A;B;C: each range shows the rows between its
// two keys in index order, whole and on demand, where each field's own
// bounds would hold fewer (none at all from (1, 5) to (3, 2)).
TEST_P(MultiFieldRangeTest, ARangeOverSeveralFieldsShowsEveryRowBetweenItsKeys) {
  struct TCase {
    TRows rows;
    std::string key;
    std::vector<TVariant> low, high;
    std::string shown;  // names in text order
  };
  const TVariant null;
  const auto stamp = [](const char* text) { return TVariant(*ParseIsoDateTime(text)); };
  const std::vector<TCase> cases = {
      {TRows::Numbers, "A;B", {1, 5}, {3, 2}, "a1b5 a1b7 a2b0 a2b9 a2bn a3b1 a3b2 "},
      {TRows::Numbers, "A;B", {1}, {2, 0}, "a1b2 a1b5 a1b7 a2b0 a2bn "},
      {TRows::Numbers, "A;B", {2, 5}, {3}, "a2b9 a3b1 a3b2 a3b4 "},
      {TRows::Numbers, "A;B", {}, {1, 5}, "a1b2 a1b5 "},
      {TRows::Numbers, "A;B", {2, null}, {2, 0}, "a2b0 a2bn "},
      {TRows::Numbers, "A;B", {2, null}, {2, null}, "a2bn "},
      {TRows::Numbers, "A;B", {1, 7}, {1, 7}, "a1b7 "},
      {TRows::Numbers, "A;B", {1, 6}, {1, 9}, "a1b7 "},
      {TRows::Numbers, "A;B;C", {1, 5, 1}, {2, 9, 0}, "a1b5 a1b7 a2b0 a2bn "},
      {TRows::Numbers, "A;B;C", {1, 5, 5}, {1, 7, 4}, "a1b7 "},
      {TRows::Numbers, "A;B;C", {2, 9, 2}, {4, 0, 0}, "a2b9 a3b1 a3b2 a3b4 "},
      {TRows::Texts, "A;B", {"a", 5}, {"b", 2}, "a8 ab1 ab1a b0 "},
      {TRows::Texts, "A;B", {"a", 2}, {"a", 9}, "a3 a8 "},
      {TRows::Texts, "A;B", {"ab", 0}, {"b", 0}, "ab1 ab1a b0 "},
      {TRows::Texts, "A;B;C", {"a", 8, 0}, {"ab", 1, 0}, "a8 ab1 "},
      {TRows::Stamps, "A;B", {stamp("2024-03-05 10:00:00"), 5}, {stamp("2024-03-05 11:00:00.5"), 2}, "s10b7 s11b0 s11b2 "},
      {TRows::Stamps, "A;B", {stamp("2024-03-05 10:00:00"), 0}, {stamp("2024-03-05 10:00:00"), 5}, "s10b1 "},
      {TRows::Stamps, "A;B", {stamp("2024-03-05 11:00:00.5"), 1}, {}, "s11b2 s6b3 "},
  };
  for (const TCase& c : cases) {
    for (bool whole : {true, false}) {
      SCOPED_TRACE(c.key + " from " + Shown(c.low) + " to " + Shown(c.high) + (whole ? ", whole" : ", on demand"));
      AddRows(c.rows);
      ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
      TR8Table* table = Open("ZUZEZOV", "RANGES", whole, c.key);
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(RangeShown(*table, c.low, c.high), c.shown);
      tables.clear();
    }
  }
}

// Hand cases of nearest searches over one and two values of keys of one to
// three fields, with the key on the server, between its rows, before the
// first and after the last (where memory lands on the last row): whole and
// on demand land on the row after the key in index order, Null first.
TEST_P(MultiFieldRangeTest, ANearestSearchLandsOnTheServersNextKey) {
  struct TCase {
    TRows rows;
    std::string key;
    std::vector<TVariant> values;
    std::string found;
  };
  const TVariant null;
  const auto stamp = [](const char* text) { return TVariant(*ParseIsoDateTime(text)); };
  const std::vector<TCase> cases = {
      {TRows::Singles, "A", {5}, "n9"},
      {TRows::Singles, "A", {4}, "n4"},
      {TRows::Singles, "A", {0}, "n1"},
      {TRows::Singles, "A", {10}, "n9"},
      {TRows::Numbers, "A;B", {2}, "a2bn"},
      {TRows::Numbers, "A;B", {1, 6}, "a1b7"},
      {TRows::Numbers, "A;B", {1, 8}, "a2bn"},
      {TRows::Numbers, "A;B", {2, null}, "a2bn"},
      {TRows::Numbers, "A;B", {2, 5}, "a2b9"},
      {TRows::Numbers, "A;B", {3, 5}, "a4b0"},
      {TRows::Numbers, "A;B", {4, 1}, "a4b0"},
      {TRows::Numbers, "A;B", {5}, "a4b0"},
      {TRows::Texts, "A;B;C", {"a", 5}, "a8"},
      {TRows::Texts, "A;B;C", {"a", 9}, "ab1"},
      {TRows::Texts, "A;B;C", {"ab", 1}, "ab1"},
      {TRows::Texts, "A;B;C", {"a", 3}, "a3"},
      {TRows::Texts, "A;B;C", {"ab", 1, 1}, "ab1a"},
      {TRows::Texts, "A;B;C", {"aa"}, "ab1"},
      {TRows::Texts, "A;B;C", {"b", 7}, "bc2"},
      {TRows::Texts, "A;B;C", {"bd"}, "bc2"},
      {TRows::Texts, "A;B;C", {"c", 0}, "bc2"},
      {TRows::Stamps, "A;B", {stamp("2024-03-05 09:00:00")}, "s10b1"},
      {TRows::Stamps, "A;B", {stamp("2024-03-05 10:30:00")}, "s11b0"},
      {TRows::Stamps, "A;B", {stamp("2024-03-05 11:00:00.4")}, "s11b0"},
      {TRows::Stamps, "A;B", {stamp("2024-03-05 11:00:00.5"), 1}, "s11b2"},
      {TRows::Stamps, "A;B", {stamp("2024-03-05 10:00:00"), 8}, "s11b0"},
      {TRows::Stamps, "A;B", {stamp("2024-03-07 00:00:00")}, "s6b3"},
  };
  for (const TCase& c : cases) {
    AddRows(c.rows);
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    for (bool whole : {true, false}) {
      SCOPED_TRACE(c.key + " nearest " + Shown(c.values) + (whole ? ", whole" : ", on demand"));
      TR8Table* table = Open("ZUZEZOV", "RANGES", whole, c.key);
      ASSERT_NE(table, nullptr);
      ASSERT_TRUE(table->FindNearest(c.values));
      EXPECT_EQ(table->FieldByName("Name").AsString(), c.found);
      tables.clear();
    }
  }
}

// Hand cases on the index A;B descending, where memory orders the greatest
// key first and Null last: the row after the key is the server's next one
// in that order, and past the last key the last row.
TEST_P(MultiFieldRangeTest, ANearestSearchOnADescendingIndexLandsOnTheServersNextKey) {
  const struct {
    std::vector<TVariant> values;
    const char* found;
  } cases[] = {{{5}, "a4b0"}, {{3, 9}, "a3b4"}, {{2}, "a2b9"}, {{2, 5}, "a2b0"}, {{2, TVariant()}, "a2bn"},
               {{1, 8}, "a1b7"}, {{1, 1}, "a1b2"}, {{0}, "a1b2"}};
  AddRows(TRows::Numbers);
  ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
  for (const auto& c : cases) {
    for (bool whole : {true, false}) {
      SCOPED_TRACE("nearest " + Shown(c.values) + (whole ? ", whole" : ", on demand"));
      TR8Table* table = Open("ZUZEZOV", "RANGES", whole, "A;B");
      ASSERT_NE(table, nullptr);
      table->IndexDefs().push_back({"ByABDown", "A;B", ixDescending});
      table->SetIndexName("ByABDown");
      ASSERT_TRUE(table->FindNearest(c.values));
      EXPECT_EQ(table->FieldByName("Name").AsString(), c.found);
      tables.clear();
    }
  }
}

// The text columns of A for random ranges: whether memory follows the
// column's order; text bounds go to the server as `textType`.
struct TLeadingColumn {
  std::string declaration;
  bool ordered;
  std::string textType;
};

std::vector<TLeadingColumn> LeadingColumns(test::TEngine engine) {
  if (engine == test::TEngine::SQLite)
    return {{"VARCHAR(20) NOT NULL", true, ""},
            {"VARCHAR(20) COLLATE NOCASE NOT NULL", true, ""},
            {"INTEGER NOT NULL", true, ""}};
  return {{"VARCHAR(20) NOT NULL", true, ""},
          {"VARCHAR(20) COLLATE zo_nocase NOT NULL", true, ""},
          {"CITEXT NOT NULL", true, "CITEXT"},
          {"INTEGER NOT NULL", true, ""},
          {"VARCHAR(20) COLLATE zo_turkish NOT NULL", false, ""}};
}

// A short key of pieces collations tell apart, so that rows share their
// first field often.
std::string ShortTellingKey(std::mt19937& random) {
  static const char* const pieces[] = {"a", "A", "b", "_", "\u0131", "I", "\u00E9", "e\u0301", "1"};
  std::uniform_int_distribution<int> piece(0, std::size(pieces) - 1), length(1, 2);
  std::string result;
  for (int i = length(random); i > 0; --i) result += pieces[piece(random)];
  return result;
}

// Random ranges over keys A;B and A;B;C, with bounds that differ on each
// field, agree on the leading ones, or name fewer fields: whole and on
// demand show the same rows, those the server's row-value comparison finds
// (ordered by its ORDER BY A, B, C), and a nearest search from the low bound
// lands on a row of the key of the server's first row at or after it (rows
// of one key are alike to it); over a column
// whose order memory cannot follow, a range between two values of A, or open
// on one side, is refused, as is a nearest search, and a range within a
// value shows only rows the server finds.
TEST_P(MultiFieldRangeTest, RandomRangesOverSeveralFieldsShowTheServersRows) {
  if (GetParam() == test::TEngine::PostgreSQL) {
    Admin("CREATE EXTENSION IF NOT EXISTS citext");
    Admin("CREATE COLLATION IF NOT EXISTS zo_turkish (provider = icu, locale = 'tr-u-ks-level2',"
          " deterministic = false)");
  }
  std::mt19937 random(10519);
  std::uniform_int_distribution<int> small(0, 4);
  for (const TLeadingColumn& column : LeadingColumns(GetParam())) {
    SCOPED_TRACE(column.declaration);
    const bool number = column.declaration.starts_with("INTEGER");
    const auto a = [&]() -> TVariant { return number ? TVariant(small(random)) : TVariant(ShortTellingKey(random)); };
    const auto b = [&]() -> TVariant { return small(random); };
    const auto c = [&]() -> TVariant { return std::string(1, static_cast<char>('a' + small(random))); };
    CreateRanges(column.declaration, "INTEGER NOT NULL", "VARCHAR(4) NOT NULL");
    for (int id = 1; id <= 40; ++id) {
      const TVariant first = a(), second = b(), third = c();
      AddRow(id, first, second, third, "r" + std::to_string(id));
    }
    ASSERT_TRUE(CacheConnectionTables(layer.Catalogs(), *net, kCatalogShared));
    for (const std::string key : {"A;B", "A;B;C"}) {
      const std::size_t fields = key == "A;B" ? 2 : 3;
      TR8Table* whole = Open("ZUZEZOV", "RANGES", true, key);
      ASSERT_NE(whole, nullptr);
      for (int round = 0; round < 40; ++round) {
        const std::vector<TVariant> draw = {a(), b(), c()}, other = {a(), b(), c()};
        // The high bound agrees with the low one on a random count of
        // leading fields; each bound names all fields, or fewer now and then.
        const std::size_t agreeing = random() % (fields + 1);
        std::vector<TVariant> low(draw.begin(), draw.begin() + static_cast<long>(fields)), high;
        for (std::size_t i = 0; i < fields; ++i) high.push_back(i < agreeing ? low[i] : other[i]);
        if (random() % 4 == 0) low.resize(random() % fields);
        if (random() % 4 == 0) high.resize(random() % fields);
        SCOPED_TRACE(key + " from " + Shown(low) + " to " + Shown(high));
        const std::string shownWhole = RangeShown(*whole, low, high);
        TR8Table* onDemand = Open("ZUZEZOV", "RANGES", false, key);
        ASSERT_NE(onDemand, nullptr);
        EXPECT_EQ(RangeShown(*onDemand, low, high), shownWhole);
        tables.pop_back();
        const std::string server = ServerBetween(low, high, column.textType);
        const bool oneA = !low.empty() && !high.empty() && low[0].AsString() == high[0].AsString();
        if (column.ordered || (low.empty() && high.empty())) {
          EXPECT_EQ(shownWhole, server);
        } else if (!oneA) {
          EXPECT_EQ(shownWhole, "refused");
        } else {
          std::istringstream names(shownWhole);
          for (std::string name; names >> name;)
            EXPECT_NE((" " + server).find(" " + name + " "), std::string::npos) << name;
        }
        // A nearest search from the low bound lands, whole and on demand, on
        // a row of the key the server's first row at or after it holds.
        const std::string landedWhole = NearestName(*whole, low);
        onDemand = Open("ZUZEZOV", "RANGES", false, key);
        ASSERT_NE(onDemand, nullptr);
        const std::string landedOnDemand = NearestName(*onDemand, low);
        tables.pop_back();
        if (!column.ordered && !low.empty()) {
          EXPECT_EQ(landedWhole, "refused") << "nearest";
          EXPECT_EQ(landedOnDemand, "refused") << "nearest";
        } else if (column.ordered) {
          const std::string server = ServerNearest(low, fields, column.textType);
          EXPECT_NE(server.find(" " + landedWhole + " "), std::string::npos) << "nearest " << server;
          EXPECT_NE(server.find(" " + landedOnDemand + " "), std::string::npos) << "nearest " << server;
        }
      }
      tables.clear();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, MultiFieldRangeTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
