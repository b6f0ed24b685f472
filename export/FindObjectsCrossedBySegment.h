#pragma once
// Whether a segment runs free of the flat faces of one placed drawing of a
// scene: the check that a light's beam towards its aim point is not blocked
// by a part of the luminaire.

#include <cstdint>
#include <string>

#include "app/geometry/Point3D.h"

namespace zo {

class TOJO;

// Tests the segment P1-P2 of length `length` against the elements of drawing
// `block` of the scene, numbered 1 .. count in file order. Each element that
// is a flat face (kinds 4 and 5) with a valid plane is one face, numbered 1
// within its element; face `skipFace` of element `skipElement` is left out
// (the face the caller tests from). A face is crossed where the segment
// meets its plane strictly between P1 and P2, inside the face's box widened
// by 0.01 and inside its four-corner outline; a segment parallel to the
// plane, or one that only touches it at an end, crosses nothing. `numbers`
// lists the crossed elements, blank-separated; the result is true when there
// are none.
bool FindObjectsCrossedBySegment(const TOJO& scene, std::int32_t block, std::int32_t skipElement,
                                 std::int32_t skipFace, std::string& numbers, const TPoint3D& p1, const TPoint3D& p2,
                                 double length);

}  // namespace zo
