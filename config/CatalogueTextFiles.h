#pragma once
// The catalogue text files "LAMPADE" and "CORPI" of the descriptor folder:
// lamps and bodies with their descriptions in five languages, one fixed-
// column line each, every line stored scrambled by a rotation of its
// character codes over 32..254 that depends on the file kind and the line
// number. Lines are CP1252 text; fields come back as UTF-8.
//
// Languages here are descriptor languages (LdsLanguageIndex): 0 Italian,
// 1 German, 2 English, 3 French, 4 Spanish.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zo {

enum class TCatalogueTextKind { Lamps, Bodies };

// The file name in the descriptor folder, and the rotation key of its lines.
const char* CatalogueTextFileName(TCatalogueTextKind kind);
std::int32_t CatalogueTextKey(TCatalogueTextKind kind);

// Lines are read into 1,023 characters; the rest of a longer line is skipped.
inline constexpr std::size_t kCatalogueLineMax = 1023;

// Undoes the rotation of line `lineNumber` (1-based, every line of the file
// counted) in place, up to the first NUL.
void UnscrambleCatalogueLine(std::int32_t base, std::int32_t lineNumber, std::string& line);
// The rotation itself; false, with the line unchanged, when it holds a
// character outside 32..254, which the rotation cannot carry.
[[nodiscard]] bool ScrambleCatalogueLine(std::int32_t base, std::int32_t lineNumber, std::string& line);

// Field 1..14 of an unscrambled "LAMPADE" line (1 the code, 14 the
// description in the language) and field 1..2 of a "CORPI" line (1 the code,
// 2 the description), blanks at both ends removed. Empty for other field
// numbers, other languages, comment lines (empty or "/*") and fields past
// the end of the line.
std::string ExtractLampField(int field, std::string_view line, std::uint8_t language);
std::string ExtractBodyField(int field, std::string_view line, std::uint8_t language);

// The description of the code in the file of the folder (ending with "/"),
// empty when the file or the code is missing. A body found is reported in
// the engine log with its line.
std::string FindLampDescription(const std::string& folder, std::string_view code, std::uint8_t language);
std::string FindBodyDescription(const std::string& folder, std::string_view code, std::uint8_t language);

// Descriptions in program language order: Italian, English, German, French,
// Spanish.
using TFiveTexts = std::array<std::string, 5>;

// A line with the code and the descriptions in their columns (UTF-8 in,
// CP1252 out), longer texts cut to their columns.
std::string FormatLampLine(std::string_view code, const TFiveTexts& descriptions);
std::string FormatBodyLine(std::string_view code, const TFiveTexts& descriptions);

// Writes the lines (CP1252, as FormatLampLine gives them, or comments)
// scrambled with the key of the kind, CR LF after each. False when the file
// cannot be written or a line holds a character the rotation cannot carry.
[[nodiscard]] bool WriteCatalogueTextFile(const std::filesystem::path& path, TCatalogueTextKind kind,
                                          const std::vector<std::string>& lines);

}  // namespace zo
