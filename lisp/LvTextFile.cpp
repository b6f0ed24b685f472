/*
 * Reads and writes the text files of rules line by line, and loads whole rule files as UTF-8. The
 * constructor opens one of the two streams according to the mode, and mode_ then decides whether
 * ReadLine, WriteLine and Close are allowed or throw. Lines are converted from and to CP1252 as
 * they pass. ReadRuleText works without a TLvTextFile: it fetches all the bytes and leaves
 * encoding and line ends to DecodeRuleText.
 */
#include "lisp/LvTextFile.h"

#include "platform/Cp1252.h"

#include <iterator>
#include <system_error>
#include <utility>

namespace zo {
namespace {

// The file layer's texts for its refusals.
constexpr const char* kFileNotFound = "File not found";
constexpr const char* kPathNotFound = "Path not found";
constexpr const char* kAccessDenied = "File access denied";
constexpr const char* kNotOpen = "File not open";
constexpr const char* kNotOpenForInput = "File not open for input";
constexpr const char* kNotOpenForOutput = "File not open for output";
constexpr const char* kReadError = "Disk read error";
constexpr const char* kWriteError = "Disk write error";

// Why a file could not be opened, as far as the file system tells.
const char* OpenFailure(const std::filesystem::path& path, TLvFileMode mode) {
  std::error_code error;
  // A bare file name has an empty parent path, which stands for the current folder. The folder is
  // tested first, so a missing one is not reported as a missing file.
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  if (!std::filesystem::is_directory(folder, error)) return kPathNotFound;
  // A missing file is no reason for kWrite to fail, since that mode creates it.
  if (mode != TLvFileMode::kWrite && !std::filesystem::exists(path, error)) return kFileNotFound;
  return kAccessDenied;
}

}  // namespace

TLvTextFile::TLvTextFile(const std::filesystem::path& path, TLvFileMode mode) : path_(path), mode_(mode) {
  bool opened = false;
  switch (mode) {
    case TLvFileMode::kRead:
      input_.open(path, std::ios::binary);
      opened = input_.is_open();
      break;
    case TLvFileMode::kWrite:
      output_.open(path, std::ios::binary | std::ios::trunc);
      opened = output_.is_open();
      break;
    case TLvFileMode::kAppend: {
      std::error_code error;
      // Appending never creates a file.
      if (std::filesystem::is_regular_file(path, error)) {
        output_.open(path, std::ios::binary | std::ios::app);
        opened = output_.is_open();
      }
      break;
    }
    case TLvFileMode::kClosed:
      break;
  }
  // Asking for kClosed opens nothing and so ends here as well. OpenFailure is given the parameter
  // because mode_ has already been overwritten.
  if (!opened) {
    mode_ = TLvFileMode::kClosed;
    throw ELispInOutError(OpenFailure(path, mode));
  }
}

TLvTextFile::~TLvTextFile() {
  // Written lines must reach the disk even when no rule closed the file.
  if (output_.is_open()) output_.close();
}

void TLvTextFile::Close() {
  if (mode_ == TLvFileMode::kClosed) throw ELispInOutError(kNotOpen);
  // Noted before closing, as is_open is false afterwards. mode_ changes before the throw, so a
  // file whose last flush failed still counts as closed.
  const bool writing = output_.is_open();
  if (writing) output_.close();
  if (input_.is_open()) input_.close();
  mode_ = TLvFileMode::kClosed;
  if (writing && output_.fail()) throw ELispInOutError(kWriteError);
}

std::optional<std::string> TLvTextFile::ReadLine() {
  if (mode_ == TLvFileMode::kClosed) throw ELispInOutError(kNotOpen);
  if (mode_ != TLvFileMode::kRead) throw ELispInOutError(kNotOpenForInput);
  // Peeking tells the end of the file from an empty line: "a\r\n" yields "a" and then none, with
  // no empty last line.
  if (input_.peek() == std::char_traits<char>::eof()) return std::nullopt;
  std::string line;
  for (int c = input_.get(); c != std::char_traits<char>::eof(); c = input_.get()) {
    if (c == '\n') break;
    if (c == '\r') {
      if (input_.peek() == '\n') input_.get();
      break;
    }
    line += static_cast<char>(c);
  }
  return Cp1252ToUtf8(line);
}

void TLvTextFile::WriteLine(std::string_view text) {
  if (mode_ == TLvFileMode::kClosed) throw ELispInOutError(kNotOpen);
  if (mode_ == TLvFileMode::kRead) throw ELispInOutError(kNotOpenForOutput);
  output_ << Utf8ToCp1252(text) << "\r\n";
  // The stream buffers, so a full disk may show only at a later write or in Close, which tests the
  // stream again.
  if (output_.fail()) throw ELispInOutError(kWriteError);
}

std::string ReadRuleText(const std::filesystem::path& path) {
  std::ifstream input(path, std::ios::binary);
  if (!input) throw ELispInOutError(OpenFailure(path, TLvFileMode::kRead));
  const std::string bytes{std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>()};
  if (input.bad()) throw ELispInOutError(kReadError);
  return DecodeRuleText(bytes);
}

std::string DecodeRuleText(std::string_view bytes) {
  std::string text;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    text = bytes.substr(3);
  } else if (bytes.starts_with("\xFF\xFE")) {
    text = Utf16LeToUtf8(bytes.substr(2));
  } else if (bytes.starts_with("\xFE\xFF")) {
    std::string swapped(bytes.substr(2));
    // UTF-16 with the high byte first is turned into the low-first order that the converter takes;
    // an odd last byte stays where it is.
    for (std::size_t i = 0; i + 1 < swapped.size(); i += 2) std::swap(swapped[i], swapped[i + 1]);
    text = Utf16LeToUtf8(swapped);
  } else {
    text = Cp1252ToUtf8(bytes);
  }
  std::string joined;
  joined.reserve(text.size() + text.size() / 16);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    joined.append(text, start, end - start);
    joined += "\r\n";
    // CR LF counts as one line end, a lone CR or LF as one each: "a\rb\n\nc" becomes
    // "a\r\nb\r\n\r\nc\r\n". At the end of the text compare sees an empty rest, and the step of 1
    // ends the loop.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return joined;
}

}  // namespace zo
