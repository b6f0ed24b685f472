/*
 * Builds an insert's placement in the luminaire from its own matrix, the centring move and the
 * view matrix, multiplied in this order so that the view acts about the descriptor's centre.
 */
#include "export/InsertPlacementTransform.h"

#include <algorithm>

#include "config/LdsInserts.h"

namespace zo {

namespace {

bool IsZeroMatrix(const TMatrix4& m) {
  return std::all_of(m.begin(), m.end(),
                     [](const auto& row) { return std::all_of(row.begin(), row.end(), [](double v) { return v == 0.0; }); });
}

}  // namespace

bool InsertPlacementTransform(const TLdsTables& tables, int insert, TMatrix4& transform) {
  transform = IdentityMatrix4;
  if (insert < 1 || insert >= tables.Counts.NextInsert || insert > kLdsMaxInserts) return false;
  TMatrix4 own, centre;
  BuildInsertMatrix(tables, insert, own);
  InverseTranslationMatrix(tables.Header.Center, centre);
  MatrixMultiply(own, centre, transform);
  // An all-zero view matrix stands for none; multiplying by it would wipe out the placement.
  if (!IsZeroMatrix(tables.Header.ViewMatrix)) MatrixMultiply(transform, tables.Header.ViewMatrix, transform);
  return true;
}

}  // namespace zo
