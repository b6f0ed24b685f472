/*
 * Looks up lamp and body descriptions in the scrambled catalogue files and writes such files. A
 * lookup goes through Search, which reads a line, undoes its rotation with the key of the file
 * kind and the line's number, skips comments and hands the rest to a matcher that cuts fields by
 * column. Writing goes the other way: the Format functions place CP1252 texts in columns and
 * WriteCatalogueTextFile rotates each line by its position. Both directions share the column
 * tables and Shift, so a change to either also changes which existing files can be read.
 */
#include "config/CatalogueTextFiles.h"

#include <fstream>
#include <optional>

#include "app/EngineLog.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

// Keys of our own: any positive number below 224 works, one per kind.
constexpr std::int32_t kLampKey = 71;
// Shift takes a remainder by 224 minus the key, so a key of 224 would divide by zero.
constexpr std::int32_t kBodyKey = 113;

constexpr int kFirstCode = 32;
constexpr int kLastCode = 254;
constexpr int kCodeRange = kLastCode - kFirstCode + 1;  // 223

// Cuts in characters of the UTF-8 text, unlike the column tables, which count CP1252 bytes.
constexpr std::size_t kCodeCut = 30;
constexpr std::size_t kDescriptionCut = 100;
// Bytes at the start of a body line searched for the code before any field is cut out; the window
// covers the code columns 2..9.
constexpr std::size_t kBodyCodeWindow = 25;

struct TColumns {
  std::size_t first, last;  // 1-based, both included
};

constexpr TColumns kLampFields[] = {{1, 11},  {13, 20}, {22, 30},  {32, 38},   {40, 46},   {48, 53}, {55, 62},
                                    {64, 74}, {76, 79}, {81, 90},  {92, 101},  {103, 113}, {115, 123}};
// Field 14 and field 2 by descriptor language: Italian, German, English, French, Spanish.
constexpr TColumns kLampDescriptions[] = {{125, 223}, {325, 423}, {225, 323}, {525, 623}, {425, 523}};
constexpr TColumns kBodyCode = {2, 9};
constexpr TColumns kBodyDescriptions[] = {{11, 110}, {314, 413}, {112, 211}, {213, 312}, {415, 514}};

// Descriptor languages of the program languages Italian, English, German, French, Spanish.
constexpr std::uint8_t kDescriptorLanguages[] = {0, 2, 1, 3, 4};

std::int32_t Shift(std::int32_t base, std::int32_t lineNumber) { return base + lineNumber % (224 - base); }

bool IsComment(std::string_view line) { return line.empty() || line.starts_with("/*"); }

// The length test comes first because substr throws when it starts past the end; a line that ends
// inside the columns gives the part it has. Blanks are trimmed and columns cut on CP1252 bytes,
// before the conversion can change the length.
std::string Field(std::string_view line, TColumns columns) {
  if (IsComment(line) || line.size() < columns.first) return {};
  std::string_view field = line.substr(columns.first - 1, columns.last - columns.first + 1);
  const std::size_t start = field.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  field = field.substr(start, field.find_last_not_of(' ') - start + 1);
  return Cp1252ToUtf8(field);
}

std::optional<TColumns> DescriptionColumns(const TColumns (&table)[5], std::uint8_t language) {
  if (language >= 5) return std::nullopt;
  return table[language];
}

// The next line of the file, at most kCatalogueLineMax characters of it and
// nothing after a NUL; false at the end of the file or on a read error.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  // The rotation stays within 32..254, so a CR or LF in the file is a line end and not a scrambled
  // character.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kCatalogueLineMax) line.resize(kCatalogueLineMax);
  if (const std::size_t nul = line.find('\0'); nul != std::string::npos) line.resize(nul);
  return true;
}

// Walks the unscrambled lines of the file until `found` takes one.
template <typename Found>
std::string Search(const std::string& folder, TCatalogueTextKind kind, Found found) {
  // The folder is joined as it is, so it must end with its separator.
  const std::optional<std::filesystem::path> path = FindPathIgnoringCase(folder + CatalogueTextFileName(kind));
  if (!path) return {};
  std::ifstream in(*path, std::ios::binary);
  if (!in) return {};
  std::string line;
  // The number goes up for comments and empty lines too, since the shift of each line depends on
  // its place in the file.
  for (std::int32_t number = 1; ReadLine(in, line); ++number) {
    UnscrambleCatalogueLine(CatalogueTextKey(kind), number, line);
    if (IsComment(line)) continue;
    // The first line the matcher takes ends the search, even when its description is empty.
    if (std::optional<std::string> description = found(line)) return *description;
  }
  return {};
}

// The text is cut after the conversion, when one character is one byte, and replaces as many bytes
// as it has, so later columns do not move. The line must already reach the columns.
void Place(std::string& line, TColumns columns, std::string_view utf8) {
  const std::string text = Utf8ToCp1252(utf8).substr(0, columns.last - columns.first + 1);
  line.replace(columns.first - 1, text.size(), text);
}

std::string WithoutTrailingBlanks(std::string line) {
  // For a line of blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
  // erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

}  // namespace

const char* CatalogueTextFileName(TCatalogueTextKind kind) {
  return kind == TCatalogueTextKind::Lamps ? "LAMPADE" : "CORPI";
}

std::int32_t CatalogueTextKey(TCatalogueTextKind kind) {
  return kind == TCatalogueTextKind::Lamps ? kLampKey : kBodyKey;
}

void UnscrambleCatalogueLine(std::int32_t base, std::int32_t lineNumber, std::string& line) {
  const std::int32_t shift = Shift(base, lineNumber);
  for (char& c : line) {
    if (c == '\0') break;
    std::int32_t code = static_cast<unsigned char>(c) - shift;
    // With shift 72 the stored code 137 gives 65, 'A'; the stored code 73 gives 1, below 32, and
    // wraps to 224.
    if (code < kFirstCode) code += kCodeRange;
    c = static_cast<char>(static_cast<unsigned char>(code));
  }
}

bool ScrambleCatalogueLine(std::int32_t base, std::int32_t lineNumber, std::string& line) {
  // All characters are tested before the first is changed, which keeps a refused line intact.
  // Control characters and code 255 are refused.
  for (const char c : line) {
    const int code = static_cast<unsigned char>(c);
    if (code < kFirstCode || code > kLastCode) return false;
  }
  const std::int32_t shift = Shift(base, lineNumber);
  for (char& c : line) {
    std::int32_t code = static_cast<unsigned char>(c) + shift;
    if (code > kLastCode) code -= kCodeRange;
    c = static_cast<char>(static_cast<unsigned char>(code));
  }
  return true;
}

std::string ExtractLampField(int field, std::string_view line, std::uint8_t language) {
  // The language plays no part in fields 1 to 13; only field 14 has a column set per language.
  if (field >= 1 && field <= 13) return Field(line, kLampFields[field - 1]);
  if (field != 14) return {};
  const std::optional<TColumns> columns = DescriptionColumns(kLampDescriptions, language);
  return columns ? Field(line, *columns) : std::string();
}

std::string ExtractBodyField(int field, std::string_view line, std::uint8_t language) {
  if (field == 1) return Field(line, kBodyCode);
  if (field != 2) return {};
  const std::optional<TColumns> columns = DescriptionColumns(kBodyDescriptions, language);
  return columns ? Field(line, *columns) : std::string();
}

std::string FindLampDescription(const std::string& folder, std::string_view code, std::uint8_t language) {
  const std::string wanted = Utf8Substr(code, 0, kCodeCut);
  return Search(folder, TCatalogueTextKind::Lamps, [&](const std::string& line) -> std::optional<std::string> {
    if (Utf8Substr(ExtractLampField(1, line, language), 0, kCodeCut) != wanted) return std::nullopt;
    return Utf8Substr(ExtractLampField(14, line, language), 0, kDescriptionCut);
  });
}

std::string FindBodyDescription(const std::string& folder, std::string_view code, std::uint8_t language) {
  const std::string wanted = Utf8Substr(code, 0, kCodeCut);
  const std::string wantedBytes = Utf8ToCp1252(wanted);
  return Search(folder, TCatalogueTextKind::Bodies, [&](const std::string& line) -> std::optional<std::string> {
    // A cheap byte search drops most lines before the exact comparison of the code field below,
    // which decides.
    if (std::string_view(line).substr(0, kBodyCodeWindow).find(wantedBytes) == std::string_view::npos)
      return std::nullopt;
    if (Utf8Substr(ExtractBodyField(1, line, language), 0, kCodeCut) != wanted) return std::nullopt;
    std::string description = Utf8Substr(ExtractBodyField(2, line, language), 0, kDescriptionCut);
    LogProc({"Tupla " + std::to_string(line.size()) + " #" + Cp1252ToUtf8(line) + "#",
             "Descrizione corpo: " + wanted + "%" + description + "%"});
    return description;
  });
}

std::string FormatLampLine(std::string_view code, const TFiveTexts& descriptions) {
  // The French columns end last in a lamp line, at 623, so this width holds every field Place
  // writes. In a body line the Spanish ones do, at 514.
  std::string line(kLampDescriptions[3].last, ' ');
  Place(line, kLampFields[0], code);
  for (std::size_t i = 0; i < descriptions.size(); ++i)
    Place(line, kLampDescriptions[kDescriptorLanguages[i]], descriptions[i]);
  return WithoutTrailingBlanks(std::move(line));
}

std::string FormatBodyLine(std::string_view code, const TFiveTexts& descriptions) {
  std::string line(kBodyDescriptions[4].last, ' ');
  Place(line, kBodyCode, code);
  for (std::size_t i = 0; i < descriptions.size(); ++i)
    Place(line, kBodyDescriptions[kDescriptorLanguages[i]], descriptions[i]);
  return WithoutTrailingBlanks(std::move(line));
}

bool WriteCatalogueTextFile(const std::filesystem::path& path, TCatalogueTextKind kind,
                            const std::vector<std::string>& lines) {
  std::string content;
  std::int32_t number = 0;
  for (std::string line : lines) {
    // Everything is scrambled in memory before the file is opened, so a refused line leaves an
    // existing file as it was.
    if (!ScrambleCatalogueLine(CatalogueTextKey(kind), ++number, line)) return false;
    content += line + "\r\n";
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  // Closing flushes the buffer, so a failed last write still shows in the returned state.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace zo
