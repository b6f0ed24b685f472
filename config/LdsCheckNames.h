#pragma once
// The name cross-check after the section passes: every name a record refers
// to becomes the index of the record it names, every record gets its own
// number, the attribute groups their parents and the header its azimuth and
// elevation angles. Stops at the first name that does not resolve, with a
// description error in the compiler log.

#include <string_view>

#include "config/LdsCompileState.h"

namespace zo {

bool LdsCheckNames(TLdsCompileState& state);

// An insert colour written as a fixed code: three characters that read as
// one of the code numbers of the palette ("012" and "701" are codes, "12"
// and "018" are not).
bool IsColorCode(std::string_view text);

}  // namespace zo
