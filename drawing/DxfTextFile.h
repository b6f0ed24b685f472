#pragma once
// A DXF file read line by line through a large buffer. A line ends at a line
// feed; a carriage return right before it (or before the end of the file) is
// not part of the line. Lines longer than the limit are cut, the rest of the
// line is skipped.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

class TDxfTextFile {
 public:
  TDxfTextFile() = default;
  ~TDxfTextFile();
  TDxfTextFile(const TDxfTextFile&) = delete;
  TDxfTextFile& operator=(const TDxfTextFile&) = delete;

  bool Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Back to the first character of the open file.
  void Rewind();

  // True when no character is left (or no file is open).
  bool AtEnd() { return begin_ == end_ && !Fill(); }

  // The next line, cut to `maxLength` characters; empty at the end of the file
  // or after a read error. The view stays valid until the next call.
  std::string_view ReadLine(std::size_t maxLength);

 private:
  bool Fill();  // false at the end of the file or on a read error
  // ReadLine when the line ends beyond the buffered characters.
  std::string_view ReadLineAcrossRefill(std::size_t maxLength);

  int fd_ = -1;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  std::string straddling_;  // a line that crosses a buffer refill
};

}  // namespace zo
