#pragma once
// The grid a turned curve is read onto. Whole degrees from C0 and gamma 0
// miss a beam narrower than a degree by up to half a degree either way, and
// its peak with it: the turned curve's planes and gamma angles run a degree
// apart through the direction where the luminaire shows its stored peak.

#include <optional>
#include <vector>

#include "photometry/CurveHeader.h"
#include "photometry/CurvePeak.h"
#include "photometry/TiltedLuminaire.h"

namespace zo {

struct TTurnedCurveGrid {
  std::vector<double> Planes;  // 360 rising C angles from C0, below 360
  std::vector<double> Gamma;   // 181 rising gamma angles from 0 to 180
};

// The planes run a degree apart through the peak's placed C, the gamma
// angles through its placed gamma, both to a hundred-thousandth of a degree.
// C0 and both ends of gamma stay; to make room, the angle beside them on the
// side away from the peak gives way. A peak on the luminaire's own axis whose planes differ there is
// looked for just off the axis in its own plane. nullopt when whole degrees
// from C0 and gamma 0 hold the peak already, for a peak where every plane
// meets, and without a peak.
std::optional<TTurnedCurveGrid> TurnedCurveGrid(const TTiltedLuminaire& luminaire,
                                                const std::optional<TCurvePeak>& peak);

// Rewrites `curve` as one without symmetry over the grid, every value read
// from the luminaire; irregular where the grid is not whole degrees. False
// when the luminaire cannot be read; the curve may then be part rewritten.
[[nodiscard]] bool ReadTurnedCurve(const TTiltedLuminaire& luminaire, const TTurnedCurveGrid& grid,
                                   TCurveHeader& curve);

}  // namespace zo
