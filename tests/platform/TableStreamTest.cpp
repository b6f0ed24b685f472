#include "platform/TableStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "platform/DatabaseError.h"
#include "platform/MemTable.h"

namespace zo {
namespace {

void DefineFields(TMemTable& table) {
  table.AddFieldDef({"Id", TFieldType::AutoInc});
  table.AddFieldDef({"Text", TFieldType::WideString, 40});
  table.AddFieldDef({"Flag", TFieldType::Boolean});
  table.AddFieldDef({"Price", TFieldType::Float});
  table.AddFieldDef({"Stamp", TFieldType::DateTime});
  table.AddFieldDef({"Data", TFieldType::Blob});
}

std::string Saved(const TMemTable& table) {
  std::ostringstream out;
  SaveTableStream(table, out);
  return out.str();
}

class TableStreamTest : public ::testing::Test {
 protected:
  TableStreamTest() {
    DefineFields(source);
    source.Open();
    source.Append();
    source.FieldByName("Id").SetValue(1);
    source.FieldByName("Text").SetValue("Müller's \"lamp\"");
    source.FieldByName("Flag").SetValue(true);
    source.FieldByName("Price").SetValue(-0.1);
    source.FieldByName("Stamp").SetValue(*ParseIsoDateTime("2024-03-05 09:07:02.5"));
    source.FieldByName("Data").SetValue(TBlob{0, 255, 10, 13});
    source.Post();
    source.Append();
    source.FieldByName("Id").SetValue(2);
    source.Post();
    DefineFields(target);
    target.Open();
  }

  std::string TargetText() {
    std::string text;
    for (const auto& row : target.AllRows())
      for (const TVariant& value : row) text += value.AsString() + "|";
    return text;
  }

  TMemTable source, target;
};

TEST_F(TableStreamTest, RoundTripsEveryKindOfValue) {
  std::istringstream in(Saved(source));
  LoadTableStream(target, in);
  ASSERT_EQ(target.AllRows().size(), 2u);
  EXPECT_TRUE(std::ranges::equal(target.AllRows()[0], source.AllRows()[0]));
  EXPECT_TRUE(std::ranges::equal(target.AllRows()[1], source.AllRows()[1]));
  EXPECT_TRUE(target.AllRows()[1][1].IsNull());
}

TEST(TableStream, HasAFixedLayout) {
  TMemTable table;
  table.AddFieldDef({"A", TFieldType::Integer});
  table.Open();
  table.Append();
  table.FieldByName("A").SetValue(258);
  table.Post();
  const std::string expected_without_checksum(
      "ZOMEMTBL"
      "\x01\x00\x00\x00"          // version
      "\x01\x00\x00\x00"          // one field
      "\x01\x00\x00\x00" "A"      // its name
      "\x07\x00\x00\x00" "Integer"
      "\x00\x00\x00\x00"          // size
      "\x01\x00\x00\x00\x00\x00\x00\x00"  // one row
      "\x02" "\x02\x01\x00\x00\x00\x00\x00\x00",  // Integer 258
      8 + 4 + 4 + 5 + 11 + 4 + 8 + 9);
  const std::string saved = Saved(table);
  ASSERT_EQ(saved.size(), expected_without_checksum.size() + 4);
  EXPECT_EQ(saved.substr(0, expected_without_checksum.size()), expected_without_checksum);
}

TEST_F(TableStreamTest, RefusesEveryTruncationAndLeavesTheTableAlone) {
  target.Append();
  target.FieldByName("Text").SetValue("kept");
  target.Post();
  const std::string before = TargetText();
  const std::string saved = Saved(source);
  for (std::size_t length = 0; length < saved.size(); ++length) {
    std::istringstream in(saved.substr(0, length));
    EXPECT_THROW(LoadTableStream(target, in), EDatabaseError) << length;
  }
  EXPECT_EQ(TargetText(), before);
}

TEST_F(TableStreamTest, RefusesACorruptByte) {
  std::string saved = Saved(source);
  saved[saved.size() / 2] ^= 0x20;
  std::istringstream in(saved);
  EXPECT_THROW(LoadTableStream(target, in), EDatabaseError);
}

TEST_F(TableStreamTest, RefusesAStreamOfOtherFields) {
  TMemTable other;
  other.AddFieldDef({"Id", TFieldType::AutoInc});
  other.AddFieldDef({"Text", TFieldType::Memo});
  other.Open();
  std::istringstream in(Saved(other));
  EXPECT_THROW(LoadTableStream(target, in), EDatabaseError);
}

}  // namespace
}  // namespace zo
