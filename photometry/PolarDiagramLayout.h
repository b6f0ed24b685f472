#pragma once
// What the polar intensity diagram shows of an intensity table, decided
// before anything is drawn: the grid maximum, the circle spacing, the C
// angles of the curves and the legend records.

#include <array>
#include <string>
#include <vector>

#include "photometry/IntensityTable.h"

namespace zo {

struct TGridMaximum {
  double Value = -2147483647;
  int Plane = 0;  // 1-based; 0 for a table without planes
};

// The largest value of planes 1..PlaneCount; the first plane and gamma win ties.
TGridMaximum FindGridMaximum(const TIntensityTable& table);

// The spacing of the intensity circles for a grid maximum.
double GridStep(double maximum);

struct TLegendRecord {
  double AnchorX = -1, AnchorY = -1;  // world point of the curve at the anchor
  int AnchorC = 0, AnchorGamma = 0;
  int ColorIndex = 0;
  std::string Label;
  bool HasAnchor() const { return AnchorX != -1 && AnchorY != -1; }
};

struct TPolarLayout {
  std::vector<int> Slots;              // C angles of the curves, in drawing order
  std::vector<TLegendRecord> Legend;  // 1 to 3 records
};

// Slots and legend for a table of planeCount planes whose maximum lies in
// plane maximumPlane.
TPolarLayout PolarLayout(int planeCount, int maximumPlane);

}  // namespace zo
