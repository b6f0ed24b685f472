#pragma once
// INI files read and written by the profile rules the settings files follow:
// sections and keys compare without case, the first match wins, there are no
// escapes (backslashes and commas are plain characters), and values are
// trimmed of blanks, with one pair of enclosing quotes removed.
//
// The file keeps its encoding (CP1252 unless it is UTF-8 or UTF-16LE with a
// byte-order mark) and its line ends (CR LF unless it uses LF alone); a new
// file is CP1252 with CR LF, as the settings files are stored. A CP1252 file
// becomes UTF-8 with its byte-order mark when a text written needs a
// character CP1252 lacks; texts that are not UTF-8 are refused.
//
// Files of Unix programs (the ODBC data-source file) are opened as plain
// bytes: nothing is converted, and a new file has LF line ends.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zo {

class TIniFile {
 public:
  enum class TText {
    Windows,  // the encoding is found from the content, as above
    Bytes     // no encoding: texts are written and read as they are
  };

  // Reads the file; a missing file is empty. When the exact name does not
  // exist, a file equal to it ignoring case is used.
  explicit TIniFile(const std::filesystem::path& path, TText text = TText::Windows);

  const std::filesystem::path& Path() const { return path_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // The value as an integer (decimal, or hexadecimal with "$" or "0x"), or the
  // default when the key is missing or its value is not an integer.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // Sets the value (adding the key, and the section, when missing) and writes
  // the file at once (see ReplaceFileContents: atomically where the folder
  // allows, else in place, owner and mode kept). False when the file cannot
  // be written, and for a line break in any of the three texts, a "]" in the
  // section, or an "=" or a leading "[" in the key: such a text would add
  // lines, keys or sections of its own. WriteError tells why.
  // A text that is not UTF-8 is refused too (illegal_byte_sequence).
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);

  struct TEntry {
    std::string Key;
    std::string Value;
  };

  // Replaces the keys of the section (adding it at the end when missing) by
  // the entries, in order, and writes the file once. Comment and blank lines
  // of the section, and every other line of the file, stay as they are.
  // Refuses what WriteString refuses, changing nothing.
  bool ReplaceSection(std::string_view section, const std::vector<TEntry>& entries);

  // Why the last WriteString failed; empty after one that succeeded.
  const std::error_code& WriteError() const { return writeError_; }

 private:
  enum class TEncoding { Cp1252, Utf8, Utf8Bom, Utf16Le, Bytes };

  struct TKeyLine {
    std::size_t line;
    std::string_view value;
  };

  // The line of the first section header with that name, or npos.
  std::size_t FindSection(std::string_view section) const;
  // The first line of the key within the section that starts after `header`.
  std::optional<TKeyLine> FindKey(std::size_t header, std::string_view key) const;
  // Why the texts cannot go into the file, if so; switches a CP1252 file to
  // UTF-8 when one of them needs it.
  std::error_code AdmitTexts(const std::vector<std::string_view>& texts);
  std::error_code Save() const;

  std::filesystem::path path_;
  std::vector<std::string> lines_;
  TEncoding encoding_ = TEncoding::Cp1252;
  bool crlf_ = true;
  std::error_code writeError_;
};

}  // namespace zo
