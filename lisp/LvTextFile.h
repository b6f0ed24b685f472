#pragma once
// TLvTextFile: a text file that a rule opened with the open built-in. Lines
// are CP1252 text ending with CR LF on disk and UTF-8 in the interpreter.
// File cells share one TLvTextFile through a shared pointer: it is flushed
// and closed by close, or when the last cell holding it is released (so an
// unclosed file loses nothing when its variable goes or the core ends).

#include "lisp/LispError.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace zo {

// Refusals of the file layer: a missing file or folder, no rights, a file
// that is not open in the needed direction. The evaluation entries report
// them as "Errore di eccezione".
class ELispInOutError : public ELispException {
 public:
  using ELispException::ELispException;
};

// The modes of a file cell: the numbers stored rules test for.
enum class TLvFileMode : int { kClosed = 0, kRead = 1, kWrite = 2, kAppend = 3 };

class TLvTextFile {
 public:
  // kRead opens an existing file at its start, kWrite creates or empties
  // the file, kAppend writes after the end of an existing file. Throws
  // ELispInOutError when the file layer refuses.
  TLvTextFile(const std::filesystem::path& path, TLvFileMode mode);
  ~TLvTextFile();
  TLvTextFile(const TLvTextFile&) = delete;
  TLvTextFile& operator=(const TLvTextFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // kClosed once closed.
  TLvFileMode Mode() const { return mode_; }

  // Flushes and closes; ELispInOutError when the file is not open.
  void Close();
  // The next line without its line end (CR, LF or CR LF); none at the end
  // of the file. ELispInOutError when the file is not open for reading.
  std::optional<std::string> ReadLine();
  // Writes the text and CR LF; ELispInOutError when the file is not open
  // for writing or the write fails.
  void WriteLine(std::string_view text);

 private:
  std::filesystem::path path_;
  TLvFileMode mode_;
  std::ifstream input_;
  std::ofstream output_;
};

// The text of a rule file as load reads it: UTF-8 or UTF-16 (either byte
// order) when a byte-order mark says so, else CP1252; its lines each ended
// with CR LF. ELispInOutError when the file cannot be read.
std::string ReadRuleText(const std::filesystem::path& path);
// The same for the bytes of a file.
std::string DecodeRuleText(std::string_view bytes);

}  // namespace zo
