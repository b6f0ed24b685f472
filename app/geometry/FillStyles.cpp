/*
 * Translates style numbers through fixed tables. A fill takes two steps: FillCodeOfStyle gives the
 * code, and BrushKindOfFillCode turns that into a brush, with PatternRows supplying the bitmap for
 * pattern codes. Unknown numbers fall back to a default instead of failing.
 */
#include "app/geometry/FillStyles.h"

namespace zo {

// Styles and codes share the same small numbers, so convert exactly once: style 2 becomes code 3,
// and passing that 3 in again would give 4.
std::int32_t FillCodeOfStyle(int style) {
  switch (style) {
    case 2: return 3;
    case 3: return 4;
    case 4: return 5;
    case 5: return 2;
    case 6: return 0;
    case 100: case 101: case 102: case 103: return style;
    default: return 1;
  }
}

TBrushKind BrushKindOfFillCode(std::int32_t fillCode) {
  switch (fillCode) {
    case 0: return TBrushKind::Horizontal;
    case 2: return TBrushKind::ForwardDiagonal;
    case 3: return TBrushKind::BackwardDiagonal;
    case 4: return TBrushKind::Cross;
    case 5: return TBrushKind::DiagonalCross;
    case 100: case 101: case 102: case 103: return TBrushKind::Pattern;
    default: return TBrushKind::Solid;
  }
}

TPenDash PenDashOfLineStyle(int style) {
  switch (style) {
    case 2: return TPenDash::Dash;
    case 3: return TPenDash::Dot;
    case 4: return TPenDash::DashDot;
    case 5: return TPenDash::DashDotDot;
    default: return TPenDash::Solid;
  }
}

std::array<std::uint8_t, 8> PatternRows(std::int32_t fillCode) {
  switch (fillCode) {
    case 101: return {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33};
    case 102: return {0x24, 0x00, 0x92, 0x00, 0x49, 0x00, 0x24, 0x00};
    case 103: return {0x00, 0x10, 0x01, 0x00, 0x00, 0x40, 0x00, 0x04};
    default: return {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  }
}

}  // namespace zo
