#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace zo {
namespace {

TEST(DateTime, CountsDaysFrom1899December30) {
  EXPECT_EQ(EncodeDateTime({1899, 12, 30, 0, 0, 0, 0})->days, 0);
  EXPECT_EQ(EncodeDateTime({2000, 1, 1, 0, 0, 0, 0})->days, 36526);
  EXPECT_DOUBLE_EQ(EncodeDateTime({2000, 1, 1, 18, 0, 0, 0})->days, 36526.75);
  EXPECT_EQ(EncodeDateTime({1899, 12, 29, 0, 0, 0, 0})->days, -1);
}

TEST(DateTime, RefusesPartsThatAreNoDate) {
  EXPECT_FALSE(EncodeDateTime({2023, 2, 29, 0, 0, 0, 0}));
  EXPECT_TRUE(EncodeDateTime({2024, 2, 29, 0, 0, 0, 0}));
  EXPECT_FALSE(EncodeDateTime({2024, 13, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(EncodeDateTime({2024, 1, 1, 24, 0, 0, 0}));
  EXPECT_FALSE(EncodeDateTime({0, 1, 1, 0, 0, 0, 0}));
}

// Values outside 0001-01-01 .. 9999-12-31 (a damaged file, a stray number)
// are no date: checked as such, and formatted as the nearest end of the range.
TEST(DateTime, BoundsValuesOutsideTheDateRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const struct {
    double days;
    bool valid;
    const char* text;
  } cases[] = {
      {0, true, "1899-12-30 00:00:00"},
      {-693593, true, "0001-01-01 00:00:00"},
      {-693593.5, false, "0001-01-01 00:00:00"},
      {-693594, false, "0001-01-01 00:00:00"},
      {-1e12, false, "0001-01-01 00:00:00"},
      {2958465.5, true, "9999-12-31 12:00:00"},
      {2958466, false, "9999-12-31 23:59:59.999"},
      {1e12, false, "9999-12-31 23:59:59.999"},
      {1.56e43, false, "9999-12-31 23:59:59.999"},
      {inf, false, "9999-12-31 23:59:59.999"},
      {-inf, false, "0001-01-01 00:00:00"},
      {nan, false, "1899-12-30 00:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(IsValidDateTime({c.days}), c.valid);
    EXPECT_EQ(FormatIsoDateTime({c.days}), c.text);
  }
}

TEST(DateTime, DecodesWhatItEncodes) {
  const TDateTimeParts cases[] = {{2024, 3, 5, 9, 7, 2, 0},     {1900, 3, 1, 0, 0, 0, 0},
                                  {2000, 2, 29, 23, 59, 59, 999}, {1899, 12, 30, 0, 0, 0, 1},
                                  {1, 1, 1, 12, 0, 0, 0},       {9999, 12, 31, 0, 0, 0, 0}};
  for (const auto& parts : cases) {
    const TDateTimeParts back = DecodeDateTime(*EncodeDateTime(parts));
    EXPECT_EQ(FormatIsoDateTime(*EncodeDateTime(back)), FormatIsoDateTime(*EncodeDateTime(parts)));
    EXPECT_EQ(back.year, parts.year);
    EXPECT_EQ(back.millisecond, parts.millisecond);
  }
}

TEST(DateTime, FormatsAndParsesTheIsoForm) {
  const TDateTime stamp = *EncodeDateTime({2024, 3, 5, 9, 7, 2, 0});
  EXPECT_EQ(FormatIsoDateTime(stamp), "2024-03-05 09:07:02");
  EXPECT_EQ(FormatIsoDateTime(*EncodeDateTime({2024, 3, 5, 9, 7, 2, 50})), "2024-03-05 09:07:02.050");
  EXPECT_EQ(ParseIsoDateTime("2024-03-05 09:07:02"), stamp);
  EXPECT_EQ(ParseIsoDateTime("2024-03-05T09:07:02.000000"), stamp);
  EXPECT_EQ(ParseIsoDateTime("2024-03-05"), EncodeDateTime({2024, 3, 5, 0, 0, 0, 0}));
  EXPECT_EQ(ParseIsoDateTime("09:07"), EncodeDateTime({1899, 12, 30, 9, 7, 0, 0}));
  for (const char* bad : {"", "2024-3-5", "2024-03-05 9:07", "2024-02-30", "yesterday", "2024-03-05 09:07:02.x"})
    EXPECT_FALSE(ParseIsoDateTime(bad)) << bad;
}

// Servers keep microseconds: values apart by less than a millisecond stay
// apart, in order, through the text form and the parts.
TEST(DateTime, KeepsTheMicrosecondsAfterTheMillisecond) {
  const struct {
    const char* text;
    int millisecond, microsecond;
    const char* formatted;
  } cases[] = {
      {"2024-03-05 10:16:00.0001", 0, 100, "2024-03-05 10:16:00.000100"},
      {"2024-03-05 10:16:00.000200", 0, 200, "2024-03-05 10:16:00.000200"},
      {"2024-03-05 10:16:00.9996", 999, 600, "2024-03-05 10:16:00.999600"},
      {"2024-03-05 10:16:00.1234567", 123, 456, "2024-03-05 10:16:00.123456"},
      {"2024-03-05 10:16:00.5", 500, 0, "2024-03-05 10:16:00.500"},
      {"9999-12-31 23:59:59.999999", 999, 999, "9999-12-31 23:59:59.999999"},
      {"00:00:00.000001", 0, 1, "1899-12-30 00:00:00.000001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TDateTime> value = ParseIsoDateTime(c.text);
    ASSERT_TRUE(value);
    EXPECT_EQ(DecodeDateTime(*value).millisecond, c.millisecond);
    EXPECT_EQ(DecodeDateTime(*value).microsecond, c.microsecond);
    EXPECT_EQ(FormatIsoDateTime(*value), c.formatted);
    EXPECT_EQ(ParseIsoDateTime(FormatIsoDateTime(*value)), value);
  }
  EXPECT_LT(*ParseIsoDateTime("2024-03-05 10:16:00.0001"), *ParseIsoDateTime("2024-03-05 10:16:00.0002"));
  EXPECT_LT(*ParseIsoDateTime("2024-03-05 10:16:00.000999"), *ParseIsoDateTime("2024-03-05 10:16:00.001"));
  EXPECT_FALSE(EncodeDateTime({2024, 3, 5, 10, 16, 0, 0, 1000}));
  EXPECT_FALSE(EncodeDateTime({2024, 3, 5, 10, 16, 0, 0, -1}));

  // Any instant of the range: two apart by a microsecond differ and keep their order.
  std::mt19937 random(1052);
  std::uniform_int_distribution<int> year(1, 9999), month(1, 12), day(1, 28), hour(0, 23), sixty(0, 59),
      thousand(0, 999);
  for (int i = 0; i < 2000; ++i) {
    const TDateTimeParts parts{year(random), month(random), day(random), hour(random), sixty(random),
                               sixty(random), thousand(random), thousand(random) % 999};
    const TDateTime value = *EncodeDateTime(parts);
    TDateTimeParts next = parts;
    ++next.microsecond;
    const TDateTimeParts back = DecodeDateTime(value);
    ASSERT_EQ(FormatIsoDateTime(*EncodeDateTime(back)), FormatIsoDateTime(value));
    ASSERT_EQ(back.microsecond, parts.microsecond);
    ASSERT_LT(value, *EncodeDateTime(next)) << FormatIsoDateTime(value);
    ASSERT_EQ(ParseIsoDateTime(FormatIsoDateTime(value)), value) << FormatIsoDateTime(value);
  }
}

}  // namespace
}  // namespace zo
