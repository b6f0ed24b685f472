#pragma once
// Builders of intensity tables and curves from closed-form distributions.

#include <cmath>
#include <functional>
#include <memory>

#include "app/geometry/Angles.h"
#include "photometry/CurveHeader.h"
#include "photometry/IntensityTable.h"

namespace zo::test {

// Intensity at (C, gamma), both in degrees.
using TDistribution = std::function<double(double c, double gamma)>;

// A table of `planes` evenly spaced planes from C0 with 181 values each.
inline std::unique_ptr<TIntensityTable> MakeTable(int planes, const TDistribution& intensity) {
  auto table = std::make_unique<TIntensityTable>();
  table->PlaneCount = planes;
  const double spacing = 360.0 / planes;
  for (int p = 0; p < planes; ++p) {
    const auto pi = static_cast<std::size_t>(p);
    table->PlaneAngles[pi] = p * spacing;
    table->GammaSteps[pi] = 1;
    table->ValueCounts[pi] = 181;
    for (int g = 0; g <= 180; ++g)
      table->Intensities[pi][static_cast<std::size_t>(g)] = intensity(p * spacing, g);
  }
  return table;
}

// A regular curve: `sections` sections at `spacing` from `firstAngle`, each
// with `valueCount` values at gamma steps of `gammaStep`.
inline TCurveHeader MakeCurve(std::uint8_t kind, int planeCount, int sections, double spacing,
                              double gammaStep, int valueCount, const TDistribution& intensity,
                              double firstAngle = 0) {
  TCurveHeader curve = AllocCurve(sections).value();
  curve.SymmetryKind = kind;
  curve.PlaneCount = planeCount;
  curve.StoredPlaneCount = sections;
  curve.PlaneSpacing = spacing;
  curve.GammaStep = gammaStep;
  curve.MaxValueCount = valueCount;
  for (int i = 1; i <= sections; ++i) {
    TCurveSection& section = *curve.Section(i);
    section.PlaneAngle = NormalizeAngle360(firstAngle + (i - 1) * spacing);
    section.GammaStep = gammaStep;
    section.ValueCount = static_cast<std::uint8_t>(valueCount);
    for (int k = 0; k < valueCount; ++k) {
      section.Data.SetAngle(k, k * gammaStep);
      section.Data.SetValue(k, intensity(section.PlaneAngle, k * gammaStep));
    }
  }
  return curve;
}

inline double CosineDownlight(double /*c*/, double gamma) {
  return gamma <= 90 ? 1000 / kPi * std::cos(gamma * kDegToRad) : 0.0;
}

inline double Isotropic(double /*c*/, double /*gamma*/) { return 1000 / (4 * kPi); }

}  // namespace zo::test
