#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <limits>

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

}  // namespace
}  // namespace zo
