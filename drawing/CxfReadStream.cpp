/*
 * Loads compiled drawings record by record and judges whether one is still current against its DXF
 * file. CxfOpenRead must succeed before ReadRecord yields anything, and each read advances the
 * stream by one 128-byte record. CxfStoredExtents uses the same stream, stopping at the first
 * extents record.
 */
#include "drawing/CxfReadStream.h"

#include <system_error>

namespace zo {
namespace {

std::filesystem::path WithExtension(std::filesystem::path path, const char* extension) {
  return path.replace_extension(extension);
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

bool TCxfReadStream::CxfOpenRead(const std::filesystem::path& path) {
  CxfCloseRead();
  if (!IsFile(path)) return false;
  file_.open(path, std::ios::in | std::ios::binary);
  return file_.is_open();
}

void TCxfReadStream::CxfCloseRead() {
  if (file_.is_open()) file_.close();
  // Closing leaves the end-of-file and fail flags of the last read set; they are dropped here.
  file_.clear();
}

bool TCxfReadStream::ReadRecord(TCxfRecord& record) {
  if (!file_.is_open()) return false;
  file_.read(reinterpret_cast<char*>(record.Bytes().data()), static_cast<std::streamsize>(kCxfRecordSize));
  // A cut-off tail, say 100 bytes, counts as the end, though its bytes have already overwritten
  // part of the record.
  return file_.gcount() == static_cast<std::streamsize>(kCxfRecordSize);
}

bool CxfIsUpToDateTest(const std::filesystem::path& dxfPath, const std::filesystem::path& cxfPath) {
  const std::filesystem::path dxf = WithExtension(dxfPath, ".dxf");
  const std::filesystem::path cxf = WithExtension(cxfPath, ".cxf");
  std::error_code error;
  const auto cxfSize = std::filesystem::file_size(cxf, error);
  if (error || !IsFile(cxf)) return false;
  if (!IsFile(dxf)) return cxfSize != 0;
  const auto dxfTime = std::filesystem::last_write_time(dxf, error);
  if (error) return cxfSize != 0;
  const auto cxfTime = std::filesystem::last_write_time(cxf, error);
  if (error) return false;
  // Equal times count as current; an empty compiled file does not.
  return cxfSize != 0 && cxfTime >= dxfTime;
}

TCxfExtents CxfStoredExtents(const std::filesystem::path& name) {
  TCxfExtents extents;
  TCxfReadStream stream;
  if (!stream.CxfOpenRead(WithExtension(name, ".cxf"))) return extents;
  TCxfRecord record;
  while (stream.ReadRecord(record)) {
    if (record.Type() == static_cast<std::int32_t>(TCxfRecordType::Extents)) {
      extents = {record.GetPoint(cxf::kPoint1), record.GetPoint(cxf::kPoint2), record.GetPoint(cxf::kPoint3)};
      break;
    }
  }
  return extents;
}

}  // namespace zo
