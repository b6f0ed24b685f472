#pragma once
// Fill and line styles of the drawing output: the callers' style numbers, the
// internal fill codes and pen styles they become, and the four 8 x 8 pattern
// bitmaps of the pattern fills.

#include <array>
#include <cstdint>

namespace zo {

enum class TBrushKind {
  Solid,
  Horizontal,        // horizontal hatch
  ForwardDiagonal,   // lines falling from left to right, as "\"
  BackwardDiagonal,  // lines rising from left to right, as "/"
  Cross,             // horizontal and vertical hatch
  DiagonalCross,     // both diagonals
  Pattern            // solid with one of the pattern bitmaps
};

enum class TPenDash : std::uint8_t { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

// Caller's fill style -> fill code: 2 -> 3, 3 -> 4, 4 -> 5, 5 -> 2, 6 -> 0,
// 100..103 stay, anything else 1 (solid).
std::int32_t FillCodeOfStyle(int style);

// Fill code -> brush: 0 horizontal, 1 solid, 2 forward diagonal, 3 backward
// diagonal, 4 cross, 5 diagonal cross, 100..103 pattern, anything else solid.
TBrushKind BrushKindOfFillCode(std::int32_t fillCode);

// Caller's line style -> pen dash: 2 dash, 3 dot, 4 dash-dot, 5
// dash-dot-dot, anything else solid.
TPenDash PenDashOfLineStyle(int style);

// The rows, top to bottom, of the pattern bitmap of fill code 100..103: the
// high bit is the leftmost pixel, a set bit is a white pixel. Codes outside
// 100..103 give the pattern of 100.
std::array<std::uint8_t, 8> PatternRows(std::int32_t fillCode);

}  // namespace zo
