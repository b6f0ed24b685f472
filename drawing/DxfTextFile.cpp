#include "drawing/DxfTextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zo {
namespace {

constexpr std::size_t kBufferSize = 1 << 18;
// The line feed is searched a word at a time: the buffer has one word more
// than is ever filled, so a word that starts in the data can always be read.
constexpr std::size_t kWordBytes = sizeof(std::uint64_t);

// The eight bytes at p, the first one lowest.
std::uint64_t WordAt(const char* p) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, kWordBytes);
  } else {
    for (std::size_t i = 0; i < kWordBytes; ++i) word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  }
  return word;
}

// The first line feed in [from, end), or nullptr.
const char* FindLineFeed(const char* from, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  for (const char* p = from; p < end; p += kWordBytes) {
    const std::uint64_t x = WordAt(p) ^ (kOnes * '\n');
    // The lowest byte flagged is the first zero byte of x; higher flags may be false.
    const std::uint64_t zeros = (x - kOnes) & ~x & (kOnes * 0x80);
    if (zeros != 0) {
      const char* feed = p + std::countr_zero(zeros) / 8;
      return feed < end ? feed : nullptr;
    }
  }
  return nullptr;
}

}  // namespace

TDxfTextFile::~TDxfTextFile() { Close(); }

bool TDxfTextFile::Open(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  buffer_.resize(kBufferSize + kWordBytes);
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
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    return false;  // end of file, or a read error that ends the reading
  }
}

std::string_view TDxfTextFile::ReadLine(std::size_t maxLength) {
  const char* start = buffer_.data() + begin_;
  const char* feed = FindLineFeed(start, buffer_.data() + end_);
  if (!feed) return ReadLineAcrossRefill(maxLength);
  // The common case: the whole line is in the buffer.
  std::size_t length = static_cast<std::size_t>(feed - start);
  begin_ += length + 1;
  if (length > 0 && start[length - 1] == '\r') --length;
  return {start, std::min(length, maxLength)};
}

std::string_view TDxfTextFile::ReadLineAcrossRefill(std::size_t maxLength) {
  if (AtEnd()) return {};
  straddling_.clear();
  bool foundFeed = false;
  while (!foundFeed) {
    const char* start = buffer_.data() + begin_;
    const char* feed = FindLineFeed(start, buffer_.data() + end_);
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
