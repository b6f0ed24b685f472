/*
 * Checks how a TVariant turns into another kind and how values compare, mostly by running tables
 * of cases through one loop. Three ways of comparing are kept apart: the variant's own equality
 * holds values of different kinds unequal, CompareReals gives NaN a fixed place, and
 * CompareByStorageClass orders values across kinds, so that an integer and a real can be equal.
 * Many expectations rest on that strict equality, since it checks the kind of a result along with
 * its value. The tests share no state and need no order.
 */
#include "platform/Variant.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace zo {
namespace {

TEST(Variant, ConvertsTextsWithTheDotAsDecimalPoint) {
  EXPECT_EQ(TVariant("42").AsInteger(), 42);
  EXPECT_EQ(TVariant(" -7 ").AsInteger(), -7);
  // Rounding half up would give 3 here.
  EXPECT_EQ(TVariant("2.5").AsInteger(), 2);  // half to even
  EXPECT_DOUBLE_EQ(TVariant("2.5").AsFloat(), 2.5);
  EXPECT_EQ(TVariant(2.5).AsString(), "2.5");
  // The text written is capitalised, yet the lower-case form on the next line is read as well.
  EXPECT_EQ(TVariant(true).AsString(), "True");
  EXPECT_TRUE(TVariant("true").AsBoolean());
  EXPECT_FALSE(TVariant("0").AsBoolean());
  EXPECT_EQ(TVariant("2024-03-05 09:07:02").AsDateTime(), ParseIsoDateTime("2024-03-05 09:07:02"));
}

TEST(Variant, RefusesTextsThatAreNoNumber) {
  // The whole text has to read as a number: "12x" is not cut to 12, and a decimal comma is
  // refused. Blanks around a number, as in " -7 " above, are accepted.
  for (const char* bad : {"", "abc", "1,5", "12x"}) {
    EXPECT_THROW(TVariant(bad).AsInteger(), EVariantError) << bad;
    EXPECT_THROW(TVariant(bad).AsFloat(), EVariantError) << bad;
  }
  // Null is refused too instead of counting as 0; ConvertedTo, in contrast, passes it through.
  EXPECT_THROW(TVariant().AsInteger(), EVariantError);
  EXPECT_THROW(TVariant("maybe").AsBoolean(), EVariantError);
}

TEST(Variant, ConvertedToKeepsNullAndChangesTheKind) {
  EXPECT_TRUE(TVariant().ConvertedTo(TVarType::Integer).IsNull());
  EXPECT_EQ(TVariant("5").ConvertedTo(TVarType::Integer), TVariant(5));
  EXPECT_EQ(TVariant(5).ConvertedTo(TVarType::String), TVariant("5"));
  EXPECT_EQ(TVariant(5).ConvertedTo(TVarType::Float).Type(), TVarType::Float);
}

// A double held as text keeps the digits it needs to read back as itself;
// the display text keeps fifteen.
TEST(Variant, ADoubleConvertedToTextReadsBackAsItself) {
  const struct {
    double value;
    const char* text;
    // 0.1 + 0.2 needs seventeen digits, so fifteen shorten it to 0.3, which reads back as a
    // different double. The display text also drops the sign of a negative zero.
    const char* display;
  } cases[] = {
      {0.1 + 0.2, "0.30000000000000004", "0.3"},
      {1234567890.1234567, "1234567890.1234567", "1234567890.12346"},
      {0.1, "0.1", "0.1"},
      {2.5, "2.5", "2.5"},
      {-0.0, "-0", "0"},
      {1e20, "1e+20", "1E20"},
      {5e-324, "5e-324", "4.94065645841247E-324"},
  };
  for (const auto& c : cases) {
    const TVariant text = TVariant(c.value).ConvertedTo(TVarType::String);
    EXPECT_EQ(text, TVariant(c.text)) << c.text;
    // For -0.0 this holds with either sign, as the two zeros compare equal; the check of the text
    // above is what pins the sign.
    EXPECT_EQ(text.AsFloat(), c.value) << c.text;
    EXPECT_EQ(TVariant(c.value).AsString(), c.display) << c.text;
  }
}

// NaN equals NaN only and sorts after every number, as the servers that
// hold it compare it.
TEST(Variant, ComparesRealsWithNaNLast) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    double a, b;
    int order;
  } cases[] = {
      {nan, nan, 0},        {nan, 1, 1},          {1, nan, -1},          {nan, infinity, 1},
      {-infinity, nan, -1}, {-nan, nan, 0},       {0.0, -0.0, 0},        {1, 2, -1},
      {2, 1, 1},            {infinity, 1e308, 1}, {-infinity, -1e308, -1}, {0.1, 0.1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CompareReals(c.a, c.b), c.order) << c.a << " " << c.b;
  // The built-in == on doubles says NaN differs from itself, so a variant's equality cannot rest
  // on it.
  EXPECT_EQ(TVariant(nan), TVariant(nan));
  EXPECT_NE(TVariant(nan), TVariant(1.0));
  EXPECT_EQ(TVariant(0.0), TVariant(-0.0));
  EXPECT_NE(TVariant(1.0), TVariant(1));  // another kind
}

// Texts as a column of numeric affinity stores them, as SQLite answers:
// numbers where the whole text reads as one, whole values as integers, the
// rest as the text it is.
TEST(Variant, ReadsTextsAsSqliteNumericAffinityDoes) {
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    const char* text;
    // The kind counts: "1.0" has to give the integer 1, not the real 1.0. 9223372036854775808 is
    // one past the largest 64-bit integer and so becomes a real, 1e999 overflows to infinity, and
    // 1e-999 underflows to zero, which is whole and thus an integer.
    std::optional<TVariant> number;
  } cases[] = {
      {"1", TVariant(1)},
      {" 1 ", TVariant(1)},
      {"\t7", TVariant(7)},
      {"+1", TVariant(1)},
      {"-0", TVariant(0)},
      {"-0.0", TVariant(0)},
      {"1.0", TVariant(1)},
      {"1e2", TVariant(100)},
      {"1.5E+1", TVariant(15)},
      {"5.", TVariant(5)},
      {".5", TVariant(0.5)},
      {"2.5", TVariant(2.5)},
      {"-1.5e-3", TVariant(-0.0015)},
      {"9223372036854775807", TVariant(std::numeric_limits<std::int64_t>::max())},
      {"9223372036854775808", TVariant(9223372036854775808.0)},
      {"1e20", TVariant(1e20)},
      {"1e999", TVariant(infinity)},
      {"-1e999", TVariant(-infinity)},
      {"1e-999", TVariant(0)},
      {"0.0001e-400", TVariant(0)},
      // Texts that read as no number stay texts.
      {"1x", std::nullopt},
      {"0x10", std::nullopt},
      {".", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"1e", std::nullopt},
      {"1 2", std::nullopt},
      {"++1", std::nullopt},
      {"inf", std::nullopt},
      {"NaN", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SqliteNumberOf(c.text), c.number) << "'" << c.text << "'";
}

// Values of any kinds in SQLite's order: Null, numbers by value (integers and
// reals exactly, beyond a double's 53 bits too), texts, bytes.
TEST(Variant, ComparesValuesOfAnyKindsByStorageClass) {
  const TTextRule exact;
  // Strictly ascending, with no two entries equal, because the loop takes the expected result from
  // the positions; a new value must go in at its place. 9007199254740993 is 2^53 + 1 and would
  // round to its neighbour 9007199254740992 if both were compared as doubles.
  const TVariant ordered[] = {TVariant(),
                              TVariant(-std::numeric_limits<double>::infinity()),
                              TVariant(std::numeric_limits<std::int64_t>::min()),
                              TVariant(-1.5),
                              TVariant(-1),
                              TVariant(0.5),
                              TVariant(1),
                              TVariant(1.5),
                              TVariant(9007199254740992.0),
                              TVariant(std::int64_t{9007199254740993}),
                              TVariant(std::numeric_limits<std::int64_t>::max()),
                              TVariant(9223372036854775808.0),
                              TVariant(""),
                              TVariant("01"),
                              TVariant("1"),
                              TVariant("a"),
                              TVariant(TBlob{}),
                              TVariant(TBlob{'1'})};
  // Takes each pair in both directions and each value with itself, so swapped arguments must give
  // the opposite sign.
  for (std::size_t i = 0; i < std::size(ordered); ++i)
    for (std::size_t j = 0; j < std::size(ordered); ++j)
      EXPECT_EQ(CompareByStorageClass(ordered[i], ordered[j], exact), i < j ? -1 : i > j ? 1 : 0) << i << " " << j;
  EXPECT_EQ(CompareByStorageClass(TVariant(1), TVariant(1.0), exact), 0);
  EXPECT_EQ(CompareByStorageClass(TVariant(-2.0), TVariant(-2), exact), 0);
  // The rule passed in decides between two texts, so equality here depends on the caller's choice
  // of case.
  EXPECT_EQ(CompareByStorageClass(TVariant("A"), TVariant("a"), TTextCase::Ascii), 0);
}

}  // namespace
}  // namespace zo
