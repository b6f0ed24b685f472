/*
 * Checks small helpers for number texts, printer scaling, memory figures, waiting and the user
 * stamp, mostly at their limits. The waiting tests pass in their own clock and event handler, so
 * no real time goes by; the plain form goes through the installed user interface instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <stdexcept>
#include <vector>

#include "app/GrDeviceBlock.h"
#include "app/MemoryFigures.h"
#include "app/NumberText.h"
#include "app/TimeUtilities.h"
#include "app/UserInterface.h"

namespace zo {
namespace {

// "#" marks thousands in the input, and either "," or "." the decimals. With equal separators only
// the last comma of "1,234,5" stays, giving "1234,5".
TEST(NormalizeNumberText, RewritesTheMarksIntoTheUserSeparators) {
  struct Case {
    const char* text;
    const char* decimal;
    const char* thousands;
    const char* result;
  };
  const Case cases[] = {
      {"1#234.5", ",", ".", "1.234,5"},  {"1234,5", ".", ",", "1234.5"},   {"1#234#567,25", ".", ",", "1,234,567.25"},
      {"12,5", ",", ",", "12,5"},        {"1,234,5", ",", ",", "1234,5"},  {"1.5", "'", "'", "1.5"},
      {"", ",", ".", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NormalizeNumberText(c.text, c.decimal, c.thousands), c.result) << c.text;
}

// 10 x 600 / 96 is 62.5, a tie that goes to the even 62. A result too large for 32 bits stops at
// the largest value, and a resolution of 0 gives 0 instead of a division by zero.
TEST(ScreenToPrinterPixels, ScalesByTheResolutionsRoundingHalfToEven) {
  TGrDeviceBlock device;
  device.ScreenDpiX = device.ScreenDpiY = 96;
  device.PrinterDpiX = device.PrinterDpiY = 600;
  const TDevicePoint ten = ScreenToPrinterPixels(device, 10, 100);
  EXPECT_EQ(ten.X, 62);  // 62.5
  EXPECT_EQ(ten.Y, 625);
  EXPECT_EQ(ScreenToPrinterPixels(device, std::numeric_limits<std::int32_t>::max(), 0).X,
            std::numeric_limits<std::int32_t>::max());
  device.ScreenDpiX = 0;
  EXPECT_EQ(ScreenToPrinterPixels(device, 10, 10).X, 0);
}

TEST(MemoryFigures, StayWithinTheInt32RangeOnA64BitMachine) {
  EXPECT_GT(LargestMemoryBlock(), 0);
  EXPECT_GT(TotalFreeMemory(), 0);
  if (sizeof(void*) == 8) {
    // The true figure exceeds the range there, so it must stop at the maximum rather than wrap to
    // a negative number.
    EXPECT_EQ(LargestMemoryBlock(), std::numeric_limits<std::int32_t>::max());
  }
}

TEST(WaitMilliseconds, HandlesEventsUntilTheTimeHasPassed) {
  std::int32_t now = 1'000;
  int pumps = 0;
  WaitMilliseconds(500, [&] { return now += 100; }, [&] { ++pumps; });
  EXPECT_EQ(now, 1'700);  // the start read 1,100: the first reading past 1,600 ends it
  EXPECT_EQ(pumps, 6);
}

// The end would be 86,400,300, which a time of day never reaches. The fall from 86,399,900 to 0
// ends the wait, and the fourth reading is not used.
TEST(WaitMilliseconds, AWaitAcrossMidnightEndsAtMidnight) {
  const std::int32_t readings[] = {86'399'800, 86'399'900, 0, 300};
  int next = 0;
  WaitMilliseconds(500, [&] { return readings[next++]; }, [] {});
  EXPECT_EQ(next, 3);
}

TEST(WaitMilliseconds, ThePlainFormPumpsThroughTheCountedRoutine) {
  // A handler that records the depth it runs at, and whose first call starts a nested wait.
  class TNestingUserInterface final : public TUserInterface {
   public:
    TNestingUserInterface() { InstallUserInterface(this); }
    ~TNestingUserInterface() override { InstallUserInterface(nullptr); }
    void ShowMessage(std::string_view, TMessageKind) override {}
    void Beep() override {}
    void ProcessMessages() override {
      depths.push_back(MessagePumpDepth());
      // True for the first call only, since the depth is recorded beforehand; otherwise the waits
      // would nest without end.
      if (depths.size() == 1) WaitMilliseconds(0);
      if (fail) throw std::runtime_error("handler failed");
    }
    std::vector<int> depths;
    bool fail = false;
  } userInterface;

  // Even a wait of 0 handles events once.
  WaitMilliseconds(0);
  ASSERT_GE(userInterface.depths.size(), 2u);
  EXPECT_EQ(userInterface.depths[0], 1);
  EXPECT_EQ(userInterface.depths[1], 2);
  EXPECT_EQ(MessagePumpDepth(), 0);

  userInterface.fail = true;  // an exception out of a handler still unwinds the count
  EXPECT_THROW(ProcessMessagesOnce(), std::runtime_error);
  EXPECT_EQ(MessagePumpDepth(), 0);

  // A day has 86,400,000 milliseconds, counted from 0.
  const std::int32_t ms = MillisecondsOfDay();
  EXPECT_GE(ms, 0);
  EXPECT_LT(ms, 86'400'000);
}

TEST(GetTimeStampUserComputer, FormatsTheStampAndUpperCasesTheNames) {
  const TTimeStampUserComputer stamp = GetTimeStampUserComputer();
  EXPECT_TRUE(std::regex_match(stamp.TimeStamp, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"))) << stamp.TimeStamp;
  EXPECT_FALSE(stamp.User.empty());
  // Looks at the letters a to z only.
  for (char c : stamp.User + stamp.Computer) EXPECT_FALSE(c >= 'a' && c <= 'z') << stamp.User << stamp.Computer;
}

}  // namespace
}  // namespace zo
