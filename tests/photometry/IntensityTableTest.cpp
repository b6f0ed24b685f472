#include <gtest/gtest.h>

#include "photometry/IntensityTable.h"

namespace zo {
namespace {

TEST(IntensityTable, SymmetryCodesAndCurveKindsMapBothWays) {
  // Curve kind -> table code: none, rotational, about C0-C180, about C90-C270, both.
  const struct { std::uint8_t kind, code; } pairs[] = {{0, 0}, {1, 4}, {2, 1}, {3, 2}, {4, 3}};
  for (const auto& p : pairs) {
    EXPECT_EQ(SymmetryCodeFromKind(p.kind), p.code) << int{p.kind};
    EXPECT_EQ(SymmetryKindFromCode(p.code), p.kind) << int{p.code};
  }
  EXPECT_EQ(SymmetryCodeFromKind(5), 0);
  EXPECT_EQ(SymmetryKindFromCode(9), 0);
}

}  // namespace
}  // namespace zo
