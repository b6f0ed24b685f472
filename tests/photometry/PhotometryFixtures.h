#pragma once
// Builders of intensity tables and curves from closed-form distributions.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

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

// A cos^n beam of 1000 lm: (n + 1)·1000/2π · cos^n gamma below the horizon.
inline TDistribution CosinePowerBeam(double n) {
  return [n](double /*c*/, double gamma) {
    return gamma <= 90 ? (n + 1) * 1000 / kTwoPi * std::pow(std::cos(gamma * kDegToRad), n) : 0.0;
  };
}

// 1000 lm, its peak near gamma 48 and strongest in the C0-C180 plane:
// K·cos gamma·(1 + 3·sin² gamma·cos² C) below the horizon, K = 4000/7π.
inline double Batwing(double c, double gamma) {
  if (gamma > 90) return 0;
  const double s = std::sin(gamma * kDegToRad);
  const double k = std::cos(c * kDegToRad);
  return 4000 / (7 * kPi) * std::cos(gamma * kDegToRad) * (1 + 3 * s * s * k * k);
}

// 700 lm down and 300 lm up, each half Lambertian.
inline double SplitSeventyThirty(double /*c*/, double gamma) {
  return (gamma <= 90 ? 700 : 300) / kPi * std::fabs(std::cos(gamma * kDegToRad));
}

// The flux inside the cone of half-angle alpha (degrees) about the nadir of
// each distribution above, by integrating it in closed form.
inline double IsotropicConeFlux(double alpha) { return 500 * (1 - std::cos(alpha * kDegToRad)); }
inline double CosineDownlightConeFlux(double alpha) {
  const double s = std::sin(std::min(alpha, 90.0) * kDegToRad);
  return 1000 * s * s;
}
inline std::function<double(double)> CosinePowerBeamConeFlux(double n) {
  return
      [n](double alpha) { return 1000 * (1 - std::pow(std::cos(std::min(alpha, 90.0) * kDegToRad), n + 1)); };
}
inline double BatwingConeFlux(double alpha) {
  const double s = std::sin(std::min(alpha, 90.0) * kDegToRad);
  return 4000 / 7.0 * (s * s + 0.75 * s * s * s * s);
}
inline double SplitSeventyThirtyConeFlux(double alpha) {
  const double c = std::cos(alpha * kDegToRad);
  return alpha <= 90 ? 700 * (1 - c * c) : 700 + 300 * c * c;
}

// The luminaire's own C and gamma (degrees) of the direction at azimuth c
// and gamma from straight down, for a luminaire whose axis is inclined by
// `inclination` towards `azimuth` with its C0 half-plane turned there: axis
// a, C0 direction e0 and C90 direction e90 = e0 × a written out.
struct TLuminaireDirection {
  double C = 0;
  double Gamma = 0;
};
inline TLuminaireDirection LuminaireDirection(double azimuth, double inclination, double c, double gamma) {
  const double t = inclination * kDegToRad;
  const double f = azimuth * kDegToRad;
  const double a[3] = {std::sin(t) * std::cos(f), std::sin(t) * std::sin(f), -std::cos(t)};
  const double e0[3] = {std::cos(t) * std::cos(f), std::cos(t) * std::sin(f), std::sin(t)};
  const double e90[3] = {-std::sin(f), std::cos(f), 0};
  const double g = gamma * kDegToRad;
  const double h = c * kDegToRad;
  const double d[3] = {std::sin(g) * std::cos(h), std::sin(g) * std::sin(h), -std::cos(g)};
  const auto dot = [&](const double* u) { return u[0] * d[0] + u[1] * d[1] + u[2] * d[2]; };
  TLuminaireDirection result;
  result.Gamma = std::acos(std::clamp(dot(a), -1.0, 1.0)) * kRadToDeg;
  result.C = NormalizeAngle360(std::atan2(dot(e90), dot(e0)) * kRadToDeg);
  return result;
}

// The half-angles (degrees) of the cones the classification reports, of
// solid angle π/2, π, 3π/2, 2π and 4π.
inline std::array<double, 5> ClassificationCones() {
  return {std::acos(0.75) * kRadToDeg, 60, std::acos(0.25) * kRadToDeg, 90, 180};
}

// The fluxes inside those cones about the nadir once the luminaire is
// inclined by `inclination`, by integrating the distribution over its own
// sphere. A direction (C, gamma) of the luminaire points down by
// cos gamma·cos t − sin gamma·cos C·sin t = R·cos(gamma + δ); for each C a
// cone is one or two intervals of gamma, and its flux the integral of
// I·sin gamma over them (trapezoids of 0.1° in gamma, 4° in C).
inline std::array<double, 5> TiltedConeFluxes(const TDistribution& intensity, double inclination) {
  constexpr int kGammaSteps = 1800;
  constexpr int kPlanes = 90;
  const double t = inclination * kDegToRad;
  const double h = kPi / kGammaSteps;
  std::vector<double> cumulative(kGammaSteps + 1);
  std::array<double, 5> fluxes{};
  for (int p = 0; p < kPlanes; ++p) {
    const double c = p * 360.0 / kPlanes;
    double previous = 0;
    for (int i = 1; i <= kGammaSteps; ++i) {
      const double value = intensity(c, i * h * kRadToDeg) * std::sin(i * h);
      const auto at = static_cast<std::size_t>(i);
      cumulative[at] = cumulative[at - 1] + (previous + value) / 2 * h;
      previous = value;
    }
    const auto integralTo = [&](double gamma) {
      const double x = std::clamp(gamma, 0.0, kPi) / h;
      const auto i = std::min(static_cast<std::size_t>(x), static_cast<std::size_t>(kGammaSteps - 1));
      return cumulative[i] + (cumulative[i + 1] - cumulative[i]) * (x - static_cast<double>(i));
    };
    const double a = std::cos(t);
    const double b = std::sin(t) * std::cos(c * kDegToRad);
    const double delta = std::atan2(b, a);
    const std::array<double, 5> cones = ClassificationCones();
    for (std::size_t j = 0; j < 5; ++j) {
      const double k = std::cos(cones[j] * kDegToRad) / std::hypot(a, b);
      double inside = 0;
      if (k <= -1) {
        inside = integralTo(kPi);
      } else if (k < 1) {
        // cos(gamma + δ) > k for gamma + δ in (−β, β) and in (2π − β, 2π + β).
        const double beta = std::acos(k);
        for (const double centre : {0.0, kTwoPi}) {
          const double from = std::clamp(centre - beta - delta, 0.0, kPi);
          const double to = std::clamp(centre + beta - delta, 0.0, kPi);
          if (to > from) inside += integralTo(to) - integralTo(from);
        }
      }
      fluxes[j] += inside * kTwoPi / kPlanes;
    }
  }
  return fluxes;
}

// The distribution as a curve stores it, every `step` degrees of gamma from
// 0, and reads it: along straight lines between the stored values.
inline TDistribution StraightLineReading(const TDistribution& intensity, double step) {
  return [intensity, step](double c, double gamma) {
    const double first = std::floor(gamma / step) * step;
    const double t = (gamma - first) / step;
    const double from = intensity(c, first);
    return t < 1e-12 ? from : from + (intensity(c, std::min(first + step, 180.0)) - from) * t;
  };
}

// ∫ L(γ)·sin γ dγ over [a, b] (radians) for L running straight from la at a
// to lb at b, in closed form.
inline double StraightSegmentIntegral(double a, double b, double la, double lb) {
  const double h = b - a;
  const double fromA = (h * std::cos(a) - (std::sin(b) - std::sin(a))) / h;  // weight of la
  const double fromB = ((std::sin(b) - std::sin(a)) - h * std::cos(b)) / h;  // weight of lb
  return la * fromA + lb * fromB;
}

// The flux of values stored every `step` degrees from gamma 0 (the same in
// every C-plane), read along straight lines between them.
inline double StraightLineFlux(const std::vector<double>& values, double step) {
  double sum = 0;
  for (std::size_t k = 1; k < values.size(); ++k) {
    const double a = static_cast<double>(k - 1) * step * kDegToRad;
    const double b = std::min(static_cast<double>(k) * step, 180.0) * kDegToRad;
    sum += StraightSegmentIntegral(a, b, values[k - 1], values[k]);
  }
  return kTwoPi * sum;
}

// A distribution of 1000 lm with its untilted cone fluxes in closed form.
struct TReferenceDistribution {
  const char* Name;
  TDistribution Intensity;
  std::function<double(double alpha)> ConeFlux;
};

inline std::vector<TReferenceDistribution> ReferenceDistributions() {
  return {
      {"isotropic", Isotropic, IsotropicConeFlux},
      {"Lambertian", CosineDownlight, CosineDownlightConeFlux},
      // Straight lines between samples 5° apart carry a cos^n beam within
      // 0.5 % of its flux only up to n of about 6.
      {"cos^5 beam", CosinePowerBeam(5), CosinePowerBeamConeFlux(5)},
      {"batwing", Batwing, BatwingConeFlux},
      {"70/30 split", SplitSeventyThirty, SplitSeventyThirtyConeFlux},
  };
}

}  // namespace zo::test
