#pragma once
// INI files read and written as the Windows profile functions did: sections
// and keys compare without case, the first match wins, there are no escapes
// (backslashes and commas are plain characters), and values are trimmed of
// blanks, with one pair of enclosing quotes removed.
//
// The file keeps its encoding (CP1252 unless it is UTF-8 or UTF-16LE with a
// byte-order mark) and its line ends (CR LF unless it uses LF alone); a new
// file is CP1252 with CR LF, as the Windows program wrote it.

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
  // Reads the file; a missing file is empty. When the exact name does not
  // exist, a file equal to it ignoring case is used.
  explicit TIniFile(const std::filesystem::path& path);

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
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);

  // Why the last WriteString failed; empty after one that succeeded.
  const std::error_code& WriteError() const { return writeError_; }

 private:
  enum class TEncoding { Cp1252, Utf8, Utf8Bom, Utf16Le };

  struct TKeyLine {
    std::size_t line;
    std::string_view value;
  };

  // The line of the first section header with that name, or npos.
  std::size_t FindSection(std::string_view section) const;
  // The first line of the key within the section that starts after `header`.
  std::optional<TKeyLine> FindKey(std::size_t header, std::string_view key) const;
  std::error_code Save() const;

  std::filesystem::path path_;
  std::vector<std::string> lines_;
  TEncoding encoding_ = TEncoding::Cp1252;
  bool crlf_ = true;
  std::error_code writeError_;
};

}  // namespace zo
