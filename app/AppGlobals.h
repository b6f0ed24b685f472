#pragma once
// Program-wide values that many subsystems read: the user logged in at
// start-up, and a few small shared routines. The workstation folders are in
// the settings record (AppSettings().Workstation).

#include <cstdint>
#include <string>
#include <string_view>

namespace zo {

struct TCurrentUser {
  std::string Login;     // read by the photometric data and the exports
  std::string Password;
  std::int32_t Rights = 0;  // read by the main form when it is first shown
};

// The user of the run.
TCurrentUser& CurrentUser();
void SetCurrentUser(std::string_view login, std::string_view password, std::int32_t rights);

// Writes the text into the main form's status bar; false without one.
bool SetMainStatusText(std::string_view text);

// Posts the main form's notification carrying `code`; the scene posts it,
// the main form does not act on it. Nothing happens before the main form
// exists.
void PostMainFormMessage(std::int32_t code);

// The 1-based position of the first occurrence of `part` in `text`, 0 when
// it does not occur or is empty (case-sensitive).
int TextPos(std::string_view part, std::string_view text);

double MmToFeet(double value);
// Rounded to the nearest integer, halves to even; 0 when the product does
// not fit a 32-bit integer.
std::int32_t FeetToMm(double value);

}  // namespace zo
