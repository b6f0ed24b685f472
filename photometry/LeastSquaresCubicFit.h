#pragma once

#include <array>

namespace zo {

// Coefficients (c1, c2, c3) of y ≈ c1·x³ + c2·x² + c3·x (no constant term).
using TCubicCoefficients = std::array<double, 3>;

// Least-squares fit through four points by the normal equations, inverted by
// Gauss–Jordan elimination with partial pivoting. False when a pivot falls
// below 1e-13 in magnitude; the coefficients are then all 0.
bool LeastSquaresCubicFit(const std::array<double, 4>& x, const std::array<double, 4>& y,
                          TCubicCoefficients& coefficients);

double EvaluateCubic(const TCubicCoefficients& coefficients, double x);

}  // namespace zo
