/*
 * Turns a world interval and a length in pixels into the ticks of a ruler. RulerTicks drives the
 * rest: it picks a label step for the interval, derives the decimals from that step, then walks
 * the multiples of a tenth of it and formats a label at each long mark. RulerTickTargets stands
 * apart and yields a count that suits the `wanted` argument. No state is kept between calls.
 */
#include "scene/gui/RulerScale.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "app/geometry/WorldWindow.h"

namespace zo {
namespace {

constexpr std::array<double, 16> kSteps{1000, 100, 50, 20, 15, 10, 5, 2, 1, 0.5, 0.2, 0.1, 0.05, 0.01, 0.001, 0.0001};

double Frac(double value) { return value - std::trunc(value); }

}  // namespace

std::int32_t RulerTickTargets(double pixels, double millimetresPerPixel) {
  // Written as a negated test so that a NaN length also gives 5.
  if (!(pixels <= kDeviceLimit)) return 5;
  // 400 pixels of 0.25 mm are 100 mm, so 10 intervals; 100 such pixels give 2, raised to 3.
  const double centimetres = std::trunc(pixels * millimetresPerPixel * 0.1);
  return centimetres < 3 ? 3 : static_cast<std::int32_t>(centimetres);
}

double ChooseRulerStep(double extent, std::int32_t wanted) {
  double best = 0;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const double step : kSteps) {
    // For an extent of 37 and 5 wanted, step 10 gives 3 intervals and step 5 gives 7; both miss by
    // 2, and 10 stays because only a smaller distance replaces it.
    const double count = std::trunc(std::fabs(extent / step));
    if (count <= 0 || count >= kDeviceLimit) continue;
    const double distance = std::fabs(count - wanted);
    if (distance < bestDistance) best = step, bestDistance = distance;
  }
  return best > 0 ? best : std::trunc(extent / (wanted > 0 ? wanted : 1));
}

std::int32_t RulerDecimals(double step) {
  // Steps of thousandths and below need their own digits, or every label
  // would read "0".
  if (std::fabs(step) < 0.01 - 1e-12) {
    // 0.001 is whole after three shifts and keeps 3; 0.0001 becomes 0.1 there and needs 4.
    std::int32_t decimals = 3;
    while (decimals < 6 && std::fabs(step * std::pow(10.0, decimals) - std::nearbyint(step * std::pow(10.0, decimals))) > 1e-6) ++decimals;
    return decimals;
  }
  if (std::fabs(Frac(step * 10)) <= 0.05) return std::fabs(Frac(step)) <= 0.09 ? 0 : 1;
  return 2;
}

std::string FormatRulerLabel(double value, std::int32_t decimals) {
  if (std::fabs(value) < 1e-6) return "0";
  // Rounding may leave a negative zero, which prints as "-0" and is caught at the end.
  if (decimals == 0 && std::fabs(value) < 1) value = std::nearbyint(value);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", static_cast<int>(decimals), value);
  std::string label = text;
  if (label.rfind("0.", 0) == 0) label.erase(0, 1);
  if (label.rfind("-0.", 0) == 0) label.erase(1, 1);
  return label == "-0" ? "0" : label;
}

std::vector<TRulerTick> RulerTicks(double from, double to, std::int32_t pixels, std::int32_t wanted) {
  std::vector<TRulerTick> ticks;
  const double extent = std::fabs(to - from);
  if (!(extent >= 1e-6 && extent <= 2147483647.0) || pixels <= 0) return ticks;
  const double step = ChooseRulerStep(extent, wanted);
  if (!(step > 0)) return ticks;
  const std::int32_t decimals = RulerDecimals(step);
  const double tick = step / 10;
  const double low = std::min(from, to), high = std::max(from, to);
  // The tolerance keeps a tick at the very end of the ruler: a quotient of 2.9999999996 still
  // counts as 3.
  const double first = std::ceil(low / tick - 1e-9), last = std::floor(high / tick + 1e-9);
  // Ticks closer than a pixel apart would only blacken the ruler.
  if (last - first > 10.0 * pixels) return ticks;
  // Each value is computed from the whole number k, so rounding errors do not add up along the
  // ruler.
  for (double k = first; k <= last; ++k) {
    const double value = k * tick;
    // The signed difference lets a ruler run backwards: from 10 to 0, value 10 lands on pixel 0.
    const double pixel = (value - from) / (to - from) * pixels;
    std::int32_t at = 0;
    if (!RoundToInt32(pixel, at) || at > kDeviceLimit) continue;
    const auto counter = static_cast<std::int64_t>(k);
    TRulerTick mark{at, TRulerMark::Short, {}};
    if (counter % 10 == 0) {
      mark.Mark = TRulerMark::Long;
      mark.Label = FormatRulerLabel(value, decimals);
    } else if (counter % 5 == 0) {
      mark.Mark = TRulerMark::Medium;
    }
    ticks.push_back(std::move(mark));
  }
  return ticks;
}

}  // namespace zo
