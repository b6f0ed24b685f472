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

}  // namespace
}  // namespace zo
