#include "platform/FilterExpression.h"

#include <gtest/gtest.h>

#include "platform/DatabaseError.h"
#include "platform/FilePath.h"

namespace zo {
namespace {

const std::vector<std::string> kNames = {"Code", "Sub", "Long Name", "Price"};

// The fields of kNames, whose texts compare by the given rule.
TFilterExpression::TFieldResolver Fields(TTextCase rule) {
  return [rule](std::string_view name) -> std::optional<TFilterField> {
    for (std::size_t i = 0; i < kNames.size(); ++i)
      if (EqualsIgnoringCase(kNames[i], name)) return TFilterField{static_cast<int>(i), rule};
    return std::nullopt;
  };
}

const TFilterExpression::TFieldResolver Resolve = Fields(TTextCase::Exact);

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
    EXPECT_EQ(TFilterExpression(c.text, Resolve).Matches(row), c.matches) << c.text;
}

TEST(FilterExpression, IgnoresCaseWhenAsked) {
  const std::vector<TVariant> row = {"Müller", 1, TVariant(), 0.0};
  EXPECT_TRUE(TFilterExpression("Code = 'MÜLLER'", Fields(TTextCase::Latin)).Matches(row));
  EXPECT_TRUE(TFilterExpression("Code LIKE 'mü%'", Fields(TTextCase::Latin)).Matches(row));
  EXPECT_FALSE(TFilterExpression("Code = 'MÜLLER'", Resolve).Matches(row));
}

// Each comparison follows the rule of the field it reads, wherever that
// field stands: a case-sensitive column beside ones without case keeps its
// case in =, <>, LIKE and IN alike.
TEST(FilterExpression, ComparesEachFieldByItsOwnRule) {
  const std::vector<TVariant> row = {"abc", 1, "abc", 0.0};
  const auto mixed = [](std::string_view name) -> std::optional<TFilterField> {
    const auto field = Resolve(name);
    if (field && field->index == 2) return TFilterField{2, TTextCase::Exact};
    if (field) return TFilterField{field->index, TTextCase::Unicode};
    return std::nullopt;
  };
  const struct {
    const char* text;
    bool matches;
  } cases[] = {
      {"Code = 'ABC'", true},           {"[Long Name] = 'ABC'", false},    {"'ABC' = [Long Name]", false},
      {"'ABC' = Code", true},           {"[Long Name] <> 'ABC'", true},    {"[Long Name] LIKE 'AB%'", false},
      {"Code LIKE 'AB%'", true},        {"[Long Name] IN ('ABC')", false}, {"Code IN ('x', 'ABC')", true},
      {"[Long Name] = Code", true},     {"'abc' = 'ABC'", false},          {"Code = 'ABC' AND [Long Name] = 'abc'", true},
      {"[Long Name] > 'ABC'", true},
  };
  for (const auto& c : cases) EXPECT_EQ(TFilterExpression(c.text, mixed).Matches(row), c.matches) << c.text;
}

// The fields of Resolve, Code an exact decimal.
std::optional<TFilterField> ResolveCodeAsDecimal(std::string_view name) {
  const auto field = Resolve(name);
  if (field && field->index == 0) return TFilterField{0, TTextRule::DecimalNumbers()};
  return field;
}

// An exact decimal field holds its server's text: numbers written in the
// condition compare with it by exact value, never through a double.
TEST(FilterExpression, ComparesExactDecimalsByEveryDigit) {
  const std::vector<TVariant> row = {"1.00000000000000000001", 1, TVariant(), 0.0};
  const struct {
    const char* text;
    bool matches;
  } cases[] = {
      {"Code = 1", false},
      {"Code = 1.00000000000000000001", true},
      {"Code = '1.000000000000000000010'", true},
      {"Code > 1 AND Code < 1.00000000000000000002", true},
      {"Code IN (1, 1.00000000000000000001)", true},
      {"Code = -1.00000000000000000001", false},
      {"Sub = 1.0", true},  // other fields keep comparing numbers as numbers
  };
  for (const auto& c : cases) EXPECT_EQ(TFilterExpression(c.text, ResolveCodeAsDecimal).Matches(row), c.matches) << c.text;
}

// Numbers with an exponent, as SQL writes them, beside the texts that only
// look like one.
TEST(FilterExpression, ReadsNumbersWithAnExponent) {
  const std::vector<TVariant> row = {"100000000000000000001", 3, TVariant(), 1e20};
  const struct {
    const char* text;
    bool matches;
  } cases[] = {
      {"Price = 1e20", true},
      {"Price = 1E+20", true},
      {"Price = 1e21", false},
      {"Price > 2.5e-3 AND Price < .5e21", true},
      {"Price = -1e20", false},
      {"Sub = 3e0", true},
      {"Sub = 0.3E1", true},
      {"Sub IN (1e0, 3E0)", true},
      {"Code = 1.00000000000000000001e20", true},
      {"Code = 1e20", false},
      {"Code = 100000000000000000001E-0", true},
  };
  for (const auto& c : cases) EXPECT_EQ(TFilterExpression(c.text, ResolveCodeAsDecimal).Matches(row), c.matches) << c.text;
  for (const char* bad : {"Sub = 1e", "Sub = 1e+", "Sub = 1e-x", "Sub = 1ee2", "Sub = 1e2.5", "Sub = 1e2e"})
    EXPECT_THROW(TFilterExpression(bad, Resolve), EDatabaseError) << bad;
}

// A field of a column whose order on the server memory cannot follow:
// equality and other conditions are evaluated, a comparison by order is
// refused for what it is, wherever the field stands.
TEST(FilterExpression, RefusesOrderComparisonsOnAFieldOfUnknownOrder) {
  TTextRule unknown(TTextCase::Exact);
  unknown.orderKnown = false;
  const TFilterExpression::TFieldResolver resolve = [&](std::string_view name) -> std::optional<TFilterField> {
    if (EqualsIgnoringCase(name, "Code")) return TFilterField{0, unknown};
    if (EqualsIgnoringCase(name, "Sub")) return TFilterField{1, TTextRule()};
    return std::nullopt;
  };
  const std::vector<TVariant> row = {"b", "b"};
  for (const char* honest : {"Code = 'b'", "Code <> 'a'", "Code IN ('a', 'b')", "Code LIKE 'b%'", "Code IS NOT NULL",
                             "Sub < 'c'", "NOT (Code = 'a') AND Sub > 'a'"})
    EXPECT_TRUE(TFilterExpression(honest, resolve).Matches(row)) << honest;
  for (const char* hostile : {"Code < 'c'", "Code <= 'b'", "Code > 'a'", "Code >= 'b'", "'a' < Code", "Sub < Code",
                              "Sub = 'b' AND NOT (Code > 'z')"}) {
    try {
      TFilterExpression expression(hostile, resolve);
      ADD_FAILURE() << hostile;
    } catch (const EDatabaseError& error) {
      EXPECT_NE(std::string(error.what()).find("A comparison of order on Code cannot be evaluated: the server orders"),
                std::string::npos)
          << error.what();
    }
  }
}

// A single-precision field compares the numbers given to it rounded to a
// float, and tells where they stand in the text, so that they can go to a
// server as floats.
TEST(FilterExpression, RoundsNumbersComparedWithASinglePrecisionField) {
  const TFilterExpression::TFieldResolver resolve = [](std::string_view name) -> std::optional<TFilterField> {
    if (EqualsIgnoringCase(name, "K")) return TFilterField{0, TTextRule(), TFieldType::Single};
    if (EqualsIgnoringCase(name, "D")) return TFilterField{1, TTextRule(), TFieldType::Float};
    return std::nullopt;
  };
  const std::vector<TVariant> row = {0.1, 0.1};
  const struct {
    const char* text;
    bool matches;
    std::vector<std::string> singles;  // the numbers compared with K, as written
  } cases[] = {
      {"K = 0.10000000149011612", true, {"0.10000000149011612"}},
      {"K = 0.100000001", true, {"0.100000001"}},
      {"K = '0.10000000149011612'", true, {}},  // a text goes as it is: the server reads it as the column's type
      {"K >= -  0.1 AND K <= 0.1", true, {"-  0.1", "0.1"}},
      {"K = 0.1000001", false, {"0.1000001"}},
      {"D = 0.10000000149011612", false, {}},
      {"K IN (1, 0.10000000149011612)", true, {"1", "0.10000000149011612"}},
      {"0.10000000149011612 = K", true, {"0.10000000149011612"}},
  };
  for (const auto& c : cases) {
    const TFilterExpression expression(c.text, resolve);
    EXPECT_EQ(expression.Matches(row), c.matches) << c.text;
    std::vector<std::string> singles;
    for (const auto& span : expression.SingleLiterals())
      singles.push_back(std::string(c.text).substr(span.start, span.length));
    EXPECT_EQ(singles, c.singles) << c.text;
  }
}

// An integer field compares a number given to it by value, as the server
// does: one between two integers equals neither, and a number beyond the
// integers stands beyond every one of them.
TEST(FilterExpression, ComparesAnIntegerFieldWithNumbersByValue) {
  const TFilterExpression::TFieldResolver resolve = [](std::string_view name) -> std::optional<TFilterField> {
    if (EqualsIgnoringCase(name, "K")) return TFilterField{0, TTextRule(), TFieldType::Largeint};
    return std::nullopt;
  };
  const std::vector<TVariant> two = {std::int64_t{2}}, huge = {std::int64_t{9007199254740993}};
  const struct {
    const char* text;
    const std::vector<TVariant>& row;
    bool matches;
  } cases[] = {
      {"K = 1.5", two, false},
      {"K = 2.5", two, false},
      {"K > 1.5", two, true},
      {"K < 2.5", two, true},
      {"K >= 2.5", two, false},
      {"K <= 1.5", two, false},
      {"K <> 1.5", two, true},
      {"K IN (1.5, 2.5)", two, false},
      {"K = '1.5'", two, false},
      {"K > '1.5'", two, true},
      {"K = 1e30", two, false},
      {"K < 1e30", two, true},
      {"K > -1e30", two, true},
      {"K < -0.5", two, false},
      // Whole numbers, as reals or texts, are the integers they read as.
      {"K = 2.0", two, true},
      {"K = '2'", two, true},
      {"K = '2.0'", two, true},
      {"K = 2", two, true},
      {"K IN (1, 2.0)", two, true},
      // A text that is no number is no integer.
      {"K = 'abc'", two, false},
      {"K <> 'abc'", two, true},
      // Beyond 2^53, where a double no longer tells neighbouring integers apart.
      {"K = 9007199254740992.0", huge, false},
      {"K > 9007199254740992.0", huge, true},
      {"K < 1e30", huge, true},
      {"K = 1e30", huge, false},
      {"K = 9007199254740993", huge, true},
  };
  for (const auto& c : cases) EXPECT_EQ(TFilterExpression(c.text, resolve).Matches(c.row), c.matches) << c.text;
}

TEST(FilterExpression, RefusesMalformedText) {
  for (const char* bad : {"", "Code =", "Code = 'x", "Nope = 1", "(Sub = 1", "Sub = 1 1", "Sub ~ 1", "Sub IS 1"})
    EXPECT_THROW(TFilterExpression(bad, Resolve), EDatabaseError) << bad;
}

}  // namespace
}  // namespace zo
