/*
 * Tests the reading side of compiled files: whether one is still current for its drawing, what
 * extents it stores, and how its records are read in turn. The freshness test sets modification
 * times explicitly, because files written moments apart could not be told apart reliably.
 * Zero-filled files serve where the content does not matter, and the stream test reads a file made
 * by the real writer.
 */
#include "drawing/CxfReadStream.h"

#include <gtest/gtest.h>

#include <chrono>

#include "DxfTestFiles.h"
#include "TempFolder.h"
#include "drawing/CxfWriter.h"

namespace zo {
namespace {

using std::chrono::seconds;
namespace fs = std::filesystem;

class CxfReadStreamTest : public ::testing::Test {
 protected:
  // Fills whole records with zero bytes, which read as type 0; a count of 0 leaves an empty file.
  void WriteCxf(std::size_t records) {
    test::WriteTextFile(cxf, std::string(records * kCxfRecordSize, '\0'));
  }
  void SetTime(const fs::path& path, fs::file_time_type time) { fs::last_write_time(path, time); }

  test::TempFolder folder;
  // Both paths are built from folder, which must therefore be declared first.
  fs::path dxf = folder.path() / "part.dxf";
  fs::path cxf = folder.path() / "part.cxf";
  fs::file_time_type time = fs::file_time_type::clock::now() - seconds(100);
};

TEST_F(CxfReadStreamTest, UpToDateWhenNotEmptyAndNotOlderThanTheDrawing) {
  EXPECT_FALSE(CxfIsUpToDate(dxf, cxf));  // neither exists
  test::WriteTextFile(dxf, "0\nEOF\n");
  EXPECT_FALSE(CxfIsUpToDate(dxf, cxf));  // no compiled file

  WriteCxf(0);
  SetTime(dxf, time);
  SetTime(cxf, time + seconds(10));
  EXPECT_FALSE(CxfIsUpToDate(dxf, cxf));  // empty

  WriteCxf(1);
  // Writing the file gave it the current time, so its time has to be set again after each write.
  SetTime(cxf, time);
  EXPECT_TRUE(CxfIsUpToDate(dxf, cxf));  // the same time
  SetTime(cxf, time - seconds(1));
  EXPECT_FALSE(CxfIsUpToDate(dxf, cxf));  // older
  SetTime(cxf, time + seconds(1));
  EXPECT_TRUE(CxfIsUpToDate(folder.path() / "part.DWG", folder.path() / "part"));  // extensions are replaced

  fs::remove(dxf);
  EXPECT_TRUE(CxfIsUpToDate(dxf, cxf));  // no drawing to be older than
}

TEST_F(CxfReadStreamTest, StoredExtentsAreZeroWithoutFileOrRecord) {
  const TCxfExtents missing = CxfStoredExtents(cxf);
  EXPECT_EQ(missing.Min, TPoint3D{});
  EXPECT_EQ(missing.Base, TPoint3D{});
  WriteCxf(3);  // records of type 0
  // The path of the drawing is passed, but the .cxf beside it is read. Its first record is not an
  // extents record, so the result stays zero.
  EXPECT_EQ(CxfStoredExtents(dxf).Max, TPoint3D{});
}

TEST_F(CxfReadStreamTest, StreamReadsWholeRecordsOnly) {
  const TPoint3D base{1, 2, 3};
  TCxfWriter writer(base);
  writer.CompileMode = true;
  ASSERT_TRUE(writer.CxfOpenWrite(cxf));
  writer.CxfAddLine(0, {0, 0, 0}, {4, 5, 6});
  ASSERT_TRUE(writer.CxfCloseWrite());
  // The extents and the line fill two records; the 50 bytes after them must read as the end and
  // not as a third record.
  fs::resize_file(cxf, 2 * kCxfRecordSize + 50);  // a partial record at the end

  TCxfReadStream stream;
  EXPECT_FALSE(stream.CxfOpenRead(folder.path() / "missing.cxf"));
  ASSERT_TRUE(stream.CxfOpenRead(cxf));
  TCxfRecord record;
  ASSERT_TRUE(stream.ReadRecord(record));
  EXPECT_EQ(record.Type(), static_cast<std::int32_t>(TCxfRecordType::Extents));
  EXPECT_EQ(record.GetPoint(cxf::kPoint2), (TPoint3D{4, 5, 6}));
  ASSERT_TRUE(stream.ReadRecord(record));
  EXPECT_EQ(record.Type(), static_cast<std::int32_t>(TCxfRecordType::Line));
  EXPECT_FALSE(stream.ReadRecord(record));
  stream.CxfCloseRead();
  EXPECT_FALSE(stream.IsOpen());
  // The base given to the writer comes back from the stored extents record.
  EXPECT_EQ(CxfStoredExtents(folder.path() / "part.dxf").Base, base);
}

}  // namespace
}  // namespace zo
