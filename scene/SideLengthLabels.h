#pragma once
// The lengths of a composition's sides written beside the drawn luminaire:
// where each label goes in the world of the global view, and its text.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zo {

// One side of the composition, as the configuration engine fills it when it
// scans the composition attributes.
struct TCompositionSide {
  bool Active = false;
  std::string Name;  // "LATO1" .. "LATO4"
  double Length = 0;
};

struct TCompositionSides {
  std::array<TCompositionSide, 4> Sides;
  std::int32_t Offset = 0;
  // Labels are drawn only once the composition has its branch list.
  bool HasBranchList = false;
};

struct TSideLabel {
  double X = 0, Y = 0;
  std::string Text;
};

// A length in whole millimetres for placing things: feet converted when the
// lengths are held in feet (lengthUnitMode 1), else rounded.
std::int32_t RoundForDisplay(double length, std::int32_t lengthUnitMode);

// One label per active side, in side order; none without the branch list.
std::vector<TSideLabel> SideLengthLabels(const TCompositionSides& sides, std::int32_t lengthUnitMode);

}  // namespace zo
