#pragma once
// A POSIX file descriptor owned for a scope, and a write that hands over all
// its bytes.

#include <string_view>

namespace zo {

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd) : fd_(fd) {}
  ~TFileDescriptor();
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Closes now; false when the close reports an error (a late write failure).
  bool Close();

 private:
  int fd_;
};

// Writes every byte from the current offset, going on after interruptions.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace zo
