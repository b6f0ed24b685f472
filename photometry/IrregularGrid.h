#pragma once
// Interpolation in a grid whose planes and gamma values stand at stored
// angles rather than on even steps; shared by the curve lookup and the
// re-sampling of irregular curves onto the regular grid.

#include "photometry/BilinearInterpolate.h"
#include "photometry/IntensityCheck.h"

namespace zo {

// planeAngle(i) for i = 1..planeCount and gammaAngle(j) for j = 1..gammaCount
// give the ascending grid angles in degrees, value(i, j) the value there;
// the plane angles lie within one turn.
// Gamma beyond the last gamma angle by more than half a degree reads 0; a
// negative stored value reads as 0 before the blend. The counts must be at
// least 1.
template <typename PlaneAngle, typename GammaAngle, typename Value>
double InterpolateIrregularGrid(int planeCount, int gammaCount, double gamma, double c, PlaneAngle planeAngle,
                                GammaAngle gammaAngle, Value value) {
  if (gammaAngle(gammaCount) + 0.5 < gamma) return 0;

  // The planes close the circle: past the last one, and before the first,
  // the reading runs between the last plane and the first at +360°.
  int i = 1;
  while (i <= planeCount && !(planeAngle(i) > c)) ++i;
  const bool wraps = planeCount > 1 && (i == 1 || i > planeCount);
  int iLow = 1, iHigh = 1;
  if (wraps) {
    iLow = planeCount;
  } else if (planeCount > 1) {
    iLow = i - 1;
    iHigh = i;
  }
  double cLow = planeAngle(iLow), cHigh = planeAngle(iHigh);
  if (wraps && i == 1) cLow -= 360;
  if (wraps && i > planeCount) cHigh += 360;

  int j = 1;
  while (j <= gammaCount && !(gammaAngle(j) > gamma)) ++j;
  if (j > gammaCount) j = gammaCount;
  const int jLow = j != 1 ? j - 1 : 1;
  const int jHigh = j != 1 ? j : (gammaCount < 2 ? 1 : 2);

  const auto lit = [&](int i, int j) { return LitIntensity(value(i, j)); };
  const double result =
      BilinearInterpolate(c, gamma, cLow, cHigh, gammaAngle(jLow), gammaAngle(jHigh),
                          lit(iLow, jLow), lit(iHigh, jLow), lit(iLow, jHigh), lit(iHigh, jHigh));
  return result < 0 ? 0.0 : result;
}

}  // namespace zo
