#pragma once
// The header variables of the drawing being compiled that the compiler uses.

#include "app/geometry/Point3D.h"

namespace zo {

struct TDxfHeader {
  bool DxfFillMode = true;      // $FILLMODE: wide and solid shapes are filled
  TPoint3D DxfHeaderExtMin;     // $EXTMIN, x and y: the drawing's size for arc chords
  TPoint3D DxfHeaderExtMax;     // $EXTMAX, x and y
  TPoint3D DxfHeaderInsBase;    // $INSBASE: carried by the compiled drawing's extents record
  bool HasExtMin = false;       // whether the drawing gave $EXTMIN
  bool HasExtMax = false;       // and $EXTMAX

  // Every compile starts from here, so no drawing inherits another's values.
  void Reset() { *this = TDxfHeader{}; }
};

}  // namespace zo
