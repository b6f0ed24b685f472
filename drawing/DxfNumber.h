#pragma once
// Number conversion of DXF group codes and values. The decimal separator is
// always "."; the locale plays no part. A conversion reports the 1-based
// position of the first character that does not fit (0 when the whole text
// converts); callers decide whether that matters.

#include <cstddef>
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

// Powers of ten exact as doubles: a value of at most 15 digits scaled by one
// of them rounds once, so it is converted correctly.
inline constexpr double kDxfPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::size_t kDxfExactDigits = 15;

// True when a conversion reported a fault.
inline bool DxfCheckNumber(int errorPosition) { return errorPosition != 0; }

// The values of groups whose conversion faults are ignored.
inline double DxfReal(std::string_view text) { return DxfStrToFloat(text).Value; }
inline std::int32_t DxfInteger(std::string_view text) { return DxfStrToInt(text).Value; }

// A group value viewed where it was read. The reader converts a plain real
// while it looks for the end of its line; DxfReal then takes that result,
// which is the very double DxfStrToFloat gives for the text.
class TDxfValue : public std::string_view {
 public:
  TDxfValue() = default;
  explicit TDxfValue(std::string_view text) : std::string_view(text) {}
  TDxfValue(std::string_view text, double real) : std::string_view(text), real_(real), converted_(true) {}

  double Real() const { return converted_ ? real_ : DxfStrToFloat(*this).Value; }

 private:
  double real_ = 0;
  bool converted_ = false;
};

inline double DxfReal(const TDxfValue& value) { return value.Real(); }

}  // namespace zo
