#pragma once
// Curves, lamps and products for the EULUMDAT writer tests.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "export/WriteEulumdatFile.h"
#include "photometry/PhotometryFixtures.h"

namespace zo::test {

// Decays from about 3000 cd at the nadir to about 2 cd at gamma 180, so the
// values cross every printed precision.
inline double Falloff(double gamma) { return 3000 * std::exp(-gamma / 30) + 2; }

// A loader that knows one curve under `code` and answers -3 for any other.
inline TEulumdatCurveLoader LoaderOf(TCurveHeader header, TDistribution tableDistribution,
                                     std::string code = "CURVE") {
  return [=](const std::string& asked, double, double, double, TLoadedCurve& curve) {
    if (asked != code) return -3;
    curve.Header = header;
    if (tableDistribution) curve.Table = MakeTable(24, tableDistribution);
    return 1;
  };
}

inline TCurveHeader RegularCurve(std::uint8_t kind, int planeCount, int sections, double firstAngle,
                                 double gammaStep, int valueCount, const TDistribution& distribution) {
  TCurveHeader curve = MakeCurve(kind, planeCount, sections, planeCount > 1 ? 360.0 / planeCount : 0.0,
                                 gammaStep, valueCount, distribution, firstAngle);
  curve.PhotometryType = 1;
  curve.LuminaireType = 1;
  return curve;
}

inline TEulumdatLamp Lamp() {
  TEulumdatLamp lamp;
  lamp.Id = 7;
  lamp.Type = "LED";
  lamp.Power = 28;
  lamp.Flux = 1000;
  lamp.ColourTemperature = 3000;
  lamp.ColourRendering = 85;
  return lamp;
}

// Sources with a rotationally symmetric curve, the lamp above and no product.
inline TEulumdatSources PlainSources() {
  TEulumdatSources s;
  s.LoadCurve = LoaderOf(RegularCurve(1, 1, 1, 0, 10, 19, [](double, double g) { return Falloff(g); }),
                         SplitSeventyThirty);
  s.Lamp = Lamp();
  return s;
}

}  // namespace zo::test
