#include "platform/FilterExpression.h"

#include <gtest/gtest.h>

#include "platform/DatabaseError.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

const std::vector<std::string> kNames = {"Code", "Sub", "Long Name", "Price"};

std::optional<int> Resolve(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (EqualsIgnoringCase(kNames[i], name)) return static_cast<int>(i);
  return std::nullopt;
}

TEST(FilterExpression, EvaluatesSqlConditions) {
  const std::vector<TVariant> row = {"Abc", 3, TVariant(), 2.5};
  const struct {
    const char* text;
    bool matches;
  } cases[] = {
      {"Code = 'Abc'", true},
      {"code = 'ABC'", false},  // case matters unless the table ignores it
      {"Sub > 2 AND Price <= 2.5", true},
      {"Sub > 3 OR Price < 0", false},
      {"NOT (Sub = 3)", false},
      {"[Long Name] IS NULL", true},
      {"\"Long Name\" IS NOT NULL", false},
      {"[Long Name] = 'x'", false},         // unknown is not a match
      {"NOT ([Long Name] = 'x')", false},   // nor is its negation
      {"Code LIKE 'A_c%'", true},
      {"Code NOT LIKE 'A%'", false},
      {"Sub IN (1, 2, 3)", true},
      {"Sub NOT IN (1, 2)", true},
      {"Sub = '3'", true},  // a text compared with a number is read as a number
      {"Sub <> 3", false},
      {"Sub >= -1", true},
      {"Code = 'O''Brien'", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFilterExpression(c.text, Resolve, TTextCase::Exact).Matches(row), c.matches) << c.text;
}

TEST(FilterExpression, IgnoresCaseWhenAsked) {
  const std::vector<TVariant> row = {"Müller", 1, TVariant(), 0.0};
  EXPECT_TRUE(TFilterExpression("Code = 'MÜLLER'", Resolve, TTextCase::Latin).Matches(row));
  EXPECT_TRUE(TFilterExpression("Code LIKE 'mü%'", Resolve, TTextCase::Latin).Matches(row));
  EXPECT_FALSE(TFilterExpression("Code = 'MÜLLER'", Resolve, TTextCase::Exact).Matches(row));
}

TEST(FilterExpression, RefusesMalformedText) {
  for (const char* bad : {"", "Code =", "Code = 'x", "Nope = 1", "(Sub = 1", "Sub = 1 1", "Sub ~ 1", "Sub IS 1"})
    EXPECT_THROW(TFilterExpression(bad, Resolve, TTextCase::Exact), EDatabaseError) << bad;
}

}  // namespace
}  // namespace zo
