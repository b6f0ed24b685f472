/*
 * Keeps the logged-in user in a single object created on first use, passes status text and
 * notifications on to the user interface, and offers a 1-based text search and length conversions.
 */
#include "app/AppGlobals.h"

#include <cmath>
#include <limits>

#include "app/UserInterface.h"
#include "platform/NumberFormat.h"

namespace zo {

TCurrentUser& CurrentUser() {
  static TCurrentUser user;
  return user;
}

void SetCurrentUser(std::string_view login, std::string_view password, std::int32_t rights) {
  CurrentUser() = {std::string(login), std::string(password), rights};
}

bool SetMainStatusText(std::string_view text) { return UserInterface().SetMainStatusText(text); }

void PostMainFormMessage(std::int32_t code) { UserInterface().PostMainFormMessage(code); }

int TextPos(std::string_view part, std::string_view text) {
  // find would report an empty part at 0, which would become position 1.
  if (part.empty()) return 0;
  const std::size_t at = text.find(part);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

double MmToFeet(double value) { return value * 0.0032808398950131; }

std::int32_t FeetToMm(double value) {
  const double millimetres = value * 304.8;
  // 2147483647.5 would round to the even 2147483648, one too many, so the upper bound is excluded;
  // -2147483648.5 rounds to the even minimum and is let through.
  if (!std::isfinite(millimetres) || millimetres < std::numeric_limits<std::int32_t>::min() - 0.5 ||
      millimetres >= std::numeric_limits<std::int32_t>::max() + 0.5)
    return 0;
  return static_cast<std::int32_t>(RoundHalfEven(millimetres));
}

}  // namespace zo
