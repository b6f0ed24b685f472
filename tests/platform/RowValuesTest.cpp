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

// The same value, bit for bit: a date-time's zone included, a NaN read as itself.
testing::AssertionResult SameValue(const TVariant& read, const TVariant& expected) {
  if (read.Type() != expected.Type()) return testing::AssertionFailure() << "another kind";
  if (read.Type() == TVarType::Float) {
    if (std::bit_cast<std::uint64_t>(read.Float()) == std::bit_cast<std::uint64_t>(expected.Float()))
      return testing::AssertionSuccess();
  } else if (read.Type() == TVarType::DateTime) {
    const TDateTime a = read.AsDateTime(), b = expected.AsDateTime();
    if (a.days == b.days && a.microsecond == b.microsecond && a.utcOffset == b.utcOffset)
      return testing::AssertionSuccess();
  } else if (read == expected) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "another value";
}

// Rows of random values come back whole from their blocks, which take exactly
// the bytes the builder asked for, and a row set again over a used builder
// holds nothing of the last.
// Whether the built row, copied into a block of its own, takes as many bytes
// as built and reads back `values`.
::testing::AssertionResult BlockHolds(const TRowBuilder& builder, const std::vector<TVariant>& values) {
  auto block = std::make_unique<TValueCell[]>(builder.BlockSize() / sizeof(TValueCell) + 1);
  builder.CopyTo(block.get());
  if (RowBlockSize(block.get(), values.size()) != builder.BlockSize())
    return ::testing::AssertionFailure() << "the block takes " << RowBlockSize(block.get(), values.size())
                                         << " bytes, built " << builder.BlockSize();
  const TRowValues row(block.get(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!SameValue(row[i], values[i])) return ::testing::AssertionFailure() << "value " << i << " differs";
  return ::testing::AssertionSuccess();
}

TEST(RowValues, RandomRowsComeBackFromTheirBlocks) {
  std::mt19937 random(105);
  TRowBuilder builder;
  for (int round = 0; round < 2000; ++round) {
    std::vector<TVariant> values(1 + random() % 12);
    for (TVariant& value : values) value = RandomValue(random);
    builder.Start(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) builder.Set(i, values[i]);
    ASSERT_TRUE(BlockHolds(builder, values)) << round;
  }
}

// Rows whose values are set again and again while they are built, of every
// kind over every kind, hold the last of each and nothing of those before:
// their blocks take no more bytes than their cells name, so that the space
// of a row is given back at the size it was taken.
TEST(RowValues, ValuesSetAgainLeaveNothingBehindInTheBlock) {
  std::mt19937 random(1051);
  TRowBuilder builder;
  for (int round = 0; round < 2000; ++round) {
    std::vector<TVariant> values(1 + random() % 8);
    builder.Start(values.size());
    for (std::size_t set = 0; set < 4 * values.size(); ++set) {
      const std::size_t i = random() % values.size();
      values[i] = RandomValue(random);
      builder.Set(i, values[i]);
    }
    ASSERT_TRUE(BlockHolds(builder, values)) << round;
  }
}

// Hand cases of a value set over another: (first, then) of each kind that
// keeps bytes after the cells or none.
TEST(RowValues, AValueSetOverAnotherTakesOnlyItsOwnBytes) {
  const TVariant longText(Pattern(300, 5)), otherText(Pattern(40, 6)), shortText(Pattern(4, 7));
  const TVariant zoned(TDateTime{45000.5, 1, 3600}), unzoned(TDateTime{45000.5, 1});
  const struct {
    TVariant first, then;
    std::size_t bytes;  // of the block: 3 cells, the bytes of the other two values and of `then`
  } cases[] = {
      {longText, TVariant(), 36 + 300 + 12},     {longText, otherText, 36 + 300 + 12 + 40},
      {longText, shortText, 36 + 300 + 12},      {zoned, TVariant(7), 36 + 300 + 12},
      {zoned, unzoned, 36 + 300 + 12},           {zoned, zoned, 36 + 300 + 12 + 12},
      {TVariant(), longText, 36 + 300 + 12 + 300}, {unzoned, otherText, 36 + 300 + 12 + 40},
  };
  for (const auto& c : cases) {
    // The value set twice lies between two that keep bytes after the cells.
    TRowBuilder builder;
    builder.Start(3);
    builder.Set(0, longText);
    builder.Set(1, c.first);
    builder.Set(2, zoned);
    builder.Set(1, c.then);
    const auto at = &c - cases;
    EXPECT_EQ(builder.BlockSize(), c.bytes) << at;
    auto block = std::make_unique<TValueCell[]>(builder.BlockSize() / sizeof(TValueCell) + 1);
    builder.CopyTo(block.get());
    EXPECT_EQ(RowBlockSize(block.get(), 3), builder.BlockSize()) << at;
    const TRowValues row(block.get(), 3);
    EXPECT_TRUE(SameValue(row[0], longText)) << at;
    EXPECT_TRUE(SameValue(row[1], c.then)) << at;
    EXPECT_TRUE(SameValue(row[2], zoned)) << at;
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
