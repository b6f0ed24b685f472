#include "platform/RowValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/MemTable.h"

namespace zo {
namespace {

// Lengths around the 10 bytes a cell holds inside it, and far beyond.
constexpr std::size_t kLengths[] = {0, 1, 9, 10, 11, 12, 300, 70000};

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
                                        TVariant(TDateTime{45000.75}), TVariant(TDateTime{45000.5, 999}),
                                        TVariant(TDateTime{-0.25, 7, -34200}), TVariant(Pattern(10, 1)),
                                        TVariant(Pattern(11, 2)), TVariant(BlobOf(Pattern(3, 3))),
                                        TVariant(BlobOf(Pattern(500, 4)))};
  TRowBuilder builder;
  builder.Start(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) builder.Set(i, values[i]);
  auto block = std::make_unique<TValueCell[]>(builder.BlockSize() / sizeof(TValueCell) + 1);
  builder.CopyTo(block.get());
  const TRowValues row(block.get(), values.size());
  EXPECT_EQ(RowBlockSize(block.get(), values.size()), builder.BlockSize());
  // 13 cells of 12 bytes, and kept after them the date and UTC offset of the
  // zoned date-time and the 11 and 500 bytes.
  EXPECT_EQ(builder.BlockSize(), 13 * 12 + 12 + 11 + 500);
  ASSERT_EQ(row.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(row[i], values[i]) << i;
  EXPECT_TRUE(std::ranges::equal(row, values));
}

// A value of any kind, drawn from each kind's edges: texts and blobs around
// the inline size, date-times with and without microseconds and zones.
TVariant RandomValue(std::mt19937& random) {
  const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  const int kMicroseconds[] = {0, 1, 500, 999};
  const int kOffsets[] = {kNoUtcOffset, 0, 3600, -34200, 50400, -43200};
  const double kDays[] = {0, -693593.5, 45000.123456, 2958465.999, 1e-9,
                          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  switch (pick(7)) {
    case 0: return {};
    case 1: return TVariant(pick(2) == 1);
    case 2: return TVariant(static_cast<std::int64_t>(random() << 32 | random()));
    case 3: return TVariant(std::bit_cast<double>(static_cast<std::uint64_t>(random()) << 32 | random()));
    case 4: return TVariant(TDateTime{kDays[pick(7)], kMicroseconds[pick(4)], kOffsets[pick(6)]});
    case 5: return TVariant(Pattern(static_cast<std::size_t>(pick(3) == 0 ? pick(400) : 8 + pick(5)), pick(256)));
    default: return TVariant(BlobOf(Pattern(static_cast<std::size_t>(pick(3) == 0 ? pick(400) : 8 + pick(5)), pick(256))));
  }
}

// Rows of random values come back whole from their blocks, which take exactly
// the bytes the builder asked for, and a row set again over a used builder
// holds nothing of the last.
TEST(RowValues, RandomRowsComeBackFromTheirBlocks) {
  std::mt19937 random(105);
  TRowBuilder builder;
  for (int round = 0; round < 2000; ++round) {
    std::vector<TVariant> values(1 + random() % 12);
    for (TVariant& value : values) value = RandomValue(random);
    builder.Start(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) builder.Set(i, values[i]);
    auto block = std::make_unique<TValueCell[]>(builder.BlockSize() / sizeof(TValueCell) + 1);
    builder.CopyTo(block.get());
    ASSERT_EQ(RowBlockSize(block.get(), values.size()), builder.BlockSize()) << round;
    const TRowValues row(block.get(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      const TVariant read = row[i];
      ASSERT_EQ(read.Type(), values[i].Type()) << round << ' ' << i;
      if (read.Type() == TVarType::Float) {
        ASSERT_EQ(std::bit_cast<std::uint64_t>(read.Float()), std::bit_cast<std::uint64_t>(values[i].Float()));
      } else if (read.Type() == TVarType::DateTime) {
        ASSERT_EQ(read.AsDateTime().days, values[i].AsDateTime().days) << round << ' ' << i;
        ASSERT_EQ(read.AsDateTime().microsecond, values[i].AsDateTime().microsecond) << round << ' ' << i;
        ASSERT_EQ(read.AsDateTime().utcOffset, values[i].AsDateTime().utcOffset) << round << ' ' << i;
      } else {
        ASSERT_EQ(read, values[i]) << round << ' ' << i;
      }
    }
  }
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
  EXPECT_TRUE(table.FindKey({Pattern(11, 3)}));
  EXPECT_EQ(table.FieldByName("Id").AsInteger(), 11);
  EXPECT_FALSE(table.FindKey({Pattern(11, 1)}));
}

}  // namespace
}  // namespace zo
