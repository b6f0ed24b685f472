#include "ui/model/ModuleLabels.h"

#include <optional>
#include <string>

#include "config/CompositionRecords.h"
#include "config/LdsTables.h"
#include "platform/NumberParse.h"

namespace zo {
namespace {

// The element's module length sits four attributes after its group start.
constexpr std::int32_t kModuleOffset = 4;

std::optional<std::int32_t> ModuleLength(const TLdsTables& tables, std::int32_t groupStart) {
  const std::int32_t n = groupStart + kModuleOffset;
  if (n < 1 || n >= tables.Counts.NextAttrib || n > kLdsMaxAttribs) return std::nullopt;
  const std::string& value = tables.Attrib(n).CurrentValue;
  if (value == "N_A") return std::nullopt;
  try {
    return ParseIntegerText(value);
  } catch (const ENumberOverflow&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<TSideLabel> ModuleLabels(const TLdsTables& tables, const TCompositionScan& scan, std::int32_t side) {
  std::vector<TSideLabel> labels;
  if (side < 1 || side > 4) return labels;
  const double corner = scan.AngleLength;
  const double first = scan.Sides[0].Length, second = scan.Sides[1].Length;
  const bool thirdSide = scan.Sides[2].Present != 0, fourthSide = scan.Sides[3].Present != 0;
  double before = 0;  // the modules of this side already labelled
  for (const TBranchRecord& branch : scan.Branches) {
    if (branch.Side != side) continue;
    const std::optional<std::int32_t> length = ModuleLength(tables, branch.AttribNumber);
    if (!length) continue;
    const double p = *length * 0.5 + before - 50;
    before += *length;
    TSideLabel label;
    switch (side) {
      case 1:
        label.X = p, label.Y = 50;
        break;
      case 2:
        label.X = first - (thirdSide && !fourthSide ? 250 : 0) - (fourthSide ? corner : 0);
        label.Y = -p - corner + 100;
        break;
      case 3:
        if (fourthSide) {
          label.X = -p + first - 2 * corner - 100, label.Y = -second - 150;
        } else {
          label.X = p + first + corner - 100, label.Y = 150 - second;
        }
        break;
      default:
        label.X = -corner - 150, label.Y = p - second + corner + 100;
        break;
    }
    label.Text = tables.Attrib(branch.AttribNumber + kModuleOffset).CurrentValue;
    labels.push_back(std::move(label));
  }
  return labels;
}

}  // namespace zo
