#pragma once
// A stream buffer over a log file that hands each line to the kernel as soon
// as it ends, in one piece: a line is either in the file whole or, when the
// write fails (a full disk), not at all, and it is never written twice.

#include <filesystem>
#include <streambuf>
#include <string>

namespace zo {

class TLogFileBuffer : public std::streambuf {
 public:
  TLogFileBuffer() = default;
  ~TLogFileBuffer() override;
  TLogFileBuffer(const TLogFileBuffer&) = delete;
  TLogFileBuffer& operator=(const TLogFileBuffer&) = delete;

  // Creates or truncates the file; closes any file opened before.
  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  // Writes the pending text up to its last line end (or all of it), taking
  // the file back to where it was when the write fails part-way. The text
  // is dropped either way: a failed line is lost, not retried.
  bool WritePending(bool wholeLinesOnly);

  int fd_ = -1;
  std::string pending_;
};

}  // namespace zo
