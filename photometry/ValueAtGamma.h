#pragma once
// Values stored every `step` degrees of gamma from 0, read at any gamma; the
// curve lookup and the table loaded section by section share it.

#include <algorithm>

namespace zo {

// Linear between the stored values; past the last of `count` values nothing
// was measured and the value is 0. value(k) gives stored value k.
template <typename Value>
double ValueAtGamma(int count, double step, double gamma, Value value) {
  const double index = std::clamp(gamma, 0.0, 180.0) / step;
  if (count < 1 || !(index <= count - 1 + 1e-9)) return 0;
  const int k1 = std::min(static_cast<int>(index), count - 1);
  const int k2 = std::min(k1 + 1, count - 1);
  const double v1 = value(k1);
  return v1 + (value(k2) - v1) * (index - k1);
}

}  // namespace zo
