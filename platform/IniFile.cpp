/*
 * Loads a settings file into a list of lines, answers reads from that list and writes the whole
 * file back after each accepted change. The constructor settles the encoding and line ending,
 * which Save uses again; outside Bytes mode the lines are held as UTF-8. Lookups go through
 * FindSection and then FindKey. Writers first refuse texts that would break the line structure,
 * then let AdmitTexts check the encoding, and only then touch the lines, so a refused write
 * changes none of them. A failed save, however, leaves the change in memory.
 */
#include "platform/IniFile.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "platform/Cp1252.h"
#include "platform/FilePath.h"
#include "platform/NumberParse.h"
#include "platform/ReplaceFileContents.h"

namespace zo {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";

// Strips control characters as well as blanks. The casts matter where char is signed: bytes from
// 0x80 up would otherwise compare as negative and be stripped too.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    std::size_t follow = 0;
    if (lead < 0x80) follow = 0;
    else if (lead >= 0xC2 && lead <= 0xDF) follow = 1;
    else if (lead >= 0xE0 && lead <= 0xEF) follow = 2;
    else if (lead >= 0xF0 && lead <= 0xF4) follow = 3;
    else return false;
    // A sequence cut off by the end of the text is invalid; the check also keeps the loop below
    // within bounds.
    if (i + follow >= bytes.size() && follow > 0) return false;
    for (std::size_t k = 1; k <= follow; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += follow + 1;
  }
  return true;
}

// The name of a section header line ("[name]", blanks around the name
// ignored), or nullopt for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  // The name ends at the first "]" and what follows is ignored, so "[A] x" opens section A. A line
  // without "]" is no header.
  const std::size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  line = Trim(line);
  return !line.empty() && (line.front() == ';' || line.front() == '#');
}

// Whether the texts would add lines, keys or sections of their own.
bool BreaksOut(std::string_view section, std::string_view key, std::string_view value) {
  // The limits mirror the readers: SectionName stops at the first "]", FindKey splits at the first
  // "=", and a line starting with "[" may read as a header. A key "a=b" would come back as key
  // "a".
  constexpr std::string_view kLineBreaks = "\r\n";
  return section.find_first_of(kLineBreaks) != std::string_view::npos ||
         section.find(']') != std::string_view::npos || key.find_first_of(kLineBreaks) != std::string_view::npos ||
         key.find('=') != std::string_view::npos || Trim(key).starts_with('[') ||
         value.find_first_of(kLineBreaks) != std::string_view::npos;
}

// The value as the profile functions return it: trimmed, one pair of enclosing quotes removed.
std::string_view ProfileValue(std::string_view raw) {
  std::string_view value = Trim(raw);
  // Trimming came first, so blanks inside the quotes survive. The length check keeps a lone quote
  // as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

TIniFile::TIniFile(const std::filesystem::path& path, TText textKind)
    : path_(FindPathIgnoringCase(path).value_or(path)) {
  if (textKind == TText::Bytes) {
    encoding_ = TEncoding::Bytes;
    crlf_ = false;
  }
  std::ifstream in(path_, std::ios::binary);
  // A file that cannot be opened counts as empty: reads give their defaults and a write starts
  // from no lines.
  if (!in) return;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string bytes = buffer.str();

  std::string text;
  // The byte order marks are tested before the validity check, because the UTF-8 mark is itself
  // valid UTF-8 and would otherwise stay glued to the first line.
  if (encoding_ == TEncoding::Bytes) {
    text = std::move(bytes);
  } else if (bytes.starts_with(kUtf16LeBom)) {
    encoding_ = TEncoding::Utf16Le;
    text = Utf16LeToUtf8(std::string_view(bytes).substr(kUtf16LeBom.size()));
  } else if (bytes.starts_with(kUtf8Bom)) {
    encoding_ = TEncoding::Utf8Bom;
    text = bytes.substr(kUtf8Bom.size());
  } else if (IsValidUtf8(bytes)) {
    encoding_ = TEncoding::Utf8;
    text = std::move(bytes);
  } else {
    text = Cp1252ToUtf8(bytes);
  }
  // A single CRLF makes the whole file CRLF when saved, even if other lines ended in LF. A text
  // without any line break keeps the setting it had.
  crlf_ = text.find("\r\n") != std::string::npos || (text.find('\n') == std::string::npos && crlf_);

  std::size_t start = 0;
  // A final line break adds no empty line: "a\nb\n" gives two lines, and Save puts a line end
  // after each.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    start = end + 1;
  }
}

// Returns the index of the header line, or npos. When a name occurs twice the first section is
// used and the later one is not seen.
std::size_t TIniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const auto name = SectionName(lines_[i]);
    if (name && EqualsIgnoringCase(*name, Trim(section))) return i;
  }
  return std::string::npos;
}

// The search stops at the next header. The value returned is a view into lines_, so it must be
// used before the lines change.
std::optional<TIniFile::TKeyLine> TIniFile::FindKey(std::size_t header, std::string_view key) const {
  for (std::size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i) {
    const std::string_view line = lines_[i];
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos && EqualsIgnoringCase(Trim(line.substr(0, equals)), Trim(key)))
      return TKeyLine{i, line.substr(equals + 1)};
  }
  return std::nullopt;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) return std::string(defaultValue);
  const auto found = FindKey(header, key);
  // A key that is present but empty gives an empty string, not the default; the default itself is
  // returned without trimming.
  return std::string(found ? ProfileValue(found->value) : defaultValue);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const {
  return ParseIntegerText(ReadString(section, key, "")).value_or(defaultValue);
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
  const std::size_t header = FindSection(section);
  return header != std::string::npos && FindKey(header, key).has_value();
}

bool TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (BreaksOut(section, key, value)) {
    writeError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  writeError_ = AdmitTexts({section, key, value});
  if (writeError_) return false;

  const std::string_view trimmedKey = Trim(key);
  const std::string keyLine = std::string(trimmedKey) + "=" + std::string(value);
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) {
    lines_.push_back("[" + std::string(Trim(section)) + "]");
    lines_.push_back(keyLine);
  } else if (const auto found = FindKey(header, key)) {
    const std::string& line = lines_[found->line];
    // Everything left of "=" stays as the file has it: writing y over "Name =x" gives "Name =y",
    // whatever case the caller used for the key.
    lines_[found->line] = line.substr(0, line.find('=')) + "=" + std::string(value);
  } else {
    // After the section's last non-blank line, so a blank line before the next section stays there.
    std::size_t insert = header + 1;
    for (std::size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i]); ++i)
      if (!Trim(lines_[i]).empty()) insert = i + 1;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), keyLine);
  }
  writeError_ = Save();
  return !writeError_;
}

bool TIniFile::ReplaceSection(std::string_view section, const std::vector<TEntry>& entries) {
  std::vector<std::string_view> texts = {section};
  bool breaksOut = BreaksOut(section, "", "");
  for (const TEntry& entry : entries) {
    // Each entry is checked with an empty section so that only its own texts count. Empty keys are
    // refused here too.
    breaksOut = breaksOut || BreaksOut("", entry.Key, entry.Value) || Trim(entry.Key).empty();
    texts.push_back(entry.Key);
    texts.push_back(entry.Value);
  }
  if (breaksOut) {
    writeError_ = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  writeError_ = AdmitTexts(texts);
  if (writeError_) return false;

  std::vector<std::string> keyLines;
  for (const TEntry& entry : entries) keyLines.push_back(std::string(Trim(entry.Key)) + "=" + entry.Value);
  const std::size_t header = FindSection(section);
  std::size_t insert = 0;
  if (header == std::string::npos) {
    // A blank line parts the new section from the one before, as in files that programs write.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(Trim(section)) + "]");
    insert = lines_.size();
  } else {
    // The keys go where the first of the old ones stood; comments stay.
    std::optional<std::size_t> firstKey;
    std::size_t lastContent = header;
    std::size_t i = header + 1;
    // Any line that is neither blank nor a comment is removed, even one without "=". After an
    // erase the next line has moved to index i, so i stays; firstKey remains right because nothing
    // before it is erased.
    while (i < lines_.size() && !SectionName(lines_[i])) {
      if (Trim(lines_[i]).empty() || IsComment(lines_[i])) {
        if (!Trim(lines_[i]).empty()) lastContent = i;
        ++i;
        continue;
      }
      if (!firstKey) firstKey = i;
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // With no old keys the new ones go after the last comment, or right below the header.
    insert = firstKey.value_or(lastContent + 1);
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), keyLines.begin(), keyLines.end());
  writeError_ = Save();
  return !writeError_;
}

// Decides whether the texts can be stored, and may change how. In a Cp1252 file a text that does
// not survive the round trip through that code page switches the whole file to UTF-8 with a mark,
// for this and later saves.
std::error_code TIniFile::AdmitTexts(const std::vector<std::string_view>& texts) {
  if (encoding_ == TEncoding::Bytes) return {};
  for (std::string_view text : texts)
    if (!IsValidUtf8(text)) return std::make_error_code(std::errc::illegal_byte_sequence);
  if (encoding_ != TEncoding::Cp1252) return {};
  for (std::string_view text : texts) {
    if (Cp1252ToUtf8(Utf8ToCp1252(text)) != text) {
      encoding_ = TEncoding::Utf8Bom;
      break;
    }
  }
  return {};
}

std::error_code TIniFile::Save() const {
  const std::string lineEnd = crlf_ ? "\r\n" : "\n";
  std::string text;
  for (const std::string& line : lines_) text += line + lineEnd;
  std::string bytes;
  // The constructor removed the byte order marks, so they are put back here.
  switch (encoding_) {
    case TEncoding::Cp1252: bytes = Utf8ToCp1252(text); break;
    case TEncoding::Utf8:
    case TEncoding::Bytes: bytes = text; break;
    case TEncoding::Utf8Bom: bytes = std::string(kUtf8Bom) + text; break;
    case TEncoding::Utf16Le: bytes = std::string(kUtf16LeBom) + Utf8ToUtf16Le(text); break;
  }
  return ReplaceFileContents(path_, bytes, 0644, TFileMode::KeepExisting);
}

}  // namespace zo
