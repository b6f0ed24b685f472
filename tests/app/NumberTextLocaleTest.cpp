// Number texts under the locale a user's desktop gives the process.

#include <gtest/gtest.h>

#include <string>

#include "UserLocale.h"
#include "app/TokenParsing.h"
#include "platform/NumberFormat.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

// Runs the formatters and parsers once per locale case, expecting the same texts and values in
// each.
class NumberTexts : public ::testing::TestWithParam<test::LocaleCase> {};

TEST_P(NumberTexts, KeepThePointWhateverTheUserLocale) {
  const test::UserLocale locale(GetParam().Name);
  // Stops here unless the locale took effect; under a plain point locale the checks below would
  // prove nothing.
  ASSERT_EQ(test::UserLocale::DecimalPoint(), GetParam().DecimalPoint);

  // 3.25 is exact in binary, so "3,3" pins ties rounding away from zero, and its comma comes from
  // the argument, not the locale. FormatExponent counts significant digits: 3 gives 1.23.
  const std::pair<std::string, const char*> formatted[] = {
      {FormatFixed(1.257, 2), "1.26"},           {FormatFixed(-1234.5, 1), "-1234.5"},
      {FormatFixed(0.3, 3), "0.300"},            {FormatFixed(3.25, 1, ','), "3,3"},
      {FormatGeneral(0.1), "0.1"},               {FormatGeneral(2.0 / 3), "0.666666666666667"},
      {FormatGeneral(1.5e20), "1.5E20"},         {FormatGeneral(-1e-5), "-1E-5"},
      {FormatExponent(1234.5, 3), "1.23E+003"},  {FormatExponent(0.000123, 2), "1.2E-004"},
  };
  for (const auto& [text, expected] : formatted) EXPECT_EQ(text, expected);

  EXPECT_EQ(ParseRealText("2.5"), 2.5);
  EXPECT_EQ(ParseRealText("-1.5e2"), -150.0);
  // Refused whole, not read as 2 up to the comma.
  EXPECT_FALSE(ParseRealText("2,5"));
  EXPECT_FALSE(ParseRealText("2\u066B5"));
  // Unlike a refused comma, text after the number does not fail ParseDouble.
  std::string line = "0.125 rest";
  double value = 0;
  EXPECT_TRUE(ParseDouble(line, value));
  EXPECT_EQ(value, 0.125);
}

INSTANTIATE_TEST_SUITE_P(UserLocales, NumberTexts, ::testing::ValuesIn(test::kUserLocales), test::LocaleCaseName);

}  // namespace
}  // namespace zo
