/*
 * Tests the writer of compiled drawings by reading back the bytes it leaves on disk. A test opens
 * a writer through the fixture, adds primitives, closes it and then checks the records, the stored
 * extents or the log. The extents record is written first at the open and again in place at the
 * close, once the box and the base are known, so the order of open, add and close matters. Further
 * tests cover what is dropped or refused: invalid points, repeated state, too many records and a
 * device that cannot be written.
 */
#include "drawing/CxfWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "TempFolder.h"
#include "drawing/CxfReadStream.h"

namespace zo {
namespace {

// The records of the sequence written by WritesEveryRecordTypeFieldByField,
// as 128 bytes of hexadecimal each, 32 bytes a line.
const char* const kGoldenRecords[] = {
    // extents at open
    "ffffffffffffffff0b0000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // layer
    "ffffffff030000000c000000fdffffff0200000001204c4c4c4c4c4c4c4c4c4c"
    "4c4c4c4c4c4c4c4c4c4c4c4c4c4c4c4c4c4c4c4c4c4c00000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000030ffffffff00000000000000000000000000000000",
    // line type
    "ffffffffffffffff030000000200000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // colour
    "ffffffff03000000020000000500000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // line
    "ffffffff0200000001000000000000000000f03f000000000000004000000000"
    "0000084000000000000012c000000000000000000000000065cdcd4100000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // three segments
    "ffffffff00000000190000000000000000000000000000000000000000000000"
    "00000000000000000000f03f0000000000000000000000000000000000000000"
    "0000f03f000000000000f03f0000000000000000000000000000000000000000"
    "0000f03f000000000000e03f0000000000000000000000000000000000000000",
    // point
    "ffffffff010000000f0000000000000000001c40000000000000204000000000"
    "0000224000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // face
    "ffffffff04000000040000000000000000000000000000000000000000000000"
    "0000000000000000000000400000000000000000000000000000000000000000"
    "0000004000000000000000400000000000000000000000000000000000000000"
    "00000040000000000000000005000000ffffffff000000000000000000000000",
    // filled face
    "ffffffff04000000050000000000000000000000000000000000000000000000"
    "0000f03f00000000000000400000000000000000000000000000f03f00000000"
    "000000400000000000000040000000000000f03f000000000000000000000000"
    "00000040000000000000f03fffffffffffffffff000000000000000000000000",
    // mesh start
    "ffffffff06000000090000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // mesh end
    "ffffffffffffffff0a0000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // text head
    "ffffffff05000000060000000000000000002440000000000000344000000000"
    "000000000000000000000440000000000000e03f000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // text count
    "ffffffff05000000070000000500000002000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // text chunk 1
    "ffffffff0500000008000000254142434445464748494a4b4c4d4e4f50515253"
    "5455565758595a30313233343536373839780000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // text chunk 2
    "ffffffff0500000008000000017942434445464748494a4b4c4d4e4f50515253"
    "5455565758595a30313233343536373839780000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
    // extents at close
    "ffffffffffffffff0b00000000000000000012c0000000000000000000000000"
    "00000000000000000000004000000000000000400000000065cdcd4100000000"
    "0000f03f00000000000000400000000000000840000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000",
};

// Writes two digits per byte, high half first, so 11 becomes "0b". There is no bounds check: first
// + count must not exceed the size, which the tests assert before they compare records.
std::string Hex(const std::vector<unsigned char>& bytes, std::size_t first, std::size_t count) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = first; i < first + count; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

// Binary mode and stream buffer iterators keep every byte, including those that look like blanks
// or line ends. A file that cannot be opened gives an empty vector.
std::vector<unsigned char> ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Record n of a compiled file, as hexadecimal.
std::string RecordHex(const std::vector<unsigned char>& bytes, std::size_t n) {
  // Record n starts at n times the record size, since the file has no header of its own; record 0
  // is the extents record.
  return Hex(bytes, n * kCxfRecordSize, kCxfRecordSize);
}

class CxfWriterTest : public ::testing::Test {
 protected:
  // Builds a new writer each time, so limits and state set on an earlier one are gone. A test must
  // therefore set RecordLimit or SourceBytes after this call. The assertion ends only this
  // function, and the calling test runs on after a failed open.
  void Open(std::size_t bufferRecords = 8192) {
    writer = std::make_unique<TCxfWriter>(base, bufferRecords);
    writer->CompileMode = true;
    ASSERT_TRUE(writer->CxfOpenWrite(path));
  }

  // The bytes are read after the close, because records may still sit in the buffer and the
  // extents are rewritten then. EXPECT lets the read happen even when the close fails.
  std::vector<unsigned char> CloseAndRead() {
    EXPECT_TRUE(writer->CxfCloseWrite());
    return ReadAll(path);
  }

  test::TempFolder folder;
  test::LogCapture log;
  std::filesystem::path path = folder.path() / "part.cxf";
  // The writer refers to this object and does not copy it: a test may change it after Open and the
  // close will store the new value. It is declared before the writer so that it outlives it.
  TPoint3D base;
  std::unique_ptr<TCxfWriter> writer;
};

// The calls follow the order of the golden table, so a new call needs its records at the same
// place there.
TEST_F(CxfWriterTest, WritesEveryRecordTypeFieldByField) {
  Open();
  writer->CxfWriteLayer(3, -3, 2, true, std::string(40, 'L'));
  writer->CxfSetLineType(2);
  writer->CxfSetColour(3, 5);
  writer->CxfAddLine(2, {1, 2, 3}, {-4.5, 0, 1e9});
  writer->CxfAddPolyline3(0, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.5});
  writer->CxfAddPoint(1, {7, 8, 9});
  writer->CxfAddFace(4, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, 5, false);
  writer->CxfAddFace(4, {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}, -1, true);
  writer->CxfBeginMesh(6);
  writer->CxfEndMesh();
  // These 38 characters are more than one chunk holds, so the text becomes four records: head,
  // count and two chunks.
  writer->CxfAddText(5, {10, 20, 0}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789xy", 2.5, 0.5);
  base = {1, 2, 3};  // the header's $INSBASE, known by the time the file is closed
  const std::vector<unsigned char> closed = CloseAndRead();
  // The table has one entry more than the file has records, because its last entry, the extents at
  // close, replaces record 0. Record 0 is therefore compared with that last entry and the others
  // with the entry of their own number.
  const std::size_t count = std::size(kGoldenRecords) - 1;
  ASSERT_EQ(closed.size(), count * kCxfRecordSize);
  EXPECT_EQ(RecordHex(closed, 0), std::string(kGoldenRecords[count]));
  for (std::size_t n = 1; n < count; ++n) EXPECT_EQ(RecordHex(closed, n), std::string(kGoldenRecords[n])) << n;
}

// Of the six calls four are written, which with the extents makes five records: colour 7, line
// type 1, colour 5 and colour 7. A different layer number alone does not cause a new colour
// record.
TEST_F(CxfWriterTest, ColourZeroIsWrittenAsSevenAndUnchangedStateIsNotRepeated) {
  Open();
  writer->CxfSetColour(1, 7);
  writer->CxfSetColour(3, 0);  // 7 again: nothing
  writer->CxfSetLineType(1);
  writer->CxfSetLineType(1);
  writer->CxfSetColour(2, 5);
  writer->CxfSetColour(3, 0);
  const std::vector<unsigned char> bytes = CloseAndRead();
  ASSERT_EQ(bytes.size(), 5 * kCxfRecordSize);
  TCxfRecord last;
  // Index 4 is the fifth and last record, the colour set as 0 after 5.
  std::copy_n(bytes.begin() + 4 * kCxfRecordSize, kCxfRecordSize, last.Bytes().begin());
  EXPECT_EQ(last.Type(), static_cast<std::int32_t>(TCxfRecordType::Colour));
  EXPECT_EQ(last.Layer(), 3);
  EXPECT_EQ(last.GetInt32(cxf::kValue), 7);
}

// One bad coordinate drops the whole record, its valid points included. If the (0, 0, 0) corners
// of the dropped lines had counted, the minimum would be 0 and not 1.
TEST_F(CxfWriterTest, RecordsWithInvalidPointsAreDroppedAndDoNotWidenTheBox) {
  Open();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  writer->CxfAddLine(0, {0, 0, 0}, {1, nan, 0});
  writer->CxfAddLine(0, {0, 0, 0}, {3e9, 0, 0});
  writer->CxfAddFace(0, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, std::numeric_limits<double>::infinity()}, -1,
                     false);
  writer->CxfAddText(0, {0, 0, 1e10}, "far", 1, 0);
  // The position is valid here; the height that is not a number is what drops the text.
  writer->CxfAddText(0, {0, 0, 0}, "no height", nan, 0);
  writer->CxfAddText(0, {0, 0, 0}, "", 1, 0);
  writer->CxfAddPoint(0, {1e12, 0, 0});
  writer->CxfAddPoint(0, {0, -std::numeric_limits<double>::infinity(), 0});
  writer->CxfAddLine(0, {1, 1, 1}, {2, 2, 2});
  const std::vector<unsigned char> bytes = CloseAndRead();
  // The extents record and the one valid line remain.
  ASSERT_EQ(bytes.size(), 2 * kCxfRecordSize);
  const TCxfExtents extents = CxfStoredExtents(path);
  EXPECT_EQ(extents.Min, (TPoint3D{1, 1, 1}));
  EXPECT_EQ(extents.Max, (TPoint3D{2, 2, 2}));
  // The empty text is no fault; the seven others are counted in one line.
  EXPECT_EQ(log.LinesWith("Coordinate non valide"),
            (std::vector<std::string>{"Coordinate non valide: 7 record non scritti"}));
}

TEST_F(CxfWriterTest, ABaseThatIsNoPointKeepsTheExtentsOfTheDrawing) {
  // The third value is finite but far beyond the valid range, so a test for finiteness alone would
  // not be enough.
  for (const double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    base = {0, bad, 0};
    Open();
    writer->CxfAddLine(0, {-1, 2, 3}, {4, 5, 6});
    CloseAndRead();
    // A bad base must cost only itself: the box of the line is kept and the base is stored as
    // zero.
    const TCxfExtents extents = CxfStoredExtents(path);
    EXPECT_EQ(extents.Min, (TPoint3D{-1, 2, 3})) << bad;
    EXPECT_EQ(extents.Max, (TPoint3D{4, 5, 6})) << bad;
    EXPECT_EQ(extents.Base, TPoint3D{}) << bad;
  }
}

// With a limit of 4 the first three lines fit after the extents record and the other three are
// dropped. The close reports failure although the four records are on disk, and the message is
// logged once, not for each dropped line.
TEST_F(CxfWriterTest, OutputBeyondTheRecordLimitFailsTheFile) {
  Open();
  writer->RecordLimit = 4;  // the extents record and three more
  for (int i = 0; i < 6; ++i) writer->CxfAddLine(0, {0, 0, 0}, {static_cast<double>(i), 0, 0});
  EXPECT_TRUE(writer->RecordLimitReached());
  EXPECT_FALSE(writer->CxfCloseWrite());
  EXPECT_EQ(ReadAll(path).size(), 4 * kCxfRecordSize);
  EXPECT_EQ(log.LinesWith("numero di record eccessivo"),
            (std::vector<std::string>{"Compilazione interrotta: numero di record eccessivo Max = 4"}));
  // The next file starts below the limit again.
  Open();
  EXPECT_FALSE(writer->RecordLimitReached());
  EXPECT_EQ(writer->RecordLimit, TCxfWriter::kMaxRecords);
  // With no source size set, the effective limit is the fixed maximum.
  EXPECT_EQ(writer->EffectiveRecordLimit(), 500000);
}

TEST_F(CxfWriterTest, ALargerDrawingMayWriteAHundredTimesItsSize) {
  Open();
  writer->RecordLimit = 4;
  // The effective limit is the larger of RecordLimit and SourceBytes × 100 / 128, rounded down.
  // For 12 bytes that is 1200 / 128 = 9; for 5 bytes it is 3, so the 4 stands, as it does for a
  // negative size. For the largest 64-bit size the product would overflow, so it is held at the
  // largest value, which divided by 128 gives the last figure.
  const struct { std::int64_t sourceBytes, limit; } cases[] = {
      {0, 4},  {5, 4}, {12, 9}, {1280000, 1000000},  // 100 bytes of output per byte of DXF, in records
      {-1, 4}, {std::numeric_limits<std::int64_t>::max(), 72057594037927935}};
  for (const auto& c : cases) {
    writer->SourceBytes = c.sourceBytes;
    EXPECT_EQ(writer->EffectiveRecordLimit(), c.limit) << c.sourceBytes;
  }
  // The loop left SourceBytes at its last case, so it is set again. Of the twelve lines eight fit
  // after the extents record.
  writer->SourceBytes = 12;  // 1,200 bytes of output: nine records
  for (int i = 0; i < 12; ++i) writer->CxfAddLine(0, {0, 0, 0}, {static_cast<double>(i), 0, 0});
  EXPECT_FALSE(writer->CxfCloseWrite());
  EXPECT_EQ(ReadAll(path).size(), 9 * kCxfRecordSize);
}

// Points and text do not widen the box, so it stays at zero although both lie away from the
// origin.
TEST_F(CxfWriterTest, ADrawingWithoutGeometryKeepsAnEmptyBox) {
  base = {5, 6, 7};
  Open();
  writer->CxfAddPoint(0, {1, 2, 3});
  writer->CxfAddText(0, {4, 5, 6}, "label", 1, 0);
  CloseAndRead();
  const TCxfExtents extents = CxfStoredExtents(path);
  EXPECT_EQ(extents.Min, TPoint3D{});
  EXPECT_EQ(extents.Max, TPoint3D{});
  EXPECT_EQ(extents.Base, (TPoint3D{5, 6, 7}));  // written at the open
}

// The mode is switched off after the open, so the extents record is already in the file. The
// colour is still tracked, but the line is not written and the changed base does not reach the
// file.
TEST_F(CxfWriterTest, OutsideCompileModePrimitivesOnlyTrackState) {
  Open();
  writer->CompileMode = false;
  writer->CxfSetColour(0, 3);
  writer->CxfAddLine(0, {0, 0, 0}, {1, 1, 1});
  EXPECT_EQ(writer->CurrentColour, 3);
  base = {1, 2, 3};
  const std::vector<unsigned char> bytes = CloseAndRead();
  ASSERT_EQ(bytes.size(), kCxfRecordSize);  // the extents record of the open, not rewritten
  EXPECT_EQ(RecordHex(bytes, 0), std::string(kGoldenRecords[0]));
}

// On Linux /dev/full can be opened, but writing to it fails as on a full disk.
TEST_F(CxfWriterTest, AFailedWriteIsLoggedPerRecordAndFailsTheClose) {
  test::LogCapture log;
  path = "/dev/full";
  // Open is not used because it asserts that the opening succeeds. A buffer of one record makes
  // failures show up at the record concerned and not at some later flush.
  writer = std::make_unique<TCxfWriter>(base, 1);
  writer->CompileMode = true;
  EXPECT_FALSE(writer->CxfOpenWrite(path));
  for (int i = 1; i < 40; ++i) writer->CxfAddPoint(0, {});
  writer->CxfAddLine(0, {0, 0, 0}, {1, 1, 1});
  // The 39 points and the line bring the number to 40, and the extents record has number 0.
  // Counting goes on after failures, so the logged number tells which record was lost.
  EXPECT_EQ(writer->CurrentRecordNumber, 40);
  EXPECT_FALSE(writer->CxfCloseWrite());
  const auto lines = log.LinesWith("linea");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Errore nella compilazione del dxf sul descrittore: linea  40");
  EXPECT_EQ(log.LinesWith("extend  0").size(), 2u);  // the open and the close
}

// The limit applies to the distance from the origin, not to each coordinate: (2e9, 2e9, 0) is
// about 2.83e9 away and is refused. Not-a-number compares false with everything, so a plain "too
// far" test would let it through. Squaring 1e300 overflows to infinity, which must still count as
// too far.
TEST(CxfValidPoint, RefusesNotANumberAndFarPoints) {
  EXPECT_TRUE(CxfValidPoint(0, 0, 2147483647.0));
  EXPECT_FALSE(CxfValidPoint(0, 0, 2147483648.0));
  EXPECT_FALSE(CxfValidPoint(2e9, 2e9, 0));
  EXPECT_FALSE(CxfValidPoint(std::nan(""), 0, 0));
  EXPECT_FALSE(CxfValidPoint(1e300, 1e300, 1e300));
}

}  // namespace
}  // namespace zo
