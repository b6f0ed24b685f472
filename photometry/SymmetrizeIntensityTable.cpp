#include "photometry/SymmetrizeIntensityTable.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/geometry/Angles.h"
#include "photometry/IntensityAt.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

constexpr int kResampledPlanes = 72;
constexpr double kResampledSpacing = 5;
// Plane angles are multiples of 360/N and miss 90 or 180 by a rounding error
// for some N: comparisons against those angles allow for it.
constexpr double kAngleTolerance = 1e-8;

struct TPlaneLayout {
  int Count = 0;
  double Spacing = 0;
};

TPlaneLayout LayoutFor(const TIntensityTable& table, int planeCount) {
  if (table.GridFlags != 0) return {kResampledPlanes, kResampledSpacing};
  return {planeCount, 360.0 / planeCount};
}

// The table's layout with all intensities cleared.
std::unique_ptr<TIntensityTable> EmptyCopy(const TIntensityTable& table) {
  auto copy = std::make_unique<TIntensityTable>(table);
  copy->Intensities = {};
  return copy;
}

// The plane standing at a mirror angle (degrees); planes wrap around the circle.
int MirrorPlane(double angle, const TPlaneLayout& layout) {
  WrapAngleIntoRange(angle, 0, 360);
  const auto k = static_cast<int>(RoundHalfEven((angle + layout.Spacing) / layout.Spacing));
  return (k - 1) % layout.Count + 1;
}

void Write(TIntensityTable& table, int plane, int gamma, double value) {
  table.Intensities[static_cast<std::size_t>(plane - 1)][static_cast<std::size_t>(gamma)] = value;
}

// "H": every plane takes the mean over all planes at its gamma.
void RotationalMeanTable(TIntensityTable& table) {
  const TPlaneLayout layout = LayoutFor(table, table.PlaneCount);
  auto mean = EmptyCopy(table);
  for (int g = 0; g < kTableGammaCount; ++g) {
    double sum = 0;
    for (int p = 1; p <= layout.Count; ++p) sum += TableIntensityAt(table, (p - 1) * layout.Spacing, g);
    for (int p = 1; p <= layout.Count; ++p) Write(*mean, p, g, sum / layout.Count);
  }
  mean->PlaneCount = layout.Count;
  table = *mean;
}

// "I" mirrors about C0-C180, "L" about C90-C270: a plane and its mirror both
// take their mean.
void MirrorMeanTable(char letter, TIntensityTable& table) {
  const TPlaneLayout layout = LayoutFor(table, table.PlaneCount);
  auto mean = EmptyCopy(table);
  for (int g = 0; g < kTableGammaCount; ++g) {
    for (int p = 1; p <= layout.Count; ++p) {
      const double c = (p - 1) * layout.Spacing;
      const bool mirroredHalf =
          letter == 'I' ? c > 180 + kAngleTolerance : c < 90 - kAngleTolerance || c > 270 + kAngleTolerance;
      if (mirroredHalf) continue;
      const double mirror = letter == 'I' ? -c : 180 - c;
      const double value = (TableIntensityAt(table, c, g) + TableIntensityAt(table, mirror, g)) / 2;
      Write(*mean, p, g, value);
      Write(*mean, MirrorPlane(mirror, layout), g, value);
    }
  }
  mean->PlaneCount = layout.Count;
  table = *mean;
}

// "M": the four planes mirrored about both planes take their mean.
void QuadrantMeanTable(TIntensityTable& table) {
  const int planes = table.PlaneCount == 2 ? 4 : table.PlaneCount;
  const TPlaneLayout layout = LayoutFor(table, planes);
  auto mean = EmptyCopy(table);
  for (int g = 0; g < kTableGammaCount; ++g) {
    for (int p = 1; p <= layout.Count; ++p) {
      const double e = (p - 1) * layout.Spacing;
      if (e > 90 + kAngleTolerance) continue;
      const double mirrors[3] = {-e, 180 - e, e - 180};
      double sum = TableIntensityAt(table, e, g);
      for (const double m : mirrors) sum += TableIntensityAt(table, m, g);
      const double value = sum / 4;
      Write(*mean, p, g, value);
      for (const double m : mirrors) Write(*mean, MirrorPlane(m, layout), g, value);
    }
  }
  mean->PlaneCount = layout.Count;
  table = *mean;
}

// The angle whose values the plane at c takes under a copying letter.
double SourceAngle(char letter, double c) {
  const double t = std::trunc(c);
  double source = c;
  switch (letter) {
    case 'A':
      if (t >= 90 && t <= 270) source = 180 - c;
      NormalizeAngleVar(source);
      if (std::trunc(source) >= 180) source = 360 - source;
      break;
    case 'C':
      if (t >= 180) source = 360 - c;
      break;
    case 'D':
      if (t >= 90 && t <= 270) source = 180 - c;
      break;
    case 'E':
      if (t > 0) source = 0;
      break;
    case 'F':
      if (t <= 180) source = 360 - c;
      break;
    case 'G':
      if (t <= 90 || t >= 270) source = 180 - c;
      break;
    default:
      break;
  }
  NormalizeAngleVar(source);
  return source;
}

}  // namespace

bool IsSymmetryLetter(std::string_view letter) {
  return letter.size() == 1 && std::string_view("ACDEFGHILM").find(letter[0]) != std::string_view::npos;
}

bool SymmetrizeIntensityTable(std::string_view letter, TIntensityTable& table) {
  if (!IsSymmetryLetter(letter)) return false;
  if (table.PlaneCount < 1 || table.PlaneCount > kMaxTablePlanes) return false;

  const char symmetry = letter[0];
  if (symmetry == 'H') RotationalMeanTable(table);
  if (symmetry == 'I' || symmetry == 'L') MirrorMeanTable(symmetry, table);
  if (symmetry == 'M') QuadrantMeanTable(table);

  const int sourcePlanes = table.PlaneCount;
  const TPlaneLayout layout = LayoutFor(table, sourcePlanes);
  auto rebuilt = EmptyCopy(table);
  for (int p = 1; p <= layout.Count; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    const double c = (p - 1) * layout.Spacing;
    const double source = SourceAngle(symmetry, c);
    double smallest = 2147483647;
    double largest = -2147483647;
    for (int g = 0; g < kTableGammaCount; ++g) {
      const double value = TableIntensityAt(table, source, g);
      Write(*rebuilt, p, g, value);
      if (value < smallest) {
        smallest = value;
        rebuilt->MinPositions[pi] = g;
      }
      if (value > largest) {
        largest = value;
        rebuilt->MaxPositions[pi] = g;
      }
    }
    rebuilt->GammaSteps[pi] = 1.0;
    rebuilt->PlaneAngles[pi] = c;
    rebuilt->MinValues[pi] = smallest;
    rebuilt->MaxValues[pi] = largest;
  }
  rebuilt->PlaneCount = sourcePlanes == 1 ? 1 : layout.Count;
  table = *rebuilt;
  return true;
}

}  // namespace zo
