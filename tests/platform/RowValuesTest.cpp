#include "platform/RowValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/MemTable.h"

namespace zo {
namespace {

// Lengths around the 14 bytes a cell holds inside it, and far beyond.
constexpr std::size_t kLengths[] = {0, 1, 13, 14, 15, 16, 300, 70000};

// Bytes of every value 0..255, so that a zero or high byte is kept as well.
std::string Pattern(std::size_t length, int seed) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed)) % 256);
  return bytes;
}

TBlob BlobOf(const std::string& bytes) { return TBlob(bytes.begin(), bytes.end()); }

TEST(RowValues, EveryKindComesBackFromItsBlock) {
  const std::vector<TVariant> values = {TVariant(),          TVariant(true),           TVariant(false),
                                        TVariant(-42),       TVariant(std::int64_t{1} << 60), TVariant(-0.125),
                                        TVariant(TDateTime{45000.75}), TVariant(Pattern(14, 1)), TVariant(Pattern(15, 2)),
                                        TVariant(BlobOf(Pattern(3, 3))), TVariant(BlobOf(Pattern(500, 4)))};
  TRowBuilder builder;
  builder.Start(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) builder.Set(i, values[i]);
  auto block = std::make_unique<TValueCell[]>(builder.BlockSize() / sizeof(TValueCell) + 1);
  builder.CopyTo(block.get());
  const TRowValues row(block.get(), values.size());
  EXPECT_EQ(RowBlockSize(block.get(), values.size()), builder.BlockSize());
  // 11 cells and the 15 and 500 bytes kept after them.
  EXPECT_EQ(builder.BlockSize(), 11 * sizeof(TValueCell) + 15 + 500);
  ASSERT_EQ(row.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(row[i], values[i]) << i;
  EXPECT_TRUE(std::ranges::equal(row, values));
}

class RowValuesTableTest : public ::testing::Test {
 protected:
  RowValuesTableTest() {
    table.AddFieldDef({"Id", TFieldType::Integer});
    table.AddFieldDef({"Text", TFieldType::String, 100000});
    table.AddFieldDef({"Data", TFieldType::Blob});
    table.Open();
  }

  void Put(std::size_t id, const std::string& text, const std::string& data) {
    table.FieldByName("Id").SetValue(static_cast<std::int64_t>(id));
    table.FieldByName("Text").SetValue(text);
    table.FieldByName("Data").SetValue(BlobOf(data));
    table.Post();
  }

  // Every row holds the texts its id and the seeds give.
  void ExpectRows(int textSeed, int dataSeed) {
    int rows = 0;
    for (table.First(); !table.Eof(); table.Next(), ++rows) {
      const auto id = static_cast<std::size_t>(table.FieldByName("Id").AsInteger());
      EXPECT_EQ(table.FieldByName("Text").AsString(), Pattern(id, textSeed)) << id;
      EXPECT_EQ(table.FieldByName("Data").Value(), TVariant(BlobOf(Pattern(id, dataSeed)))) << id;
    }
    EXPECT_EQ(rows, static_cast<int>(std::size(kLengths)));
  }

  TMemTable table;
};

TEST_F(RowValuesTableTest, TextsAndBlobsOfEveryLengthSurviveInsertsEditsAndTheirOrder) {
  for (const std::size_t length : kLengths) {
    table.Append();
    Put(length, Pattern(length, 1), Pattern(length, 2));
  }
  ExpectRows(1, 2);
  // Each row edited in turn: the new values take a new block, the others stay.
  for (table.First(); !table.Eof(); table.Next()) {
    const auto id = static_cast<std::size_t>(table.FieldByName("Id").AsInteger());
    table.Edit();
    Put(id, Pattern(id, 3), Pattern(id, 4));
  }
  ExpectRows(3, 4);

  // Sorted on the texts as their bytes compare.
  std::vector<std::string> expected;
  for (const std::size_t length : kLengths) expected.push_back(Pattern(length, 3));
  std::ranges::sort(expected);
  table.SetIndexFieldNames("Text");
  std::vector<std::string> sorted;
  for (table.First(); !table.Eof(); table.Next()) sorted.push_back(table.FieldByName("Text").AsString());
  EXPECT_EQ(sorted, expected);
  EXPECT_TRUE(table.FindKey({Pattern(15, 3)}));
  EXPECT_EQ(table.FieldByName("Id").AsInteger(), 15);
  EXPECT_FALSE(table.FindKey({Pattern(15, 1)}));
}

}  // namespace
}  // namespace zo
