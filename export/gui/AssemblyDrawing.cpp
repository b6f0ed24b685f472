#include "export/gui/AssemblyDrawing.h"

#include "config/CompositionRecords.h"
#include "scene/OJO.h"
#include "scene/gui/RenderViewToImage.h"

namespace zo {

TCompositionSides CompositionSidesOf(const TCompositionScan& scan) {
  TCompositionSides sides;
  for (std::size_t k = 0; k < sides.Sides.size(); ++k) {
    sides.Sides[k].Active = scan.Sides[k].Present != 0;
    sides.Sides[k].Name = scan.Sides[k].SideName;
    sides.Sides[k].Length = scan.Sides[k].Length;
  }
  sides.Offset = scan.AngleLength;
  sides.HasBranchList = !scan.Branches.empty();
  return sides;
}

QImage RenderAssemblyDrawing(TOJO& globalScene, const TCompositionScan& scan, std::int32_t lengthUnitMode) {
  // The luminaire as the overall view frames it: a plan of a straight run
  // would be a thin strip in a mostly empty frame.
  return RenderViewToImage(globalScene, QSize(2 * 537, 2 * 409), CompositionSidesOf(scan), lengthUnitMode,
                           globalScene.GetZoomPan().Preset);
}

}  // namespace zo
