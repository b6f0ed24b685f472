#pragma once
// The extremes a section row stores beside its block: "Minimo", "Massimo",
// "Posminimo" and "Posmassimo" (a null reads as -1), compared with the ones
// computed from the block, for the loaders' write-back.

#include <string>
#include <utility>
#include <vector>

#include "photometry/CurveRows.h"

namespace zo {

struct TSectionExtremes {
  double Smallest = 0, Largest = 0;
  int SmallestAt = 0, LargestAt = 0;
};

struct TExtremeChanges {
  std::vector<std::pair<std::string, TVariant>> Changes;  // the fields to write back
  bool Complete = true;  // false when the row lacks one of the four: reading stopped there
};

// The stored values that differ from the computed ones by more than the tolerance.
TExtremeChanges CompareStoredExtremes(const TCurveRow& row, const TSectionExtremes& computed, double tolerance);

}  // namespace zo
