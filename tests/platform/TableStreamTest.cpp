#include "platform/TableStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "FileBytes.h"
#include "TempFolder.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/DatabaseError.h"
#include "platform/LargeBlock.h"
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

constexpr TDateTime kStamp{45356.25};

std::string Saved(const TMemTable& table) { return SaveTableStream(table, kStamp); }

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
    source.FieldByName("Stamp").SetValue(*ParseIsoDateTime("2024-03-05 09:07:02.000250"));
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

// The rows taken from a table give the stream of the table as it was then,
// whatever happens to the table before the stream is made (the cache writer
// makes it on another thread): edits, deletes, emptying, the table's end.
TEST_F(TableStreamTest, ASourceTakenFromATableKeepsItsRowsWhateverTheTableDoesAfter) {
  const std::string before = Saved(source);
  std::vector<TTableStreamSource> sources;
  sources.push_back(TableStreamSourceOf(source));
  source.First();
  source.Edit();
  source.FieldByName("Text").SetValue(std::string(100, 'x'));
  source.Post();
  source.Last();
  source.Delete();
  source.Append();  // may take the space of the rows given back
  source.FieldByName("Id").SetValue(3);
  source.FieldByName("Text").SetValue(std::string(100, 'y'));
  source.Post();
  sources.push_back(TableStreamSourceOf(source));
  source.EmptyTable();
  EXPECT_EQ(SaveTableStream(sources[0], kStamp), before);
  {
    auto owner = std::make_unique<TMemTable>();
    DefineFields(*owner);
    owner->Open();
    owner->Append();
    owner->FieldByName("Id").SetValue(9);
    owner->Post();
    sources.push_back(TableStreamSourceOf(*owner));
  }
  LoadTableStream(target, SaveTableStream(sources[2], kStamp));
  EXPECT_EQ(TargetText(), "9||||||");
  LoadTableStream(target, SaveTableStream(sources[1], kStamp));
  EXPECT_EQ(target.RecordCount(), 2);
}

// Rows taken from a table share its list of rows rather than copy it: taking
// them from a big table maps no memory, nor does ordering the table anew. The
// table's next change to its rows goes to a copy of the list, and the rows
// taken stay as they were.
TEST(TableStream, ASourceSharesTheListOfRowsOfItsTable) {
  constexpr std::size_t kRows = 100000;  // a list of 800 kB, in large blocks
  TMemTable table;
  table.AddFieldDef({"Id", TFieldType::Integer});
  table.Open();
  table.ReplaceAllRows(kRows, [id = std::int64_t{0}](TRowBuilder& row) mutable { row.SetInteger(0, ++id); });
  const std::string before = Saved(table);
  const std::size_t mapped = LargeBlockBytesMapped();
  const TTableStreamSource source = TableStreamSourceOf(table);
  EXPECT_EQ(LargeBlockBytesMapped(), mapped);
  // A new order changes the list shown, not the list of the rows.
  table.SetIndexFieldNames("Id");
  EXPECT_EQ(LargeBlockBytesMapped(), mapped);
  table.First();
  table.Delete();
  EXPECT_EQ(SaveTableStream(source, kStamp), before);
  EXPECT_EQ(table.RecordCount(), static_cast<int>(kRows) - 1);
}

// Seeded: edits, deletes, appends and emptying in any order, with rows taken
// between them; each taking gives the stream of the table as it was then.
// Fills the row being appended with drawn values, with bytes after the cells
// when `withData` is set.
void FillDrawnRow(TMemTable& table, std::mt19937& random, int& nextId, bool withData) {
  table.FieldByName("Id").SetValue(nextId++);
  table.FieldByName("Text").SetValue(std::string(random() % 30, static_cast<char>('a' + random() % 26)));
  table.FieldByName("Stamp").SetValue(TDateTime{45000.0 + random() % 1000, static_cast<int>(random() % 1000),
                                                random() % 2 ? kNoUtcOffset : 3600});
  if (withData && random() % 2) table.FieldByName("Data").SetValue(TBlob(random() % 40, 0xA5));
}

TEST(TableStream, RandomChangesLeaveEveryTakenSourceAsItWas) {
  std::mt19937 random(1052);
  TMemTable table;
  DefineFields(table);
  table.Open();
  std::vector<std::pair<TTableStreamSource, std::string>> taken;
  int nextId = 1;
  for (int step = 0; step < 400; ++step) {
    const unsigned choice = random() % 10;
    if (choice < 4 || table.IsEmpty()) {
      table.Append();
      FillDrawnRow(table, random, nextId, false);
      table.Post();
    } else if (choice < 6) {
      table.First();
      for (unsigned skip = random() % 8; skip > 0 && !table.Eof(); --skip) table.Next();
      if (!table.Eof()) {
        table.Edit();
        table.FieldByName("Price").SetValue(static_cast<double>(random() % 1000) / 8);
        table.Post();
      }
    } else if (choice < 8) {
      table.Last();
      table.Delete();
    } else if (choice == 8) {
      taken.emplace_back(TableStreamSourceOf(table), Saved(table));
    } else if (random() % 8 == 0) {
      table.EmptyTable();
    }
  }
  ASSERT_GT(taken.size(), 10u);
  for (const auto& [source, stream] : taken) EXPECT_EQ(SaveTableStream(source, kStamp), stream);
}

// Seeded, as the cache writer works: each source taken is streamed on the
// writer's thread while the table goes on changing on this one (rows with
// bytes after their cells, rows given back and their space handed out again,
// new orders, emptying, the whole list replaced); every file holds the
// stream of the table as it was when its rows were taken.
TEST(TableStream, SourcesStreamedOnAnotherThreadWhileTheTableChangesKeepTheirRows) {
  std::mt19937 random(1053);
  const test::TempFolder folder;
  std::vector<std::string> expected;
  TMemTable table;
  DefineFields(table);
  table.Open();
  int nextId = 1;
  const auto fill = [&random, &nextId](TMemTable& filled) { FillDrawnRow(filled, random, nextId, true); };
  {
    TBackgroundFileWriter writer;
    for (int step = 0; step < 3000; ++step) {
      const unsigned choice = random() % 20;
      if (choice < 9 || table.IsEmpty()) {
        table.Append();
        fill(table);
        table.Post();
      } else if (choice < 12) {
        table.First();
        for (unsigned skip = random() % 50; skip > 0 && !table.Eof(); --skip) table.Next();
        if (!table.Eof()) {
          table.Edit();
          table.FieldByName("Text").SetValue(std::string(random() % 30, 'e'));
          table.Post();
        }
      } else if (choice < 15) {
        table.First();
        for (unsigned skip = random() % 50; skip > 0 && !table.Eof(); --skip) table.Next();
        if (!table.Eof()) table.Delete();
      } else if (choice < 18) {
        auto source = std::make_shared<const TTableStreamSource>(TableStreamSourceOf(table));
        writer.ReplaceStreamed(folder.path() / std::to_string(expected.size()),
                               [source](const TBackgroundFileWriter::TSink& sink) {
                                 WriteTableStream(*source, kStamp, 0, sink);
                               });
        expected.push_back(Saved(table));
      } else if (choice == 18) {
        table.SetIndexFieldNames(random() % 2 ? "Text" : "Id");
      } else if (random() % 10 == 0) {
        table.EmptyTable();
      } else if (random() % 10 == 0) {
        std::vector<std::vector<TVariant>> rows(random() % 100);
        for (auto& row : rows)
          row = {TVariant(nextId++), TVariant(std::string(20, 'r')), TVariant(true), TVariant(1.5),
                 TVariant(TDateTime{45000.5, 0, 7200}), TVariant()};
        table.ReplaceAllRows(std::move(rows));
      }
    }
  }
  ASSERT_GT(expected.size(), 100u);
  for (std::size_t i = 0; i < expected.size(); ++i)
    ASSERT_EQ(test::ReadBytes(folder.path() / std::to_string(i)), expected[i]) << i;
}

TEST_F(TableStreamTest, RoundTripsEveryKindOfValue) {
  LoadTableStream(target, Saved(source));
  ASSERT_EQ(target.AllRows().size(), 2u);
  EXPECT_TRUE(std::ranges::equal(target.AllRows()[0], source.AllRows()[0]));
  EXPECT_TRUE(std::ranges::equal(target.AllRows()[1], source.AllRows()[1]));
  EXPECT_TRUE(target.AllRows()[1][1].IsNull());
  EXPECT_EQ(target.AllRows()[1][4].AsString(), "2024-03-05 09:07:02.000250");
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
      "\x03\x00\x00\x00"          // version
      "\x00\x00\x00\x00\x00\x00\x00\x40"  // source stamp 2.0
      "\x08\x07\x06\x05\x04\x03\x02\x01"  // source key
      "\x01\x00\x00\x00"          // one field
      "\x01\x00\x00\x00" "A"      // its name
      "\x07\x00\x00\x00" "Integer"
      "\x00\x00\x00\x00"          // size
      "\x01\x00\x00\x00\x00\x00\x00\x00"  // one row
      "\x02" "\x02\x01\x00\x00\x00\x00\x00\x00",  // Integer 258
      8 + 4 + 8 + 8 + 4 + 5 + 11 + 4 + 8 + 9);
  const std::string saved = SaveTableStream(table, TDateTime{2.0}, 0x0102030405060708u);
  ASSERT_EQ(saved.size(), expected_without_checksum.size() + 4);
  EXPECT_EQ(saved.substr(0, expected_without_checksum.size()), expected_without_checksum);
}

// Calculated fields are not stored: the stream is that of the data fields
// alone, and a table with the same calculated field works them out again.
TEST(TableStream, LeavesCalculatedFieldsOut) {
  const auto define = [](TMemTable& table, bool calculated) {
    table.AddFieldDef({"A", TFieldType::Integer});
    if (calculated) {
      table.AddFieldDef({"Twice", TFieldType::Integer, 0, TFieldKind::Calculated});
      table.onCalcFields = [](TMemTable& t) { t.FieldByName("Twice").SetValue(2 * t.FieldByName("A").AsInteger()); };
    }
    table.AddFieldDef({"B", TFieldType::String, 10});
    table.Open();
  };
  TMemTable plain, calculated, target;
  define(plain, false);
  define(calculated, true);
  define(target, true);
  for (TMemTable* table : {&plain, &calculated}) {
    table->Append();
    table->FieldByName("A").SetValue(21);
    table->FieldByName("B").SetValue("b");
    table->Post();
  }
  const std::string saved = SaveTableStream(calculated, TDateTime{2.0});
  EXPECT_EQ(saved, SaveTableStream(plain, TDateTime{2.0}));
  LoadTableStream(target, saved);
  target.First();
  EXPECT_EQ(target.FieldByName("Twice").AsInteger(), 42);
  EXPECT_EQ(target.FieldByName("B").AsString(), "b");
}

// A big table's stream comes in many pieces, a value longer than a piece
// among them: joined, they load back to the same rows, and the checksum at
// the end covers every byte before it.
TEST(TableStream, ComesInPiecesThatJoinToTheWholeStream) {
  TMemTable source, target;
  for (TMemTable* table : {&source, &target}) {
    table->AddFieldDef({"Id", TFieldType::Integer});
    table->AddFieldDef({"Text", TFieldType::Memo});
    table->Open();
  }
  constexpr int kRows = 150000;
  for (int i = 0; i < kRows; ++i) {
    source.Append();
    source.FieldByName("Id").SetValue(i);
    source.FieldByName("Text").SetValue(i == kRows / 2 ? std::string(3 << 20, 'x') : "row " + std::to_string(i));
    source.Post();
  }
  std::vector<std::string> pieces;
  WriteTableStream(TableStreamSourceOf(source), kStamp, 0,
                   [&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  ASSERT_GT(pieces.size(), 3u);
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  const std::string_view body = std::string_view(joined).substr(0, joined.size() - 4);
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  std::uint32_t trailer = 0;
  for (int i = 0; i < 4; ++i)
    trailer |= static_cast<std::uint32_t>(static_cast<unsigned char>(joined[body.size() + i])) << (8 * i);
  EXPECT_EQ(trailer, crc);
  LoadTableStream(target, joined);
  ASSERT_EQ(target.RecordCount(), kRows);
  EXPECT_TRUE(std::ranges::equal(target.AllRows()[kRows / 2], source.AllRows()[kRows / 2]));
  EXPECT_TRUE(std::ranges::equal(target.AllRows()[kRows - 1], source.AllRows()[kRows - 1]));
}

TEST_F(TableStreamTest, RefusesEveryTruncationAndLeavesTheTableAlone) {
  target.Append();
  target.FieldByName("Text").SetValue("kept");
  target.Post();
  const std::string before = TargetText();
  const std::string saved = Saved(source);
  for (std::size_t length = 0; length < saved.size(); ++length) {
    EXPECT_THROW(LoadTableStream(target, std::string_view(saved).substr(0, length)), EDatabaseError) << length;
  }
  EXPECT_EQ(TargetText(), before);
}

TEST_F(TableStreamTest, RefusesACorruptByte) {
  std::string saved = Saved(source);
  saved[saved.size() / 2] ^= 0x20;
  EXPECT_THROW(LoadTableStream(target, saved), EDatabaseError);
}

TEST_F(TableStreamTest, RefusesAStreamOfOtherFields) {
  TMemTable other;
  other.AddFieldDef({"Id", TFieldType::AutoInc});
  other.AddFieldDef({"Text", TFieldType::Memo});
  other.Open();
  EXPECT_THROW(LoadTableStream(target, Saved(other)), EDatabaseError);
}

// Streams of the first version (no source stamp) and the second (a stamp but
// no source key) are told apart by their version and never read as one of
// this version.
TEST_F(TableStreamTest, NamesItsSourceStampAndKeyAndRefusesEarlierVersions) {
  const std::string saved = SaveTableStream(source, kStamp, 77);
  EXPECT_EQ(TableStreamSourceTag(saved), (TTableStreamSourceTag{kStamp, 77}));
  EXPECT_EQ(TableStreamSourceTag(saved.substr(0, kTableStreamHeaderSize)), (TTableStreamSourceTag{kStamp, 77}));
  const auto withChecksum = [](std::string stream) {
    const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(stream.data()), static_cast<uInt>(stream.size()));
    for (int i = 0; i < 4; ++i) stream += static_cast<char>(crc >> (8 * i));
    return stream;
  };
  const std::string fields = saved.substr(28, saved.size() - 32);
  const std::string first = withChecksum(saved.substr(0, 8) + std::string("\x01\x00\x00\x00", 4) + fields);
  const std::string second =
      withChecksum(saved.substr(0, 8) + std::string("\x02\x00\x00\x00", 4) + saved.substr(12, 8) + fields);
  for (const std::string& earlier : {first, second}) {
    EXPECT_EQ(TableStreamSourceTag(earlier), std::nullopt);
    EXPECT_THROW(LoadTableStream(target, earlier), EDatabaseError);
    EXPECT_TRUE(target.AllRows().empty());
  }
}

// A date-time no calendar date stands for (a damaged or planted file) is
// refused like any corrupt value; the stream's checksum is right. The
// endless ends are values of their own.
TEST_F(TableStreamTest, RefusesADateTimeOutsideTheDateRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double days : {1e12, 1.56e43, nan, -1e300, -693594.0, 2958466.0}) {
    SCOPED_TRACE(days);
    TMemTable damaged;
    DefineFields(damaged);
    damaged.Open();
    damaged.Append();
    damaged.FieldByName("Stamp").SetValue(TDateTime{days});
    damaged.Post();
    EXPECT_THROW(LoadTableStream(target, Saved(damaged)), EDatabaseError);
    EXPECT_TRUE(target.AllRows().empty());
  }
}

// 'infinity' and '-infinity' come back as themselves, beside the first and
// last dates, not as those dates nor as NULL.
TEST_F(TableStreamTest, KeepsTheEndlessDates) {
  const TDateTime stamps[] = {kEndlessFuture, kEndlessPast, kMaxDateTime, kMinDateTime};
  TMemTable endless, loaded;
  DefineFields(endless);
  DefineFields(loaded);
  endless.Open();
  loaded.Open();
  for (const TDateTime stamp : stamps) {
    endless.Append();
    endless.FieldByName("Stamp").SetValue(stamp);
    endless.Post();
  }
  LoadTableStream(loaded, Saved(endless));
  ASSERT_EQ(loaded.AllRows().size(), std::size(stamps));
  for (std::size_t i = 0; i < std::size(stamps); ++i) EXPECT_EQ(loaded.AllRows()[i][4].AsDateTime(), stamps[i]);
}

// A time stamp read with its UTC offset keeps it through the cache file; an
// offset beyond a day is refused as damage.
TEST_F(TableStreamTest, KeepsTheUtcOffsetOfAnInstant) {
  for (const char* text : {"2026-10-25 02:30:00+02", "2026-10-25 02:30:00.000001+01", "1850-01-01 00:49:56+00:49:56",
                           "2024-03-05 10:16:00-05:30"}) {
    SCOPED_TRACE(text);
    TMemTable zoned, loaded;
    DefineFields(zoned);
    DefineFields(loaded);
    zoned.Open();
    loaded.Open();
    zoned.Append();
    zoned.FieldByName("Stamp").SetValue(*ParseZonedDateTime(text));
    zoned.Post();
    LoadTableStream(loaded, Saved(zoned));
    ASSERT_EQ(loaded.AllRows().size(), 1u);
    EXPECT_EQ(loaded.AllRows()[0][4].AsDateTime(), *ParseZonedDateTime(text));
  }
  for (const int offset : {86400, -86400, kNoUtcOffset + 1}) {
    SCOPED_TRACE(offset);
    TMemTable damaged;
    DefineFields(damaged);
    damaged.Open();
    damaged.Append();
    TDateTime stamp = *ParseIsoDateTime("2026-10-25 02:30:00");
    stamp.utcOffset = offset;
    damaged.FieldByName("Stamp").SetValue(stamp);
    damaged.Post();
    EXPECT_THROW(LoadTableStream(target, Saved(damaged)), EDatabaseError);
    EXPECT_TRUE(target.AllRows().empty());
  }
}

TEST(TableStream, RefusesAValueOfAnotherKindAndLeavesTheTableAlone) {
  TMemTable table;
  table.AddFieldDef({"A", TFieldType::Integer});
  table.Open();
  table.Append();
  table.FieldByName("A").SetValue(7);
  table.Post();
  std::string stream(
      "ZOMEMTBL" "\x03\x00\x00\x00" "\x00\x00\x00\x00\x00\x00\x00\x40" "\x00\x00\x00\x00\x00\x00\x00\x00"
      "\x01\x00\x00\x00" "\x01\x00\x00\x00" "A" "\x07\x00\x00\x00" "Integer" "\x00\x00\x00\x00"
      "\x02\x00\x00\x00\x00\x00\x00\x00"  // two rows
      "\x02" "\x01\x00\x00\x00\x00\x00\x00\x00"  // Integer 1
      "\x04" "\x01\x00\x00\x00" "x",  // String "x" in an Integer field
      8 + 4 + 8 + 8 + 4 + 5 + 11 + 4 + 8 + 9 + 6);
  const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(stream.data()), static_cast<uInt>(stream.size()));
  for (int i = 0; i < 4; ++i) stream += static_cast<char>(crc >> (8 * i));
  EXPECT_THROW(LoadTableStream(table, stream), EDatabaseError);
  ASSERT_EQ(table.AllRows().size(), 1u);
  EXPECT_EQ(table.AllRows()[0][0], TVariant(7));
}

// A field of values of any kind keeps each value's kind through the stream,
// while a field of one kind still refuses another (above).
TEST(TableStream, RoundTripsTheKindsOfAFieldOfValuesOfAnyKind) {
  const std::vector<TVariant> values = {TVariant(1), TVariant("1"), TVariant("01"), TVariant(TBlob{'1'}), TVariant(1.5),
                                        TVariant()};
  TMemTable source, target;
  for (TMemTable* table : {&source, &target}) {
    table->AddFieldDef({"K", TFieldType::Variant});
    table->Open();
  }
  for (const TVariant& value : values) {
    source.Append();
    source.FieldByName("K").SetValue(value);
    source.Post();
  }
  LoadTableStream(target, Saved(source));
  ASSERT_EQ(target.AllRows().size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(target.AllRows()[i][0], values[i]) << i;
}

}  // namespace
}  // namespace zo
