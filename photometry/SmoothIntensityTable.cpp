#include "photometry/SmoothIntensityTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace zo {
namespace {

constexpr int kMaxWidth = 361;
constexpr int kMaxHalfWidth = kMaxWidth / 2;
constexpr int kAutomaticWidest = 10;
constexpr int kAutomaticNarrowest = 2;

// A plane extended by the half-width on both sides: gamma g at element g + 180.
class TExtendedPlane {
 public:
  double& operator[](int gamma) { return values_[static_cast<std::size_t>(gamma + kMaxHalfWidth)]; }
  void Clear() { values_.fill(0); }

 private:
  std::array<double, kTableGammaCount + 2 * kMaxHalfWidth> values_{};
};

// One averaging pass of the given width; true when a strong value (above half
// the plane's largest) moved by a tenth of itself or more.
bool AveragePass(const TIntensityPlane& plane, const TIntensityPlane& opposite, int width, double largest,
                 TExtendedPlane& e) {
  const int half = width / 2;
  e.Clear();
  for (int g = 0; g < kTableGammaCount; ++g) e[g] = plane[static_cast<std::size_t>(g)];
  for (int k = 0; k <= half; ++k) {
    e[-k] = opposite[static_cast<std::size_t>(k)];
    e[180 + k] = opposite[static_cast<std::size_t>(180 - k)];
  }
  bool largeChange = false;
  // Each average replaces its point at once, so later windows see it.
  for (int k = 0; k < kTableGammaCount; ++k) {
    double sum = 0;
    if (width % 2 == 0) {
      for (int i = k - half + 1; i <= k + half - 1; ++i) sum += e[i];
      e[k] = (e[k - half] + e[k + half] + 2 * sum) / (2 * width);
    } else {
      for (int i = k - half; i <= k + half; ++i) sum += e[i];
      e[k] = sum / width;
    }
    const double original = plane[static_cast<std::size_t>(k)];
    if (original > largest / 2 && std::fabs(e[k] - original) >= 0.1 * std::fabs(original)) largeChange = true;
  }
  return largeChange;
}

TIntensityPlane SmoothPlane(const TIntensityPlane& plane, const TIntensityPlane& opposite, int width) {
  const double largest = std::max(-2147483647.0, *std::max_element(plane.begin(), plane.end()));
  width = std::abs(width);
  const int widest = width > 0 ? width : kAutomaticWidest;
  const int narrowest = width > 0 ? width : kAutomaticNarrowest;

  TExtendedPlane e;
  for (int w = widest; w >= narrowest; --w) {
    if (!AveragePass(plane, opposite, w, largest, e)) break;
  }
  TIntensityPlane smoothed;
  for (int g = 0; g < kTableGammaCount; ++g) smoothed[static_cast<std::size_t>(g)] = e[g];
  return smoothed;
}

}  // namespace

void SmoothIntensityTable(int width, TIntensityTable& table) {
  const int n = std::min(table.PlaneCount, kMaxTablePlanes);
  if (n <= 0) return;
  // Wider windows would read beyond the opposite plane's 181 values.
  const int clamped = std::clamp(width, -kMaxWidth, kMaxWidth);
  const int setting = clamped == kAutomaticWidest ? 0 : clamped;
  const int half = n / 2;
  for (int i = 1; i <= n; ++i) {
    const int opposite = std::clamp(i <= half ? i + half : i - half, 1, n);
    auto& plane = table.Intensities[static_cast<std::size_t>(i - 1)];
    plane = SmoothPlane(plane, table.Intensities[static_cast<std::size_t>(opposite - 1)], setting);
  }
}

}  // namespace zo
