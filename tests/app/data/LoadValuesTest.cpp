// Values loaded from the server on every engine (instantiated per engine by
// each test binary): rows come through buffers bound to the result's
// columns, and a text or binary value longer than its buffer is read again
// whole. Each kind of value, Null and longer than any buffer, must arrive as
// it was written, into an empty table (rows built) and into a full one
// (rows merged).

#include "DataFixture.h"
#include "platform/OdbcBoundRow.h"

namespace zo {
namespace {

class LoadValuesTest : public test::EngineTest {
 protected:
  struct TRowValues {
    TVariant text, memo, data, number, real, flag, day, stamp;
  };

  void SetUp() override {
    test::EngineTest::SetUp();
    if (IsSkipped()) return;
    const std::string blob = engine == test::TEngine::PostgreSQL ? "BYTEA" : "BLOB";
    Admin("CREATE TABLE VALS (Id INTEGER PRIMARY KEY, Txt VARCHAR(8000), Memo TEXT, Data " + blob +
          ", N INTEGER, R DOUBLE PRECISION, Flag BOOLEAN, Day DATE, Stamp TIMESTAMP)");
    // Lengths about the ends of the 1 kB buffers: texts of 1023 to 1025
    // bytes and of 511 to 513 UTF-16 units, characters of several bytes
    // across the end, binaries of 1024 and 1025 bytes; and texts that just
    // fit a memory cell or not.
    const TDateTime day = *ParseIsoDateTime("2024-03-05 00:00:00");
    const TDateTime stamp = *ParseIsoDateTime("2024-03-05 09:07:02.250");
    for (const std::size_t ascii : {0u, 6u, 7u, 508u, 509u, 510u, 1015u, 1016u, 1017u, 1023u, 1024u, 6000u}) {
      const std::string text = std::string(ascii, 'a') + "€日ü";
      TBlob data(ascii + 1);
      for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
      expected.push_back({text, "memo " + text, data, static_cast<std::int64_t>(ascii), ascii * 0.25,
                          ascii % 2 == 0, day, stamp});
    }
    expected.push_back({});  // every column Null
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const TRowValues& v = expected[i];
      Admin("INSERT INTO VALS VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {static_cast<std::int64_t>(i + 1), v.text, v.memo, v.data, v.number, v.real, v.flag, v.day, v.stamp});
    }
  }

  static std::vector<TVariant> Listed(const TRowValues& v) {
    return {v.text, v.memo, v.data, v.number, v.real, v.flag, v.day, v.stamp};
  }

  std::vector<TRowValues> expected;
};

TEST_P(LoadValuesTest, ABoundRowReadsEveryValueAsWritten) {
  TOdbcStatement statement(*net);
  statement.Execute("SELECT Txt, Memo, Data, N, R, Flag, Day, Stamp FROM VALS ORDER BY Id");
  TOdbcBoundRow row(statement);
  for (std::size_t r = 0; r < expected.size(); ++r) {
    ASSERT_TRUE(row.Fetch());
    const std::vector<TVariant> values = Listed(expected[r]);
    for (std::size_t c = 0; c < values.size(); ++c) {
      EXPECT_EQ(row.Type(c), values[c].Type()) << "row " << r << " column " << c;
      EXPECT_EQ(row.Value(c), values[c]) << "row " << r << " column " << c;
    }
    EXPECT_EQ(row.Values(), values) << "row " << r;
  }
  EXPECT_FALSE(row.Fetch());
}

TEST_P(LoadValuesTest, ATableHoldsEveryValueAsWrittenBuiltOrMerged) {
  TR8Table* vals = Open("ZUZEZOV", "VALS", true);
  ASSERT_NE(vals, nullptr) << LogText();
  const auto expectRows = [&](const std::string& load) {
    ASSERT_EQ(vals->RecordCount(), static_cast<int>(expected.size())) << load;
    vals->SetIndexFieldNames("Id");
    vals->First();
    for (std::size_t r = 0; r < expected.size(); ++r, vals->Next()) {
      const std::vector<TVariant> values = Listed(expected[r]);
      const char* names[] = {"Txt", "Memo", "Data", "N", "R", "Flag", "Day", "Stamp"};
      for (std::size_t c = 0; c < values.size(); ++c) {
        const TVariant stored = vals->FieldByName(names[c]).Value();
        // The field's own kind: a blob may be held as its bytes, a Boolean as a number.
        EXPECT_EQ(stored.IsNull(), values[c].IsNull()) << load << " row " << r << " " << names[c];
        if (!values[c].IsNull()) {
          EXPECT_EQ(stored.AsString(), values[c].AsString()) << load << " row " << r << " " << names[c];
        }
      }
    }
  };
  expectRows("built");
  // Every row again, each found by its key and overwritten.
  ASSERT_TRUE(vals->LoadRecords("SELECT * FROM VALS WHERE Id > 0", {}, {}, false, false));
  expectRows("merged");
}

INSTANTIATE_TEST_SUITE_P(Engines, LoadValuesTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

// A table whose texts all have a declared size is read in blocks of rows,
// also where the driver cannot read a row of a block again (SQLite): a
// value that does not fit its buffer (SQLite keeps texts longer than the
// declared size) has the statement run again and read on row by row. The
// values around the block ends (256 rows at most) must come whole and in
// their rows: longer than any buffer, with characters of several bytes
// across the buffer's end, at the declared size in characters outside the
// 16-bit range, and Null.
class LoadBlocksTest : public test::EngineTest {
 protected:
  static constexpr int kRows = 700;

  void SetUp() override {
    test::EngineTest::SetUp();
    if (IsSkipped()) return;
    Admin("CREATE TABLE WORDS (Id INTEGER PRIMARY KEY, Code VARCHAR(10), Name VARCHAR(40), N INTEGER)");
    Admin("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kRows) +
          ") INSERT INTO WORDS SELECT i, 'C' || i, 'Name ' || i, i FROM n");
    for (int id = 1; id <= kRows; ++id)
      expected.push_back({"C" + std::to_string(id), "Name " + std::to_string(id), std::int64_t{id}});
    // PostgreSQL holds no more than the declared size: there the longest
    // texts are the declared number of 4-byte characters.
    const bool sizeEnforced = engine == test::TEngine::PostgreSQL;
    const std::string longCode = sizeEnforced ? Repeated("😀", 10) : std::string(39, 'c') + "€ü";
    const std::string longName = sizeEnforced ? Repeated("😀", 40) : std::string(5000, 'n') + "€日";
    // The first value too long for its buffer ends the second block.
    Set(1, TVariant(), TVariant());
    Set(301, TVariant(), "€" + std::string(38, 'x') + "日");
    Set(302, "日本", TVariant());
    for (const int id : {512, 513, kRows}) Set(id, longCode, longName);
    Set(600, sizeEnforced ? Repeated("ü", 10) : std::string(39, 'c') + "€ü", TVariant());
  }

  static std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
  }

  void Set(int id, const TVariant& code, const TVariant& name) {
    Admin("UPDATE WORDS SET Code = ?, Name = ? WHERE Id = ?", {code, name, std::int64_t{id}});
    expected[id - 1] = {code, name, std::int64_t{id}};
  }

  // The whole-table reader where the engine has one: it cannot read a row
  // of a block again.
  TOdbcConnection& Reader() {
    TOdbcConnection* reader = net->WholeTableReader();
    return reader ? *reader : *net;
  }

  std::vector<std::vector<TVariant>> expected;
};

TEST_P(LoadBlocksTest, ABoundRowReadsEveryValueWholeAcrossBlocks) {
  TOdbcStatement statement(Reader());
  statement.Execute("SELECT Code, Name, N FROM WORDS ORDER BY Id");
  TOdbcBoundRow row(statement);
  for (std::size_t r = 0; r < expected.size(); ++r) {
    ASSERT_TRUE(row.Fetch()) << "row " << r;
    for (std::size_t c = 0; c < expected[r].size(); ++c) {
      EXPECT_EQ(row.Type(c), expected[r][c].Type()) << "row " << r << " column " << c;
      EXPECT_EQ(row.Value(c), expected[r][c]) << "row " << r << " column " << c;
    }
  }
  EXPECT_FALSE(row.Fetch());
}

// A column asked for as text reads as the server's text of each value, in
// every block; the others as their kinds.
TEST_P(LoadBlocksTest, AColumnAskedForAsTextReadsAsTheServersTexts) {
  TOdbcStatement statement(Reader());
  statement.Execute("SELECT Code, Name, N FROM WORDS ORDER BY Id");
  TOdbcBoundRow row(statement, {2});
  for (std::size_t r = 0; r < expected.size(); ++r) {
    ASSERT_TRUE(row.Fetch()) << "row " << r;
    for (std::size_t c = 0; c < 2; ++c) EXPECT_EQ(row.Value(c), expected[r][c]) << "row " << r << " column " << c;
    const TVariant& n = expected[r][2];
    EXPECT_EQ(row.Value(2), n.IsNull() ? TVariant() : TVariant(n.AsString())) << "row " << r;
  }
  EXPECT_FALSE(row.Fetch());
}

// The statement run again reads what the first run reads, though a row went
// meanwhile.
TEST_P(LoadBlocksTest, ARowDeletedWhileTheResultIsReadStaysInIt) {
  // A writer commits while SQLite's readers read, in its write-ahead log.
  if (engine == test::TEngine::SQLite) Admin("PRAGMA journal_mode = WAL");
  TOdbcStatement statement(Reader());
  statement.Execute("SELECT Code, Name, N FROM WORDS ORDER BY Id");
  TOdbcBoundRow row(statement);
  ASSERT_TRUE(row.Fetch());
  Admin("DELETE FROM WORDS WHERE Id = 100");
  for (std::size_t r = 1; r < expected.size(); ++r) {
    ASSERT_TRUE(row.Fetch()) << "row " << r;
    for (std::size_t c = 0; c < expected[r].size(); ++c)
      EXPECT_EQ(row.Value(c), expected[r][c]) << "row " << r << " column " << c;
  }
  EXPECT_FALSE(row.Fetch());
}

// The last block ends the first run's snapshot: a value of it that did not
// fit is read again from the rows as they are now. When they changed, the
// read fails rather than give rows of the two snapshots as one result.
TEST_P(LoadBlocksTest, ARowDeletedBeforeTheLastBlockIsReadAgainFailsTheRead) {
  if (engine != test::TEngine::SQLite) GTEST_SKIP() << "the driver reads a row of a block again";
  Admin("PRAGMA journal_mode = WAL");
  for (const int id : {512, 513, 600}) Set(id, "short", "short");
  TOdbcStatement statement(Reader());
  statement.Execute("SELECT Code, Name, N FROM WORDS ORDER BY Id");
  TOdbcBoundRow row(statement);
  ASSERT_TRUE(row.Fetch());
  Admin("DELETE FROM WORDS WHERE Id = 100");
  std::size_t rows = 1;
  try {
    for (; row.Fetch(); ++rows)
      for (std::size_t c = 0; c < expected[rows].size(); ++c)
        ASSERT_EQ(row.Value(c), expected[rows][c]) << "row " << rows << " column " << c;
    ADD_FAILURE() << "the result ended after " << rows << " rows";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "The rows of a result changed while it was read again");
    EXPECT_GT(rows, 100u) << "the rows read before the change came as they were";
  }
}

// A commit between the first read of a table and the run again that reads
// its long value whole, changing a row of the first block and the long
// value past what its buffer held: the open gives the rows of one snapshot.
TEST_P(LoadBlocksTest, ACommitBetweenTheTwoReadsOfAnOpenLeavesOneSnapshot) {
  if (engine != test::TEngine::SQLite) GTEST_SKIP() << "the driver reads a row of a block again";
  Admin("PRAGMA journal_mode = WAL");
  for (const int id : {512, 513, 600}) Set(id, "short", "short");
  std::string changedName = expected[kRows - 1][1].String();
  changedName[4000] = 'm';
  int wholeReads = 0;
  bool committed = false;
  net->SetTraceHook([&](const TOdbcTraceEntry& entry) {
    if (entry.kind != TOdbcTraceEntry::TKind::Statement || entry.text != "SELECT * FROM WORDS") return;
    if (++wholeReads != 2) return;
    Admin("UPDATE WORDS SET N = 1001 WHERE Id = 1");
    Admin("UPDATE WORDS SET Name = ? WHERE Id = ?", {changedName, std::int64_t{kRows}});
    committed = true;
  });
  TR8Table* words = Open("ZUZEZOV", "WORDS", true);
  ASSERT_EQ(wholeReads, 2) << "the long value is read by running the statement again";
  ASSERT_TRUE(committed);
  if (!words) return;  // an open that fails gives no rows of two commits either
  words->SetIndexFieldNames("Id");
  ASSERT_TRUE(words->FindKey({std::int64_t{1}}));
  const bool before = words->FieldByName("N").AsInteger() == 1;
  ASSERT_TRUE(words->FindKey({std::int64_t{kRows}}));
  EXPECT_TRUE(words->FieldByName("Name").AsString() == (before ? expected[kRows - 1][1].String() : changedName))
      << "row 1 is of the commit " << (before ? "before" : "after") << " the change, the long value is not";
}

TEST_P(LoadBlocksTest, AnOpenTableHoldsEveryValueWhole) {
  TR8Table* words = Open("ZUZEZOV", "WORDS", true);
  ASSERT_NE(words, nullptr) << LogText();
  ASSERT_EQ(words->RecordCount(), kRows);
  words->SetIndexFieldNames("Id");
  words->First();
  for (std::size_t r = 0; r < expected.size(); ++r, words->Next()) {
    const char* names[] = {"Code", "Name", "N"};
    for (std::size_t c = 0; c < expected[r].size(); ++c) {
      const TVariant stored = words->FieldByName(names[c]).Value();
      EXPECT_EQ(stored.IsNull(), expected[r][c].IsNull()) << "row " << r << " " << names[c];
      if (!expected[r][c].IsNull()) {
        EXPECT_EQ(stored.AsString(), expected[r][c].AsString()) << "row " << r << " " << names[c];
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, LoadBlocksTest, ::testing::Values(ZO_TEST_ENGINE), test::EngineName);

}  // namespace
}  // namespace zo
