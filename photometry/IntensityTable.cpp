/*
 * Translates between a curve's symmetry kinds and a table's symmetry codes; the two mappings undo
 * each other for 1 to 4, and other numbers give 0.
 */
#include "photometry/IntensityTable.h"

namespace zo {

std::uint8_t SymmetryCodeFromKind(std::uint8_t kind) {
  switch (kind) {
    case 1:
      return 4;
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
      return 3;
    default:
      return 0;
  }
}

std::uint8_t SymmetryKindFromCode(std::uint8_t code) {
  switch (code) {
    case 1:
      return 2;
    case 2:
      return 3;
    case 3:
      return 4;
    case 4:
      return 1;
    default:
      return 0;
  }
}

}  // namespace zo
