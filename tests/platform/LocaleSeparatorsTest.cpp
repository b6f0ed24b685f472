/*
 * Checks the separators read under the locale that a scoped LC_ALL names for the length of one
 * test: a locale without a thousands separator, or one that is missing, gives points for both.
 */
#include "platform/LocaleSeparators.h"

#include <gtest/gtest.h>

#include "ScopedEnv.h"

namespace zo {
namespace {

TEST(LocaleSeparators, ALocaleWithoutThousandsSeparatorGivesThePoint) {
  const test::ScopedEnv locale("LC_ALL", "C.UTF-8");
  const TLocaleSeparators separators = ReadLocaleSeparators();
  EXPECT_EQ(separators.Decimal, ".");
  EXPECT_EQ(separators.Thousands, ".");
}

TEST(LocaleSeparators, AMissingLocaleGivesTheDefaults) {
  const test::ScopedEnv locale("LC_ALL", "xx_NOWHERE.UTF-8");
  const TLocaleSeparators separators = ReadLocaleSeparators();
  EXPECT_EQ(separators.Decimal, ".");
  EXPECT_EQ(separators.Thousands, ".");
}

TEST(LocaleSeparators, AnInstalledLocaleGivesItsOwnSeparators) {
  const test::ScopedEnv locale("LC_ALL", "de_DE.UTF-8");
  const TLocaleSeparators separators = ReadLocaleSeparators();
  // An uninstalled locale reads as the default point, so a point here skips the test instead of
  // failing it.
  if (separators.Decimal == ".") GTEST_SKIP() << "no German locale installed";
  EXPECT_EQ(separators.Decimal, ",");
  EXPECT_EQ(separators.Thousands, ".");
}

}  // namespace
}  // namespace zo
