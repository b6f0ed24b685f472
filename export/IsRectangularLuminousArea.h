#pragma once
// A luminous area given by width and length is circular when it has a length
// (its diameter) and no width; every other pair is taken as a rectangle.

namespace zo {

bool IsRectangularLuminousArea(double width, double length);

}  // namespace zo
