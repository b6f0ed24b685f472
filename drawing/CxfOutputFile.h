#pragma once
// The file a compiled drawing is written to: 128-byte records appended
// through a buffer, with the first record rewritable in place.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "drawing/CxfRecord.h"

namespace zo {

class TCxfOutputFile {
 public:
  // Records are handed to the system `bufferRecords` at a time.
  explicit TCxfOutputFile(std::size_t bufferRecords = 8192);
  ~TCxfOutputFile();
  TCxfOutputFile(const TCxfOutputFile&) = delete;
  TCxfOutputFile& operator=(const TCxfOutputFile&) = delete;

  // Creates or truncates the file.
  bool Open(const std::filesystem::path& path);
  bool IsOpen() const { return fd_ >= 0; }

  // The number of records written so far, buffered ones included.
  std::int32_t RecordCount() const { return recordCount_; }

  // False when the record, or the buffer it completed, could not be written.
  bool Append(const TCxfRecord& record);
  // Rewrites record 0; false when there is none or the write fails.
  bool OverwriteFirst(const TCxfRecord& record);

  // Writes what is buffered and closes; false when either fails. Closing a
  // file that is not open succeeds.
  bool Close();

 private:
  bool Flush();

  int fd_ = -1;
  std::vector<std::uint8_t> buffer_;  // its whole size is the capacity
  std::size_t buffered_ = 0;         // bytes in use
  std::int32_t recordCount_ = 0;
  std::int32_t flushedRecords_ = 0;
};

}  // namespace zo
