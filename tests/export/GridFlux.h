#pragma once
// The planes of a file as the test reader unfolds them, for the integrator
// of the stored data (AngleGridFlux) the export's property tests hold stored
// records and written files to.

#include <cmath>
#include <optional>
#include <vector>

#include "EulumdatReader.h"
#include "photometry/AngleGridFlux.h"

namespace zo::test {

inline constexpr double kRad = 3.14159265358979323846 / 180;

// The export's own integrator: what the tests hold stored records and written
// files to is what the writer holds its files to.
using TGrid = TAngleGrid;

// The file's planes unfolded over its C angles by the test reader.
inline TGrid FileGrid(const TLdtFile& file) {
  TGrid grid{file.CAngles, file.GammaAngles, {}};
  for (const double c : file.CAngles) {
    const std::optional<std::size_t> p = file.PlaneAt(c);
    grid.Values.push_back(p ? file.Planes[*p] : std::vector<double>(static_cast<std::size_t>(file.Ng), NAN));
  }
  return grid;
}

}  // namespace zo::test
