#include <gtest/gtest.h>

#include <string>

#include "config/ColorFromCode.h"
#include "config/MatchCodeList.h"

namespace zo {
namespace {

TEST(MatchCodeList, ItemsAndRanges) {
  struct TCase {
    const char* Code;
    const char* List;
    bool Match;
  };
  const TCase cases[] = {
      {"12", "1 12 123", true},     // a whole item
      {"12", "123 12", true},       // a whole item after an occurrence inside another
      {"LED830", "LED830HO LED830", true},
      {"12", "123 x12 12x", false},  // every occurrence lies inside an item
      {"12", "12", true},           // the whole list
      {"12", "x12", false},         // the occurrence must start an item
      {"ab", "AB CD", false},       // case counts
      {"", "1 2", false},           // an empty code matches nothing
      {"12", "", false},            // nor does an empty list
      {"15", "10..20", true},       // ranges compare as text
      {"100", "10..20", true},      // "100" sorts between "10" and "20"
      {"5", "10..20", false},       // "5" sorts after "20"
      {"10", "10..20", true},       // bounds included
      {"20", "10..20", true},
      {"25", "X 1..5 20..30", true},  // the second range, low bound back to its blank
      {"N_A", "N_AB", false},
      {"N_A", "A N_A", true},
      {"C", "A..B D", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Code) + " in \"" + c.List + "\"");
    EXPECT_EQ(MatchCodeList(c.Code, c.List), c.Match);
  }
}

TEST(ColorFromCode, PaletteIndexes) {
  const std::pair<const char*, std::int32_t> cases[] = {
      {"004", 0},  {"083", 0},  {"085", 2},  {"005", 4},  {"084", 7},  {"016", 9},   {"044", 9},
      {"067", 13}, {"074", 14}, {"009", 47}, {"051", 48}, {"031", 57}, {"029", 64},  {"088", 71},
      {"000", 15}, {"767", 15}, {"999", 15}, {"04", 15},  {"0040", 15}, {"", 15},   {"abc", 15}};
  for (const auto& [code, palette] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(ColorFromCode(code), palette);
  }
}

}  // namespace
}  // namespace zo
