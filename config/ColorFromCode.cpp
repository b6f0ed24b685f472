/*
 * Finds a palette index by comparing the code with a fixed table, falling back to 15.
 */
#include "config/ColorFromCode.h"

#include <array>

#include "platform/Cp1252.h"

namespace zo {
namespace {

struct TColorCode {
  const char* Code;
  std::int32_t Palette;
};

// Every other code gives the default colour 15.
constexpr std::array<TColorCode, 41> kColorCodes = {{
    {"004", 0},  {"040", 0},  {"043", 0},  {"083", 0},  {"007", 2},  {"085", 2},  {"005", 4},  {"003", 6},
    {"084", 7},  {"015", 8},  {"016", 9},  {"044", 9},  {"008", 10}, {"067", 13}, {"006", 14}, {"073", 14},
    {"074", 14}, {"009", 47}, {"010", 48}, {"051", 48}, {"012", 49}, {"014", 50}, {"020", 51}, {"021", 52},
    {"022", 53}, {"024", 54}, {"028", 55}, {"031", 57}, {"038", 58}, {"039", 59}, {"048", 61}, {"058", 62},
    {"065", 63}, {"029", 64}, {"069", 64}, {"070", 65}, {"081", 67}, {"082", 68}, {"086", 69}, {"087", 70},
    {"088", 71},
}};

}  // namespace

std::int32_t ColorFromCode(std::string_view code) {
  // Counts characters, not bytes; "5" is not padded to "005" and gives 15.
  if (Utf8Length(code) != 3) return 15;
  // The table is ordered by palette, not by code, so a binary search would fail.
  for (const TColorCode& entry : kColorCodes) {
    if (code == entry.Code) return entry.Palette;
  }
  return 15;
}

// Cutting cannot create a match: 256 characters become 255, still not three.
std::int32_t ColorFromValueText(std::string_view text) { return ColorFromCode(Utf8Substr(text, 0, 255)); }

}  // namespace zo
