#pragma once

namespace zo {

// Interpolates at (x, y) between Q11 at (x1, y1), Q21 at (x2, y1), Q12 at
// (x1, y2) and Q22 at (x2, y2). An axis whose two ends lie within 1e-5 of each
// other is not interpolated along. Points outside the cell extrapolate; a
// non-finite result gives 0.
double BilinearInterpolate(double x, double y, double x1, double x2, double y1, double y2, double q11,
                           double q21, double q12, double q22);

}  // namespace zo
