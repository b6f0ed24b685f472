#include <gtest/gtest.h>

#include <clocale>

#include "photometry/ParseDecimal.h"

namespace zo {
namespace {

TEST(ParseDecimalTest, CommaOrPointWhateverTheLocale) {
  // A locale with the comma as its decimal point must not change the reading.
  const bool commaLocale = std::setlocale(LC_NUMERIC, "it_IT.UTF-8") != nullptr;
  struct TCase {
    const char* text;
    double value;
  };
  for (const TCase& c : {TCase{"3,5", 3.5}, TCase{"3.5", 3.5}, TCase{"-0,25", -0.25}, TCase{"12", 12},
                         TCase{"1,234.5", 0}, TCase{"", 0}, TCase{"abc", 0}, TCase{"3,5x", 0},
                         TCase{"1e999", 0}}) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ParseDecimal(c.text), c.value);
  }
  if (commaLocale) std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace zo
