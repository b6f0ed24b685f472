#pragma once
// The dense form of a luminaire's photometry: up to 360 C-planes of 181
// intensities (gamma 0..180 in 1° steps) with per-plane counts, steps, angles
// and extremes. One flat value: copy and clear it as a whole. It is about half
// a megabyte, so hold it on the heap (std::make_unique zeroes it).
// Symmetry codes of a table: 0 none, 1 about C0-C180, 2 about C90-C270,
// 3 about both planes, 4 rotational.

#include <array>
#include <cstdint>
#include <string>

namespace zo {

inline constexpr int kMaxTablePlanes = 360;
inline constexpr int kTableGammaCount = 181;

using TIntensityPlane = std::array<double, kTableGammaCount>;
// Plane p (1-based) is element p - 1; the planes follow each other without gaps.
using TIntensityGrid = std::array<TIntensityPlane, kMaxTablePlanes>;
template <typename T>
using TPlaneArray = std::array<T, kMaxTablePlanes>;

struct TIntensityTable {
  std::int32_t PhotometryType = 0;
  std::uint8_t GridFlags = 0;  // as the curve's; 0 after regularisation
  std::uint8_t SymmetryCode = 0;
  std::string SymmetryLetter;   // the curve's trimmed "Ribaltamento" letter
  std::int32_t PlaneCount = 0;  // planes held, 0..360
  // Per plane, plane p at element p - 1:
  TPlaneArray<std::uint8_t> ValueCounts{};
  TPlaneArray<double> GammaSteps{};
  TPlaneArray<double> MaxPositions{};  // gamma index of the largest value
  TPlaneArray<double> MinPositions{};  // gamma index of the smallest value
  TPlaneArray<double> PlaneAngles{};   // degrees
  TPlaneArray<double> MaxValues{};
  TPlaneArray<double> MinValues{};
  double CatalogueFlux = 0;
  TIntensityGrid Intensities{};
};

// Curve symmetry kind to table code: 1 -> 4, 2 -> 1, 3 -> 2, 4 -> 3, else 0.
std::uint8_t SymmetryCodeFromKind(std::uint8_t kind);
// The inverse: 1 -> 2, 2 -> 3, 3 -> 4, 4 -> 1, else 0.
std::uint8_t SymmetryKindFromCode(std::uint8_t code);

}  // namespace zo
