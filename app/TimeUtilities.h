#pragma once
// Time of day, short waits that keep the windows alive, and the
// user/computer/time stamp written into records.

#include <cstdint>
#include <functional>
#include <string>

namespace zo {

// Milliseconds since midnight of the current local time.
std::int32_t MillisecondsOfDay();

// Returns after `ms` milliseconds, handling pending window events meanwhile
// through ProcessMessagesOnce.
// A wait that crosses midnight ends at midnight.
void WaitMilliseconds(std::int32_t ms);

// The waiting loop with its clock and its event pump given.
void WaitMilliseconds(std::int32_t ms, const std::function<std::int32_t()>& clock,
                      const std::function<void()>& processMessages);

struct TTimeStampUserComputer {
  std::string TimeStamp;  // "dd/mm/yyyy hh:mm:ss", local time
  std::string Computer;   // host name in upper case; empty when unknown
  std::string User;       // login name in upper case; empty when unknown
};

TTimeStampUserComputer GetTimeStampUserComputer();

}  // namespace zo
