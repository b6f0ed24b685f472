#include "photometry/PhotometricClasses.h"

#include <algorithm>
#include <cmath>

#include "app/geometry/Angles.h"
#include "photometry/IntensityAt.h"
#include "photometry/LeastSquaresCubicFit.h"
#include "platform/NumberFormat.h"

namespace zo {
namespace {

using TRoomRow = std::array<double, kRoomIndexCount>;

// Direct-ratio coefficients in thousandths, applied to N1, N2, N3 and as a
// constant.
constexpr std::array<TRoomRow, 4> kDirectRatioCoefficients = {{
    {943, 752, 636, 510, 429, 338, 301, 282, 256, 245, 222, 186},
    {-318, -33, 120, 238, 274, 263, 190, 118, -5, -95, -279, -311},
    {145, 82, 89, 131, 202, 343, 469, 562, 682, 745, 780, 651},
    {-27, -16, -15, -16, -18, -14, -2, 16, 61, 108, 297, 499},
}};

// Per room index the upper limits of bands 1..10 and the lower limit of
// band 10.
constexpr std::array<std::array<double, 11>, kRoomIndexCount> kBandLimits = {{
    {0.562, 0.507, 0.45, 0.395, 0.339, 0.284, 0.247, 0.212, 0.177, 0.134, 0.084},
    {0.634, 0.581, 0.526, 0.473, 0.419, 0.365, 0.325, 0.281, 0.237, 0.19, 0.136},
    {0.699, 0.647, 0.594, 0.542, 0.489, 0.437, 0.394, 0.343, 0.293, 0.242, 0.185},
    {0.753, 0.704, 0.655, 0.607, 0.558, 0.509, 0.465, 0.408, 0.353, 0.3, 0.241},
    {0.792, 0.747, 0.701, 0.656, 0.611, 0.566, 0.521, 0.461, 0.402, 0.349, 0.29},
    {0.85, 0.81, 0.771, 0.732, 0.692, 0.653, 0.609, 0.545, 0.483, 0.43, 0.373},
    {0.885, 0.851, 0.816, 0.781, 0.746, 0.712, 0.669, 0.606, 0.543, 0.492, 0.437},
    {0.91, 0.88, 0.848, 0.818, 0.786, 0.756, 0.715, 0.652, 0.59, 0.541, 0.488},
    {0.933, 0.909, 0.883, 0.859, 0.834, 0.809, 0.773, 0.714, 0.655, 0.61, 0.563},
    {0.946, 0.926, 0.905, 0.885, 0.864, 0.844, 0.811, 0.755, 0.7, 0.66, 0.617},
    {0.972, 0.961, 0.949, 0.939, 0.927, 0.917, 0.894, 0.853, 0.812, 0.783, 0.755},
    {0.986, 0.98, 0.974, 0.969, 0.962, 0.957, 0.942, 0.914, 0.887, 0.868, 0.85},
}};

// The reference room: the lower direct ratio is taken at this figure over
// (1 - 1/3), the upper one at this figure over (1 - 2/3).
constexpr double kReferenceRoomIndex = 0.82051282051282051287;

constexpr int kDefaultPlaneCount = 24;
// A two-plane table blends its C0 and C90 curves elliptically over the circle.
constexpr int kEllipticSamples = 72;

// Planes read by the classification: the table's own, evenly spaced over the
// full circle as every reader of the table takes them (24 for none).
struct TSampledPlanes {
  int Count = kDefaultPlaneCount;
  double Spacing = 15;
};

TSampledPlanes SampledPlanes(const TIntensityTable& table) {
  TSampledPlanes planes;
  if (table.PlaneCount >= 1) planes.Count = std::min(table.PlaneCount, kMaxTablePlanes);
  if (planes.Count == 2) planes.Count = kEllipticSamples;
  planes.Spacing = 360.0 / planes.Count;
  return planes;
}

// A value that is not a number is no measurement; a negative one reads as no
// light, as every reader takes it.
bool IsClassifiable(const TIntensityTable& table) {
  if (table.PlaneCount < 1 || table.PlaneCount > kMaxTablePlanes) return false;
  for (int p = 0; p < table.PlaneCount; ++p) {
    for (const double value : table.Intensities[static_cast<std::size_t>(p)]) {
      if (!std::isfinite(value)) return false;
    }
  }
  return true;
}

// The cumulative flux at a cone half-angle: read directly on a whole degree,
// else from a cubic through the four whole degrees around it.
double FluxInsideCone(const TGammaCurve& cumulative, double angle) {
  int f = static_cast<int>(angle);
  if (std::fabs(f - angle) < 1e-8) return cumulative[static_cast<std::size_t>(f)];
  if (f == 0) f = 1;
  if (f >= 179) f = 178;
  std::array<double, 4> x{};
  std::array<double, 4> y{};
  for (int i = 0; i < 4; ++i) {
    x[static_cast<std::size_t>(i)] = f - 1 + i;
    y[static_cast<std::size_t>(i)] = cumulative[static_cast<std::size_t>(f - 1 + i)];
  }
  TCubicCoefficients fit{};
  LeastSquaresCubicFit(x, y, fit);
  return EvaluateCubic(fit, angle);
}

// A row of the direct-ratio coefficients at a room index between the grid's,
// from a cubic through the four grid points around it.
double CoefficientAt(const TRoomRow& row, double roomIndex) {
  const auto above = std::upper_bound(kRoomIndexes.begin(), kRoomIndexes.end(), roomIndex);
  const auto first = std::clamp<std::ptrdiff_t>((above - kRoomIndexes.begin()) - 2, 0, kRoomIndexCount - 4);
  std::array<double, 4> x{};
  std::array<double, 4> y{};
  for (std::size_t i = 0; i < 4; ++i) {
    x[i] = kRoomIndexes[static_cast<std::size_t>(first) + i];
    y[i] = row[static_cast<std::size_t>(first) + i] / 1000;
  }
  TCubicCoefficients fit{};
  LeastSquaresCubicFit(x, y, fit);
  return EvaluateCubic(fit, roomIndex);
}

double DirectRatio(const TGammaCurve& curve, double roomIndex) {
  const TFiveFigures n = ConeFluxes(curve).Ratios;
  const double ratio = CoefficientAt(kDirectRatioCoefficients[0], roomIndex) * n[0] +
                       CoefficientAt(kDirectRatioCoefficients[1], roomIndex) * n[1] +
                       CoefficientAt(kDirectRatioCoefficients[2], roomIndex) * n[2] +
                       CoefficientAt(kDirectRatioCoefficients[3], roomIndex);
  return std::max(ratio, 0.0);
}

}  // namespace

TGammaCurve MeanIntensityCurve(const TIntensityTable& table, double lampFlux) {
  const double perKilolumen = lampFlux / 1000;
  const TSampledPlanes planes = SampledPlanes(table);
  TGammaCurve mean{};
  for (int p = 1; p <= planes.Count; ++p) {
    for (int g = 0; g < kTableGammaCount; ++g)
      mean[static_cast<std::size_t>(g)] +=
          TableIntensityAt(table, (p - 1) * planes.Spacing, g) / perKilolumen;
  }
  for (double& value : mean) value /= planes.Count;
  return mean;
}

TConeFluxes ConeFluxes(const TGammaCurve& curve) {
  TConeFluxes result;
  // Each degree band integrates I·sin gamma exactly for I running straight
  // between the band's ends: the reading every path gives the stored values,
  // so a curve keeps its flux when the tilt carries a beam off the nadir.
  const double h = kDegToRad;
  for (std::size_t g = 1; g < kTableGammaCount; ++g) {
    const double a = static_cast<double>(g - 1) * h;
    const double b = static_cast<double>(g) * h;
    const double rise = std::sin(b) - std::sin(a);
    const double fromLow = (h * std::cos(a) - rise) / h;
    const double fromHigh = (rise - h * std::cos(b)) / h;
    result.Cumulative[g] = result.Cumulative[g - 1] + kTwoPi * (curve[g - 1] * fromLow + curve[g] * fromHigh);
  }
  // Cones of solid angle π/2, π, 3π/2, 2π and 4π.
  const double solidAngles[5] = {kPi / 2, kPi, 3 * kPi / 2, kTwoPi, 2 * kTwoPi};
  for (std::size_t i = 0; i < 5; ++i) {
    const double halfAngle = std::acos(1 - solidAngles[i] / kTwoPi) * kRadToDeg;
    result.Fluxes[i] = FluxInsideCone(result.Cumulative, halfAngle);
  }
  const TFiveFigures& f = result.Fluxes;
  if (f[3] != 0) {
    for (std::size_t i = 0; i < 3; ++i) result.Ratios[i] = f[i] / f[3];
  }
  if (std::fabs(f[4]) > 1e-8) result.Ratios[3] = f[3] / f[4];
  result.Ratios[4] = f[4] / 1000;
  return result;
}

TClassificationRatios ClassificationRatios(const TGammaCurve& mean) {
  TGammaCurve upper{};
  for (std::size_t g = 0; g < kTableGammaCount; ++g) upper[g] = mean[kTableGammaCount - 1 - g];

  TClassificationRatios result;
  result.Lower = DirectRatio(mean, kReferenceRoomIndex / (1 - 1.0 / 3));
  result.Upper = DirectRatio(upper, kReferenceRoomIndex / (1 - 2.0 / 3));
  const TGammaCurve cumulative = ConeFluxes(mean).Cumulative;
  if (std::fabs(cumulative[180]) >= 1e-8)
    result.DownwardShare = std::max(cumulative[90] / cumulative[180], 0.0);
  return result;
}

std::string ClassCode(double x, double y, double z) {
  std::string code;
  if (x > 0.9 && x <= 1) {
    code = "A";
  } else if (x > 0.6 && x <= 0.9) {
    code = "B";
  } else if (x > 0.4 && x <= 0.6) {
    code = "C";
  } else if (x > 0.1 && x <= 0.4) {
    code = "D";
  } else if (x > 0 && x <= 0.1) {
    code = "E";
  } else {
    return code;
  }
  code += '.';
  if (y < 0) {
    code += '0';
  } else if (y <= 0.3) {
    code += '1';
  } else if (y <= 0.4) {
    code += '2';
  } else if (y <= 0.5) {
    code += '3';
  } else if (y <= 0.6) {
    code += '4';
  } else if (y <= 0.7) {
    code += '5';
  } else if (y <= 1) {
    code += '6';
  }
  if (z < 0) {
    code += '0';
  } else if (z <= 0.5) {
    code += '1';
  } else if (z <= 0.7) {
    code += '2';
  } else if (z <= 0.9) {
    code += '3';
  } else if (z <= 1) {
    code += '4';
  }
  return code;
}

std::array<double, kRoomIndexCount> DirectRatiosByRoomIndex(const TFiveFigures& n) {
  std::array<double, kRoomIndexCount> ratios{};
  for (std::size_t j = 0; j < kRoomIndexCount; ++j) {
    const auto& k = kDirectRatioCoefficients;
    ratios[j] = (k[0][j] * n[0] + k[1][j] * n[1] + k[2][j] * n[2] + k[3][j]) / 1000;
  }
  return ratios;
}

std::array<int, kRoomIndexCount> BandClasses(const std::array<double, kRoomIndexCount>& directRatios) {
  std::array<int, kRoomIndexCount> bands{};
  for (std::size_t j = 0; j < kRoomIndexCount; ++j) {
    const auto& limits = kBandLimits[j];
    for (std::size_t band = 1; band <= 10; ++band) {
      if (limits[band] < directRatios[j] && directRatios[j] <= limits[band - 1]) {
        bands[j] = static_cast<int>(band);
        break;
      }
    }
  }
  return bands;
}

std::string GlareClass(const TIntensityTable& table, double lampFlux, double lightOutput) {
  const double perKilolumen = lampFlux / 1000;
  const double output = lightOutput == 0 ? 1 : lightOutput;
  const TSampledPlanes planes = SampledPlanes(table);
  // Largest intensities at gamma 70-79, 80-89, 90-94 and 95-180.
  std::array<double, 4> largest{};
  for (int p = 1; p <= planes.Count; ++p) {
    for (int g = 70; g <= 180; ++g) {
      const double value = TableIntensityAt(table, (p - 1) * planes.Spacing, g) / perKilolumen / output;
      const std::size_t range = g < 80 ? 0 : g < 90 ? 1 : g < 95 ? 2 : 3;
      largest[range] = std::max(largest[range], value);
    }
  }
  struct TGlareLimits {
    int Class;
    double Below80, Below90, Below95, Above95;
  };
  constexpr double kAny = HUGE_VAL;
  constexpr TGlareLimits kLimits[] = {
      {6, 350, 100, 1, 1},      {5, 350, 100, 10, 1},     {4, 500, 100, 10, 1},
      {3, kAny, 100, 20, kAny}, {2, kAny, 150, 30, kAny}, {1, kAny, 200, 50, kAny},
  };
  for (const TGlareLimits& limit : kLimits) {
    if (largest[0] <= limit.Below80 && largest[1] <= limit.Below90 && largest[2] <= limit.Below95 &&
        largest[3] <= limit.Above95)
      return "G*" + std::to_string(limit.Class);
  }
  return "G*0";
}

bool ComputePhotometricClasses(const TIntensityTable& table, double lampFlux, TPhotometricClasses& classes) {
  if (!(lampFlux > 0) || !std::isfinite(lampFlux) || !IsClassifiable(table)) return false;
  const TGammaCurve mean = MeanIntensityCurve(table, lampFlux);
  const TConeFluxes cones = ConeFluxes(mean);
  // A table without light has no figures; the caller keeps the stored ones.
  if (!(cones.Fluxes[4] > 1e-8)) return false;
  classes.ConeFluxes = cones.Fluxes;
  classes.Ratios = cones.Ratios;
  for (std::size_t i = 0; i < 5; ++i)
    classes.FluxCode[i] =
        static_cast<double>(std::clamp<std::int64_t>(RoundHalfEven(cones.Ratios[i] * 100), 0, 100));

  const TClassificationRatios ratios = ClassificationRatios(mean);
  classes.LowerDirectRatio = ratios.Lower;
  classes.UpperDirectRatio = ratios.Upper;
  classes.DownwardShare = ratios.DownwardShare;
  classes.ClassCode = ClassCode(ratios.DownwardShare, ratios.Lower, ratios.Upper);

  classes.DirectRatios = DirectRatiosByRoomIndex(cones.Ratios);
  classes.BandClasses = BandClasses(classes.DirectRatios);
  // A direct ratio is a share of the flux: the fitted coefficients can carry
  // it a little past 1 for a beam that sends everything straight down.
  for (double& ratio : classes.DirectRatios) {
    if (ratio < 1e-8) ratio = 0;
    ratio = std::min(ratio, 1.0);
  }
  classes.GlareClass = GlareClass(table, lampFlux, cones.Ratios[4]);
  classes.LightOutputRatio = cones.Ratios[4] * 100;
  return true;
}

}  // namespace zo
