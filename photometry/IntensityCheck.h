#pragma once
// What stored intensities must be to be taken as light: finite, within what a
// luminaire gives, some of them positive, and negative ones no deeper than the
// noise of a dark direction. Every reader takes a negative value as no light.

#include <cmath>

namespace zo {

// cd/klm. A beam of a third of a degree stays below it; a value above it is a
// garbled block, not a measurement.
inline constexpr double kLargestIntensity = 1e7;

// cd/klm. A peak below it carries about a ten-thousandth of the lamps' flux
// or less, and a file writes it as zeros: such a curve holds no light.
inline constexpr double kSmallestPeak = 0.01;

// Negative readings down to this share of the peak are measurement noise.
inline constexpr double kNegativeNoiseShare = 0.01;

enum class TIntensityFault {
  None,
  OutOfRange,     // a non-finite value, or one beyond kLargestIntensity either way
  NoLight,        // no value reaches kSmallestPeak
  NegativeLight,  // a negative value deeper than the noise
};

// Gathers the values of one distribution, in cd/klm, and tells what is wrong
// with them as a whole.
class TIntensityCheck {
 public:
  void Add(double value) {
    if (!std::isfinite(value) || std::fabs(value) > kLargestIntensity) outOfRange_ = true;
    if (value > peak_) peak_ = value;
    if (value < trough_) trough_ = value;
  }
  TIntensityFault Fault() const {
    if (outOfRange_) return TIntensityFault::OutOfRange;
    if (!(peak_ >= kSmallestPeak)) return TIntensityFault::NoLight;
    if (trough_ < -kNegativeNoiseShare * peak_) return TIntensityFault::NegativeLight;
    return TIntensityFault::None;
  }

 private:
  bool outOfRange_ = false;
  double peak_ = 0;
  double trough_ = 0;
};

// A stored intensity as light: a negative or non-finite value is none.
inline double LitIntensity(double value) { return value > 0 && std::isfinite(value) ? value : 0.0; }

}  // namespace zo
