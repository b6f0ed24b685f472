/*
 * Supplies the file's bytes through one buffer, whose unread part lies between begin_ and end_.
 * The inline readers in the header work inside that part; ReadLineAcrossRefill takes over when no
 * line feed is left in it and joins the pieces in straddling_ while Fill loads more.
 */
#include "drawing/DxfTextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace zo {
namespace {

constexpr std::size_t kBufferSize = 1 << 18;

}  // namespace

TDxfTextFile::~TDxfTextFile() { Close(); }

bool TDxfTextFile::Open(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  // The padding lets the feed search read a whole word past the data and leaves room for the stop
  // byte after a full read.
  buffer_.resize(kBufferSize + kScanPadding);
  begin_ = end_ = 0;
  return true;
}

void TDxfTextFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  begin_ = end_ = 0;
}

void TDxfTextFile::Rewind() {
  if (fd_ >= 0) ::lseek(fd_, 0, SEEK_SET);
  begin_ = end_ = 0;
}

bool TDxfTextFile::Fill() {
  if (fd_ < 0) return false;
  begin_ = end_ = 0;
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), kBufferSize);
    if (got > 0) {
      end_ = static_cast<std::size_t>(got);
      // Stops the digit scans, which do not test for the end of the data.
      buffer_[end_] = kStopScan;
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;  // end of file, or a read error that ends the reading
  }
}

std::string_view TDxfTextFile::ReadLineAcrossRefill(std::size_t maxLength) {
  if (AtEnd()) return {};
  straddling_.clear();
  bool foundFeed = false;
  while (!foundFeed) {
    const char* start = buffer_.data() + begin_;
    const char* feed = DxfLineFeed::Find(start, buffer_.data() + end_);
    const std::size_t take = feed ? static_cast<std::size_t>(feed - start) : end_ - begin_;
    // Keep one character beyond the limit so that a final carriage return can be told apart.
    if (straddling_.size() <= maxLength) {
      straddling_.append(start, std::min(take, maxLength + 1 - straddling_.size()));
    }
    begin_ += take;
    if (feed) {
      ++begin_;
      foundFeed = true;
    } else if (!Fill()) {
      // A last line without a line feed is returned as collected.
      break;
    }
  }
  if (!straddling_.empty() && straddling_.back() == '\r' && straddling_.size() <= maxLength + 1) {
    straddling_.pop_back();
  }
  if (straddling_.size() > maxLength) straddling_.resize(maxLength);
  return straddling_;
}

}  // namespace zo
