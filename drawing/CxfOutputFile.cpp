/*
 * Writes fixed-size records to a file through a buffer that holds a whole number of them. Append
 * fills the buffer and flushes it when full, while Close writes the rest. The record counters tell
 * OverwriteFirst whether the first record is still in memory or already on disk.
 */
#include "drawing/CxfOutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace zo {
namespace {

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // write may take just part of the data, so the loop goes on from there; a call interrupted by
    // a signal is repeated.
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

// At least one record of space is kept, so Append has room even when 0 is asked for.
TCxfOutputFile::TCxfOutputFile(std::size_t bufferRecords)
    : buffer_(std::max<std::size_t>(bufferRecords, 1) * kCxfRecordSize) {}

TCxfOutputFile::~TCxfOutputFile() { Close(); }

bool TCxfOutputFile::Open(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  buffered_ = 0;
  recordCount_ = 0;
  flushedRecords_ = 0;
  return fd_ >= 0;
}

bool TCxfOutputFile::Flush() {
  const bool ok = WriteAll(fd_, buffer_.data(), buffered_);
  // What could not be written is given up: the compile that lost it fails.
  flushedRecords_ = recordCount_;
  buffered_ = 0;
  return ok;
}

bool TCxfOutputFile::Append(const TCxfRecord& record) {
  // Record positions are 32-bit: a file cannot grow beyond them.
  if (fd_ < 0 || recordCount_ == std::numeric_limits<std::int32_t>::max()) return false;
  std::copy(record.Bytes().begin(), record.Bytes().end(), buffer_.begin() + static_cast<std::ptrdiff_t>(buffered_));
  buffered_ += kCxfRecordSize;
  ++recordCount_;
  // With room for two records, the first append returns at once and the second flushes, so there
  // is space again for the next.
  return buffered_ < buffer_.size() || Flush();
}

bool TCxfOutputFile::OverwriteFirst(const TCxfRecord& record) {
  if (fd_ < 0 || recordCount_ == 0) return false;
  // Nothing has been flushed yet, so the first record still lies at the start of the buffer.
  if (flushedRecords_ == 0) {
    std::copy(record.Bytes().begin(), record.Bytes().end(), buffer_.begin());
    return true;
  }
  std::size_t done = 0;
  while (done < kCxfRecordSize) {
    // pwrite leaves the file position alone, so later flushes still continue at the end of the
    // data.
    const ssize_t written = ::pwrite(fd_, record.Bytes().data() + done, kCxfRecordSize - done,
                                     static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool TCxfOutputFile::Close() {
  if (fd_ < 0) return true;
  // The descriptor is closed even if the flush fails, and either failure is reported. Setting fd_
  // to -1 turns a second Close, such as the destructor's, into a no-op.
  const bool flushed = Flush();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return flushed && closed;
}

}  // namespace zo
