#pragma once
// Number conversion of DXF group codes and values. The decimal separator is
// always "."; the locale plays no part. A conversion reports the 1-based
// position of the first character that does not fit (0 when the whole text
// converts); callers decide whether that matters.

#include <cstdint>
#include <string_view>

namespace zo {

struct TDxfIntConversion {
  std::int32_t Value = 0;  // the digits read before the first fault
  int ErrorPosition = 0;
};

struct TDxfRealConversion {
  double Value = 0;  // the longest valid numeric prefix; 0 when there is none
  int ErrorPosition = 0;
};

// Leading blanks, an optional sign, decimal digits. A value beyond the 32-bit
// range stops at the digit that would overflow.
TDxfIntConversion DxfStrToInt(std::string_view text);

// Leading blanks, an optional sign, digits with an optional "." and fraction,
// an optional exponent ("E" or "e", optional sign, digits).
TDxfRealConversion DxfStrToFloat(std::string_view text);

// True when a conversion reported a fault.
inline bool DxfCheckNumber(int errorPosition) { return errorPosition != 0; }

// The values of groups whose conversion faults are ignored.
inline double DxfReal(std::string_view text) { return DxfStrToFloat(text).Value; }
inline std::int32_t DxfInteger(std::string_view text) { return DxfStrToInt(text).Value; }

}  // namespace zo
