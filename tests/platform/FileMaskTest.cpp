/*
 * Runs names against wildcard masks from a table, covering case, names without a dot and empty
 * texts.
 */
#include "platform/FileMask.h"

#include <gtest/gtest.h>

namespace zo {
namespace {

struct MaskCase {
  const char* name;
  const char* mask;
  bool matches;
};

TEST(FileMask, MatchesWildcardsIgnoringCase) {
  // A mask ending in ".*" also accepts a name with no dot, as "lamp" shows. "?" takes one
  // character, not one byte: "è" is two bytes in UTF-8. "*abd" on "abcabd" needs the star to try
  // again after "abc" fails.
  const MaskCase cases[] = {
      {"LOCK.LCK", "*.lck", true},         {"data.lck.bak", "*.lck", false},
      {"Tav0012.log", "Tav*.log", true},   {"tav.log", "Tav*.log", true},
      {"Tv.log", "Tav*.log", false},       {"a1.ldt", "a?.LDT", true},
      {"a12.ldt", "a?.ldt", false},        {"README", "*.*", true},
      {"archive.tar.gz", "*.*", true},     {"lamp", "lamp.*", true},
      {"lamp.cxf", "lamp.*", true},        {"lamps", "lamp.*", false},
      {"èx.dxf", "?x.dxf", true},          {"abcabd", "*abd", true},
      {"", "*", true},                     {"x", "", false},
  };
  for (const MaskCase& c : cases)
    EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
}

}  // namespace
}  // namespace zo
