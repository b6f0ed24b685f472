#include "photometry/SampleTiltedTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

#include "app/geometry/Angles.h"
#include "photometry/PhotometricPlanes.h"

namespace zo {
namespace {

constexpr TPoint3D kCentre{0, 0, 10};
constexpr double kRadius = 10;
constexpr int kTiltedPlanes = 144;

// A node past a pole lies on the opposite half-plane: gamma −x at C is
// gamma x at C + 180, and gamma 180 + x is 180 − x there.
bool ReadNode(const TGammaNodeReader& atNode, double c, double gamma, double& value) {
  if (gamma < 0) return atNode(NormalizeAngle360(c + 180), -gamma, value);
  if (gamma > 180) return atNode(NormalizeAngle360(c + 180), 360 - gamma, value);
  return atNode(c, gamma, value);
}

// Between the stored gamma nodes the value follows the cubic through the four
// nodes around it. Straight lines between the nodes overstate a narrow beam
// turned off the axis (a cos^1000 beam by 2.5 %); the cubic keeps its flux.
// The cubic may dip below zero beside a cut-off: no light, not negative light.
bool ReadBetweenNodes(const TGammaNodeReader& atNode, double step, double c, double gamma, double& value) {
  const double index = gamma / step;
  const double first = std::floor(index);
  const double t = index - first;
  if (t < 1e-9) return ReadNode(atNode, c, first * step, value);
  std::array<double, 4> node{};
  for (std::size_t i = 0; i < 4; ++i) {
    if (!ReadNode(atNode, c, (first - 1 + static_cast<double>(i)) * step, node[i])) return false;
  }
  // Lagrange weights of the nodes at −1, 0, 1 and 2 for the point t.
  const double cubic = -t * (t - 1) * (t - 2) / 6 * node[0] + (t + 1) * (t - 1) * (t - 2) / 2 * node[1] -
                       (t + 1) * t * (t - 2) / 2 * node[2] + (t + 1) * t * (t - 1) / 6 * node[3];
  value = std::max(cubic, 0.0);
  return true;
}

}  // namespace

int TiltedPlaneCount(int planeCount) { return std::clamp(planeCount, kTiltedPlanes, kMaxTablePlanes); }

bool SampleTiltedTable(double azimuth, double inclination, int planeCount, double gammaStep,
                       const TGammaNodeReader& atNode, TIntensityTable& table) {
  if (planeCount < 1 || planeCount > kMaxTablePlanes || !(gammaStep > 0)) return false;
  TPhotometricFrame frame;
  if (!InitPhotometricPlanes(kCentre, inclination, azimuth, frame)) return false;

  auto tilted = std::make_unique<TIntensityTable>(table);
  tilted->Intensities = {};
  const double spacing = 360.0 / planeCount;
  for (int p = 1; p <= planeCount; ++p) {
    const auto pi = static_cast<std::size_t>(p - 1);
    const double c = (p - 1) * spacing;
    double smallest = std::numeric_limits<double>::max();
    double largest = std::numeric_limits<double>::lowest();
    int lastLit = -1;
    for (int g = 0; g < kTableGammaCount; ++g) {
      const TPoint3D point = PointFromAngles(kCentre, kRadius, c, g);
      const TCGamma direction = DirectionToCGamma(point, kCentre, inclination, azimuth, frame);
      const double ownGamma = std::clamp(direction.Gamma * kRadToDeg, 0.0, 180.0);
      double value = 0;
      if (!ReadBetweenNodes(atNode, gammaStep, direction.C * kRadToDeg, ownGamma, value)) return false;
      tilted->Intensities[pi][static_cast<std::size_t>(g)] = value;
      if (value < smallest) {
        smallest = value;
        tilted->MinPositions[pi] = g;
      }
      if (value > largest) {
        largest = value;
        tilted->MaxPositions[pi] = g;
      }
      if (value > 0) lastLit = g;
    }
    tilted->GammaSteps[pi] = 1;
    tilted->PlaneAngles[pi] = c;
    tilted->ValueCounts[pi] = static_cast<std::uint8_t>(lastLit + 1);
    tilted->MinValues[pi] = smallest;
    tilted->MaxValues[pi] = largest;
  }
  tilted->PlaneCount = planeCount;
  tilted->GridFlags = 0;
  tilted->SymmetryCode = 0;
  table = *tilted;
  return true;
}

}  // namespace zo
