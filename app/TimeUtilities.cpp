/*
 * Reads the local clock for two uses: a wait that pumps window events until its time has passed,
 * and a stamp of time, host and login name. The short form of the wait hands MillisecondsOfDay and
 * ProcessMessagesOnce to the general one, which works with any other clock and pump as well.
 */
#include "app/TimeUtilities.h"

#include <pwd.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "app/UserInterface.h"

namespace zo {
namespace {

std::string UpperAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
  return text;
}

}  // namespace

std::int32_t MillisecondsOfDay() {
  timeval now{};
  gettimeofday(&now, nullptr);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3'600'000 + local.tm_min * 60'000 + local.tm_sec * 1'000 +
         static_cast<std::int32_t>(now.tv_usec / 1'000);
}

void WaitMilliseconds(std::int32_t ms) {
  WaitMilliseconds(ms, MillisecondsOfDay, ProcessMessagesOnce);
}

void WaitMilliseconds(std::int32_t ms, const std::function<std::int32_t()>& clock,
                      const std::function<void()>& processMessages) {
  // The sum is taken in 64 bits, because a large ms added to a start of up to 86,399,999 could
  // overflow 32.
  const std::int64_t start = clock();
  const std::int64_t end = start + ms;
  for (;;) {
    processMessages();
    const std::int64_t now = clock();
    // The clock falls back to 0 at midnight, so a reading below the start ends the wait; an end
    // beyond 86,399,999 would otherwise never be passed.
    if (now > end || now < start) return;
    // Sleep in short steps instead of spinning; events still get handled often.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min<std::int64_t>(end - now + 1, 10)));
  }
}

TTimeStampUserComputer GetTimeStampUserComputer() {
  TTimeStampUserComputer stamp;
  const std::time_t now = std::time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char text[64];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  stamp.TimeStamp = text;

  // The array is zeroed and its last byte held back, so a host name that fills the rest still ends
  // in a zero.
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) stamp.Computer = UpperAscii(host);
  if (const passwd* account = getpwuid(geteuid()); account && account->pw_name)
    stamp.User = UpperAscii(account->pw_name);
  return stamp;
}

}  // namespace zo
