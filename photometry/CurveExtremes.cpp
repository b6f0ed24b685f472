/*
 * Looks up each stored extreme of a section row by field name and collects the computed value
 * wherever the two differ; the row itself is only read.
 */
#include "photometry/CurveExtremes.h"

#include <array>
#include <cmath>

namespace zo {

TExtremeChanges CompareStoredExtremes(const TCurveRow& row, const TSectionExtremes& computed, double tolerance) {
  const std::array<std::pair<const char*, double>, 4> extremes{{{"Minimo", computed.Smallest},
                                                                {"Massimo", computed.Largest},
                                                                {"Posminimo", double(computed.SmallestAt)},
                                                                {"Posmassimo", double(computed.LargestAt)}}};
  TExtremeChanges result;
  for (const auto& [name, value] : extremes) {
    const std::optional<TVariant> stored = row.Field(name);
    if (!stored) {
      // Differences found before the missing field stay in Changes.
      result.Complete = false;
      break;
    }
    // A null against a computed position 0 differs by 1, so it is listed under any tolerance below
    // 1.
    const double old = stored->IsNull() ? -1 : stored->AsFloat();
    if (std::fabs(old - value) > tolerance) result.Changes.emplace_back(name, value);
  }
  return result;
}

}  // namespace zo
