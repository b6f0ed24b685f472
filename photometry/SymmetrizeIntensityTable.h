#pragma once

#include <string_view>

#include "photometry/IntensityTable.h"

namespace zo {

// Imposes the symmetry named by a letter of the curve row ("Ribaltamento"):
//   "A" both planes, from the quadrant C0..C90
//   "C" about C0-C180, from C0..C180     "F" the same, from C180..C360
//   "D" about C90-C270, from C270..C90   "G" the same, from C90..C270
//   "E" rotational, from plane C0
//   "H" rotational, "I" about C0-C180, "L" about C90-C270, "M" both planes,
//       each by averaging the mirrored planes.
// The rebuilt table has evenly spaced planes from C0 with gamma step 1 and
// fresh extremes; a table with GridFlags set is re-sampled to 72 planes of 5°
// (a single-plane table stays single after the copying letters).
// Any other letter, or a table without planes, changes nothing: false.
bool SymmetrizeIntensityTable(std::string_view letter, TIntensityTable& table);

// The C angle whose values the plane at c takes under a copying letter ("A",
// "C", "D", "E", "F", "G"), within [0, 360); c itself for the other letters.
double CopiedPlaneAngle(char letter, double c);

// True for the ten letters above.
bool IsSymmetryLetter(std::string_view letter);

}  // namespace zo
