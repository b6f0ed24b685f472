#pragma once
// The flux of intensities given on a grid of C and gamma angles, integrated
// exactly for values read along straight lines between the angles: the one
// yardstick that holds a written light file to the curve it was written from.

#include <vector>

namespace zo {

// Planes over the full circle in rising C order, each with a value at every
// gamma angle (rising too).
struct TAngleGrid {
  std::vector<double> C;
  std::vector<double> Gamma;
  std::vector<std::vector<double>> Values;  // [plane][gamma]
};

// The flux of the grid read linearly between planes (the last back to the
// first at +360°) and between gamma angles, nothing outside the gamma range;
// one plane stands for the whole circle. Lumens for values in candela.
double AngleGridFlux(const TAngleGrid& grid);

// The largest value of the grid, 0 for none above it.
double AngleGridPeak(const TAngleGrid& grid);

}  // namespace zo
