/*
 * Fits a cubic through the origin to four points. The fit sums a 3 by 3 normal matrix and its
 * right-hand side, inverts the matrix and multiplies the two; EvaluateCubic takes the resulting
 * coefficients in the same order, highest power first.
 */
#include "photometry/LeastSquaresCubicFit.h"

#include <cmath>
#include <utility>

namespace zo {
namespace {

using TMatrix3 = std::array<std::array<double, 3>, 3>;

// Inverts in place; false when the matrix is singular to 1e-13.
bool InvertMatrix3(TMatrix3& m) {
  TMatrix3 inverse{};
  for (int i = 0; i < 3; ++i) inverse[static_cast<std::size_t>(i)][static_cast<std::size_t>(i)] = 1;
  for (std::size_t column = 0; column < 3; ++column) {
    // Dividing by the largest entry left in the column limits rounding error and copes with a zero
    // on the diagonal.
    std::size_t pivot = column;
    for (std::size_t row = column + 1; row < 3; ++row) {
      if (std::fabs(m[row][column]) > std::fabs(m[pivot][column])) pivot = row;
    }
    if (std::fabs(m[pivot][column]) < 1e-13) return false;
    std::swap(m[pivot], m[column]);
    std::swap(inverse[pivot], inverse[column]);
    const double scale = 1 / m[column][column];
    for (std::size_t j = 0; j < 3; ++j) {
      m[column][j] *= scale;
      inverse[column][j] *= scale;
    }
    for (std::size_t row = 0; row < 3; ++row) {
      if (row == column) continue;
      // The factor is copied first because the loop below clears m[row][column] itself, and the
      // remaining columns still need it.
      const double factor = m[row][column];
      for (std::size_t j = 0; j < 3; ++j) {
        m[row][j] -= factor * m[column][j];
        inverse[row][j] -= factor * inverse[column][j];
      }
    }
  }
  m = inverse;
  return true;
}

}  // namespace

bool LeastSquaresCubicFit(const std::array<double, 4>& x, const std::array<double, 4>& y,
                          TCubicCoefficients& coefficients) {
  coefficients = {};
  TMatrix3 normal{};
  std::array<double, 3> right{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::array<double, 3> row = {x[i] * x[i] * x[i], x[i] * x[i], x[i]};
    for (std::size_t a = 0; a < 3; ++a) {
      right[a] += row[a] * y[i];
      for (std::size_t b = 0; b < 3; ++b) normal[a][b] += row[a] * row[b];
    }
  }
  // The coefficients are still all 0 here. Fewer than three distinct non-zero x values, as in 0,
  // 1, 1, 2, make the matrix singular.
  if (!InvertMatrix3(normal)) return false;
  for (std::size_t a = 0; a < 3; ++a) {
    for (std::size_t b = 0; b < 3; ++b) coefficients[a] += normal[a][b] * right[b];
  }
  return true;
}

double EvaluateCubic(const TCubicCoefficients& c, double x) {
  return c[0] * x * x * x + c[1] * x * x + c[2] * x;
}

}  // namespace zo
