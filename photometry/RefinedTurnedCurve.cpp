#include "photometry/RefinedTurnedCurve.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <queue>
#include <utility>
#include <vector>

#include "photometry/CurveIntensity.h"
#include "photometry/CurvePeak.h"
#include "photometry/StoredCurveGrid.h"
#include "photometry/TiltedLuminaire.h"
#include "photometry/TurnedCurveGrid.h"

namespace zo {
namespace {

constexpr double kDegree = std::numbers::pi / 180;
// Angles start this far apart ...
constexpr double kStartStep = 2;
// ... are kept to a hundred-thousandth of a degree, so a file writes them
// exactly, and an interval narrower than this is not halved again.
constexpr double kAngleUnit = 1e5;
constexpr double kNarrowest = 2e-3;
constexpr int kMostPlanes = kMaxCurveSections;
constexpr int kMostGammaAngles = TCurveData::kEntryCount;

double Kept(double degrees) { return std::round(degrees * kAngleUnit) / kAngleUnit; }

// The light at one angle across the other dimension's angles.
using TSamples = std::vector<double>;
using TSampler = std::function<TSamples(double angle)>;
// How much light a straight line over [a, b] misses, from the samples at a,
// at the middle and at b.
using TMiss = std::function<double(double a, double b, const TSamples& low, const TSamples& middle,
                                   const TSamples& high)>;

struct TInterval {
  double Miss;
  double Low, Middle, High;  // High may pass 360 on the circle
  bool operator<(const TInterval& other) const { return Miss < other.Miss; }
};

// `angles` (rising, within one turn on the circle) halved where a straight
// line misses most, until `most` angles or nothing is missed.
std::vector<double> Refined(std::vector<double> angles, bool circle, int most, const TSampler& sample,
                            const TMiss& miss) {
  const auto onCircle = [circle](double a) { return circle && a >= 360 ? a - 360 : a; };
  std::map<double, TSamples> samples;
  for (const double a : angles) samples.emplace(a, sample(a));
  std::priority_queue<TInterval> intervals;
  const auto consider = [&](double low, double high) {
    const double middle = Kept((low + high) / 2);
    if (high - low < kNarrowest || !(middle > low && middle < high)) return;
    TSamples atMiddle = sample(onCircle(middle));
    const double missed = miss(low, high, samples.at(onCircle(low)), atMiddle, samples.at(onCircle(high)));
    samples.emplace(onCircle(middle), std::move(atMiddle));
    if (missed > 0) intervals.push({missed, low, middle, high});
  };
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) consider(angles[i], angles[i + 1]);
  if (circle) consider(angles.back(), angles.front() + 360);
  while (static_cast<int>(angles.size()) < most && !intervals.empty()) {
    const TInterval top = intervals.top();
    intervals.pop();
    angles.insert(std::ranges::upper_bound(angles, onCircle(top.Middle)), onCircle(top.Middle));
    consider(top.Low, top.Middle);
    consider(top.Middle, top.High);
  }
  return angles;
}

// Angles `kStartStep` apart over [0, end], with `through` among them.
std::vector<double> Start(int end, bool withEnd, std::optional<double> through) {
  std::vector<double> angles;
  for (double a = 0; a < end || (withEnd && a <= end); a += kStartStep) angles.push_back(a);
  if (through && *through > 0 && *through < end && !std::ranges::binary_search(angles, *through))
    angles.insert(std::ranges::upper_bound(angles, *through), *through);
  return angles;
}

// Each gamma angle's share of a plane's solid angle: half its two gaps
// times the sine.
std::vector<double> SphereWeights(const std::vector<double>& gamma) {
  std::vector<double> weight;
  for (std::size_t j = 0; j < gamma.size(); ++j) {
    const double before = j > 0 ? gamma[j - 1] : gamma[j];
    const double after = j + 1 < gamma.size() ? gamma[j + 1] : gamma[j];
    weight.push_back((after - before) / 2 * std::sin(gamma[j] * kDegree));
  }
  return weight;
}

// Each plane's share of the circle: half its two gaps.
std::vector<double> CircleWeights(const std::vector<double>& planes) {
  std::vector<double> weight;
  const std::size_t n = planes.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double next = i + 1 < n ? planes[i + 1] : planes[0] + 360;
    const double previous = i > 0 ? planes[i - 1] : planes[n - 1] - 360;
    weight.push_back((next - previous) / 2);
  }
  return weight;
}

double Gap(const TSamples& low, const TSamples& middle, const TSamples& high, std::size_t k) {
  return std::fabs(middle[k] - (low[k] + high[k]) / 2);
}

}  // namespace

std::optional<TCurveHeader> RefinedTurnedCurve(const TCurveHeader& curve, double azimuth, double inclination) {
  const std::optional<TAngleGrid> stored = StoredCurveGrid(curve);
  if (!stored || stored->Gamma.empty()) return std::nullopt;
  const double lastGamma = stored->Gamma.back();
  const std::optional<TTiltedLuminaire> luminaire =
      TTiltedLuminaire::Make(azimuth, inclination, [&](double c, double gamma, double& value) {
        if (gamma > lastGamma) {
          value = 0;
          return true;
        }
        const std::optional<double> read = TryCurveIntensity(curve, c, gamma, 0);
        value = read.value_or(0);
        return read.has_value();
      });
  if (!luminaire) return std::nullopt;
  bool readable = true;
  const auto at = [&](double c, double gamma) {
    double value = 0;
    readable = luminaire->Read(c, gamma, value) && readable;
    return value;
  };

  std::optional<double> peakC, peakGamma;
  if (const std::optional<TCurvePeak> peak = CurvePeak(curve)) {
    const TCGammaDegrees placed = luminaire->Placed(peak->Direction.C, peak->Direction.Gamma);
    peakC = Kept(placed.C);
    peakGamma = Kept(placed.Gamma);
  }

  // The planes first, read at gamma angles two degrees apart; then the gamma
  // angles, read across those planes; then the planes again, read at those
  // gamma angles: each pass sees the light where the one before put angles.
  const auto planesAt = [&](const std::vector<double>& gamma) {
    const std::vector<double> weight = SphereWeights(gamma);
    return Refined(
        Start(360, false, peakC), true, kMostPlanes,
        [&](double c) {
          TSamples s;
          for (const double g : gamma) s.push_back(at(c, g));
          return s;
        },
        [&](double a, double b, const TSamples& low, const TSamples& middle, const TSamples& high) {
          double missed = 0;
          for (std::size_t k = 0; k < middle.size(); ++k) missed += Gap(low, middle, high, k) * weight[k];
          return missed * (b - a);
        });
  };
  const std::vector<double> first = planesAt(Start(180, true, peakGamma));
  const std::vector<double> across = CircleWeights(first);
  const std::vector<double> gamma = Refined(
      Start(180, true, peakGamma), false, kMostGammaAngles,
      [&](double g) {
        TSamples s;
        for (const double c : first) s.push_back(at(c, g));
        return s;
      },
      [&](double a, double b, const TSamples& low, const TSamples& middle, const TSamples& high) {
        double missed = 0;
        for (std::size_t k = 0; k < middle.size(); ++k) missed += Gap(low, middle, high, k) * across[k];
        return missed * (b - a) * std::sin((a + b) / 2 * kDegree);
      });
  const std::vector<double> planes = planesAt(gamma);
  if (!readable) return std::nullopt;

  TCurveHeader turned = curve;
  if (!ReadTurnedCurve(*luminaire, TTurnedCurveGrid{planes, gamma}, turned)) return std::nullopt;
  return turned;
}

}  // namespace zo
