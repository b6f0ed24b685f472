/*
 * Places a length label beside each active side of a composition, choosing the position by the
 * side's name. Positions use lengths rounded to whole millimetres, while the text shows the length
 * in its own unit with at most one decimal.
 */
#include "scene/SideLengthLabels.h"

#include "app/AppGlobals.h"
#include "platform/NumberFormat.h"
#include "scene/TrimmedDecimals.h"

namespace zo {

std::int32_t RoundForDisplay(double length, std::int32_t lengthUnitMode) {
  if (lengthUnitMode == 1) return FeetToMm(length);
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<std::int32_t>(RoundHalfEven(length));
}

std::vector<TSideLabel> SideLengthLabels(const TCompositionSides& sides, std::int32_t lengthUnitMode) {
  std::vector<TSideLabel> labels;
  if (!sides.HasBranchList) return labels;
  const auto r = [lengthUnitMode](double length) { return static_cast<double>(RoundForDisplay(length, lengthUnitMode)); };
  // Taken by slot, not by name, and whether or not those sides are active.
  const double l1 = sides.Sides[0].Length, l2 = sides.Sides[1].Length;
  const double off = sides.Offset;
  // A fourth side moves the others along by the offset.
  const bool shifted = sides.Sides[3].Active;
  for (const TCompositionSide& side : sides.Sides) {
    if (!side.Active) continue;
    TSideLabel label;
    if (side.Name == "LATO1") {
      // With length 1000 and offset 200, X is 500 without a fourth side and 300 with one.
      label.X = r(side.Length) * 0.5 - (shifted ? off : 0);
      label.Y = 50;
    } else if (side.Name == "LATO2") {
      label.X = r(l1) - (shifted ? off : 0);
      label.Y = -r(side.Length) * 0.5;
    } else if (side.Name == "LATO3") {
      label.X = shifted ? r(side.Length) * 0.5 - off : r(side.Length) * 0.5 + r(l1);
      label.Y = -r(l2) - (shifted ? 200 : 170);
    } else if (side.Name == "LATO4") {
      label.X = -off - 400;
      label.Y = -r(l2) * 0.5;
    } else {
      // An active side with another name gets no label.
      continue;
    }
    label.Text = FormatTrimmedDecimals(side.Length, 1);
    labels.push_back(std::move(label));
  }
  return labels;
}

}  // namespace zo
