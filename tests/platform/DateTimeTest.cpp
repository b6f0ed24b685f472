/*
 * Pins down how date and time values are encoded, checked, formatted, parsed and compared. A value
 * goes from parts or text into a TDateTime, whose `days` counts from 1899-12-30 and whose
 * `utcOffset` holds seconds from UTC, and round trips lead it back again. Refused input gives an
 * empty optional, so cases known to be good are dereferenced directly. Comparing a time without
 * offset depends on the local zone, so the tests on instants run in a fixture that switches the
 * process-wide TZ variable to Europe/Rome and afterwards restores it.
 */
#include "platform/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace zo {
namespace {

TEST(DateTime, CountsDaysFrom1899December30) {
  EXPECT_EQ(EncodeDateTime({1899, 12, 30, 0, 0, 0, 0})->days, 0);
  EXPECT_EQ(EncodeDateTime({2000, 1, 1, 0, 0, 0, 0})->days, 36526);
  // The time of day is the fraction of the day number: 18 of 24 hours are 0.75.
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
// are no date: checked as such, and formatted as the nearest end of the range;
// the infinities are the server's endless ends.
TEST(DateTime, BoundsValuesOutsideTheDateRange) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The range runs from day -693593 up to, but not including, 2958466: 2958465.5 is still noon of
  // the last day. Half a day below the lower end is already outside, so -693593.5 is not read as
  // noon of the first day. NaN has no nearest end and is formatted as day 0.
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
      {inf, false, "infinity"},
      {-inf, false, "-infinity"},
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
    // Comparing the texts covers all the parts at once. Both sides pass through EncodeDateTime
    // again, so the decoded year and millisecond are also compared directly below.
    EXPECT_EQ(FormatIsoDateTime(*EncodeDateTime(back)), FormatIsoDateTime(*EncodeDateTime(parts)));
    EXPECT_EQ(back.year, parts.year);
    EXPECT_EQ(back.millisecond, parts.millisecond);
  }
}

TEST(DateTime, FormatsAndParsesTheIsoForm) {
  const TDateTime stamp = *EncodeDateTime({2024, 3, 5, 9, 7, 2, 0});
  EXPECT_EQ(FormatIsoDateTime(stamp), "2024-03-05 09:07:02");
  // The fraction appears only when it is not zero, and milliseconds are padded to three digits: 50
  // gives ".050".
  EXPECT_EQ(FormatIsoDateTime(*EncodeDateTime({2024, 3, 5, 9, 7, 2, 50})), "2024-03-05 09:07:02.050");
  EXPECT_EQ(ParseIsoDateTime("2024-03-05 09:07:02"), stamp);
  EXPECT_EQ(ParseIsoDateTime("2024-03-05T09:07:02.000000"), stamp);
  EXPECT_EQ(ParseIsoDateTime("2024-03-05"), EncodeDateTime({2024, 3, 5, 0, 0, 0, 0}));
  // A time alone falls on day 0, 1899-12-30, just as a date alone means its midnight.
  EXPECT_EQ(ParseIsoDateTime("09:07"), EncodeDateTime({1899, 12, 30, 9, 7, 0, 0}));
  // Each field needs its full number of digits, the day must exist in its month, and the endless
  // ends are accepted only in their exact lower-case spelling.
  for (const char* bad : {"", "2024-3-5", "2024-03-05 9:07", "2024-02-30", "yesterday", "2024-03-05 09:07:02.x",
                          "Infinity", "+infinity", "infinity ", "-inf", "inf"})
    EXPECT_FALSE(ParseIsoDateTime(bad)) << bad;
}

// PostgreSQL's endless ends read and show as its own texts, and lie before
// and after every date.
TEST(DateTime, TheEndlessEndsAreDatesOfTheirOwn) {
  EXPECT_EQ(FormatIsoDateTime(kEndlessFuture), "infinity");
  EXPECT_EQ(FormatIsoDateTime(kEndlessPast), "-infinity");
  EXPECT_EQ(ParseIsoDateTime("infinity"), kEndlessFuture);
  EXPECT_EQ(ParseIsoDateTime("-infinity"), kEndlessPast);
  // The endless ends can be parsed and formatted although they fail the validity check, so a
  // caller that accepts them has to test for them separately.
  EXPECT_FALSE(IsValidDateTime(kEndlessFuture));
  EXPECT_FALSE(IsValidDateTime(kEndlessPast));
  EXPECT_EQ(ParseDateTimeText("-infinity"), kEndlessPast);
  // ParseDateTimeText takes the endless, the zoned and the plain form, and must agree with the
  // parser for that form.
  EXPECT_EQ(ParseDateTimeText("2026-10-25 02:30:00+02"), ParseZonedDateTime("2026-10-25 02:30:00+02"));
  EXPECT_EQ(ParseDateTimeText("2026-10-25"), ParseIsoDateTime("2026-10-25"));
  EXPECT_FALSE(ParseDateTimeText("0044-03-15 BC"));
  EXPECT_LT(kEndlessPast, kMinDateTime);
  EXPECT_GT(kEndlessFuture, kMaxDateTime);
}

// Servers keep microseconds: values apart by less than a millisecond stay
// apart, in order, through the text form and the parts.
TEST(DateTime, KeepsTheMicrosecondsAfterTheMillisecond) {
  // Fraction digits are read from the left, so ".0001" is 100 microseconds. Digits after the sixth
  // are cut off, not rounded: ".1234567" gives 123 milliseconds and 456 microseconds. A
  // microsecond part other than zero makes the formatted fraction six digits long.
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
  // Here the larger microsecond part belongs to the earlier value, so the order must look at the
  // millisecond first.
  EXPECT_LT(*ParseIsoDateTime("2024-03-05 10:16:00.000999"), *ParseIsoDateTime("2024-03-05 10:16:00.001"));
  // The last part counts microseconds within the millisecond, from 0 to 999; 1000 is refused
  // rather than carried over.
  EXPECT_FALSE(EncodeDateTime({2024, 3, 5, 10, 16, 0, 0, 1000}));
  EXPECT_FALSE(EncodeDateTime({2024, 3, 5, 10, 16, 0, 0, -1}));

  // Any instant of the range: two apart by a microsecond differ and keep their order.
  std::mt19937 random(1052);
  // Days stop at 28 so that every drawn date exists in its month, whatever the year.
  std::uniform_int_distribution<int> year(1, 9999), month(1, 12), day(1, 28), hour(0, 23), sixty(0, 59),
      thousand(0, 999);
  for (int i = 0; i < 2000; ++i) {
    // The remainder by 999 keeps the microsecond at 998 or less, so adding one below gives at most
    // 999, which EncodeDateTime still accepts.
    const TDateTimeParts parts{year(random), month(random), day(random), hour(random), sixty(random),
                               sixty(random), thousand(random), thousand(random) % 999};
    const TDateTime value = *EncodeDateTime(parts);
    TDateTimeParts next = parts;
    ++next.microsecond;
    const TDateTimeParts back = DecodeDateTime(value);
    ASSERT_EQ(FormatIsoDateTime(*EncodeDateTime(back)), FormatIsoDateTime(value));
    ASSERT_EQ(back.microsecond, parts.microsecond);
    // A double counting days has steps of about 40 microseconds near the year 9999, so a day
    // number of that kind alone could not keep these two values apart.
    ASSERT_LT(value, *EncodeDateTime(next)) << FormatIsoDateTime(value);
    ASSERT_EQ(ParseIsoDateTime(FormatIsoDateTime(value)), value) << FormatIsoDateTime(value);
  }
}


// Time stamps read with their UTC offset, as PostgreSQL writes them: the
// local time stays what is shown, the offset tells the instant.
TEST(DateTime, ReadsAndWritesTheUtcOffsetOfAnInstant) {
  // Offsets are in seconds, positive when local time is ahead of UTC: 49 minutes 56 seconds are 49
  // * 60 + 56 = 2996. The sign covers the whole offset even when its hours are zero, so
  // "-00:01:15" is -75. Seconds are written only when they are not zero.
  const struct {
    const char* text;
    const char* local;
    int offset;
    const char* offsetText;
  } cases[] = {
      {"2026-10-25 02:30:00+02", "2026-10-25 02:30:00", 7200, "+02:00"},
      {"2026-10-25 02:30:00.123456+01", "2026-10-25 02:30:00.123456", 3600, "+01:00"},
      {"1850-01-01 00:49:56+00:49:56", "1850-01-01 00:49:56", 2996, "+00:49:56"},
      {"2024-03-05 10:16:00-05:30", "2024-03-05 10:16:00", -19800, "-05:30"},
      {"2024-03-05 10:16:00+00", "2024-03-05 10:16:00", 0, "+00:00"},
      {"0001-01-01 00:00:00-00:01:15", "0001-01-01 00:00:00", -75, "-00:01:15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<TDateTime> value = ParseZonedDateTime(c.text);
    ASSERT_TRUE(value);
    EXPECT_EQ(FormatIsoDateTime(*value), c.local);
    EXPECT_EQ(value->utcOffset, c.offset);
    EXPECT_EQ(FormatUtcOffset(value->utcOffset), c.offsetText);
    EXPECT_EQ(ParseZonedDateTime(FormatIsoDateTime(*value) + FormatUtcOffset(value->utcOffset)), value);
  }
  // This parser insists on an offset, with two digits per field and minutes below 60. It also
  // refuses "infinity", which ParseDateTimeText accepts.
  for (const char* bad : {"2026-10-25 02:30:00", "2026-10-25", "2026-10-25 02:30:00+2", "2026-10-25 02:30:00+02:6",
                          "2026-10-25 02:30:00+02:60", "2026-10-25 02:30:00+", "infinity", "2026-10-25 02:30:00+02x"})
    EXPECT_FALSE(ParseZonedDateTime(bad)) << bad;
  // A missing offset is not the same as "+00": the first leaves the moment to the local zone, the
  // second fixes it to UTC.
  EXPECT_EQ(ParseIsoDateTime("2026-10-25 02:30:00")->utcOffset, kNoUtcOffset);
}

// Instants compare by the moment they name, whatever their offsets; a local
// time without offset names the moment it has in the local zone, in an hour
// repeated the later pass and in an hour skipped the one by the offset
// before, as PostgreSQL reads it.
class LocalZone : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string because the setenv below may invalidate the pointer from
    // getenv. If TZ was not set, `saved_` stays empty.
    if (const char* zone = std::getenv("TZ")) saved_ = zone;
    setenv("TZ", "Europe/Rome", 1);
    // localtime_r is not required to look at TZ again by itself, so the C library has to be told
    // of the change, here and after the restore.
    tzset();
  }
  void TearDown() override {
    // A TZ that was not set must be removed again, as an empty value would be a setting of its
    // own.
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(LocalZone, InstantsCompareByTheMomentTheyName) {
  const auto zoned = [](const char* text) { return *ParseZonedDateTime(text); };
  const auto local = [](const char* text) { return *ParseIsoDateTime(text); };
  // `order` is the sign of a against b. 02:45+02 is 00:45 UTC and so comes before 02:15+01, which
  // is 01:15 UTC, though its clock shows more. The skipped 02:30 of March 29 is read with the
  // earlier offset +01, giving 01:30 UTC, the same as 03:30+02. In 1850 the zone was 49:56 ahead
  // of UTC. The endless ends stay outermost whatever offset the other value has.
  const struct {
    TDateTime a, b;
    int order;
  } cases[] = {
      {zoned("2026-10-25 02:30:00+02"), zoned("2026-10-25 02:30:00+01"), -1},
      {zoned("2026-10-25 02:45:00+02"), zoned("2026-10-25 02:15:00+01"), -1},
      {zoned("2026-10-25 02:30:00+01"), zoned("2026-10-25 01:30:00+00"), 0},
      {zoned("2026-10-25 02:30:00.000001+02"), zoned("2026-10-25 00:30:00+00"), 1},
      {local("2026-10-25 02:30:00"), zoned("2026-10-25 02:30:00+01"), 0},
      {local("2026-10-25 02:30:00"), zoned("2026-10-25 02:30:00+02"), 1},
      {local("2026-10-25 01:59:59"), zoned("2026-10-25 01:59:59+02"), 0},
      {local("2026-10-25 03:00:00"), zoned("2026-10-25 03:00:00+01"), 0},
      {local("2026-03-29 02:30:00"), zoned("2026-03-29 03:30:00+02"), 0},
      {local("2026-07-01 12:00:00"), zoned("2026-07-01 10:00:00+00"), 0},
      {local("2026-01-01 12:00:00"), zoned("2026-01-01 11:00:00+00"), 0},
      {local("1850-01-01 00:49:56"), zoned("1850-01-01 00:00:00+00"), 0},
      {kEndlessPast, zoned("0001-01-01 00:00:00+14"), -1},
      {kEndlessFuture, zoned("9999-12-31 23:59:59.999999-12"), 1},
      {kEndlessFuture, local("9999-12-31 23:59:59.999"), 1},
      {kEndlessPast, local("0001-01-01 00:00:00"), -1},
      {kEndlessPast, kEndlessFuture, -1},
      {kEndlessFuture, kEndlessFuture, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(FormatIsoDateTime(c.a) + " " + std::to_string(c.a.utcOffset) + " / " + FormatIsoDateTime(c.b) + " " +
                 std::to_string(c.b.utcOffset));
    EXPECT_EQ(CompareInstants(c.a, c.b), c.order);
    // Swapping the arguments must turn the sign around, and equal moments must give 0 both ways.
    EXPECT_EQ(CompareInstants(c.b, c.a), -c.order);
  }
  // October 25 has 02:30 twice; without an offset the later pass counts, an hour ahead of UTC. An
  // offset already present is kept, as the next line shows.
  EXPECT_EQ(WithLocalUtcOffset(local("2026-10-25 02:30:00")).utcOffset, 3600);
  EXPECT_EQ(WithLocalUtcOffset(zoned("2026-10-25 02:30:00+02")).utcOffset, 7200);
}

// Random moments around the changes of a year, each as its local time with
// the offset the zone has then, keep the order of the moments.
TEST_F(LocalZone, RandomInstantsKeepTheOrderOfTheirMoments) {
  std::mt19937 random(10561);
  // timegm reads the parts as UTC, so this gives midnight UTC of the day. tm_year counts from 1900
  // and tm_mon from 0.
  const auto moment = [](int year, int month, int day) {
    std::tm parts{};
    parts.tm_year = year - 1900, parts.tm_mon = month - 1, parts.tm_mday = day, parts.tm_isdst = -1;
    return static_cast<std::int64_t>(timegm(&parts));
  };
  // The clocks change at 01:00 UTC on these days, so three hours from midnight cover the hour
  // before the change and nearly two after it. In autumn that includes both passes of the repeated
  // hour.
  std::uniform_int_distribution<std::int64_t> seconds(0, 3 * 3600 - 1);
  std::uniform_int_distribution<int> microseconds(0, 999999), change(0, 3);
  const std::int64_t changes[] = {moment(2026, 3, 29), moment(2026, 10, 25), moment(1980, 9, 28), moment(2037, 10, 25)};
  const auto instant = [](std::int64_t unix, int microsecond) {
    const std::time_t clock = unix;
    std::tm parts{};
    localtime_r(&clock, &parts);
    TDateTime value = *EncodeDateTime({parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                       parts.tm_min, parts.tm_sec, microsecond / 1000, microsecond % 1000});
    // The offset comes from the same localtime_r call as the parts, so it tells the two passes of
    // a repeated hour apart.
    value.utcOffset = static_cast<int>(parts.tm_gmtoff);
    return value;
  };
  for (int i = 0; i < 5000; ++i) {
    const std::int64_t day = changes[change(random)];
    // About one draw in four reuses x, and the next line does the same with the microseconds.
    // Equal moments would otherwise hardly ever occur among random values.
    const std::int64_t x = day + seconds(random), y = change(random) == 0 ? x : day + seconds(random);
    const int xu = microseconds(random), yu = change(random) == 0 ? xu : microseconds(random);
    // The seconds decide first; the microseconds count only when the seconds are equal.
    const int expected = x != y ? (x < y ? -1 : 1) : xu < yu ? -1 : xu > yu ? 1 : 0;
    const TDateTime a = instant(x, xu), b = instant(y, yu);
    ASSERT_EQ(CompareInstants(a, b), expected) << FormatIsoDateTime(a) << FormatUtcOffset(a.utcOffset) << " / "
                                               << FormatIsoDateTime(b) << FormatUtcOffset(b.utcOffset);
    // Its local time alone names the same moment, but for the first pass of
    // an hour repeated, where it names the second.
    TDateTime wall = a;
    wall.utcOffset = kNoUtcOffset;
    // An hour later the clock shows the same time only if it was set back in between. 00:30 UTC on
    // 2026-10-25 shows 02:30+02 and 01:30 UTC shows 02:30+01; without its offset the first is read
    // as the second, an hour later, so the comparison gives 1.
    const bool firstPass = instant(x + 3600, xu).days == a.days;
    ASSERT_EQ(CompareInstants(wall, a), firstPass ? 1 : 0) << FormatIsoDateTime(a) << FormatUtcOffset(a.utcOffset);
  }
}

}  // namespace
}  // namespace zo
