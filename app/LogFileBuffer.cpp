/*
 * Collects stream text in pending_ and passes it to the file descriptor through WritePending,
 * whole lines at a time while writing and everything on sync or Close. An fd_ of -1 means closed,
 * and text given then is dropped as if written.
 */
#include "app/LogFileBuffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace zo {

TLogFileBuffer::~TLogFileBuffer() { Close(); }

bool TLogFileBuffer::Open(const std::filesystem::path& path) {
  Close();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

void TLogFileBuffer::Close() {
  if (fd_ < 0) return;
  // An unfinished last line goes out too.
  WritePending(false);
  ::close(fd_);
  fd_ = -1;
  pending_.clear();
}

TLogFileBuffer::int_type TLogFileBuffer::overflow(int_type ch) {
  // eof means no character to store; returning it would signal failure.
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  const char c = traits_type::to_char_type(ch);
  return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
}

std::streamsize TLogFileBuffer::xsputn(const char* text, std::streamsize count) {
  if (fd_ < 0) return count;  // a closed log swallows what it is given
  pending_.append(text, static_cast<std::size_t>(count));
  // Searching the new text is enough, as earlier line ends have already been written.
  if (pending_.find('\n', pending_.size() - static_cast<std::size_t>(count)) == std::string::npos) return count;
  return WritePending(true) ? count : 0;
}

int TLogFileBuffer::sync() {
  if (fd_ < 0) return 0;
  return WritePending(false) ? 0 : -1;
}

bool TLogFileBuffer::WritePending(bool wholeLinesOnly) {
  // Without a line end, rfind gives npos and adding 1 wraps to 0, so nothing is written.
  const std::size_t end = wholeLinesOnly ? pending_.rfind('\n') + 1 : pending_.size();
  if (end == 0) return true;
  const off_t start = ::lseek(fd_, 0, SEEK_CUR);
  std::size_t written = 0;
  while (written < end) {
    const ssize_t n = ::write(fd_, pending_.data() + written, end - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  pending_.erase(0, end);
  if (written == end) return true;
  // Take back the piece that did reach the file, so that no half line stays behind.
  if (start >= 0 && ::ftruncate(fd_, start) == 0) ::lseek(fd_, start, SEEK_SET);
  return false;
}

}  // namespace zo
