#include "photometry/SymmetrizeIntensityTable.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/geometry/Angles.h"
#include "photometry/IntensityAt.h"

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

// The angle of c's mirror class that the averaging letters start from: "I"
// folds onto C0..C180, "L" onto C90..C270, "M" onto C0..C90.
double FoldedAngle(char letter, double c) {
  if (letter == 'L') {
    if (c < 90 - kAngleTolerance || c > 270 + kAngleTolerance) c = 180 - c;
    WrapAngleIntoRange(c, 0, 360);
    return c;
  }
  if (c > 180 + kAngleTolerance) c = 360 - c;
  if (letter == 'M' && c > 90 + kAngleTolerance) c = 180 - c;
  return std::max(c, 0.0);
}

// The mean of the table at the angles that a mirror letter makes equal to
// the folded angle f.
double MirrorMean(char letter, const TIntensityTable& table, double f, int g) {
  const auto at = [&](double angle) {
    WrapAngleIntoRange(angle, 0, 360);
    return TableIntensityAt(table, angle, g);
  };
  if (letter == 'I') return (at(f) + at(-f)) / 2;
  if (letter == 'L') return (at(f) + at(180 - f)) / 2;
  return (at(f) + at(-f) + at(180 - f) + at(f - 180)) / 4;
}

// Every plane takes the mean over the angles its mirrors reach. Each plane is
// computed from its own angle, so an odd plane count, whose mirrors fall
// between the planes, leaves no plane dark; mirrored planes share one folded
// angle and so hold the same values.
void AverageOverMirrors(char letter, int planes, TIntensityTable& table) {
  const TPlaneLayout layout = LayoutFor(table, planes);
  auto mean = EmptyCopy(table);
  for (int p = 1; p <= layout.Count; ++p) {
    const double folded = FoldedAngle(letter, (p - 1) * layout.Spacing);
    for (int g = 0; g < kTableGammaCount; ++g) Write(*mean, p, g, MirrorMean(letter, table, folded, g));
  }
  mean->PlaneCount = layout.Count;
  table = *mean;
}

// "I" mirrors about C0-C180, "L" about C90-C270.
void MirrorMeanTable(char letter, TIntensityTable& table) { AverageOverMirrors(letter, table.PlaneCount, table); }

// "M" mirrors about both planes; two planes (the C0 and C90 curves) become four.
void QuadrantMeanTable(TIntensityTable& table) {
  AverageOverMirrors('M', table.PlaneCount == 2 ? 4 : table.PlaneCount, table);
}

}  // namespace

double CopiedPlaneAngle(char letter, double c) {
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
    const double source = CopiedPlaneAngle(symmetry, c);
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
