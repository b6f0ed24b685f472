#pragma once
// Values a driver is given on its command line (ATTRIBUTE=VALUE), set as a
// user sets them in the panel: each one in turn, the configuration
// re-evaluated after each.

#include <string>
#include <utility>
#include <vector>

#include "config/ConfigEngine.h"

namespace zo {

using TGivenValues = std::vector<std::pair<std::string, std::string>>;

// Sets the values in turn; empty when every one was taken and the rules
// left every value given in place after each. Otherwise the first failure,
// naming attribute, value and reason: "LUNGHEZZA 99999: is above the
// maximum 4480", "FOO 1: names no attribute", or a value given before or
// just now that the re-evaluation replaced, "OTTICA WW: replaced by the
// rules with OPAL" (TUserChoices). Values after a failure are not set.
[[nodiscard]] std::string ApplyGivenValues(TConfigEngine& engine, const TGivenValues& values);

}  // namespace zo
