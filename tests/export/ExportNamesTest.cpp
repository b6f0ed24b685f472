/*
 * Pins down two export helpers on fixed inputs: one rewrites a name in place and returns false for
 * an empty one, the other tells rectangular from circular light areas by width and length.
 */
#include <gtest/gtest.h>

#include "export/IsRectangularLuminousArea.h"
#include "export/SanitizeExportName.h"

namespace zo {
namespace {

TEST(SanitizeExportName, KeepsTheSafeCharactersAndUpperCasesLetters) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"source_3.ldt", "SOURCE_3.LDT"},
      {"a b/c:d", "A_B_C_D"},
      {"[x]\\^`-.", "[X]\\^`-."},
      {"perché", "PERCH_"},  // one multi-byte character is one "_"
      {"{~}@", "____"},
  };
  for (const auto& c : cases) {
    // The helper changes its argument, so each case works on a copy.
    std::string name = c.in;
    EXPECT_TRUE(SanitizeExportName(name)) << c.in;
    EXPECT_EQ(name, c.out) << c.in;
  }
  std::string empty;
  EXPECT_FALSE(SanitizeExportName(empty));
}

TEST(IsRectangularLuminousArea, OnlyALengthWithoutWidthIsCircular) {
  EXPECT_TRUE(IsRectangularLuminousArea(80, 1200));
  EXPECT_TRUE(IsRectangularLuminousArea(0, 0));
  EXPECT_TRUE(IsRectangularLuminousArea(50, 0));
  EXPECT_FALSE(IsRectangularLuminousArea(0, 150));
  // A width of 1e-6 must still count as none, so an exact comparison with zero would fail here.
  EXPECT_FALSE(IsRectangularLuminousArea(1e-6, 150));
}

}  // namespace
}  // namespace zo
