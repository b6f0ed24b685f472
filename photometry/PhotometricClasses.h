#pragma once
// Classification figures of a luminaire from its intensity table, in candela
// per 1,000 lumen of lamp flux: the mean intensity curve, zonal and cone
// fluxes, light output ratio, downward share, flux code, direct ratios for
// twelve room indices with their band classes, a class code and a glare class.

#include <array>
#include <string>

#include "photometry/IntensityTable.h"

namespace zo {

inline constexpr int kRoomIndexCount = 12;
inline constexpr std::array<double, kRoomIndexCount> kRoomIndexes = {0.6, 0.8, 1.0, 1.25, 1.5,  2.0,
                                                                     2.5, 3.0, 4.0, 5.0,  10.0, 20.0};

// A curve over gamma 0..180 in 1° steps, gamma 0 at the nadir.
using TGammaCurve = std::array<double, kTableGammaCount>;
using TFiveFigures = std::array<double, 5>;

struct TPhotometricClasses {
  double LightOutputRatio = 0;  // percent
  double DownwardShare = 0;     // flux below the horizontal over the total
  double LowerDirectRatio = 0;
  double UpperDirectRatio = 0;
  TFiveFigures ConeFluxes{};  // F1..F5: cones of 41.4°, 60°, 75.5°, 90° and 180°
  TFiveFigures Ratios{};      // N1..N5
  TFiveFigures FluxCode{};    // the ratios in whole percent, 0..100
  std::string ClassCode;      // a letter, "." and up to two digits, or empty
  std::array<double, kRoomIndexCount> DirectRatios{};
  std::array<int, kRoomIndexCount> BandClasses{};  // 1..10, 0 where no band matches
  std::string GlareClass;                          // "G*0" .. "G*6"
};

// False, figures untouched, when the lamp flux (lumens) is not positive, or
// the table cannot be classified: no planes or more than 360, an intensity
// that is not a number, or no light at all (a negative intensity reads as
// none). The direct ratios lie within 0..1.
bool ComputePhotometricClasses(const TIntensityTable& table, double lampFlux, TPhotometricClasses& classes);

// The steps of the classification.

// Mean over the planes (24 when the table has none, 72 samples of the
// elliptic blend of a two-plane table) of the table read at each plane, in cd
// per 1,000 lm of lamp flux.
TGammaCurve MeanIntensityCurve(const TIntensityTable& table, double lampFlux);

struct TConeFluxes {
  TGammaCurve Cumulative{};  // flux inside the cone of half-angle g about the nadir
  TFiveFigures Fluxes{};     // F1..F5
  TFiveFigures Ratios{};     // N1..N5
};
TConeFluxes ConeFluxes(const TGammaCurve& curve);

struct TClassificationRatios {
  double Lower = 0;
  double Upper = 0;
  double DownwardShare = 0;
};
TClassificationRatios ClassificationRatios(const TGammaCurve& mean);

std::string ClassCode(double downwardShare, double lowerDirectRatio, double upperDirectRatio);

// Direct ratios before the small ones are set to 0.
std::array<double, kRoomIndexCount> DirectRatiosByRoomIndex(const TFiveFigures& ratios);
std::array<int, kRoomIndexCount> BandClasses(const std::array<double, kRoomIndexCount>& directRatios);

// "G*" and the class 0..6 from the largest intensities above gamma 70, in cd
// per 1,000 lm of luminaire flux (`lightOutput` = N5).
std::string GlareClass(const TIntensityTable& table, double lampFlux, double lightOutput);

}  // namespace zo
