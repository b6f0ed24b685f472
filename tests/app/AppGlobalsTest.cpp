// The small shared routines of the application globals and the current user.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/AppGlobals.h"
#include "app/RecordingUserInterface.h"

namespace zo {
namespace {

TEST(TextPos, OneBasedFirstOccurrenceCaseSensitive) {
  struct Case {
    const char* part;
    const char* text;
    int position;
  };
  for (const Case& c : {Case{"", "abc", 0}, Case{"a", "abc", 1}, Case{"c", "abc", 3}, Case{"bc", "abcbc", 2},
                        Case{"B", "abc", 0}, Case{"abcd", "abc", 0}, Case{"x", "", 0}, Case{"à", "là", 2}})
    EXPECT_EQ(TextPos(c.part, c.text), c.position) << c.part << " in " << c.text;
}

TEST(FeetAndMillimetres, ConvertWithTheFootOf304Point8Millimetres) {
  EXPECT_EQ(FeetToMm(1), 305);     // 304.8
  EXPECT_EQ(FeetToMm(0.5), 152);   // 152.4
  EXPECT_EQ(FeetToMm(-1), -305);
  EXPECT_EQ(FeetToMm(10), 3048);
  EXPECT_EQ(FeetToMm(0), 0);
  // Products beyond a 32-bit integer, and no number at all, give 0.
  EXPECT_EQ(FeetToMm(1e10), 0);
  EXPECT_EQ(FeetToMm(-1e10), 0);
  EXPECT_EQ(FeetToMm(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(FeetToMm(7045550), 2147483640);  // the last whole foot that fits
  EXPECT_EQ(FeetToMm(7045551), 0);           // 2147483944.8
  EXPECT_NEAR(MmToFeet(1000), 3.2808398950131, 1e-13);
  EXPECT_NEAR(MmToFeet(304.8), 1.0, 1e-12);
}

TEST(CurrentUser, SetForTheRunAndTheMainStatusTextNeedsAMainForm) {
  SetCurrentUser("Tavrel", "8461", 10);
  EXPECT_EQ(CurrentUser().Login, "Tavrel");
  EXPECT_EQ(CurrentUser().Password, "8461");
  EXPECT_EQ(CurrentUser().Rights, 10);
  test::RecordingUserInterface userInterface;
  EXPECT_FALSE(SetMainStatusText("text"));
}

}  // namespace
}  // namespace zo
