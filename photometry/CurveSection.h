#pragma once
// One section (C-plane) of a loaded curve with its stored data block.

#include <cstdint>

#include "photometry/CurveData.h"

namespace zo {

struct TCurveSection {
  std::uint8_t ValueCount = 0;  // meaningful data entries, at most 181
  double GammaStep = 0;         // degrees between the section's values
  double MaxPosition = 0;       // 0-based entry of the largest value
  double MinPosition = 0;       // 0-based entry of the smallest value
  double PlaneAngle = 0;        // the section's C angle, degrees
  double MaxValue = 0;          // largest value times the load factor
  double MinValue = 0;          // smallest value times the load factor
  TCurveData Data;

  bool operator==(const TCurveSection&) const = default;
};

}  // namespace zo
