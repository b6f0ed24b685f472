/*
 * Closes an owned descriptor once and writes a buffer out over as many calls as it takes.
 */
#include "platform/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace zo {

TFileDescriptor::~TFileDescriptor() {
  if (fd_ >= 0) close(fd_);
}

bool TFileDescriptor::Close() {
  const int fd = fd_;
  // Forgotten before closing, so the destructor cannot close a number the system has since reused.
  fd_ = -1;
  return fd >= 0 && close(fd) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace zo
